#pragma once
// TSuperviseInvest: the window of one open account. It shows the account's holdings valued at the
// latest net values (one row per fund and a summary row), downloads the latest net values and the
// dividend table, and opens the trade dialogs and the other windows of the account.
//
// Threads: the data items' events fire on download workers. NotifyUpdateData only queues the
// start of Timer1 and the regular-plan check on the window's thread; the table is read and
// refilled in Timer1Timer alone. NotifyUpdateLsjzData queues the recording of plan purchases,
// NotifyUpdateBonus the recount of the records that waited for a dividend table.
//
// What this window changes without a question (the plan purchases it records, the records it
// counts again once a dividend table is there) it tells the user afterwards, in one message per
// run, naming each dividend or split record it touched once: which it counted again, and which it
// kept with figures the table cannot confirm, and why.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "uBonusRecords.h"
#include "uDefTypes.h"
#include "uHoldingsModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QTreeView;
class QWidget;
namespace Quendal {
class TFundF10DataItem;
}
class TLsjzF10DataItem;

class TSuperviseInvest : public QDialog {
    Q_OBJECT
public:
    explicit TSuperviseInvest(QWidget* Owner = nullptr);
    ~TSuperviseInvest() override;

    std::string AccountPrefix;
    std::string AccountPassword;

    AccountHeader Header;
    TArrAllRecord Trades;
    TArrCCMXRecord Holdings;
    TArrDinTouRecord Plans;
    int32_t LatestNavDate = 0;

    std::shared_ptr<Quendal::TFundF10DataItem> NavItem;
    std::shared_ptr<TLsjzF10DataItem> LsjzItem;

    bool ClickPending = false;
    bool RowHighlight = false;

    // Controls (named as on the form).
    QWidget* RzPanel2;
    QPushButton* Hand_Update;
    QPushButton* Add_ShenGou;
    QPushButton* Add_RenGou;
    QPushButton* Add_ShuHui;
    QPushButton* Add_ZhuanTou;
    QPushButton* Add_HongLi;
    QPushButton* Add_DinTou;
    QLabel* pnlRefreshHint;
    QCheckBox* CheckShowHide;
    QPushButton* DataExport;
    QTreeView* TLInfo;
    THoldingsModel* Model;
    QLabel* HelpLink;
    QWidget* RzPanel1;
    QPushButton* DO_CCMX;
    QPushButton* DO_CZZN;
    QPushButton* DO_ZCPZ;
    QPushButton* DO_LSYK;
    QPushButton* DO_GZJJ;
    QTimer* Timer1;

    // Re-reads the account: conversions, trades, plans, holdings, latest net values; then queues
    // the two downloads. A damaged trade or plan file stops it with the error shown.
    void RefreshAccount();
    // Reads the account's trades and plans again and refills the table, without conversions or
    // downloads: after another window of the account wrote. False (error shown) when they cannot
    // be read.
    bool ReloadAccount();
    // Applies the saved latest net values to the holdings and refills the table.
    void ApplyLatestNav();
    void FillHoldingsTable();
    // Download worker: a latest net-value table arrived.
    void NotifyUpdateData();
    void Timer1Timer();

    // Regular-plan purchases (window thread): the check after the latest net values arrived asks
    // for the history years that due purchases still need and records what the saved history
    // already values; each arriving year file records the purchases it makes possible.
    void CheckPlanPurchases();
    void AddPlanPurchases();
    // Download worker: a history year file arrived; hands AddPlanPurchases to the window thread.
    void NotifyUpdateLsjzData();
    // Window thread: the dividend and split records that a change made while no dividend table was
    // saved left waiting are counted again from the saved table (RefreshAccount and each arriving
    // table run it); the user hears what became of them.
    void RecountWaitingRecords();
    // Download worker: a dividend table arrived; hands RecountWaitingRecords to the window thread.
    void NotifyUpdateBonus();
    // The dividend and split records already named to the user (with their fate), so that each is
    // named once.
    std::vector<TAffectedRecord> Told;
    // Today as yyyymmdd; replaceable in tests.
    std::function<int32_t()> TodayDate;

    // The row handler: acts only after a mouse click (ClickPending).
    void TLInfoFocusedNodeChanged(const QModelIndex& Index);
    void TLInfoClick(const QModelIndex& Index);

    void Add_ShenGouClick();
    void Add_RenGouClick();
    void Add_ShuHuiClick();
    void Add_ZhuanTouClick();
    void Add_HongLiClick();
    void Add_DinTouClick();
    void Hand_UpdateClick();
    void CheckShowHideClick();
    void DataExportClick();

    // Adds new trade records (Mark 1), writes the trade file and refreshes; false when the file
    // could not be written (the error is shown).
    bool AddTrades(const std::vector<TAllRecord>& NewRecords);
    // The texts of the export sheet (title, headings, one line per table row).
    QStringList ExportLines() const;

    // Positions of the button bars for a window of width W (the left edges, in bar order).
    static std::vector<int> TopButtonLefts(int W, int ButtonWidth);
    static std::vector<int> BottomButtonLefts(int W, int ButtonWidth);

    // The cell actions of columns 1 to 3 (code, name); replaceable in tests.
    std::function<void(const std::string& Code, const std::string& Name)> ShowNetValue;
    std::function<void(const std::string& Code, const std::string& Name)> ShowSales;
    std::function<void(const std::string& Code, const std::string& Name)> SearchWeb;
    // Shows a dialog modally; replaceable in tests.
    std::function<int(QDialog& Dialog)> ExecDialog;

signals:
    // The table shows the account's files again after a write of them was heard (one reload for a
    // burst of writes, by this process or another).
    void ReloadedAfterWrite();

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FormResize();
    // TellAffectedRecords for the records of Affected not named yet.
    void TellOnce(const std::vector<TAffectedRecord>& Affected, const QString& Lead);
    void BuyTrade(bool Subscription);
};
