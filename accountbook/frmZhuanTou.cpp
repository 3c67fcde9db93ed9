/*
 * Builds and runs the switch dialog. Choosing a holding on the out side refills the in list with
 * the other funds of its switch group. The net-value button fetches both sides' values for the
 * date in two steps, tracked by FetchStep. "计算" works out the in shares and the fee. OK checks
 * every field against the holdings and stores the values that Records turns into the out and in
 * trade records. InitDialog reads AccountPrefix and Lines, so these are set before it runs.
 */
#include "frmZhuanTou.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>
#include <stdexcept>

#include "MessageService.h"
#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "uAccountRecords.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "uFundEntry.h"
#include "records/uFundSsgk.h"
#include "uLsjzF10DataItem.h"
#include "uTradeDialogParts.h"
#include "container/uZLibCompress.h"

namespace {
// Formats through FormatF into a QString for the line edits: net values use four decimals, shares
// and fees use two.
QString F(double Value, int Decimals) { return QString::fromStdString(FormatF(Value, Decimals)); }
}  // namespace

TAddZhuanTou::TAddZhuanTou(QWidget* Owner) : QDialog(Owner) {
    setObjectName("AddZhuanTou");
    setWindowTitle("基金转投");
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Captures row by reference, so each label lands on the row of the field added after it; the
    // row++ in that field's help mark moves the next pair down.
    auto label = [&](const QString& Text) { grid->addWidget(new QLabel(Text, this), row, 0); };

    label("转出基金名称");
    ZhuanChuCodeName = new QComboBox(this);
    ZhuanChuCodeName->setObjectName("ZhuanChuCodeName");
    ZhuanChuCodeName->setMinimumContentsLength(18);
    // The lists span the two middle columns, so their help marks stay in column 3 like those of
    // the shorter rows.
    grid->addWidget(ZhuanChuCodeName, row, 1, 1, 2);
    grid->addWidget(HelpMark(this, "HelpOut", QString()), row++, 3);

    label("转入基金名称");
    ZhuanRuCodeName = new QComboBox(this);
    ZhuanRuCodeName->setObjectName("ZhuanRuCodeName");
    ZhuanRuCodeName->setMinimumContentsLength(18);
    grid->addWidget(ZhuanRuCodeName, row, 1, 1, 2);
    grid->addWidget(HelpMark(this, "HelpIn", QString()), row++, 3);

    label("转换生效日期");
    ZhuanTouDate = MakeDateEdit(this, "ZhuanTouDate");
    grid->addWidget(ZhuanTouDate, row, 1);
    HqjzTool = new QPushButton("获取净值", this);
    HqjzTool->setObjectName("HqjzTool");
    // The tool buttons are not auto-default, so Enter keeps going to the default OK button instead
    // of whichever tool last had focus.
    HqjzTool->setAutoDefault(false);
    grid->addWidget(HqjzTool, row, 2);
    grid->addWidget(HelpMark(this, "HelpDate", "请输入实际“转换生效日期”，通常比基金公司公布的“确认日期”早一个工作日。"), row++, 3);

    label("转出基金净值");
    ZhuanChuJZ = MakeEdit(this, "ZhuanChuJZ");
    grid->addWidget(ZhuanChuJZ, row, 1);
    grid->addWidget(HelpMark(this, "HelpOutNav", "系统自动读取转换生效日期的原基金单位净值，如与实际不符，请手动修改 "), row++, 3);

    label("转入基金净值");
    ZhuanRuJZ = MakeEdit(this, "ZhuanRuJZ");
    grid->addWidget(ZhuanRuJZ, row, 1);
    grid->addWidget(HelpMark(this, "HelpInNav", "系统自动读取转换生效日期的目标基金单位净值，如与实际不符，请手动修改"), row++, 3);

    label("转换费率");
    ZhuanTouFee = MakeEdit(this, "ZhuanTouFee");
    grid->addWidget(ZhuanTouFee, row, 1);
    grid->addWidget(new QLabel("(%)", this), row, 2);
    grid->addWidget(HelpMark(this, "HelpFee", "如果默认的转换费率跟您所知道的实际转换费率不一致，可以手动修改。"), row++, 3);

    label("最大转出份额");
    MaxZhuanChuFE = MakeEdit(this, "MaxZhuanChuFE");
    // This field is shown only: the limit is read back from MaxShares, which comes from the chosen
    // holding line, and never from this text.
    MaxZhuanChuFE->setReadOnly(true);
    MaxZhuanChuFE->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(MaxZhuanChuFE, row, 1);
    grid->addWidget(HelpMark(this, "HelpMax", "根据您的账户历史持仓情况，系统自动读取转换日当日账户持有的原基金份额（最多可转）。 "), row++, 3);

    label("实际转出份额");
    ZhuanChuFE = MakeEdit(this, "ZhuanChuFE");
    grid->addWidget(ZhuanChuFE, row, 1);
    grid->addWidget(HelpMark(this, "HelpOutShares", "请输入您打算要转换的原基金份额。"), row++, 3);

    label("实际转入份额");
    ZhuanRuFE = MakeEdit(this, "ZhuanRuFE");
    grid->addWidget(ZhuanRuFE, row, 1);
    JsFETool = new QPushButton("计算", this);
    JsFETool->setObjectName("JsFETool");
    JsFETool->setAutoDefault(false);
    grid->addWidget(JsFETool, row, 2);
    grid->addWidget(HelpMark(this, "HelpCalc", "点击“计算”按钮，系统将计算转换后的目标基金份额以及本次转换的费用。"), row++, 3);

    label("本次转换费用");
    ZhuanTouCB = MakeEdit(this, "ZhuanTouCB");
    ZhuanTouCB->setToolTip("您本次转换交易发生的费用。");
    grid->addWidget(ZhuanTouCB, row, 1);
    grid->addWidget(HelpMark(this, "HelpCost", QString()), row++, 3);

    label("目标基金分红");
    ZhuanRuFH = MakeDividendModeList(this);
    ZhuanRuFH->setObjectName("ZhuanRuFH");
    grid->addWidget(ZhuanRuFH, row++, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ZhuanTouOK = new QPushButton("确定(&C)", this);
    ZhuanTouOK->setObjectName("ZhuanTouOK");
    ZhuanTouOK->setDefault(true);
    ZhuanTouCancel = new QPushButton("取消(&C)", this);
    ZhuanTouCancel->setObjectName("ZhuanTouCancel");
    ZhuanTouCancel->setAutoDefault(false);
    buttons->addWidget(ZhuanTouOK);
    buttons->addWidget(ZhuanTouCancel);
    grid->addLayout(buttons, row, 0, 1, 4);

    QWidget* order[] = {ZhuanChuCodeName, ZhuanRuCodeName, ZhuanTouDate, ZhuanChuJZ, ZhuanRuJZ, ZhuanTouFee,
                        ZhuanChuFE,       ZhuanRuFE,       ZhuanTouCB,   ZhuanRuFH,  ZhuanTouOK, ZhuanTouCancel};
    // Each widget is chained after the one before it; the read-only maximum and the two tool
    // buttons are left out of this chain.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(ZhuanChuCodeName, &QComboBox::activated, this, &TAddZhuanTou::ZhuanChuCodeNameChange);
    connect(ZhuanRuCodeName, &QComboBox::activated, this, &TAddZhuanTou::ZhuanRuCodeNameChange);
    connect(HqjzTool, &QPushButton::clicked, this, &TAddZhuanTou::HqjzToolClick);
    connect(JsFETool, &QPushButton::clicked, this, &TAddZhuanTou::JsFEToolClick);
    connect(ZhuanTouOK, &QPushButton::clicked, this, &TAddZhuanTou::ZhuanTouOKClick);
    connect(ZhuanTouCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A new date starts afresh: a fetch still under way (its transfer may have failed and will
    // never answer) is given up, and a late answer changes nothing.
    connect(ZhuanTouDate, &QDateEdit::dateChanged, this, [this] {
        FetchStep = 0;
        HqjzTool->setEnabled(true);
    });

    // One item serves both fetch steps, and its year-ready event comes back through OnYearReady.
    LsjzItem = std::make_shared<TLsjzF10DataItem>();
    BindYearReady(*LsjzItem, this, [this] { OnYearReady(); });
}

TAddZhuanTou::~TAddZhuanTou() {
    if (LsjzItem) LsjzItem->Detach();
    LsjzItem.reset();
}

void TAddZhuanTou::InitDialog() {
    // Offered holds the holding lines in the out list's order, so an index of ZhuanChuCodeName
    // indexes Offered.
    Offered = FillHoldingList(AccountPrefix, Lines, ZhuanChuCodeName);
    setWindowTitle("增加基金转投记录");
    if (!Offered.empty()) {
        ZhuanChuCodeName->setCurrentIndex(0);
        OutCode = Offered[0].Code;
        OutName = Offered[0].Name;
        OutDividendMode = Offered[0].DividendMode;
        MaxShares = Offered[0].Shares;
        MaxZhuanChuFE->setText(F(MaxShares, 2));
    }
    // The fee rate is a percentage: 0.5 means 0.5 %, not half the value.
    ZhuanTouFee->setText("0.5");
    // Runs after OutCode is set, because the in list is built from the out fund's switch group.
    LoadSwitchCandidates();
}

void TAddZhuanTou::LoadSwitchCandidates() {
    TFundBonus bonus;
    // A damaged or foreign table is deleted, to be fetched again at the next refresh of the
    // account; one that could not be read stays, and the list stays as it was.
    const bool read = ReadCacheFile(FundBonusFileName(), [&bonus](std::vector<uint8_t>& Payload) {
        TMemoryStream stream(std::move(Payload));
        ReadFundBonus(stream, bonus, false);
        if (bonus.Header.Group != FundBonusGroup || bonus.Header.Kind != FundBonusKind)
            throw EF10DataError("not a dividend table");
        return true;
    });
    if (!read) return;
    int32_t group = 0;
    for (const TFundBonusInfoRec& f : bonus.Funds)
        if (f.Code == OutCode) {
            group = f.Extra;
            break;
        }
    // Cleared only after a successful read, so the in choice is reset together with the list it
    // indexes.
    Candidates.clear();
    InCode.clear();
    InName.clear();
    QStringList entries;
    for (const TFundBonusInfoRec& f : bonus.Funds) {
        // The out fund itself is skipped, so a switch into the same fund is never offered.
        if (f.Code == OutCode || f.Extra != group) continue;
        Candidates.push_back({f.Code, f.Name});
        entries << QString::fromStdString(FundEntryText(f.Code, f.Name));
    }
    // Every fund of the table may share the group: the list takes them all in one fill.
    FillFundList(ZhuanRuCodeName, entries);
    // The first candidate is preselected to match the list's first row; with none, InCode stays
    // empty and OK refuses.
    if (!Candidates.empty()) {
        InCode = Candidates[0].Code;
        InName = Candidates[0].Name;
    }
}

void TAddZhuanTou::ZhuanChuCodeNameChange(int Index) {
    // An index outside Offered changes nothing.
    if (Index < 0 || Index >= static_cast<int>(Offered.size())) return;
    const THoldingLine& l = Offered[size_t(Index)];
    OutCode = l.Code;
    OutName = l.Name;
    OutDividendMode = l.DividendMode;
    // The new holding line brings its own limit and dividend mode, and the in list and fee rate
    // are rebuilt for its group.
    MaxShares = l.Shares;
    MaxZhuanChuFE->setText(F(MaxShares, 2));
    LoadSwitchCandidates();
    ZhuanTouFee->setText("0.5");
    // While a fetch runs the button stays disabled; the running fetch enables it again when it
    // ends.
    if (FetchStep == 0) HqjzTool->setEnabled(true);
}

void TAddZhuanTou::ZhuanRuCodeNameChange(int Index) {
    if (Index < 0 || Index >= static_cast<int>(Candidates.size())) return;
    InCode = Candidates[size_t(Index)].Code;
    InName = Candidates[size_t(Index)].Name;
    if (FetchStep == 0) HqjzTool->setEnabled(true);
}

void TAddZhuanTou::HqjzToolClick() {
    if (ZhuanTouDate->date() == EmptyDateValue()) return Info("转换生效日期不可为空,请选择转换生效日期.");
    // TradeDate holds the fetch's date until OK overwrites it with the date it stores.
    TradeDate = DateInt(ZhuanTouDate);
    HqjzTool->setEnabled(false);
    FetchStep = 1;
    // A false return is treated as nothing to wait for, so OnYearReady runs at once and reads the
    // saved value now.
    if (!RequestYear(*LsjzItem, OutCode, TradeDate)) OnYearReady();
}

void TAddZhuanTou::OnYearReady() {
    // Step 0 means no fetch is running, or the date changed since it started, so a late answer is
    // dropped here.
    if (FetchStep == 0) return;
    const std::string& code = FetchStep == 1 ? OutCode : InCode;
    double nav = 0;
    if (!SavedDayNav(code, TradeDate, nav)) {
        // The fetch ends here: the button works again, both values can still be typed.
        FetchStep = 0;
        HqjzTool->setEnabled(true);
        return Info(NoNavMessage());
    }
    // Step 1 fills the out value and asks for the in fund's year at the same date; step 2 fills
    // the in value and ends the fetch.
    if (FetchStep == 1) {
        ZhuanChuJZ->setText(F(nav, 4));
        FetchStep = 2;
        if (!RequestYear(*LsjzItem, InCode, TradeDate)) OnYearReady();
        return;
    }
    ZhuanRuJZ->setText(F(nav, 4));
    FetchStep = 0;
    HqjzTool->setEnabled(true);
}

void TAddZhuanTou::JsFEToolClick() {
    // Empty fields are reported one by one, in form order, before any number is parsed.
    if (Blank(ZhuanTouFee)) return Info("转换费率项不可为空!");
    if (Blank(ZhuanChuJZ)) return Info("转出净值项不可为空!");
    if (Blank(ZhuanRuJZ)) return Info("转入净值项不可为空!");
    if (Blank(ZhuanChuFE)) return Info("实际转出份额项不可为空!");
    const QString bad = "转出净值、转入净值、转换费率、实际转出份额四项中有不合法数字存在，请检查!";
    double rate = 0, outNav = 0, inNav = 0, outShares = 0;
    if (!ReadNumber(ZhuanTouFee, rate) || !ReadNumber(ZhuanChuJZ, outNav) || !ReadNumber(ZhuanRuJZ, inNav) ||
        !ReadNumber(ZhuanChuFE, outShares))
        return Info(bad);
    // The in shares divide by the in net value.
    if (!(inNav > 0)) return Info(bad);
    // The out shares never exceed the holding's limit: with MaxShares 500 and 800 typed, 500 is
    // used and written back into the field.
    if (!(MaxShares > outShares)) {
        outShares = MaxShares;
        ZhuanChuFE->setText(F(MaxShares, 2));
    }
    // gross is the money switched out, and the fee shown is rate percent of it; for example 1.2 ×
    // 1000 shares × 0.5 × 0.01 = 6.00.
    const double gross = outNav * outShares;
    ZhuanRuFE->setText(F(SwitchInShares(outNav, outShares, rate, inNav), 2));
    ZhuanTouCB->setText(F(gross * rate * 0.01, 2));
}

void TAddZhuanTou::ZhuanTouOKClick() {
    if (InCode.empty()) return Info("转入基金名称项不可为空!");
    if (ZhuanTouDate->date() == EmptyDateValue()) return Info("转换日期项不可为空!");
    if (Blank(ZhuanTouFee)) return Info("转换费率项不可为空!");
    if (Blank(ZhuanChuJZ)) return Info("转出净值项不可为空!");
    if (Blank(ZhuanRuJZ)) return Info("转入净值项不可为空!");
    if (Blank(ZhuanChuFE)) return Info("实际转出份额项不可为空!");
    if (Blank(ZhuanRuFE)) return Info("实际转入份额项不可为空!");
    if (Blank(ZhuanTouCB)) return Info("转换费用项不可为空!");
    const QString bad = "转出净值、转入净值、转换费率、转换费用、实际转出份额、实际转入份额六项中有不合法数字存在，请检查!";
    double rate = 0, outNav = 0, inNav = 0, outShares = 0, inShares = 0, fee = 0;
    if (!ReadNumber(ZhuanTouFee, rate) || !ReadNumber(ZhuanChuJZ, outNav) || !ReadNumber(ZhuanRuJZ, inNav) ||
        !ReadNumber(ZhuanChuFE, outShares) || !ReadNumber(ZhuanRuFE, inShares) || !ReadNumber(ZhuanTouCB, fee))
        return Info(bad);
    // No switch happens at no net value, of no shares or at a fee outside 0..100 %.
    if (!(outNav > 0) || !(inNav > 0) || !(outShares > 0) || !(inShares > 0) || rate < 0 || rate >= 100)
        return Info(bad);
    // OutCode must have six digits, and this reuses the message for a missing out fund.
    if (!IsSixDigitCode(OutCode)) return Info("转出基金名称项不可为空!");
    const int32_t date = DateInt(ZhuanTouDate);
    // When RefuseFutureDate refuses the date, the click ends here with no message from this
    // method.
    if (RefuseFutureDate(date)) return;
    // Rounding first keeps a count such as 0.004, which shows as 0.00, from being stored.
    if (!(RoundTo2(outShares) > 0)) return Info("实际转出份额项保留两位小数后不可为0.00，请检查!");
    if (!(RoundTo2(inShares) > 0)) return Info("实际转入份额项保留两位小数后不可为0.00，请检查!");
    // At most what was held on the switch's own date, and no more than is held now.
    const double heldThen = RoundTo2(HeldOnTradeDate(AccountPrefix, OutCode, OutDividendMode, date));
    // With nothing held on that day, the switch is refused outright instead of being cut down to
    // zero.
    if (!(heldThen > 0)) return Info("转换生效日期当日转出基金没有持有份额，无法转换，请检查转换日期!");
    const double typedOut = RoundTo2(outShares);
    double out = typedOut, in = RoundTo2(inShares);
    // For example, with MaxShares 1000.00, 800.00 held on the date and 900 typed, most is 800. So
    // 800 shares are switched and the in shares are worked out again below.
    const double most = std::min(RoundTo2(MaxShares), heldThen);
    if (!(most > out)) out = most;
    if (out != typedOut) {
        // The in shares were typed or computed for the larger amount: they follow the out shares
        // actually switched, as "计算" works them out, so no value enters that never left.
        in = RoundTo2(SwitchInShares(outNav, out, rate, inNav));
        ZhuanChuFE->setText(F(out, 2));
        ZhuanRuFE->setText(F(in, 2));
        ZhuanTouCB->setText(F(outNav * out * rate * 0.01, 2));
        Info("实际转出份额超过可转出的最大份额，按最大份额" + F(out, 2) + "份转出，实际转入份额按此重新计算为" + F(in, 2) +
             "份。");
    }
    if (!(out > 0) || !(in > 0)) return Info(bad);
    // As a purchase or a redemption does: a date past the newest net value the program has of a
    // fund takes the value typed, and the user is asked about it, for each side of the switch.
    if (!ConfirmNavAfterNewest(OutCode, date, outNav) || !ConfirmNavAfterNewest(InCode, date, inNav)) return;
    // The public fields change only after every check has passed, so a refused click leaves
    // Accepted false.
    TradeDate = date;
    OutNav = outNav;
    InNav = inNav;
    FeeRate = rate;
    OutShares = out;
    InShares = in;
    // DividendMode belongs to the fund switched into, while OutDividendMode stays that of the
    // holding line.
    DividendMode = ListDividendMode(ZhuanRuFH);
    Accepted = true;
    accept();
}

std::vector<TAllRecord> TAddZhuanTou::Records() const {
    // The shares leave the dividend group they were held in and enter the one chosen.
    const TTradeFields fields[2] = {{OutCode, OutName, ttSwitchOut, TradeDate, OutNav, FeeRate, OutShares, OutDividendMode},
                                    {InCode, InName, ttSwitchIn, TradeDate, InNav, FeeRate, InShares, DividendMode}};
    // Both records share TradeDate and FeeRate; each carries its own side's code, name, net value,
    // shares and dividend mode.
    std::vector<TAllRecord> records(2);
    for (size_t i = 0; i < 2; ++i) {
        fields[i].StoreTo(records[i]);
        records[i].Mark = 1;
    }
    return records;
}
