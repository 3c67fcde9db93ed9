#pragma once
// TCCMX: the holdings detail of an account, "持仓明细": one row per fund valued at the latest net
// values, the day's and total profit and return, the purchase and redemption status and a summary
// row; a click opens the fund's trade list, the plug-in dialogs or the web search; the table can be
// exported. The table is the account main window's holdings table.
#include <QDialog>

#include <functional>
#include <string>

#include "uDefTypes.h"
#include "uHoldingsModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeView;

class TCCMX : public QDialog {
    Q_OBJECT
public:
    explicit TCCMX(QWidget* Owner = nullptr);

    // Folds the account's trades, values them at the latest net values and fills the table.
    void Entry(const std::string& Prefix);
    // Folds the account's trades again and refills the list (after another window wrote them).
    void Reload();
    // Re-reads the latest net values and refills the table.
    void LoadLatestNav();
    void CheckShowHideClick();
    void DataExportClick();
    void TLInfoClick(const QModelIndex& Index);
    void TLInfoFocusedNodeChanged(const QModelIndex& Index);

    std::string AccountPrefix;
    TArrCCMXRecord Holdings;
    int32_t LatestNavDate = 0;
    bool ClickPending = false;

    QLabel* HelpLink;
    QLabel* pnlHint;
    QCheckBox* CheckShowHide;
    QPushButton* DataExport;
    QTreeView* TLInfo;
    THoldingsModel* Model;

    // The cell actions (the trade list through the account windows' hook); replaceable in tests.
    THoldingsCellActions Actions;
};
