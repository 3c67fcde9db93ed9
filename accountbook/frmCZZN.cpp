/*
 * Lists an account's trades through TTradeListModel, which formats each row's text and raw values.
 * TCZZN reads the trade file into Trades in file order. SortNewestFirst builds Order, and FillList
 * turns the trades that pass Filter into rows, pairing each with its fund's latest net value.
 * Modify and delete confirm the change, preview the dividend and split records it touches, and
 * then call Store. Store looks the chosen trade up by content in a locked read-modify-write and
 * shows the result through ShowTrades. ShowTrades, like Reload, keeps the period, the selection
 * and the scroll position.
 */
#include "frmCZZN.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "ExcelExport.h"
#include "MessageService.h"
#include "frmFenChai.h"
#include "frmRenGou.h"
#include "frmShenGou.h"
#include "frmShuHui.h"
#include "uAccountFiles.h"
#include "uColumnFit.h"
#include "uPlanPurchases.h"
#include "uBonusRecords.h"
#include "base/uFormat.h"
#include "uFundEntry.h"
#include "uHoldings.h"
#include "uListCellDelegate.h"
#include "uPluginLauncher.h"
#include "uRecordTreeView.h"
#include "base/uTimeUtils.h"
#include "uQuendalServices.h"
#include "uTradeDialogParts.h"
#include "uWebSearch.h"

namespace {
QString Q(const std::string& Text) { return QString::fromStdString(Text); }
// Formats through FormatF with the given number of decimals.
QString F(double Value, int Decimals) { return Q(FormatF(Value, Decimals)); }

// The headings follow the Column enum one for one: fifteen named columns, then blank headings for
// the modify, delete and sequence columns, eighteen in all, matching ColumnCount.
std::vector<TRecordColumn> TradeColumns() {
    std::vector<TRecordColumn> c;
    for (const char* t : {"交易类型", "基金名称", "代码", "雷达", "交易日期", "交易净值", "交易金额", "交易份额", "费率", "费用",
                          "分红方式", "成本值", "平衡值", "最新值", "最新市值", "", "", ""})
        c.push_back({QString::fromUtf8(t), QString(), Qt::AlignCenter});
    return c;
}

// The five buy types; in ModifyRow these open a purchase or subscription dialog.
bool IsBuy(int32_t Type) {
    return Type == ttPurchaseFront || Type == ttPurchaseBack || Type == ttSubscribeFront || Type == ttSubscribeBack ||
           Type == ttPlanPurchase;
}
}  // namespace

TTradeListModel::TTradeListModel(QObject* Parent) : TRowsModel(TradeColumns(), Parent) {}

// A missing or zero value shows as "-". An empty text matters: TLInfoClick ignores a click on an
// empty cell, so switch trades, whose modify cell is empty, cannot be modified from the list.
QString TTradeListModel::CellText(int Row, int Column) const {
    const TRow& r = FRows[size_t(Row)];
    const TAllRecord& t = r.Trade;
    const TTradeFigures& f = r.Figures;
    const int32_t type = t.TradeType;
    switch (Column) {
    case colType: return Q(TradeTypeName(type));
    case colName: return Q(t.Name);
    case colCode: return Q(t.Code);
    // Fixed link text; a click on it searches the web for the fund name.
    case colRadar: return "搜索";
    case colDate: {
        const std::string d = DateToCnText(IntToDate(t.TradeDate));
        // A date that gives no text shows as "-".
        return d.empty() ? QString("-") : Q(d);
    }
    case colNav: return t.Nav == 0 ? "-" : F(t.Nav, 4);
    case colAmount: return f.HasAmount ? F(f.Amount, 2) : "-";
    case colShares: return t.Shares == 0 ? "-" : F(t.Shares, 2);
    // The fee rate is shown with two decimals and a percent sign, so 1.5 becomes "1.50%".
    case colRate: return t.FeeRate == 0 ? "-" : F(t.FeeRate, 2) + "%";
    case colFee: return f.HasFee ? F(f.Fee, 2) : "-";
    case colDividendMode:
        if (type == ttRedeem || type == ttSwitchOut) return "-";
        // Redeem and switch-out trades have no dividend mode. Mode 1 and mode 2 get their own
        // texts, and any other value shows nothing.
        return t.DividendMode == 1 ? "红利再投" : t.DividendMode == 2 ? "现金红利" : QString();
    case colCost: return f.HasCost ? F(f.CostNav, 4) : "-";
    case colBreakEven: return f.HasCost ? F(f.BreakEvenNav, 4) : "-";
    case colLatest: return r.Latest == 0 ? "-" : F(r.Latest, 4);
    case colLatestValue: return f.HasLatestValue ? F(f.LatestValue, 2) : "-";
    case colModify: return type == ttSwitchOut || type == ttSwitchIn ? QString() : QString("修改");
    case colDelete: return "删除";
    // The trade's position in Trades; this column is hidden.
    case colSeq: return QString::number(r.Index);
    default: return {};
    }
}

// Numeric columns return the number itself, and a figure that is absent returns an empty QVariant.
// The date returns its integer form, and every other column falls back to its text.
QVariant TTradeListModel::CellRaw(int Row, int Column) const {
    const TRow& r = FRows[size_t(Row)];
    const TTradeFigures& f = r.Figures;
    switch (Column) {
    case colNav: return r.Trade.Nav;
    case colAmount: return f.HasAmount ? QVariant(f.Amount) : QVariant();
    case colShares: return r.Trade.Shares;
    case colRate: return r.Trade.FeeRate;
    case colFee: return f.HasFee ? QVariant(f.Fee) : QVariant();
    case colCost: return f.HasCost ? QVariant(f.CostNav) : QVariant();
    case colBreakEven: return f.HasCost ? QVariant(f.BreakEvenNav) : QVariant();
    case colLatest: return r.Latest;
    case colLatestValue: return f.HasLatestValue ? QVariant(f.LatestValue) : QVariant();
    case colDate: return r.Trade.TradeDate;
    default: return CellText(Row, Column);
    }
}

TCZZN::TCZZN(QWidget* Owner) : QDialog(Owner) {
    setObjectName("CZZN");
    setWindowTitle("交易记录（重要提示：如果交易类型为现金红利，那么交易份额项是指现金分红）");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("帐户基金：", this));
    RzFundName = new QComboBox(this);
    RzFundName->setObjectName("RzFundName");
    RzFundName->setMinimumContentsLength(12);
    bar->addWidget(RzFundName);
    bar->addWidget(new QLabel("交易类型：", this));
    RzTradeKind = new QComboBox(this);
    RzTradeKind->setObjectName("RzTradeKind");
    bar->addWidget(RzTradeKind);
    bar->addWidget(new QLabel("起始日期：", this));
    RzSDate = MakeDateEdit(this, "RzSDate");
    bar->addWidget(RzSDate);
    bar->addWidget(new QLabel("结束日期：", this));
    RzEDate = MakeDateEdit(this, "RzEDate");
    bar->addWidget(RzEDate);
    RzQuery = new QPushButton("查询交易记录", this);
    RzQuery->setObjectName("RzQuery");
    RzQuery->setDefault(true);
    bar->addWidget(RzQuery);
    DataExport = new QPushButton("导出数据至EXCEL", this);
    DataExport->setObjectName("DataExport");
    DataExport->setAutoDefault(false);
    bar->addWidget(DataExport);
    bar->addStretch(1);
    layout->addLayout(bar);

    Model = new TTradeListModel(this);
    TLInfo = new TRecordTreeView(this);
    TLInfo->setObjectName("TLInfo");
    TLInfo->setModel(Model);
    // Name, code, radar, modify and delete are drawn as links. The selection stays hidden until
    // the first click turns it on.
    Delegate = new TListCellDelegate(TLInfo);
    Delegate->Rules().LinkColumns = {TTradeListModel::colName, TTradeListModel::colCode, TTradeListModel::colRadar,
                                     TTradeListModel::colModify, TTradeListModel::colDelete};
    Delegate->Rules().ShowSelection = false;
    TLInfo->setItemDelegate(Delegate);
    TLInfo->header()->setStretchLastSection(false);
    TLInfo->setColumnHidden(TTradeListModel::colSeq, true);
    layout->addWidget(TLInfo, 1);

    NoteLabel = new QLabel("上表中的成本净值会略大于购买时的净值，因为已经包含了手续费在内，平衡净值是指针对此笔交易您在此净值位赎回将会既不赚也不亏（已经包含了赎回的手续费在内），仅供参考，责任自负。", this);
    NoteLabel->setObjectName("NoteLabel");
    NoteLabel->setWordWrap(true);
    layout->addWidget(NoteLabel);

    RzTradeKind->addItem("所有交易");
    // Index 0 is the "all trades" entry, followed by the names of trade types 1 to 11.
    for (int32_t type = 1; type <= 11; ++type) RzTradeKind->addItem(Q(TradeTypeName(type)));

    // Default actions; tests can replace them to avoid real dialogs and windows.
    ExecDialog = [](QDialog& Dialog) { return Dialog.exec(); };
    ShowNetValue = [](const std::string& Code, const std::string& Name) { ShowFundNetValueForm(Code, Name); };
    ShowSales = [](const std::string& Code, const std::string& Name) { ShowFundSalesForm(Code, Name); };
    SearchWeb = [](const std::string& Name) { SearchWebForFund(Name); };

    connect(RzQuery, &QPushButton::clicked, this, &TCZZN::RzQueryClick);
    connect(DataExport, &QPushButton::clicked, this, &TCZZN::DataExportClick);
    connect(TLInfo, &TRecordTreeView::CellClicked, this, &TCZZN::TLInfoClick);
    // Each write notice reloads the list first and only then emits ReloadedAfterWrite, so
    // listeners see the refreshed rows.
    ReloadOnAccountWrites(this, [this] { return AccountPrefix; }, [this] {
        Reload();
        emit ReloadedAfterWrite();
    });

    SizeForScreen(this, 1100, 600);
    // On a screen that cannot hold the design width the list scrolls sideways, instead of widening
    // the window past the screen's edge with its last columns and close button out of reach.
    if (width() < 1100) TLInfo->setProperty(kScrollsSidewaysWhenNarrow, true);
}

// When the file cannot be read, the header and trades are reset, so the list shows nothing instead
// of a stale account.
bool TCZZN::LoadFile() {
    if (LoadTradesOrSay(AccountPrefix, Header, Trades)) return true;
    Header = AccountHeader{};
    Trades.clear();
    return false;
}

// The stable sort keeps file order among trades of the same date. For example, dates 20200105,
// 20200101 and 20200105 give the order 0, 2, 1.
void TCZZN::SortNewestFirst() {
    Order.resize(Trades.size());
    for (size_t i = 0; i < Order.size(); ++i) Order[i] = i;
    std::stable_sort(Order.begin(), Order.end(),
                     [this](size_t A, size_t B) { return Trades[A].TradeDate > Trades[B].TradeDate; });
}

// Keeps the fund the user had chosen when it is still among the names; otherwise the box keeps
// whatever FillFundList left current.
void TCZZN::FillFundNames() {
    const QString shown = RzFundName->currentText();
    FillFundList(RzFundName, QStringList{"所有基金"} + DistinctFundNames(Trades, Order));
    const int at = RzFundName->findText(shown);
    if (at >= 0) RzFundName->setCurrentIndex(at);
}

namespace {
// No trades give {0, 0}, which ShowSpan shows as empty date boxes. Only the oldest and newest
// dates are taken, not the records themselves.
std::pair<int32_t, int32_t> DateSpan(const TArrAllRecord& Trades) {
    if (Trades.empty()) return {0, 0};
    const auto [oldest, newest] = std::minmax_element(
        Trades.begin(), Trades.end(), [](const TAllRecord& A, const TAllRecord& B) { return A.TradeDate < B.TradeDate; });
    return {oldest->TradeDate, newest->TradeDate};
}

void ShowSpan(QDateEdit* From, QDateEdit* To, std::pair<int32_t, int32_t> Span) {
    if (Span.first == 0 && Span.second == 0) {
        From->setDate(EmptyDateValue());
        To->setDate(EmptyDateValue());
    } else {
        SetDateInt(From, Span.first);
        SetDateInt(To, Span.second);
    }
}
}  // namespace

// The fund box is cleared first, so FillFundNames finds no earlier text to keep from another
// account or an earlier call.
bool TCZZN::Entry(const std::string& Prefix, const QString& FundName) {
    AccountPrefix = Prefix;
    Filter = TTradeFilter{};
    Filter.FundName = FundName.toStdString();
    const bool ok = LoadFile();
    SortNewestFirst();
    RzFundName->clear();
    FillFundNames();
    // With no fund name given, the filter takes the box's text after refilling.
    if (FundName.isEmpty()) Filter.FundName = RzFundName->currentText().toStdString();
    RzTradeKind->setCurrentIndex(0);
    Filter.TypeName = RzTradeKind->currentText().trimmed().toStdString();

    Span = DateSpan(Trades);
    ShowSpan(RzSDate, RzEDate, Span);
    // At first the period spans every trade, so ShowTrades can later tell that it still does.
    Filter.From = Span.first;
    Filter.To = Span.second;
    FillList();
    AccountNotice().Watch(AccountPrefix);
    // A file that cannot be read still opens an empty list; only the return value reports the
    // failure.
    return ok;
}

// Returns a copy, because a refill replaces the model's rows.
std::optional<TAllRecord> TCZZN::SelectedTrade() const {
    const QModelIndex current = TLInfo->currentIndex();
    if (!current.isValid() || size_t(current.row()) >= Model->Rows().size()) return std::nullopt;
    return Model->Rows()[size_t(current.row())].Trade;
}

void TCZZN::ShowTrades(const std::optional<TAllRecord>& Select) {
    // The old span is kept before recomputing it, so the check below can compare the filter with
    // it.
    const std::pair<int32_t, int32_t> oldSpan = Span;
    SortNewestFirst();
    FillFundNames();
    Span = DateSpan(Trades);
    // A period that spanned every trade goes on spanning every trade.
    if (Filter.From == oldSpan.first && Filter.To == oldSpan.second && Span != oldSpan) {
        Filter.From = Span.first;
        Filter.To = Span.second;
        ShowSpan(RzSDate, RzEDate, Span);
    }
    RefillKeepingPlace(TLInfo, [this] { FillList(); }, [&] {
        // With no trade to select, -1 is returned and the helper gets no row to select; when the
        // trade is gone after the refill, the same -1 is returned.
        if (!Select) return -1;
        const std::vector<TTradeListModel::TRow>& rows = Model->Rows();
        for (size_t r = 0; r < rows.size(); ++r)
            if (SameTrade(rows[r].Trade, *Select)) return int(r);
        return -1;
    });
}

void TCZZN::Reload() {
    if (AccountPrefix.empty()) return;
    // The selection is taken from the rows still shown, before ShowTrades refills them from the
    // newly read file.
    const std::optional<TAllRecord> selected = SelectedTrade();
    LoadFile();
    ShowTrades(selected);
}

void TCZZN::FillList() {
    // The latest net values of every fund; a file that does not unpack is deleted by the reader.
    TLatestNavTable table;
    LoadLatestNavTable(table);
    std::unordered_map<std::string, double> latest;
    for (const TLatestNav& f : table.Funds) {
        std::string code = f.Code;
        // Codes are trimmed of spaces on both sides, so " 000001 " is keyed as "000001". When two
        // entries share a code, emplace keeps the first.
        code.erase(0, code.find_first_not_of(' '));
        code.erase(code.find_last_not_of(' ') + 1);
        latest.emplace(code, f.Nav);
    }
    std::vector<TTradeListModel::TRow> rows;
    for (size_t i : Order) {
        const TAllRecord& t = Trades[i];
        if (!Filter.Passes(t)) continue;
        TTradeListModel::TRow row;
        row.Trade = t;
        const auto it = latest.find(t.Code);
        // A fund with no latest net value gets 0, which the model shows as "-" and which
        // TradeFigures receives as the latest value.
        row.Latest = it == latest.end() ? 0 : it->second;
        row.Index = i;
        row.Figures = TradeFigures(t, row.Latest);
        rows.push_back(std::move(row));
    }
    Model->SetRows(std::move(rows));
    // Every figure whole: each column as wide as its widest text.
    for (int c = 0; c < TTradeListModel::ColumnCount; ++c) {
        if (TLInfo->isColumnHidden(c)) continue;
        TLInfo->resizeColumnToContents(c);
        // Each column fits its widest text, but is never narrower than 48 pixels.
        TLInfo->setColumnWidth(c, std::max(TLInfo->columnWidth(c), 48));
    }
}

void TCZZN::RzQueryClick() {
    // An empty date box counts as 0. An empty end date with a start date set therefore gives to <
    // from and is refused with the message.
    const int32_t from = RzSDate->date() == EmptyDateValue() ? 0 : DateInt(RzSDate);
    const int32_t to = RzEDate->date() == EmptyDateValue() ? 0 : DateInt(RzEDate);
    if (to < from) return Info("起始时间不可大于结束时间！");
    Filter.FundName = RzFundName->currentText().trimmed().toStdString();
    Filter.TypeName = RzTradeKind->currentText().trimmed().toStdString();
    Filter.From = from;
    Filter.To = to;
    FillList();
}

void TCZZN::TLInfoClick(int Row, int Column) {
    RowClicked = true;
    // The first click turns the selection display on for the rest of the dialog's life.
    if (!SelectionShown) {
        SelectionShown = true;
        Delegate->Rules().ShowSelection = true;
        TLInfo->viewport()->update();
    }
    if (Row < 0 || Row >= Model->rowCount()) return;
    const QString cell = Model->Text(Row, Column);
    // Empty cells, such as the modify cell of a switch trade, run nothing.
    if (cell.isEmpty()) return;
    // A copy: a window opened from here runs an event loop, in which a reload replaces the rows.
    const TAllRecord t = Model->Rows()[size_t(Row)].Trade;
    try {
        switch (Column) {
        case TTradeListModel::colName: if (ShowNetValue) ShowNetValue(t.Code, t.Name); break;
        case TTradeListModel::colCode: if (ShowSales) ShowSales(t.Code, t.Name); break;
        case TTradeListModel::colRadar: if (SearchWeb) SearchWeb(t.Name); break;
        case TTradeListModel::colModify: ModifyRow(Row); break;
        case TTradeListModel::colDelete: DeleteRow(Row); break;
        default: break;
        }
    } catch (const std::exception&) {
    }
}

namespace {
// Shown whenever the chosen trade is no longer found, in the file or in the list.
const QString GoneText = "该交易记录已被修改或删除，未作任何改动，列表已按交易记录文件重新显示。";
}

bool TCZZN::Store(const TAllRecord& Chosen, const std::function<bool(TArrAllRecord&, size_t)>& Change,
                  const std::optional<TAllRecord>& Select) {
    // found is set inside the update callback. Change runs only when the trade is found, so a
    // missing trade changes nothing in the file.
    bool found = false;
    TArrAllRecord after;
    // The chosen trade is looked up in the file as it is now, under the lock; the change is never
    // written from this list's copy nor at a position taken before the question or the dialog.
    const TUpdateResult result = UpdateTrades(
        AccountPrefix,
        [&](TArrAllRecord& File) {
            const auto it =
                std::find_if(File.begin(), File.end(), [&](const TAllRecord& t) { return SameTrade(t, Chosen); });
            found = it != File.end();
            return found && Change(File, size_t(it - File.begin()));
        },
        &after);
    // A write failure takes precedence over the "trade gone" message, so only one of the two is
    // shown.
    const QString failure = TradeWriteFailureText(result);
    if (!failure.isEmpty())
        MessageService::current().error(failure);
    else if (!found)
        Info(GoneText);
    // When the file was busy, unlockable or unreadable, Trades and the list stay as they were; in
    // every other case the list shows the file as the update left it.
    if (result != TUpdateResult::Busy && result != TUpdateResult::NoLock && result != TUpdateResult::Unreadable) {
        Trades = std::move(after);
        // Keeps the header's record count equal to the trades now held.
        Header.RecordCount = static_cast<int32_t>(Trades.size());
        ShowTrades(Select);
    }
    // True only when something was actually written.
    return result == TUpdateResult::Written;
}

bool TCZZN::ConfirmRowChange(int Row, const QString& Verb, TAllRecord& Chosen) {
    if (Row < 0 || size_t(Row) >= Model->Rows().size()) return false;
    // The trade is copied before the question, because the question's event loop can reload and
    // replace the rows.
    Chosen = Model->Rows()[size_t(Row)].Trade;
    if (!MessageService::current().question(
            "提示", Verb + "该记录，其后的分红或拆分记录中能由分红表重新计算的将随之重新计算，其余记录保留原值，真的要进行" +
                      Verb + "?"))
        return false;
    // A write heard while the question was open has been shown: the trade may be gone.
    if (std::none_of(Trades.begin(), Trades.end(), [&](const TAllRecord& t) { return SameTrade(t, Chosen); })) {
        Info(GoneText);
        return false;
    }
    return true;
}

void TCZZN::ModifyRow(int Row) {
    TAllRecord original;
    if (!ConfirmRowChange(Row, "修改", original)) return;
    // The new record starts as a copy, so what the dialog does not show (plan amount, redemption
    // fee rate of a plan purchase, ...) stays as it was.
    TAllRecord changed = original;
    const int32_t type = original.TradeType;
    bool accepted = false;
    // Subscriptions use the subscription dialog and all other buys use the purchase dialog; a plan
    // purchase opens in mode 2.
    if (IsBuy(type)) {
        std::unique_ptr<TBuyTradeDialog> d;
        if (type == ttSubscribeFront || type == ttSubscribeBack)
            d = std::make_unique<TAddRenGou>(this);
        else
            d = std::make_unique<TAddShenGou>(this);
        d->Mode = type == ttPlanPurchase ? 2 : 1;
        d->LoadFrom(original);
        // The deduct and fee modes are set after LoadFrom and before InitDialog, so the dialog
        // opens with the trade's own modes.
        d->DeductMode = original.DeductMode;
        d->FeeMode = original.FeeMode;
        d->InitDialog();
        ExecDialog(*d);
        if ((accepted = d->Accepted)) {
            d->StoreTo(changed);
            changed.DeductMode = d->DeductMode;
            changed.FeeMode = d->FeeMode;
            // A plan purchase stays one, so the plan does not buy that date a second time.
            if (type == ttPlanPurchase) changed.TradeType = ttPlanPurchase;
        }
    } else if (type == ttRedeem) {
        TAddShuHui d(this);
        d.Mode = 1;
        d.AccountPrefix = AccountPrefix;
        d.LoadFrom(original);
        // The redemption dialog also gets the account and the unchanged record.
        d.OriginalRecord = original;
        d.InitDialog();
        ExecDialog(d);
        if ((accepted = d.Accepted)) d.StoreTo(changed);
    } else if (type == ttDividendReinvest || type == ttCashDividend || type == ttSplit) {
        TEditFenChai d(this);
        d.LoadFrom(original);
        d.InitDialog();
        ExecDialog(d);
        if ((accepted = d.Accepted)) d.StoreTo(changed);
    }
    // A cancelled dialog, or a trade type with no dialog here, writes nothing.
    if (!accepted) return;
    changed.Mark = 1;
    TFundBonus bonus;
    // When no bonus table is saved, the null pointer is passed to ModifyTrade in both the preview
    // and the write.
    const TFundBonus* table = LoadSavedBonusTable(bonus) ? &bonus : nullptr;
    if (!ConfirmAffected(original, "修改", [&](TArrAllRecord& Preview, size_t At, std::vector<TAffectedRecord>& Affected) {
            ::ModifyTrade(Preview, At, changed, table, &Affected);
        }))
        return;
    // The changed trade is passed as Select, so after the write the modified row is current.
    Store(original, [&changed, table](TArrAllRecord& File, size_t At) { return ::ModifyTrade(File, At, changed, table); },
          changed);
}

void TCZZN::DeleteRow(int Row) {
    TAllRecord chosen;
    if (!ConfirmRowChange(Row, "删除", chosen)) return;
    TFundBonus bonus;
    const TFundBonus* table = LoadSavedBonusTable(bonus) ? &bonus : nullptr;
    if (!ConfirmAffected(chosen, "删除", [&](TArrAllRecord& Preview, size_t At, std::vector<TAffectedRecord>& Affected) {
            ::DeleteTrade(Preview, At, table, &Affected);
        }))
        return;
    // A plan purchase the user deletes stays deleted: its plan settles the purchase's month before
    // the trade goes (a purchase that stays after a failed delete is no harm to a settled month).
    const TUpdateResult settled = SettleDeletedPlanPurchase(AccountPrefix, chosen);
    // Only Written or Unchanged lets the delete go on; any other result stops it before the trade
    // file is touched.
    if (settled != TUpdateResult::Written && settled != TUpdateResult::Unchanged) {
        MessageService::current().error("定投记录文件无法读取或写入，该定投交易记录未删除（否则定投会在下次刷新时再次记录这一期），请稍后再试。");
        return;
    }
    const std::optional<TAllRecord> selected = SelectedTrade();
    // The current selection is kept unless it is the trade being deleted, in which case no row is
    // selected.
    Store(chosen, [table](TArrAllRecord& File, size_t At) { return ::DeleteTrade(File, At, table); },
          selected && !SameTrade(*selected, chosen) ? selected : std::nullopt);
}

bool TCZZN::ConfirmAffected(const TAllRecord& Chosen, const QString& Verb,
                            const std::function<void(TArrAllRecord&, size_t, std::vector<TAffectedRecord>&)>& Change) {
    // The change runs on a copy, so declining leaves Trades and the file unchanged.
    TArrAllRecord preview = Trades;
    const auto it = std::find_if(preview.begin(), preview.end(), [&](const TAllRecord& t) { return SameTrade(t, Chosen); });
    // The trade may have gone in a reload after the question.
    if (it == preview.end()) {
        Info(GoneText);
        return false;
    }
    std::vector<TAffectedRecord> affected;
    Change(preview, size_t(it - preview.begin()), affected);
    return ConfirmAffectedRecords(affected, Verb);
}

QStringList TCZZN::ExportLines() const {
    QStringList lines;
    // A title line, then the heading line, then one line per row, with every cell followed by a
    // tab.
    lines << "Tirrowan基金帐户交易数据Excel表\t";
    QString heading;
    for (const char* t : {"操作类型", "基金名称", "基金代码", "雷达", "操作日期", "基金净值", "交易金额", "交易份额", "费率", "费用",
                          "分红方式", "成本值", "平衡值", "最新值", "最新市值"})
        heading += QString::fromUtf8(t) + "\t";
    lines << heading;
    for (int row = 0; row < Model->rowCount(); ++row) {
        QString line;
        // Only the fifteen data columns from type to latest value are exported, matching the
        // heading; the link and sequence columns are left out.
        for (int col = TTradeListModel::colType; col <= TTradeListModel::colLatestValue; ++col)
            line += Model->Text(row, col) + "\t";
        lines << line;
    }
    return lines;
}

void TCZZN::DataExportClick() {
    if (!MessageService::current().question("提示", "您确定要将基金帐户交易数据导出至EXCEL表中？")) return;
    TExcelSheet sheet;
    sheet.Lines = ExportLines();
    sheet.ColumnWidths = {14, 18, 10, 8, 18, 10, 18, 18, 10, 10, 10, 10, 10, 10};
    sheet.CentreFirstRow = 2;
    sheet.CentreLastRow = Model->rowCount() + 2;
    ExportSheetOrReport(sheet);
}
