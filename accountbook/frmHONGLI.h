#pragma once
// THONGLI ("自动添加分红和拆分记录"): runs the automatic dividend and split detection on an account
// and lists the records it has just added to the trade file. The main window creates it for each
// press of its "分红拆分" button, calls DetectBonusRecords and shows it only when records were added.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "uBonusRecords.h"
#include "uQuendalServices.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class THONGLI : public QDialog {
    Q_OBJECT
public:
    explicit THONGLI(QWidget* Owner = nullptr);

    std::string AccountPrefix;
    std::vector<TBonusRow> Rows;
    // The records that waited for a dividend table, counted again (or kept) by the detection.
    std::vector<TAffectedRecord> Recounted;
    bool RecordsAdded = false;
    TBonusOutcome Outcome = TBonusOutcome::NothingNew;
    bool SelectionShown = false;

    QLabel* Panel;
    QTreeWidget* TLInfo;

    // Runs the detection for the account; true when records were added (RecordsAdded).
    bool DetectBonusRecords(const std::string& Prefix);
    void FillBonusList();
    void TLInfoClick(QTreeWidgetItem* Item);

    static constexpr const char* NothingNewText = "系统尚未检测到有新的分红或拆分记录需要添加。";
    // Why nothing could be looked for, or "" when the search ran.
    static QString OutcomeMessage(TBonusOutcome Outcome);

private:
    void PaintRows();
};

// The main window's hook: detection, then the form modally when records were added, or the reason
// why nothing could be looked for; afterwards what became of the records that waited for a
// dividend table. Exec shows the form (replaceable in tests).
TDividendSearch FindMissingDividendsWindow(QWidget* Owner, const std::string& Prefix,
                                           const std::function<int(QDialog&)>& Exec = {});
