#include "frmManageInvest.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "MessageService.h"
#include "frmRenGou.h"
#include "frmShenGou.h"
#include "frmShuHui.h"
#include "frmZhuanTou.h"
#include "uAccountFiles.h"
#include "uColumnFit.h"
#include "uAccountDataItem.h"
#include "uHoldings.h"
#include "uLsjzF10DataItem.h"
#include "uPlanPurchases.h"
#include "uPluginLauncher.h"
#include "uQuendalServices.h"
#include "uTradeDialogParts.h"
#include "uWebSearch.h"

namespace {
constexpr int BarHeight = 36;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 26;

QPushButton* MakeButton(QWidget* Parent, const char* Name, const QString& Caption) {
    auto* b = new QPushButton(Caption, Parent);
    b->setObjectName(Name);
    b->resize(ButtonWidth, ButtonHeight);
    return b;
}

struct TBarButton {
    QPushButton** Button;
    const char* Name;
    const char* Caption;
};
// A bar of buttons, added to Layout; the buttons are placed by FormResize.
QWidget* AddButtonBar(QWidget* Parent, QBoxLayout* Layout, const char* Name, std::initializer_list<TBarButton> Buttons) {
    auto* bar = new QWidget(Parent);
    bar->setObjectName(Name);
    bar->setFixedHeight(BarHeight);
    for (const TBarButton& b : Buttons) *b.Button = MakeButton(bar, b.Name, QString::fromUtf8(b.Caption));
    Layout->addWidget(bar);
    return bar;
}
}  // namespace


TSuperviseInvest::TSuperviseInvest(QWidget* Owner) : QDialog(Owner) {
    setObjectName("SuperviseInvest");
    setWindowTitle("基金帐户管理（显示器分辨率在1024x768及以上有较佳显示效果）(每个交易日的18:00至24:00持续更新净值)");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RzPanel2 = AddButtonBar(this, layout, "RzPanel2",
                            {{&Hand_Update, "Hand_Update", "手动刷新"}, {&Add_ShenGou, "Add_ShenGou", "添加申购"},
                             {&Add_RenGou, "Add_RenGou", "添加认购"}, {&Add_ShuHui, "Add_ShuHui", "添加赎回"},
                             {&Add_ZhuanTou, "Add_ZhuanTou", "添加转投"}, {&Add_HongLi, "Add_HongLi", "分红拆分"},
                             {&Add_DinTou, "Add_DinTou", "定投设置"}});

    pnlRefreshHint = MakeHoldingsHintBar(this, "pnlRefreshHint", "净值最新日期为：", CheckShowHide, DataExport);
    layout->addWidget(pnlRefreshHint);

    TLInfo = AddHoldingsView(this, layout, Model);

    HelpLink = MakeAccountHelpLink(this);
    layout->addWidget(HelpLink);

    RzPanel1 = AddButtonBar(this, layout, "RzPanel1",
                            {{&DO_CCMX, "DO_CCMX", "持仓明细"}, {&DO_CZZN, "DO_CZZN", "交易记录"},
                             {&DO_ZCPZ, "DO_ZCPZ", "资产配置"}, {&DO_LSYK, "DO_LSYK", "历史盈亏"},
                             {&DO_GZJJ, "DO_GZJJ", "关注基金"}});

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TSuperviseInvest::Timer1Timer);

    ShowNetValue = [](const std::string& Code, const std::string& Name) { ShowFundNetValueForm(Code, Name); };
    ShowSales = [](const std::string& Code, const std::string& Name) { ShowFundSalesForm(Code, Name); };
    SearchWeb = [](const std::string&, const std::string& Name) { SearchWebForFund(Name); };
    ExecDialog = [](QDialog& Dialog) { return Dialog.exec(); };

    connect(Hand_Update, &QPushButton::clicked, this, &TSuperviseInvest::Hand_UpdateClick);
    connect(Add_ShenGou, &QPushButton::clicked, this, &TSuperviseInvest::Add_ShenGouClick);
    connect(Add_RenGou, &QPushButton::clicked, this, &TSuperviseInvest::Add_RenGouClick);
    connect(Add_ShuHui, &QPushButton::clicked, this, &TSuperviseInvest::Add_ShuHuiClick);
    connect(Add_ZhuanTou, &QPushButton::clicked, this, &TSuperviseInvest::Add_ZhuanTouClick);
    connect(Add_HongLi, &QPushButton::clicked, this, &TSuperviseInvest::Add_HongLiClick);
    connect(Add_DinTou, &QPushButton::clicked, this, &TSuperviseInvest::Add_DinTouClick);
    connect(CheckShowHide, &QCheckBox::clicked, this, &TSuperviseInvest::CheckShowHideClick);
    connect(DataExport, &QPushButton::clicked, this, &TSuperviseInvest::DataExportClick);
    connect(TLInfo, &QTreeView::clicked, this, &TSuperviseInvest::TLInfoClick);
    connect(TLInfo->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) { TLInfoFocusedNodeChanged(Current); });

    // Every other window of the account may change its files: what this window shows is read
    // again when it closes (and on each change notice, below).
    auto openWith = [this](auto Member) {
        return [this, Member] {
            auto& hook = AccountWindows().*Member;
            if (hook) hook(this, AccountPrefix);
            ReloadAccount();
        };
    };
    connect(DO_CCMX, &QPushButton::clicked, this, openWith(&TAccountWindows::HoldingsDetail));
    connect(DO_ZCPZ, &QPushButton::clicked, this, openWith(&TAccountWindows::AssetAllocation));
    connect(DO_LSYK, &QPushButton::clicked, this, openWith(&TAccountWindows::HistoricalProfit));
    connect(DO_GZJJ, &QPushButton::clicked, this, openWith(&TAccountWindows::FollowedFunds));
    connect(DO_CZZN, &QPushButton::clicked, this, [this] {
        if (AccountWindows().TradeList) AccountWindows().TradeList(this, AccountPrefix, "所有基金");
        ReloadAccount();
    });
    ReloadOnAccountWrites(this, [this] { return AccountPrefix; }, [this] {
        ReloadAccount();
        emit ReloadedAfterWrite();
    });

    // FormCreate: the two data items, whose events arrive on download workers.
    NavItem = std::make_shared<Quendal::TFundF10DataItem>();
    NavItem->OnChanged = [this](Quendal::TF10DataItem&) { NotifyUpdateData(); };
    NavItem->OnBonusChanged = [this](Quendal::TF10DataItem&) { NotifyUpdateBonus(); };
    LsjzItem = std::make_shared<TLsjzF10DataItem>();
    LsjzItem->OnYearReady = [this](Quendal::TF10DataItem&) { NotifyUpdateLsjzData(); };
    TodayDate = [] { return TodayInt(); };

    SizeForScreen(this, 1000, 640);
    FormResize();
}

TSuperviseInvest::~TSuperviseInvest() {
    // After Detach no event fires any more, so no queued call can name this window.
    if (NavItem) NavItem->Detach();
    if (LsjzItem) LsjzItem->Detach();
    NavItem.reset();
    LsjzItem.reset();
}

std::vector<int> TSuperviseInvest::TopButtonLefts(int W, int ButtonWidth) {
    std::vector<int> lefts;
    for (int k = 1; k <= 13; k += 2) lefts.push_back(static_cast<int>(std::nearbyint((W - ButtonWidth) * k / 14.0)));
    return lefts;
}

std::vector<int> TSuperviseInvest::BottomButtonLefts(int W, int ButtonWidth) {
    std::vector<int> lefts;
    for (int k = 2; k <= 10; k += 2) lefts.push_back(static_cast<int>(std::nearbyint((W - ButtonWidth) * k / 12.0)));
    return lefts;
}

void TSuperviseInvest::FormResize() {
    const int top = (BarHeight - ButtonHeight) / 2;
    const QList<QPushButton*> topButtons{Hand_Update, Add_ShenGou, Add_RenGou, Add_ShuHui, Add_ZhuanTou, Add_HongLi, Add_DinTou};
    const std::vector<int> t = TopButtonLefts(width(), ButtonWidth);
    for (int i = 0; i < topButtons.size(); ++i) topButtons[i]->move(t[i], top);
    const QList<QPushButton*> bottomButtons{DO_CCMX, DO_CZZN, DO_ZCPZ, DO_LSYK, DO_GZJJ};
    const std::vector<int> b = BottomButtonLefts(width(), ButtonWidth);
    for (int i = 0; i < bottomButtons.size(); ++i) bottomButtons[i]->move(b[i], top);
}

void TSuperviseInvest::resizeEvent(QResizeEvent* Event) {
    QDialog::resizeEvent(Event);
    FormResize();
}

void TSuperviseInvest::RefreshAccount() {
    RowHighlight = false;
    try {
        MigrateInnOut(AccountPrefix);
        MigrateOldRecords(AccountPrefix);
    } catch (const EAccountFileError& e) {
        // A conversion that could not be written leaves every file as it was, and the account
        // opens from what its files hold (older trade records are read as they are).
        MessageService::current().error(AccountFileErrorText(e));
    } catch (const std::exception& e) {
        MessageService::current().error(AccountFileErrorText(e));
        return;
    }
    if (!ReloadAccount()) return;
    // A table saved meanwhile (another window, an earlier session) counts the waiting records now.
    RecountWaitingRecords();
    if (NavItem) {
        const std::string navUrl = QuendalServerUrl(Quendal::TFundF10DataItem::LatestNavPath);
        const std::string bonusUrl = QuendalServerUrl(Quendal::TFundF10DataItem::BonusPath);
        if (!navUrl.empty()) NavItem->Request(std::string(), navUrl, Quendal::TFundF10DataItem::LatestNavFile);
        if (!bonusUrl.empty()) NavItem->Request(std::string(), bonusUrl, Quendal::TFundF10DataItem::BonusFile);
    }
}

bool TSuperviseInvest::ReloadAccount() {
    if (AccountPrefix.empty()) return false;
    // Another process's writes to this account reload the window too.
    AccountNotice().Watch(AccountPrefix);
    try {
        AccountHeader planHeader;
        TArrAllRecord trades;
        TArrDinTouRecord plans;
        AccountHeader header;
        LoadTrades(AccountPrefix, header, trades);
        LoadPlans(AccountPrefix, planHeader, plans);
        Header = header;
        Trades = std::move(trades);
        Plans = std::move(plans);
        Holdings.clear();
        Holdings = FoldHoldings(Trades);
    } catch (const std::exception& e) {
        MessageService::current().error(AccountFileErrorText(e));
        return false;
    }
    ApplyLatestNav();
    return true;
}

void TSuperviseInvest::ApplyLatestNav() {
    if (const int32_t date = ApplyLatestNavToHint(Holdings, pnlRefreshHint); date > 0) LatestNavDate = date;
    FillHoldingsTable();
}

void TSuperviseInvest::FillHoldingsTable() {
    FillHoldingsView(TLInfo, Model, Holdings, CheckShowHide->isChecked());
    if (RowHighlight && TLInfo->currentIndex().isValid()) Model->SetHighlightRow(TLInfo->currentIndex().row());
}

void TSuperviseInvest::NotifyUpdateData() {
    // Download worker: the timer is started and the plans are checked on the window's thread; the
    // call is dropped when the window is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Timer1->start();
            CheckPlanPurchases();
        },
        Qt::QueuedConnection);
}

void TSuperviseInvest::Timer1Timer() {
    Timer1->stop();
    ApplyLatestNav();
}

// ---- Regular-plan purchases --------------------------------------------------------------------

void TSuperviseInvest::CheckPlanPurchases() {
    AccountHeader planHeader, header;
    TArrDinTouRecord plans;
    TArrAllRecord trades;
    try {
        const bool hasPlans = LoadPlans(AccountPrefix, planHeader, plans);
        Plans = std::move(plans);
        if (!hasPlans) return;
        LoadTrades(AccountPrefix, header, trades);
    } catch (const std::exception&) {
        // A damaged file is reported by the next refresh; the check changes nothing.
        return;
    }
    const int32_t today = TodayDate();
    for (const TDinTouRecord& plan : Plans) {
        if (!PlanPurchasesMissing(trades, plan, today)) continue;
        for (int year : PlanYearsToRequest(plan, today)) {
            const std::string url = QuendalServerUrl(TLsjzF10DataItem::YearPath(plan.Code, year));
            if (!url.empty() && LsjzItem) LsjzItem->Request(plan.Code, url, TLsjzF10DataItem::YearFileName(plan.Code, year));
        }
    }
    // What the saved history already values is recorded now; a plan whose years are all saved
    // would otherwise wait for a download that is never asked for.
    AddPlanPurchases();
}

void TSuperviseInvest::AddPlanPurchases() {
    TPlanRunResult run;
    try {
        // The plans and the trade file are read again right before the insertion: the plan window
        // or another dialog of this account may have changed them since the last check.
        AccountHeader planHeader;
        TArrDinTouRecord plans;
        if (LoadPlans(AccountPrefix, planHeader, plans)) Plans = std::move(plans);
        else Plans.clear();
        if (Plans.empty()) return;
        run = AddDuePlanPurchasesToFile(AccountPrefix, Plans, TodayDate(), false, Header, Trades);
    } catch (const std::exception&) {
        return;
    }
    if (run.Added.empty()) return;
    Holdings = FoldHoldings(Trades);
    ApplyLatestNav();
    // Recorded without a question: the user hears afterwards which records the purchases touched.
    TellOnce(run.Affected, "自动添加了" + QString::number(run.Added.size()) + "笔定投交易记录");
}

void TSuperviseInvest::RecountWaitingRecords() {
    TFundBonus bonus;
    if (AccountPrefix.empty() || !LoadSavedBonusTable(bonus)) return;
    std::vector<TAffectedRecord> affected;
    const TUpdateResult result = UpdateTrades(AccountPrefix, [&](TArrAllRecord& Trades) {
        affected = RecountAwaitingRecords(Trades, bonus);
        return !affected.empty();
    });
    // Nothing waited; or the file could not be changed now, and the records wait for the next
    // table or refresh.
    if (result != TUpdateResult::Written) return;
    ReloadAccount();
    TellOnce(affected, WaitingRecordsLead);
}

void TSuperviseInvest::NotifyUpdateBonus() {
    QMetaObject::invokeMethod(this, [this] { RecountWaitingRecords(); }, Qt::QueuedConnection);
}

void TSuperviseInvest::TellOnce(const std::vector<TAffectedRecord>& Affected, const QString& Lead) {
    auto same = [](const TAffectedRecord& A, const TAffectedRecord& B) {
        const TAllRecord &a = A.Record, &b = B.Record;
        return A.Fate == B.Fate && a.Code == b.Code && a.TradeDate == b.TradeDate && a.TradeType == b.TradeType &&
               a.DividendMode == b.DividendMode;
    };
    std::vector<TAffectedRecord> news;
    for (const TAffectedRecord& a : Affected)
        if (std::none_of(Told.begin(), Told.end(), [&](const TAffectedRecord& t) { return same(t, a); })) news.push_back(a);
    if (news.empty()) return;
    Told.insert(Told.end(), news.begin(), news.end());
    // Before the window is shown (the recount at the login's first refresh) the message waits for
    // the window, so that it is said in it.
    if (isVisible())
        TellAffectedRecords(news, Lead);
    else
        QTimer::singleShot(0, this, [news, Lead] { TellAffectedRecords(news, Lead); });
}

void TSuperviseInvest::NotifyUpdateLsjzData() {
    // Download worker: several year files may arrive at once; the runs happen one at a time on the
    // window's thread, and not at all once the window is gone.
    QMetaObject::invokeMethod(this, [this] { AddPlanPurchases(); }, Qt::QueuedConnection);
}

void TSuperviseInvest::TLInfoClick(const QModelIndex& Index) {
    ClickPending = true;
    TLInfoFocusedNodeChanged(Index);
}

void TSuperviseInvest::TLInfoFocusedNodeChanged(const QModelIndex& Index) {
    if (!ClickPending || !Index.isValid()) return;
    ClickPending = false;
    RowHighlight = true;
    THoldingsCellActions actions;
    actions.TradeList = [this](const QString& FundName) {
        if (AccountWindows().TradeList) AccountWindows().TradeList(this, AccountPrefix, FundName);
    };
    actions.ShowNetValue = ShowNetValue;
    actions.ShowSales = ShowSales;
    actions.SearchWeb = SearchWeb;
    RunClickedHoldingsCell(*Model, Index, actions);
}

bool TSuperviseInvest::AddTrades(const std::vector<TAllRecord>& NewRecords) {
    std::vector<TAllRecord> records = NewRecords;
    for (TAllRecord& r : records) r.Mark = 1;
    // The saved dividend table counts again the dividend and split records the new trade makes
    // stale; the user hears which records it touches before anything is written.
    TFundBonus bonus;
    const TFundBonus* table = LoadSavedBonusTable(bonus) ? &bonus : nullptr;
    std::vector<TAffectedRecord> affected;
    try {
        AccountHeader header;
        TArrAllRecord preview;
        LoadTrades(AccountPrefix, header, preview);
        InsertTrades(preview, records, table, &affected);
    } catch (const std::exception&) {
        // A file that cannot be read now is reported by the update below, which writes nothing.
    }
    if (!ConfirmAffectedRecords(affected, "添加")) return false;
    // Inserted into the file as it is now, not into the copy this window read at its last refresh:
    // a trade another window deleted or changed meanwhile stays as that window left it.
    const TUpdateResult result = UpdateTrades(AccountPrefix, [&records, table](TArrAllRecord& Trades) {
        InsertTrades(Trades, records, table);
        return true;
    });
    const QString failure = TradeWriteFailureText(result);
    if (!failure.isEmpty()) MessageService::current().error(failure);
    RefreshAccount();
    return failure.isEmpty();
}

void TSuperviseInvest::BuyTrade(bool Subscription) {
    std::unique_ptr<TBuyTradeDialog> dialog;
    if (Subscription)
        dialog = std::make_unique<TAddRenGou>(this);
    else
        dialog = std::make_unique<TAddShenGou>(this);
    dialog->Mode = 0;
    dialog->InitDialog();
    ExecDialog(*dialog);
    if (!dialog->Accepted) return;
    TAllRecord r;
    dialog->StoreTo(r);
    r.DeductMode = dialog->DeductMode;
    AddTrades({r});
}

void TSuperviseInvest::Add_ShenGouClick() { BuyTrade(false); }
void TSuperviseInvest::Add_RenGouClick() { BuyTrade(true); }

void TSuperviseInvest::Add_ShuHuiClick() {
    TAddShuHui dialog(this);
    dialog.Mode = 0;
    dialog.AccountPrefix = AccountPrefix;
    dialog.InitDialog();
    ExecDialog(dialog);
    if (!dialog.Accepted) return;
    TAllRecord r;
    dialog.StoreTo(r);
    AddTrades({r});
}

void TSuperviseInvest::Add_ZhuanTouClick() {
    TAddZhuanTou dialog(this);
    dialog.AccountPrefix = AccountPrefix;
    dialog.InitDialog();
    ExecDialog(dialog);
    // The switch-out and the switch-in are inserted as a pair.
    if (dialog.Accepted) AddTrades(dialog.Records());
}

void TSuperviseInvest::Add_DinTouClick() {
    if (AccountWindows().RegularPlans) AccountWindows().RegularPlans(this, AccountPrefix);
    // The plan window records purchases and changes plans: shown at once, not at the next check.
    ReloadAccount();
}

void TSuperviseInvest::Add_HongLiClick() {
    Add_HongLi->setEnabled(false);
    TDividendSearch found = TDividendSearch::NothingNew;
    if (AccountWindows().FindMissingDividends) found = AccountWindows().FindMissingDividends(this, AccountPrefix);
    if (found == TDividendSearch::NothingNew) MessageService::current().information("系统尚未检测到有新的分红或拆分记录需要添加。");
    Add_HongLi->setEnabled(true);
    // The new records change the holdings shown.
    if (found == TDividendSearch::Added) ReloadAccount();
}

void TSuperviseInvest::Hand_UpdateClick() {
    Hand_Update->setEnabled(false);
    RefreshAccount();
    Hand_Update->setEnabled(true);
}

void TSuperviseInvest::CheckShowHideClick() { ApplyLatestNav(); }

QStringList TSuperviseInvest::ExportLines() const { return Model->ExportLines(); }

void TSuperviseInvest::DataExportClick() { ExportHoldingsSheet(*Model); }
