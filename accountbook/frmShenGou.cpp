/*
 * Implements the dialog shared by purchases and subscriptions: it builds the form, fills it either
 * with defaults or from a stored record, looks up the trade day's net value in the fund's saved
 * history, converts between cost and shares, and on OK checks the fields and stores them. The
 * caller sets Mode (and, for modes 1 and 2, the record fields) before InitDialog, then runs the
 * dialog and reads Accepted and the stored fields. A net-value fetch asks the history item for the
 * trade year; FillNavFromHistory then reads the saved file, either from the year-ready handler
 * bound at construction or at once when nothing was requested.
 */
#include "frmShenGou.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "interfaces/uPublicInterface.h"
#include "MessageService.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "uFundEntry.h"
#include "records/uFundSeriesFiles.h"
#include "uLsjzF10DataItem.h"
#include "uQuendalServices.h"
#include "uTradeDialogParts.h"
#include "uTradeEdit.h"

namespace {
// Formats a number with a fixed count of decimals through FormatF: 4 for net values, 2 for shares
// and cost.
QString F(double Value, int Decimals) { return QString::fromStdString(FormatF(Value, Decimals)); }
}  // namespace

// FSubscription is set in the initializer list, so Word() can already read it; it fixes the texts,
// the object-name prefix and the default net value for the dialog's life.
TBuyTradeDialog::TBuyTradeDialog(bool Subscription, QWidget* Owner) : QDialog(Owner), FSubscription(Subscription) {
    const QString word = Word();
    const QString prefix = Subscription ? "RenGou" : "ShenGou";
    setObjectName(Subscription ? "AddRenGou" : "AddShenGou");
    setWindowTitle(Subscription ? "基金认购" : "基金申购");

    // Each mark is a rich-text link label; on a purchase dialog, activating it shows its text
    // through Info.
    auto helpMark = [this, Subscription](const char* Name, const QString& Text) {
        auto* mark = new QLabel("<a href=\"help\">(?)</a>", this);
        mark->setObjectName(Name);
        mark->setTextFormat(Qt::RichText);
        // The subscription dialog's marks carry no text and do nothing.
        if (!Subscription) connect(mark, &QLabel::linkActivated, this, [Text] { Info(Text); });
        return mark;
    };

    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel("基金名称", this), row, 0);
    CodeNameEdit = new QLineEdit(CodeHint, this);
    CodeNameEdit->setObjectName("CodeNameEdit");
    // Keys typed into the fund edit go through eventFilter to CodeNameEditKeyDown, which opens the
    // chooser instead of editing the text.
    CodeNameEdit->installEventFilter(this);
    // The hint is read whole: the edit is as wide as its text, and shows it from its start.
    {
        const QMargins margins = CodeNameEdit->textMargins() + CodeNameEdit->contentsMargins();
        const int textWidth = CodeNameEdit->fontMetrics().horizontalAdvance(CodeHint);
        // The minimum width is the hint's pixel width plus the text and contents margins plus four
        // average characters of slack.
        CodeNameEdit->setMinimumWidth(textWidth + margins.left() + margins.right() + 4 * CodeNameEdit->fontMetrics().averageCharWidth());
        CodeNameEdit->setCursorPosition(0);
    }
    grid->addWidget(CodeNameEdit, row, 1, 1, 2);
    grid->addWidget(helpMark("HelpFund", "请选择发生申购交易的基金名称和代码"), row++, 3);

    auto* feeGroup = new QGroupBox("费用类型", this);
    auto* feeLayout = new QHBoxLayout(feeGroup);
    RadioWaiKou = new QRadioButton("外扣法", feeGroup);
    RadioWaiKou->setObjectName("RadioWaiKou");
    RadioNeiKou = new QRadioButton("内扣法", feeGroup);
    RadioNeiKou->setObjectName("RadioNeiKou");
    feeLayout->addWidget(RadioWaiKou);
    feeLayout->addWidget(RadioNeiKou);
    grid->addWidget(feeGroup, row, 0, 1, 3);
    grid->addWidget(helpMark("HelpDeduct",
                             "请选择基金公司在申购时采用的费用扣除方法。证监会要求2007年3月起 费用扣除方法按外扣法执行，之前基金公司多采用内扣法。"
                             "请选择您交易日期的实际费用扣除方法。 相同支出金额下，外扣法实际费率略低于内扣法。"),
                    row++, 3);

    auto* modeGroup = new QGroupBox("收费模式", this);
    auto* modeLayout = new QHBoxLayout(modeGroup);
    RadioQianDuan = new QRadioButton("前端收费", modeGroup);
    RadioQianDuan->setObjectName("RadioQianDuan");
    RadioHouDuan = new QRadioButton("后端收费", modeGroup);
    RadioHouDuan->setObjectName("RadioHouDuan");
    modeLayout->addWidget(RadioQianDuan);
    modeLayout->addWidget(RadioHouDuan);
    grid->addWidget(modeGroup, row, 0, 1, 3);
    grid->addWidget(helpMark("HelpFeeMode", "请选择您申购时的费率支付方式。"), row++, 3);

    grid->addWidget(new QLabel(word + "日期", this), row, 0);
    // The date edit is named with the prefix, e.g. "ShenGouDate" or "RenGouDate".
    DateEdit = MakeDateEdit(this, (prefix + "Date").toUtf8().constData());
    grid->addWidget(DateEdit, row, 1);
    HqjzTool = new QPushButton("获取净值", this);
    HqjzTool->setObjectName("HqjzTool");
    grid->addWidget(HqjzTool, row, 2);
    grid->addWidget(helpMark("HelpDate", "请选择实际“申购生效日期”，通常比基金公司公布的“确认日期”早一个工作日。"), row++, 3);

    grid->addWidget(new QLabel("当日净值", this), row, 0);
    JZEdit = new QLineEdit(Subscription ? "1.00" : "", this);
    JZEdit->setObjectName(prefix + "JZ");
    grid->addWidget(JZEdit, row++, 1);

    grid->addWidget(new QLabel(word + "费率", this), row, 0);
    FeeEdit = new QLineEdit(this);
    FeeEdit->setObjectName(prefix + "Fee");
    grid->addWidget(FeeEdit, row, 1);
    grid->addWidget(new QLabel("(%)", this), row, 2);
    grid->addWidget(helpMark("HelpFee", "如果您知道申购时的实际费率水平，请修改系统默认数值。"), row++, 3);

    grid->addWidget(new QLabel("投入成本", this), row, 0);
    CBEdit = new QLineEdit(this);
    CBEdit->setObjectName(prefix + "CB");
    grid->addWidget(CBEdit, row, 1);
    JsCBTool = new QPushButton("计算成本", this);
    JsCBTool->setObjectName("JsCBTool");
    grid->addWidget(JsCBTool, row, 2);
    grid->addWidget(helpMark("HelpCost", "不用输入，点“计算成本”就自动得到投入成本的值。"), row++, 3);

    grid->addWidget(new QLabel("持有份额", this), row, 0);
    FEEdit = new QLineEdit(this);
    FEEdit->setObjectName(prefix + "FE");
    grid->addWidget(FEEdit, row, 1);
    JsFETool = new QPushButton("计算份额", this);
    JsFETool->setObjectName("JsFETool");
    grid->addWidget(JsFETool, row, 2);
    grid->addWidget(helpMark("HelpShares", "不用输入，点“计算份额”就自动得到持有份额的值。"), row++, 3);

    grid->addWidget(new QLabel("分红方式", this), row, 0);
    FHCombo = MakeDividendModeList(this);
    FHCombo->setObjectName(prefix + "FH");
    grid->addWidget(FHCombo, row, 1);
    grid->addWidget(helpMark("HelpDividend", "请选择申购该基金时选取的分红方式。"), row++, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new QPushButton("确定(&C)", this);
    OKButton->setObjectName(prefix + "OK");
    CancelButton = new QPushButton("取消(&C)", this);
    CancelButton->setObjectName(prefix + "Cancel");
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, row, 0, 1, 4);

    connect(HqjzTool, &QPushButton::clicked, this, &TBuyTradeDialog::HqjzToolClick);
    connect(JsFETool, &QPushButton::clicked, this, &TBuyTradeDialog::JsFEToolClick);
    connect(JsCBTool, &QPushButton::clicked, this, &TBuyTradeDialog::JsCBToolClick);
    connect(OKButton, &QPushButton::clicked, this, &TBuyTradeDialog::OKClick);
    connect(CancelButton, &QPushButton::clicked, this, &TBuyTradeDialog::CancelClick);
    // HqjzToolClick disables the fetch button until an answer arrives; picking another date
    // enables it again, so a different day can be fetched.
    connect(DateEdit, &QDateEdit::dateChanged, this, [this] { HqjzTool->setEnabled(true); });

    // The fund chooser is held in a replaceable hook; by default it opens the wizard at offset
    // (30, 70) with the typed text, and TakeChosenCode takes its result.
    ChooseCode = [](TBuyTradeDialog& Dialog, const QString& KeyText) {
        return ChooseFundByWizard(&Dialog, Dialog.CodeNameEdit, QPoint(30, 70), KeyText);
    };

    // FormCreate: the dialog's own history item; its event fires on a download worker.
    LsjzItem = std::make_shared<TLsjzF10DataItem>();
    BindYearReady(*LsjzItem, this, [this] { FillNavFromHistory(); });
}

TBuyTradeDialog::~TBuyTradeDialog() {
    // A fetch still running is dropped with the item; after Detach no event can reach the dialog.
    if (LsjzItem) LsjzItem->Detach();
    LsjzItem.reset();
}

// The word for the trade kind, used in the labels and in every message.
QString TBuyTradeDialog::Word() const { return FSubscription ? "认购" : "申购"; }

// An empty date is the EmptyDateValue sentinel, never a null QDate; ClearDate writes that
// sentinel.
bool TBuyTradeDialog::DateEmpty() const { return DateEdit->date() == EmptyDateValue(); }
void TBuyTradeDialog::ClearDate() { DateEdit->setDate(EmptyDateValue()); }

// Mode 0 starts a new record and leaves the date, net value, cost and shares edits as they are.
// Other modes show the stored record with the fund locked. Fee defaults are percentages: 1.0 for a
// subscription, 1.5 for a purchase.
void TBuyTradeDialog::InitDialog() {
    const QString kind = FSubscription ? "认购" : "申购";
    if (Mode == 0) {
        setWindowTitle("增加基金" + kind + "记录");
        FundCode.clear();
        FundName.clear();
        CodeNameEdit->setText(CodeHint);
        CodeNameEdit->setCursorPosition(0);
        CodeNameEdit->setEnabled(true);
        RadioWaiKou->setChecked(true);
        RadioQianDuan->setChecked(true);
        FeeEdit->setText(FSubscription ? "1.0" : "1.5");
        return;
    }
    // Mode 2 on a purchase dialog gets the regular-plan purchase title; every other edit mode gets
    // the generic edit title.
    setWindowTitle(Mode == 2 && !FSubscription ? "修改基金定投申购记录" : "修改基金" + kind + "记录");
    CodeNameEdit->setText(QString::fromStdString(FundName + "（" + FundCode + "）"));
    CodeNameEdit->setEnabled(false);
    // Mode 2 ticks only for the stored values 1 and 2; mode 1 reads an unset value as the first.
    for (QRadioButton* b : {RadioWaiKou, RadioNeiKou, RadioQianDuan, RadioHouDuan}) b->setAutoExclusive(false);
    RadioWaiKou->setChecked(DeductMode == 1 || (Mode == 1 && DeductMode == 0));
    RadioNeiKou->setChecked(DeductMode == 2);
    RadioQianDuan->setChecked(FeeMode == 1 || (Mode == 1 && FeeMode == 0));
    RadioHouDuan->setChecked(FeeMode == 2);
    for (QRadioButton* b : {RadioWaiKou, RadioNeiKou, RadioQianDuan, RadioHouDuan}) b->setAutoExclusive(true);
    // TradeDate is yyyymmdd: 20240315 gives 2024, 3, 15. A value such as 0 makes an invalid QDate,
    // and the edit is cleared to the sentinel.
    const QDate date(TradeDate / 10000, TradeDate / 100 % 100, TradeDate % 100);
    if (date.isValid())
        DateEdit->setDate(date);
    else
        ClearDate();
    // In mode 2 the date is fixed, so the record keeps its day.
    DateEdit->setEnabled(Mode != 2);
    JZEdit->setText(F(Nav, 4));
    // The fee rate is shown with up to 15 significant digits, so a stored rate appears unrounded.
    FeeEdit->setText(QString::number(FeeRate, 'g', 15));
    FEEdit->setText(F(Shares, 2));
    SelectDividendMode(FHCombo, DividendMode);
}

// FundEntryEvent decides whether the event starts a fund search; returning true swallows it, so
// the key never edits the text.
bool TBuyTradeDialog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == CodeNameEdit && FundEntryEvent(Event, CodeNameEdit, [this](int Key) { CodeNameEditKeyDown(Key); }))
        return true;
    return QDialog::eventFilter(Watched, Event);
}

// An empty key text means the key starts no search, and the edit is simply left cleared.
void TBuyTradeDialog::CodeNameEditKeyDown(int Key) {
    CodeNameEdit->clear();
    const QString text = FundEntryKeyText(Key);
    if (!text.isEmpty() && ChooseCode) TakeChosenCode(ChooseCode(*this, text));
}

void TBuyTradeDialog::TakeChosenCode(const QString& Code) { TakeChosenFund(Code, CodeNameEdit, FundCode, FundName); }

// NavFolder is set before the checks. TradeDate, stored as yyyymmdd, is what FillNavFromHistory
// later looks up.
void TBuyTradeDialog::HqjzToolClick() {
    NavFolder = F10DataFolder() + "Fund/LSJJJZ/" + FundCode + "/";
    if (DateEmpty()) {
        Info(Word() + "日期不可为空,请选择" + Word() + "日期.");
        return;
    }
    if (FundCode.empty()) {
        Info("基金名称不可为空,请输入基金名称和代码.");
        return;
    }
    const QDate d = DateEdit->date();
    TradeDate = d.year() * 10000 + d.month() * 100 + d.day();
    // The button stays disabled until FillNavFromHistory runs, so a second click cannot start
    // another request meanwhile.
    HqjzTool->setEnabled(false);
    // Nothing requested (no server configured): no answer will come, so the fetch ends now.
    if (!LsjzItem || !RequestYear(*LsjzItem, FundCode, TradeDate)) FillNavFromHistory();
}

// Runs for every ending of a fetch. It enables the button again and reads the saved net value of
// FundCode on TradeDate, which needs no download when the year is already saved.
void TBuyTradeDialog::FillNavFromHistory() {
    HqjzTool->setEnabled(true);
    double nav = 0;
    if (!SavedDayNav(FundCode, TradeDate, nav)) {
        Info(NoNavMessage());
        return;
    }
    JZEdit->setText(F(nav, 4));
}

// f is the rate as a fraction. Front-end, external: fee = f·cost/(1+f); rate 1.5, cost 10150, nav
// 1 give fee 150 and 10000 shares. Internal: fee = cost·f = 152.25, so 9997.75 shares. Back-end:
// no fee is taken at purchase, and shares = cost/nav.
void TBuyTradeDialog::JsFEToolClick() {
    if (FeeEdit->text().trimmed().isEmpty()) return Info(Word() + "费率项不可为空!");
    if (CBEdit->text().trimmed().isEmpty()) return Info("投入成本项不可为空!");
    if (JZEdit->text().trimmed().isEmpty()) return Info("交易日单位净值项不可为空!");
    double rate = 0, cost = 0, nav = 0;
    if (!ReadNumber(FeeEdit, rate) || !ReadNumber(CBEdit, cost) || !ReadNumber(JZEdit, nav))
        return Info("交易日单位净值、" + Word() + "费率、投入成本三项中有不合法数字存在，请检查!");
    const double f = rate * 0.01;
    double shares = 0;
    if (RadioQianDuan->isChecked()) {
        const double fee = RadioWaiKou->isChecked() ? f * (cost / (1 + f)) : cost * f;
        shares = (cost - fee) / nav;
    } else {
        shares = cost / nav;
    }
    // A zero net value gives no finite share count: nothing is shown.
    if (std::isfinite(shares)) FEEdit->setText(F(shares, 2));
}

void TBuyTradeDialog::JsCBToolClick() {
    if (FEEdit->text().trimmed().isEmpty()) return Info("持有份额项不可为空!");
    if (JZEdit->text().trimmed().isEmpty()) return Info("交易日单位净值项不可为空!");
    if (FeeEdit->text().trimmed().isEmpty()) return Info(Word() + "费率项不可为空!");
    double rate = 0, shares = 0, nav = 0;
    if (!ReadNumber(FeeEdit, rate) || !ReadNumber(FEEdit, shares) || !ReadNumber(JZEdit, nav))
        return Info("交易日单位净值、" + Word() + "费率、持有份额三项中有不合法数字存在，请检查!");
    const double f = rate * 0.01;
    double cost = 0;
    if (RadioQianDuan->isChecked())
        cost = RadioWaiKou->isChecked() ? shares * nav * (1 + f) : shares * nav / (1 - f);
    else
        cost = shares * nav;
    // A 100% internal rate divides by zero and a zero net value can yield NaN; a non-finite cost
    // leaves the field unchanged.
    if (std::isfinite(cost)) CBEdit->setText(F(cost, 2));
}

// The modes and TradeType are set before any check, so they hold even when OK is refused.
// TradeType is 1 or 2 for a purchase and 3 or 4 for a subscription, the second of each for
// back-end fees.
void TBuyTradeDialog::OKClick() {
    DeductMode = RadioWaiKou->isChecked() ? 1 : 2;
    FeeMode = RadioQianDuan->isChecked() ? 1 : 2;
    TradeType = (FSubscription ? 3 : 1) + (FeeMode == 1 ? 0 : 1);
    // The fund code must be exactly six characters; an unchosen fund has an empty code.
    if (FundCode.size() != 6) return Info("基金代码项不可为空!");
    if (DateEmpty()) return Info(Word() + "日期项不可为空!");
    if (JZEdit->text().trimmed().isEmpty()) return Info("交易日单位净值项不可为空!");
    if (FeeEdit->text().trimmed().isEmpty()) return Info(Word() + "费率项不可为空!");
    if (CBEdit->text().trimmed().isEmpty()) return Info("投入成本项不可为空!");
    if (FEEdit->text().trimmed().isEmpty()) return Info("持有份额项不可为空!");
    double nav = 0, rate = 0, shares = 0;
    if (!ReadNumber(JZEdit, nav) || !ReadNumber(FeeEdit, rate) || !ReadNumber(FEEdit, shares) ||
        std::fabs(shares) > 1e15)
        return Info("持有份额、单位净值、" + Word() + "日期、" + (FSubscription ? "认购" : "购买") + "费率等项中有不合法数字存在，请检查!");
    const QDate d = DateEdit->date();
    const int32_t date = d.year() * 10000 + d.month() * 100 + d.day();
    // Shares are rounded half-even to cents: 10.125 gives 1012.5, then 1012, then 10.12.
    const double rounded = static_cast<double>(RoundHalfEven(shares * 100)) / 100;
    // A purchase of no shares, or of shares that round to 0.00, records nothing that exists.
    if (!(rounded > 0)) return Info("持有份额项保留两位小数后不可为0.00或负数，请检查!");
    // These two checks may stop the OK without a message from this method; the record fields are
    // written only after every check has passed.
    if (RefuseFutureDate(date)) return;
    if (!ConfirmNavAfterNewest(FundCode, date, nav)) return;
    TradeDate = date;
    Nav = nav;
    FeeRate = rate;
    Shares = rounded;
    DividendMode = ListDividendMode(FHCombo);
    // Callers read Accepted rather than the result of exec.
    Accepted = true;
    accept();
}

// Cancelling leaves Accepted and the stored fields untouched.
void TBuyTradeDialog::CancelClick() { reject(); }

// The purchase dialog passes false, which selects the purchase texts, the "ShenGou" object names
// and an empty starting net value.
TAddShenGou::TAddShenGou(QWidget* Owner) : TBuyTradeDialog(false, Owner) {}
