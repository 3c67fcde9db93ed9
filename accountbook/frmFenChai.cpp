/*
 * Edits one dividend or split trade record. The caller sets the TTradeFields members (type, fund
 * name and code, date, Shares, DividendMode) and then calls InitDialog, which copies them into the
 * controls. FenChaiOKClick validates the amount, writes kind, mode and rounded amount back to the
 * fields, sets Accepted and closes the dialog. The Kinds table ties each trade type to its window
 * caption, amount label and combo text; InitDialog and FenChaiKindChange both look kinds up there.
 */
#include "frmFenChai.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "uAccountRecords.h"
#include "uDefTypes.h"
#include "base/uFormat.h"
#include "base/uTimeUtils.h"
#include "uTradeDialogParts.h"

namespace {
// Kind is the combo item text; it is what the dialog matches when reading the combo back into a
// type.
struct TKindText {
    int32_t Type;
    const char* Caption;
    const char* AmountLabel;
    const char* Kind;
};
constexpr TKindText Kinds[] = {
    {ttDividendReinvest, "（红利再投）交易记录的修改", "红利再投的份额", "红利再投"},
    {ttCashDividend, "（现金红利）交易记录的修改", "现金红利的金额", "现金红利"},
    {ttSplit, "（拆分）交易记录的修改", "拆分后所得份额", "拆分"},
};
// An unknown type falls back to the first entry, the reinvested dividend, so InitDialog always has
// texts to show.
const TKindText& KindOf(int32_t Type) {
    for (const TKindText& k : Kinds)
        if (k.Type == Type) return k;
    return Kinds[0];
}
}  // namespace

TEditFenChai::TEditFenChai(QWidget* Owner) : QDialog(Owner) {
    // Set before InitDialog, so a dialog whose caller sets no type opens as a reinvested dividend.
    TradeType = ttDividendReinvest;
    setObjectName("EditFenChai");
    auto* layout = new QVBoxLayout(this);
    auto centred = [&](QWidget* W, const char* Name) {
        W->setObjectName(Name);
        layout->addWidget(W, 0, Qt::AlignHCenter);
    };
    auto text = [&](const QString& Caption, const char* Name) {
        auto* l = new QLabel(Caption, this);
        l->setTextFormat(Qt::PlainText);
        centred(l, Name);
        return l;
    };
    Text_Name = text("基金名称", "Text_Name");
    Text_FundName = text(QString(), "Text_FundName");
    Text_Code = text("基金代码", "Text_Code");
    Text_FundCode = text(QString(), "Text_FundCode");
    Text_Date = text("交易日期", "Text_Date");
    Text_FundDate = text(QString(), "Text_FundDate");
    Text_FE = text(QString(), "Text_FE");
    Edit_FE = new QLineEdit(this);
    Edit_FE->setAlignment(Qt::AlignCenter);
    centred(Edit_FE, "Edit_FE");
    Text_Trade = text("交易类型", "Text_Trade");
    FenChaiKind = new QComboBox(this);
    // The combo items follow the Kinds order, and their texts are what FenChaiKindChange and
    // FenChaiOKClick compare against.
    for (const TKindText& k : Kinds) FenChaiKind->addItem(k.Kind);
    centred(FenChaiKind, "FenChaiKind");
    Text_Devi = text("分红方式", "Text_Devi");
    FenChaiFH = MakeDividendModeList(this);
    centred(FenChaiFH, "FenChaiFH");
    for (QWidget* w : {static_cast<QWidget*>(Edit_FE), static_cast<QWidget*>(FenChaiKind), static_cast<QWidget*>(FenChaiFH)})
        w->setFixedWidth(160);

    auto* buttons = new QHBoxLayout;
    FenChaiOK = new QPushButton("确定(&C)", this);
    FenChaiOK->setObjectName("FenChaiOK");
    FenChaiOK->setDefault(true);
    FenChaiCancel = new QPushButton("取消(&C)", this);
    FenChaiCancel->setObjectName("FenChaiCancel");
    // Only OK is a default button, so Enter in the amount edit confirms rather than cancels.
    FenChaiCancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(FenChaiOK);
    buttons->addWidget(FenChaiCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    setTabOrder(Edit_FE, FenChaiKind);
    setTabOrder(FenChaiKind, FenChaiFH);
    setTabOrder(FenChaiFH, FenChaiOK);
    setTabOrder(FenChaiOK, FenChaiCancel);

    connect(FenChaiKind, &QComboBox::currentIndexChanged, this, [this] { FenChaiKindChange(); });
    connect(FenChaiOK, &QPushButton::clicked, this, &TEditFenChai::FenChaiOKClick);
    connect(FenChaiCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditFenChai::InitDialog() {
    const TKindText& k = KindOf(TradeType);
    setWindowTitle(k.Caption);
    Text_FE->setText(k.AmountLabel);
    // When this changes the combo's index, currentIndexChanged runs FenChaiKindChange, which sets
    // the same label and TradeType again.
    FenChaiKind->setCurrentText(k.Kind);
    Text_FundName->setText(QString::fromStdString(FundName));
    Text_FundCode->setText(QString::fromStdString("（" + FundCode + "）"));
    const std::string date = DateToCnText(IntToDate(TradeDate));
    // A date that converts to no text shows "-".
    Text_FundDate->setText(QString::fromStdString(date.empty() ? std::string("-") : date));
    Edit_FE->setText(QString::fromStdString(FormatF(Shares, 2)));
    SelectDividendMode(FenChaiFH, DividendMode);
    Edit_FE->setFocus();
}

// Keeps TradeType and the amount label in step with the combo as the user changes it.
void TEditFenChai::FenChaiKindChange() {
    const QString kind = FenChaiKind->currentText().trimmed();
    for (const TKindText& k : Kinds) {
        if (kind != k.Kind) continue;
        Text_FE->setText(k.AmountLabel);
        TradeType = k.Type;
    }
}

void TEditFenChai::FenChaiOKClick() {
    // Each failed check shows its message and returns, leaving the dialog open and the fields
    // untouched.
    if (Blank(Edit_FE)) return Info("交易份额项不可为空!");
    double amount = 0;
    // An amount that is not a positive number has no meaning for a dividend or a split.
    if (!ReadNumber(Edit_FE, amount) || !(amount > 0) || amount >= 1e15) return Info("交易份额等项中有不合法数字存在，请检查!");
    // "0.004" would be stored as 0.00: a record of nothing.
    if (!(RoundTo2(amount) > 0)) return Info("交易份额项保留两位小数后不可为0.00，请检查!");
    const QString kind = FenChaiKind->currentText().trimmed();
    // TradeType is read again from the combo text; text matching neither the cash dividend nor the
    // split counts as a reinvested dividend.
    TradeType = kind == "现金红利" ? ttCashDividend : kind == "拆分" ? ttSplit : ttDividendReinvest;
    DividendMode = ListDividendMode(FenChaiFH);
    // Shares stores the same two-decimal value that was checked above, not the typed amount.
    Shares = RoundTo2(amount);
    Accepted = true;
    accept();
}
