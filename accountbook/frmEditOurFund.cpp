/*
 * Shows and edits an account's followed funds. TOurFundModel turns each followed-fund row into
 * thirteen columns of text and raw values, and TOurFundDelegate paints them, drawing the delete
 * column as red underlined text. TEditOurFund builds the window; Entry stores the account prefix,
 * loads the followed-fund file and calls FillList, which joins each record by code with the latest
 * net-value table and the status table and hands the rows to the model. Adding and deleting go
 * through UpdateOurFunds with a callback that edits the records and returns whether to write;
 * afterwards the file is reloaded and the list refilled.
 */
#include "frmEditOurFund.h"

#include <QKeyEvent>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "base/IniFile.h"
#include "MessageService.h"
#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "records/uFundCodeTable.h"
#include "uFundEntry.h"
#include "uHoldings.h"
#include "uListCellDelegate.h"
#include "uPluginLauncher.h"
#include "uRecordTreeView.h"
#include "base/uTimeUtils.h"
#include "uWebSearch.h"
#include "uQuendalServices.h"

namespace {
// Converts with fromStdString, so the std::string bytes are read as UTF-8.
QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Set as the edit's actual text rather than a placeholder, so it stays in the edit as content
// until OurEditKeyDown clears it.
const QString EditHint = QStringLiteral("在此输入基金代码或拼音，支持模糊输入");

// One entry per TOurFundModel::Column, in enum order: caption, band text, alignment. The two pairs
// of net-value columns share band texts that headerData later replaces with dates from
// SetBandTitles. The last entry, the delete column, has no caption.
std::vector<TRecordColumn> OurColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{"序号", {}, Qt::AlignCenter},       {"基金代码", {}, Qt::AlignCenter},  {"基金简称", {}, Qt::AlignCenter},
            {"雷达", {}, Qt::AlignCenter},       {"单位净值", "当日净值", right},    {"累计净值", "当日净值", right},
            {"单位净值", "前一日净值", right},   {"累计净值", "前一日净值", right},  {"增长值", {}, right},
            {"增长率", {}, right},               {"购买", {}, Qt::AlignCenter},      {"赎回", {}, Qt::AlignCenter},
            {QString(), {}, Qt::AlignCenter}};
}

// The list's cells; the delete link is red and underlined, unlike the blue links.
class TOurFundDelegate : public TListCellDelegate {
public:
    using TListCellDelegate::TListCellDelegate;
    // Only the delete column is painted here. It takes its background from ListCellLook like the
    // other cells, so the selection colour still shows, then draws the text red and underlined
    // plus the bottom grid line. save/restore keep the font and pen changes out of later cells.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        if (Index.column() != TOurFundModel::colDelete) {
            TListCellDelegate::paint(Painter, Option, Index);
            return;
        }
        const TListCellLook look = ListCellLook(Rules(), Index, Option.state.testFlag(QStyle::State_Selected));
        Painter->save();
        Painter->fillRect(Option.rect, look.Background);
        QFont f = Option.font;
        f.setUnderline(true);
        Painter->setFont(f);
        Painter->setPen(QColor(255, 0, 0));
        Painter->drawText(Option.rect, int(Qt::AlignCenter), look.Text);
        Painter->setPen(Rules().GridColor);
        Painter->drawLine(Option.rect.bottomLeft(), Option.rect.bottomRight());
        Painter->restore();
    }
};
}  // namespace

// ---- model -------------------------------------------------------------------------------------

TOurFundModel::TOurFundModel(QObject* Parent) : TRowsModel(OurColumns(), Parent) {}

// Only the four net-value columns carry bands, so the header refresh covers colNav through
// colPrevAccNav.
void TOurFundModel::SetBandTitles(const QString& Today, const QString& Previous) {
    FToday = Today;
    FPrevious = Previous;
    emit headerDataChanged(Qt::Horizontal, colNav, colPrevAccNav);
}

// For the band role of horizontal sections, the two current-value columns return FToday and the
// two previous-value columns return FPrevious; every other section and role falls back to the
// base.
QVariant TOurFundModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation == Qt::Horizontal && Role == BandRole) {
        if (Section == colNav || Section == colAccNav) return FToday;
        if (Section == colPrevNav || Section == colPrevAccNav) return FPrevious;
    }
    return TRecordTableModel::headerData(Section, Orientation, Role);
}

// The row number is 1-based. A zero figure shows "-": a fund absent from the net-value table keeps
// its all-zero Values, so all its figures read "-". Net values and growth use FormatN with 4, and
// the growth rate uses 2 with a "%" appended.
QString TOurFundModel::CellText(int Row, int Column) const {
    if (Row < 0 || Row >= int(FRows.size())) return QString();
    const TRow& r = FRows[size_t(Row)];
    auto value = [&](int i) { return r.Values[i] == 0 ? QStringLiteral("-") : Q(FormatN(r.Values[i], 4)); };
    switch (Column) {
        case colNo: return QString::number(Row + 1);
        case colCode: return Q(r.Code);
        case colName: return Q(r.Name);
        case colRadar: return "搜索";
        case colNav: return value(0);
        case colAccNav: return value(1);
        case colPrevNav: return value(2);
        case colPrevAccNav: return value(3);
        case colGrowth: return value(4);
        case colGrowthRate: return r.Values[5] == 0 ? QStringLiteral("-") : Q(FormatN(r.Values[5], 2)) + "%";
        case colPurchase: return Q(PurchaseStatusText(r.Status));
        case colRedeem: return Q(RedeemStatusText(r.Status));
        case colDelete: return "删除";
        default: return QString();
    }
}

QVariant TOurFundModel::CellRaw(int Row, int Column) const {
    if (Row < 0 || Row >= int(FRows.size())) return {};
    const TRow& r = FRows[size_t(Row)];
    // Both growth cells take their colour from the growth value; a "-" growth keeps its colour.
    if (Column == colGrowth || Column == colGrowthRate)
        return r.Values[4] == 0 ? QVariant(QStringLiteral("-")) : QVariant(double(r.Values[4]));
    // Values[0..3] are the four net-value columns in enum order, so Column - colNav picks the
    // figure; e.g. colPrevNav maps to Values[2]. All other columns fall back to their text.
    if (Column >= colNav && Column <= colPrevAccNav) return double(r.Values[Column - colNav]);
    return CellText(Row, Column);
}

// ---- window ------------------------------------------------------------------------------------

TEditOurFund::TEditOurFund(QWidget* Owner) : QDialog(Owner) {
    setObjectName("EditOurFund");
    setWindowTitle("我所关注的基金");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FTop = new QWidget(this);
    FTop->setFixedHeight(40);
    Label1 = new QLabel("基金名称（代码）", FTop);
    Label1->setObjectName("Label1");
    Label1->adjustSize();
    OurEdit = new QLineEdit(EditHint, FTop);
    OurEdit->setObjectName("OurEdit");
    OurEdit->resize(260, 24);
    OurFundOK = new QPushButton("增加(&C)", FTop);
    OurFundOK->setObjectName("OurFundOK");
    OurFundOK->resize(90, 26);
    RzBitBtn1 = new QPushButton("关闭(&C)", FTop);
    RzBitBtn1->setObjectName("RzBitBtn1");
    RzBitBtn1->resize(90, 26);
    layout->addWidget(FTop);

    pnlHint = new QLabel(this);
    pnlHint->setObjectName("pnlHint");
    pnlHint->setTextFormat(Qt::PlainText);
    pnlHint->setContentsMargins(8, 4, 0, 4);
    layout->addWidget(pnlHint);

    Model = new TOurFundModel(this);
    TLInfo_MySelf = new TRecordTreeView(this);
    TLInfo_MySelf->setObjectName("TLInfo_MySelf");
    TLInfo_MySelf->setModel(Model);
    auto* delegate = new TOurFundDelegate(this);
    // Code, name and radar cells are drawn as links, and these are the columns TLInfo_MySelfClick
    // acts on besides delete. Growth and rate get rise/fall colours, with zero counted as a rise.
    delegate->Rules().LinkColumns = {TOurFundModel::colCode, TOurFundModel::colName, TOurFundModel::colRadar};
    delegate->Rules().RiseFallColumns = {TOurFundModel::colGrowth, TOurFundModel::colGrowthRate};
    delegate->Rules().ZeroIsRise = true;
    delegate->Rules().SelectionColor = QColor(255, 255, 0);
    TLInfo_MySelf->setItemDelegate(delegate);
    TLInfo_MySelf->setColumnWidth(TOurFundModel::colNo, 44);
    TLInfo_MySelf->setColumnWidth(TOurFundModel::colCode, 76);
    TLInfo_MySelf->setColumnWidth(TOurFundModel::colName, 120);
    TLInfo_MySelf->setColumnWidth(TOurFundModel::colRadar, 50);
    // The net-value through growth-rate columns are 82 pixels wide; purchase through delete are
    // 50.
    for (int c = TOurFundModel::colNav; c <= TOurFundModel::colGrowthRate; ++c) TLInfo_MySelf->setColumnWidth(c, 82);
    for (int c = TOurFundModel::colPurchase; c < TOurFundModel::ColumnCount; ++c) TLInfo_MySelf->setColumnWidth(c, 50);
    layout->addWidget(TLInfo_MySelf, 1);

    // Typing in the edit reaches the lookup wizard only through this filter; the input method
    // stays enabled for the edit.
    OurEdit->installEventFilter(this);
    OurEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
    connect(OurFundOK, &QPushButton::clicked, this, &TEditOurFund::OurFundOKClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(TLInfo_MySelf, &TRecordTreeView::CellClicked, this, &TEditOurFund::TLInfo_MySelfClick);

    // These defaults are public std::function members, so they can be replaced. Each call site
    // checks for an empty function before calling; SearchWeb uses only the name.
    ChooseCode = [](TEditOurFund& Dialog, const QString& KeyText) {
        return ChooseFundByWizard(&Dialog, Dialog.OurEdit, QPoint(30, 30), KeyText);
    };
    ShowSales = [](const std::string& Code, const std::string& Name) { ShowFundSalesForm(Code, Name); };
    ShowNetValue = [](const std::string& Code, const std::string& Name) { ShowFundNetValueForm(Code, Name); };
    SearchWeb = [](const std::string&, const std::string& Name) { SearchWebForFund(Name); };

    // A screen larger than 800×600 in either dimension gives 3/4 of its width and 7/10 of its
    // height, e.g. 1920×1080 gives 1440×756; without a screen, or on a smaller one, the size is a
    // fixed 780×480.
    const QScreen* screen = this->screen();
    if (screen && (screen->size().width() > 800 || screen->size().height() > 600))
        resize(screen->size().width() * 3 / 4, screen->size().height() * 7 / 10);
    else
        resize(780, 480);
    // Places the top-row controls for the initial size; resizeEvent repeats this on every later
    // resize.
    FormResize();
}

void TEditOurFund::resizeEvent(QResizeEvent* Event) {
    QDialog::resizeEvent(Event);
    FormResize();
}

void TEditOurFund::FormResize() {
    // Each control at its share of the width, but never over the one before it (a narrow window
    // would otherwise lay the edit over the label).
    const int w = width();
    const int gap = 6;
    // Example: with w = 800 and a 260-wide edit, the edit's share is (800-260)*3/13 = 124. The
    // edit goes there unless the label's right edge plus the 6-pixel gap is further right.
    Label1->move((w - Label1->width()) / 32, 10);
    OurEdit->move(std::max((w - OurEdit->width()) * 3 / 13, Label1->geometry().right() + gap), 8);
    OurFundOK->move(std::max((w - OurFundOK->width()) * 3 / 5, OurEdit->geometry().right() + gap), 7);
    RzBitBtn1->move(std::max((w - RzBitBtn1->width()) * 3 / 4, OurFundOK->geometry().right() + gap), 7);
}

void TEditOurFund::Entry(const std::string& Prefix) {
    // Must be set before loading, because LoadOurFunds and every later UpdateOurFunds call use
    // AccountPrefix.
    AccountPrefix = Prefix;
    LoadOurFunds();
    FillList();
}

void TEditOurFund::LoadOurFunds() {
    // Cleared before loading so that a load which throws partway leaves no partial content. On an
    // exception the file is reset again and the error shown, so the list shows no funds.
    OurFile = TAttentionFile{};
    try {
        ::LoadOurFunds(AccountPrefix, OurFile);
    } catch (const std::exception& e) {
        OurFile = TAttentionFile{};
        MessageService::current().error(AccountFileErrorText(e));
    }
}

void TEditOurFund::FillList() {
    // The latest net-value table of the account folder; one that does not unpack is deleted.
    TFundSSJJJZData table;
    // When ReadCacheFile fails, the values map stays empty, so every row keeps zero figures and
    // shows "-".
    bool haveTable = false;
    const std::string tableFile = LatestNavFileName();
    haveTable = ReadCacheFile(tableFile, [&table](std::vector<uint8_t>& Payload) {
        TMemoryStream stream(std::move(Payload));
        return TFundSSJJJZFile::ReadSSJJJZData(stream, table);
    });
    // A status table that fails to load is treated as empty, so every fund gets DefaultFundStatus.
    TFundSsgkData status;
    try {
        LoadFundSsgk(status);
    } catch (...) {
        status = TFundSsgkData{};
    }
    // Both tables list every fund of the market: each is indexed once by code, so the list fills
    // in time linear in the tables and the followed funds together. A code listed twice gives the
    // values of its first entry and the status of its last, as a search of each table would.
    std::unordered_map<std::string, const TFundSSJJJZ_Fund*> values;
    if (haveTable)
        for (const TFundSSJJJZ_Fund& t : table.Funds) values.emplace(TrimText(t.Code), &t);
    std::unordered_map<std::string, int32_t> statuses;
    for (const TFundSsgk_Fund& s : status.Funds) statuses[s.Code] = s.Status;
    std::vector<TOurFundModel::TRow> rows;
    rows.reserve(OurFile.Records.size());
    for (const TMySelfFund& f : OurFile.Records) {
        TOurFundModel::TRow row;
        row.Code = f.Code();
        row.Name = f.Name();
        if (const auto v = values.find(row.Code); v != values.end()) {
            const TFundSSJJJZ_Fund& t = *v->second;
            // The order matches the layout that CellText and CellRaw index: 0..3 are the net
            // values, 4 is the growth and 5 is the growth rate.
            const float figures[6] = {t.UnitValue, t.TotalValue, t.PrevUnitValue, t.PrevTotalValue, t.GrowthValue, t.GrowthRate};
            std::copy(std::begin(figures), std::end(figures), row.Values);
        }
        const auto s = statuses.find(row.Code);
        row.Status = s == statuses.end() ? DefaultFundStatus : s->second;
        rows.push_back(std::move(row));
    }
    Model->SetRows(std::move(rows));
    // Without a table, the hint and band titles keep whatever they showed before.
    if (haveTable) {
        pnlHint->setText(Q("数据最后更新时间为：" + table.UpdateTime));
        Model->SetBandTitles(Q(DateToCnText(TTimeUtil::IntToDate(int32_t(table.TodayDate)))),
                             Q(DateToCnText(TTimeUtil::IntToDate(int32_t(table.PrevDate)))));
    }
}

bool TEditOurFund::eventFilter(QObject* Watched, QEvent* Event) {
    // When FundEntryEvent reports that it handled an event on the edit, the event is swallowed;
    // the key comes back through OurEditKeyDown.
    if (Watched == OurEdit && FundEntryEvent(Event, OurEdit, [this](int Key) { OurEditKeyDown(Key); })) return true;
    return QDialog::eventFilter(Watched, Event);
}

void TEditOurFund::OurEditKeyDown(int Key) {
    // Clearing first removes the hint or earlier text. A key with no text starts no wizard, and
    // nothing is taken when ChooseCode is unset.
    OurEdit->clear();
    const QString text = FundEntryKeyText(Key);
    if (!text.isEmpty() && ChooseCode) TakeChosenCode(ChooseCode(*this, text));
}

void TEditOurFund::TakeChosenCode(const QString& Code) {
    // Both are emptied first, so they stay empty unless TakeChosenFund fills them from the
    // wizard's code.
    ChosenCode.clear();
    ChosenName.clear();
    TakeChosenFund(Code, OurEdit, ChosenCode, ChosenName);
}

void TEditOurFund::OurFundOKClick() {
    const std::string code = TrimText(ChosenCode);
    bool exists = false;
    // Re-read under the account's lock right before the write: a record another writer added
    // meanwhile is kept, and every record stays as stored.
    const TUpdateResult result = UpdateOurFunds(AccountPrefix, [&](TAttentionFile& File) {
        // Codes are compared after trimming both sides. A duplicate sets exists and returns false
        // so nothing is written. A code that is not six digits is also not written and gets no
        // message, only the reload below.
        for (const TMySelfFund& f : File.Records)
            if (TrimText(f.Code()) == code) {
                exists = true;
                return false;
            }
        if (!IsSixDigitCode(code)) return false;
        File.Records.push_back(TMySelfFund::Make(code, ChosenName));
        return true;
    });
    // The four failure results report and stop. Any other result, including the callback declining
    // to write, falls through.
    if (result == TUpdateResult::Busy || result == TUpdateResult::NoLock || result == TUpdateResult::Unreadable ||
        result == TUpdateResult::WriteFailed) {
        MessageService::current().error("关注基金无法写入文件，文件未作改动。");
        return;
    }
    if (exists) {
        MessageService::current().information("目前该基金已存在于我所关注的基金项目中!");
        return;
    }
    // Reloads from disk rather than appending to the model, so records another writer added also
    // show.
    LoadOurFunds();
    FillList();
}

void TEditOurFund::TLInfo_MySelfClick(int Row, int Column) {
    const QString cell = Model->Text(Row, Column);
    // A row outside the model or a cell with empty text does nothing.
    if (Row < 0 || Row >= int(Model->Rows().size()) || cell.isEmpty()) return;
    const std::string code = Model->Rows()[size_t(Row)].Code;
    const std::string name = Model->Rows()[size_t(Row)].Name;
    switch (Column) {
        case TOurFundModel::colCode:
            if (ShowSales) ShowSales(code, name);
            break;
        case TOurFundModel::colName:
            if (ShowNetValue) ShowNetValue(code, name);
            break;
        case TOurFundModel::colRadar:
            if (SearchWeb) SearchWeb(code, name);
            break;
        case TOurFundModel::colDelete:
            // Deletion happens only after the question is answered yes.
            if (MessageService::current().question("提示", "真的要进行删除?")) DeleteRow(Row);
            break;
        default: break;
    }
}

void TEditOurFund::DeleteRow(int Row) {
    if (Row < 0 || Row >= int(Model->Rows().size())) return;
    const std::string code = Model->Rows()[size_t(Row)].Code;
    const TUpdateResult result = UpdateOurFunds(AccountPrefix, [&](TAttentionFile& File) {
        // The row's position, unless the file changed meanwhile: then the fund's first record.
        size_t at = size_t(Row);
        // Example: the user deletes row 2, but another writer inserted a record earlier, so record
        // 2 now holds another code. The search then finds the fund's first record wherever it
        // moved. If the fund is gone, the callback returns false and nothing is written.
        if (at >= File.Records.size() || File.Records[at].Code() != code) {
            at = File.Records.size();
            for (size_t i = 0; i < File.Records.size(); ++i)
                if (File.Records[i].Code() == code) {
                    at = i;
                    break;
                }
        }
        if (at >= File.Records.size()) return false;
        File.Records.erase(File.Records.begin() + std::ptrdiff_t(at));
        return true;
    });
    if (result == TUpdateResult::Busy || result == TUpdateResult::NoLock || result == TUpdateResult::Unreadable ||
        result == TUpdateResult::WriteFailed)
        MessageService::current().error("关注基金无法写入文件，文件未作改动。");
    // Unlike adding, the list is reloaded even after a failure, so it always shows the file as it
    // now is.
    LoadOurFunds();
    FillList();
}
