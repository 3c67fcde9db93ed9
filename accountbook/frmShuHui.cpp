/*
 * Builds and runs the redemption dialog. The constructor lays out the fund list, the date, net
 * value, maximum, shares, fee rate and result fields, wires the buttons, and binds the shared
 * net-value history item so that its year-ready event calls FillNavFromHistory. The caller sets
 * AccountPrefix, Lines and Mode (and, for an edit, the trade fields) before InitDialog. InitDialog
 * fills the fund list and either resets the form or shows the stored record. Choosing a fund sets
 * FundCode, FundName, DividendMode and MaxShares, which the fetch and ShuHuiOKClick later read;
 * ShuHuiOKClick checks the fields, caps the shares and writes the trade fields before accepting.
 */
#include "frmShuHui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "MessageService.h"
#include "uAccountFiles.h"
#include "uAccountRecords.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "uFundEntry.h"
#include "uLsjzF10DataItem.h"
#include "uQuendalServices.h"
#include "uTradeDialogParts.h"

TAddShuHui::TAddShuHui(QWidget* Owner) : QDialog(Owner) {
    TradeType = ttRedeem;
    setObjectName("AddShuHui");
    setWindowTitle("基金赎回");
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Puts the caption in column 0 of the current row. Each field block then adds its help mark in
    // column 3 and increments row, so every field takes one grid row.
    auto label = [&](const QString& Text) { grid->addWidget(new QLabel(Text, this), row, 0); };

    label("赎回基金名称");
    ComboCodeName = new QComboBox(this);
    ComboCodeName->setObjectName("ComboCodeName");
    ComboCodeName->setMinimumContentsLength(18);
    grid->addWidget(ComboCodeName, row, 1, 1, 2);
    grid->addWidget(HelpMark(this, "HelpFund", "请选择当前账户中您要赎回的基金。"), row++, 3);

    label("赎回生效日期");
    ShuHuiDate = MakeDateEdit(this, "ShuHuiDate");
    grid->addWidget(ShuHuiDate, row, 1);
    HqjzTool = new QPushButton("获取净值", this);
    HqjzTool->setObjectName("HqjzTool");
    HqjzTool->setAutoDefault(false);
    grid->addWidget(HqjzTool, row, 2);
    grid->addWidget(HelpMark(this, "HelpDate", "请选择实际“赎回生效日期”，通常比基金公司公布的“确认日期”早一个工作日。"), row++, 3);

    label("赎回日净值");
    ShuHuiJZ = MakeEdit(this, "ShuHuiJZ");
    grid->addWidget(ShuHuiJZ, row, 1);
    grid->addWidget(HelpMark(this, "HelpNav", "点击“获取净值”，系统自动读取赎回生效日期的基金单位净值，如与实际不符，请手动修改。"), row++, 3);

    label("最大赎回份额");
    MaxShuHuiFE = MakeEdit(this, "MaxShuHuiFE");
    MaxShuHuiFE->setReadOnly(true);
    MaxShuHuiFE->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(MaxShuHuiFE, row, 1);
    grid->addWidget(new QLabel("份", this), row, 2);
    grid->addWidget(HelpMark(this, "HelpMax", "根据您的账户历史持仓情况，系统自动读取赎回日当日账户持有的指定基金份额。"), row++, 3);

    label("实际赎回份额");
    ShuHuiFE = MakeEdit(this, "ShuHuiFE");
    grid->addWidget(ShuHuiFE, row, 1);
    grid->addWidget(new QLabel("份", this), row, 2);
    grid->addWidget(HelpMark(this, "HelpShares", "请输入您赎回的基金份额。如果您输入的份额大于当时最大可赎回份额，则认为您赎回当时持有的全部份额。"), row++, 3);

    label("赎回费率");
    ShuHuiFee = MakeEdit(this, "ShuHuiFee");
    grid->addWidget(ShuHuiFee, row, 1);
    grid->addWidget(new QLabel("(%)", this), row, 2);
    grid->addWidget(HelpMark(this, "HelpFee", "如果您知道赎回时的实际费率水平，请修改系统默认数值。"), row++, 3);

    label("赎回金额");
    ShuHuiJE = MakeEdit(this, "ShuHuiJE");
    grid->addWidget(ShuHuiJE, row, 1);
    grid->addWidget(new QLabel("元", this), row, 2);
    grid->addWidget(HelpMark(this, "HelpAmount", "不用输入，点“计算”就自动得到赎回金额和赎回费用项的值。如与实际不符，请手动修改。"), row++, 3);

    label("赎回费用");
    ShuHuiFY = MakeEdit(this, "ShuHuiFY");
    grid->addWidget(ShuHuiFY, row, 1);
    grid->addWidget(new QLabel("元", this), row, 2);
    JsCBTool = new QPushButton("计算", this);
    JsCBTool->setObjectName("JsCBTool");
    JsCBTool->setAutoDefault(false);
    grid->addWidget(JsCBTool, row, 3);
    ++row;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ShuHuiOK = new QPushButton("确定(&C)", this);
    ShuHuiOK->setObjectName("ShuHuiOK");
    ShuHuiOK->setDefault(true);
    ShuHuiCancel = new QPushButton("取消(&C)", this);
    ShuHuiCancel->setObjectName("ShuHuiCancel");
    ShuHuiCancel->setAutoDefault(false);
    buttons->addWidget(ShuHuiOK);
    buttons->addWidget(ShuHuiCancel);
    grid->addLayout(buttons, row, 0, 1, 4);

    setTabOrder(ComboCodeName, ShuHuiDate);
    setTabOrder(ShuHuiDate, ShuHuiJZ);
    setTabOrder(ShuHuiJZ, ShuHuiFE);
    setTabOrder(ShuHuiFE, ShuHuiFee);
    setTabOrder(ShuHuiFee, ShuHuiJE);
    setTabOrder(ShuHuiJE, ShuHuiFY);
    setTabOrder(ShuHuiFY, ShuHuiOK);
    setTabOrder(ShuHuiOK, ShuHuiCancel);

    connect(ComboCodeName, &QComboBox::activated, this, &TAddShuHui::ComboCodeNameChange);
    connect(HqjzTool, &QPushButton::clicked, this, &TAddShuHui::HqjzToolClick);
    connect(JsCBTool, &QPushButton::clicked, this, &TAddShuHui::JsCBToolClick);
    connect(ShuHuiOK, &QPushButton::clicked, this, &TAddShuHui::ShuHuiOKClick);
    connect(ShuHuiCancel, &QPushButton::clicked, this, &QDialog::reject);
    // HqjzToolClick disables the fetch button, so a new date makes the fetch available again.
    connect(ShuHuiDate, &QDateEdit::dateChanged, this, [this] { HqjzTool->setEnabled(true); });

    LsjzItem = std::make_shared<TLsjzF10DataItem>();
    BindYearReady(*LsjzItem, this, [this] { FillNavFromHistory(); });
}

TAddShuHui::~TAddShuHui() {
    // The item is shared and may outlive the dialog. Detaching it first keeps its ready event from
    // calling FillNavFromHistory on a destroyed dialog.
    if (LsjzItem) LsjzItem->Detach();
    LsjzItem.reset();
}

// An empty date is the sentinel from EmptyDateValue, not a null QDate.
bool TAddShuHui::DateEmpty() const { return ShuHuiDate->date() == EmptyDateValue(); }
void TAddShuHui::ClearDate() { ShuHuiDate->setDate(EmptyDateValue()); }

// MaxShares keeps the value unrounded while the edit shows two decimals, e.g. 1234.567 shows as
// 1234.57; ShuHuiOKClick rounds MaxShares again itself.
void TAddShuHui::ShowMaximum(double Value) {
    MaxShares = Value;
    MaxShuHuiFE->setText(QString::fromStdString(FormatF(Value, 2)));
}

void TAddShuHui::InitDialog() {
    // Offered holds the entries in list order, so a list index selects its holding line directly.
    Offered = FillHoldingList(AccountPrefix, Lines, ComboCodeName);
    if (Mode == 0) {
        setWindowTitle("增加基金赎回记录");
        FundCode.clear();
        FundName.clear();
        MaxShares = 0;
        MaxShuHuiFE->clear();
        // setCurrentIndex does not emit activated, so the handler is called by hand to make the
        // fund fields and maximum match the shown entry.
        if (!Offered.empty()) {
            ComboCodeName->setCurrentIndex(0);
            ComboCodeNameChange(0);
        }
        // The default fee rate is 0.5 percent.
        ShuHuiFee->setText("0.5");
        return;
    }
    setWindowTitle("修改基金赎回记录");
    if (OriginalRecord.Code.empty()) {
        // The caller did not say which record: the first redemption stored with these values.
        AccountHeader header;
        // A failed load is swallowed, so the search runs over whatever trades holds. If nothing
        // matches, OriginalRecord stays without a code.
        TArrAllRecord trades;
        try {
            LoadTrades(AccountPrefix, header, trades);
        } catch (const std::exception&) {
        }
        for (const TAllRecord& t : trades)
            if (t.Code == FundCode && t.TradeType == ttRedeem && t.TradeDate == TradeDate && t.Shares == Shares &&
                t.Nav == Nav) {
                OriginalRecord = t;
                break;
            }
    }
    // In edit mode the list holds only the record's fund and is disabled, so the fund cannot be
    // changed.
    FillFundList(ComboCodeName, {QString::fromStdString(FundEntryText(FundCode, FundName))});
    ComboCodeName->setEnabled(false);
    SetDateInt(ShuHuiDate, TradeDate);
    ShuHuiJZ->setText(QString::fromStdString(FormatF(Nav, 4)));
    // 'g' with 15 digits drops trailing zeros: a stored rate of 0.5 shows as 0.5, not 0.50.
    ShuHuiFee->setText(QString::number(FeeRate, 'g', 15));
    ShuHuiFE->setText(QString::fromStdString(FormatF(Shares, 2)));
    // The holding already lacks the shares of the record being edited: they may be redeemed again.
    double held = 0;
    // Only a line of the record's dividend group matches: DividendMode 1 maps to line mode 1 and
    // any other value to 2; the last match wins. With 100.00 held and a record of 50.00, the
    // maximum becomes 150.00.
    for (const THoldingLine& l : Lines)
        if (l.Code == FundCode && l.DividendMode == (DividendMode == 1 ? 1 : 2)) held = l.Shares;
    ShowMaximum(RoundTo2(held + Shares));
}

void TAddShuHui::ComboCodeNameChange(int Index) {
    HqjzTool->setEnabled(true);
    // An index outside Offered, such as -1 from an empty list, only re-enables the fetch.
    if (Index < 0 || Index >= static_cast<int>(Offered.size())) return;
    const THoldingLine& l = Offered[size_t(Index)];
    FundCode = l.Code;
    FundName = l.Name;
    DividendMode = l.DividendMode;
    ShowMaximum(l.Shares);
    // Every fund change resets the rate to the default and overwrites a typed rate.
    ShuHuiFee->setText("0.5");
}

void TAddShuHui::HqjzToolClick() {
    // NavFolder is set even when the date check below fails.
    NavFolder = F10DataFolder() + "Fund/LSJJJZ/" + FundCode + "/";
    if (DateEmpty()) return Info("赎回日期不可为空,请选择赎回日期.");
    TradeDate = DateInt(ShuHuiDate);
    HqjzTool->setEnabled(false);
    // When RequestYear returns false, the fill runs at once from what is saved; otherwise the
    // bound year-ready event runs it later.
    if (!RequestYear(*LsjzItem, FundCode, TradeDate)) FillNavFromHistory();
}

void TAddShuHui::FillNavFromHistory() {
    HqjzTool->setEnabled(true);
    double nav = 0;
    // TradeDate is the date HqjzToolClick read, not the editor's current date.
    if (!SavedDayNav(FundCode, TradeDate, nav)) return Info(NoNavMessage());
    ShuHuiJZ->setText(QString::fromStdString(FormatF(nav, 4)));
}

void TAddShuHui::JsCBToolClick() {
    if (Blank(ShuHuiJZ)) return Info("赎回日单位净值项不可为空!");
    if (Blank(ShuHuiFE)) return Info("赎回份额项不可为空!");
    if (Blank(ShuHuiFee)) return Info("赎回费率项不可为空!");
    double nav = 0, shares = 0, rate = 0;
    if (!ReadNumber(ShuHuiJZ, nav) || !ReadNumber(ShuHuiFE, shares) || !ReadNumber(ShuHuiFee, rate))
        return Info("赎回份额、单位净值、赎回费率等项中有不合法数字存在，请检查!");
    // The rate is typed in percent. Shares 1000, net value 1.2345 and rate 0.5 give f = 0.005, an
    // amount of 1228.3275 and a fee of 6.1725 before two-decimal formatting. The typed shares are
    // used as they stand, without the cap.
    const double f = rate * 0.01;
    ShuHuiJE->setText(QString::fromStdString(FormatF(shares * nav * (1 - f), 2)));
    ShuHuiFY->setText(QString::fromStdString(FormatF(shares * nav * f, 2)));
}

void TAddShuHui::ShuHuiOKClick() {
    // The trade type is set again so the accepted fields always carry a redemption.
    TradeType = ttRedeem;
    if (DateEmpty()) return Info("赎回日期项不可为空!");
    if (Blank(ShuHuiJZ)) return Info("赎回日单位净值项不可为空!");
    if (Blank(ShuHuiFE)) return Info("赎回份额项不可为空!");
    if (Blank(ShuHuiFee)) return Info("赎回费率项不可为空!");
    // An empty or malformed FundCode, e.g. when no fund was chosen, fails here.
    if (!IsSixDigitCode(FundCode)) return Info("赎回基金名称项不可为空!");
    double nav = 0, shares = 0, rate = 0;
    if (!ReadNumber(ShuHuiJZ, nav) || !ReadNumber(ShuHuiFE, shares) || !ReadNumber(ShuHuiFee, rate))
        return Info("赎回份额、单位净值、赎回日期、赎回费率等项中有不合法数字存在，请检查!");
    // A redemption at no net value, of no shares or at a fee rate outside 0..100 % is no trade.
    if (!(nav > 0) || !(shares > 0) || rate < 0 || rate >= 100)
        return Info("赎回份额、单位净值、赎回日期、赎回费率等项中有不合法数字存在，请检查!");
    const int32_t date = DateInt(ShuHuiDate);
    // RefuseFutureDate decides alone; nothing is shown here when it refuses.
    if (RefuseFutureDate(date)) return;
    // For example, 0.004 shares round to 0.00 and are refused.
    if (!(RoundTo2(shares) > 0)) return Info("赎回份额项保留两位小数后不可为0.00，请检查!");
    // What can be redeemed is what was held on the redemption's own date ("当时"), and no more than
    // is held now: a redemption dated before the fund was bought is no trade.
    const double heldThen =
        RoundTo2(HeldOnTradeDate(AccountPrefix, FundCode, DividendMode, date, Mode == 1 ? &OriginalRecord : nullptr));
    // heldThen is rounded to cents, so a holding of 0.004 counts as none.
    if (!(heldThen > 0)) return Info("赎回生效日期当日该基金没有持有份额，无法赎回，请检查赎回日期!");
    // A false answer returns and leaves the dialog open with nothing written.
    if (!ConfirmNavAfterNewest(FundCode, date, nav)) return;
    // The trade fields are written only after every check above has passed.
    TradeDate = date;
    Nav = nav;
    FeeRate = rate;
    Shares = RoundTo2(shares);
    // A request above what can be redeemed redeems everything. Typed 500 with MaxShares 300.004
    // (300.00) and heldThen 250 gives most 250, so Shares becomes 250; typed 200 stays 200.
    const double most = std::min(RoundTo2(MaxShares), heldThen);
    if (!(most > Shares)) Shares = most;
    // A cap of zero, e.g. MaxShares 0, leaves no shares and refuses the trade.
    if (!(Shares > 0)) return Info("赎回份额、单位净值、赎回日期、赎回费率等项中有不合法数字存在，请检查!");
    Accepted = true;
    accept();
}
