// The purchase and subscription dialogs: calculators, fund entry, edit modes, the acceptance
// checks and the net-value fetch from the server.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QTest>

#include <functional>
#include <memory>

#include "QuendalFixture.h"
#include "TradeRecords.h"
#include "frmDinTou.h"
#include "frmEditOurFund.h"
#include "uAccountFiles.h"
#include "download/uDownCenter.h"
#include "frmRenGou.h"
#include "frmShenGou.h"
#include "records/uFundCodeTable.h"

namespace {

using BuyDialog = QuendalTest;

// Cost 10000 at net value 1.0 with the default 1.5 % rate: front charging with external deduction
// gives 10000 / 1.015 = 9852.22 shares, internal gives 10000 × 0.985 = 9850.00, and back charging
// takes no fee up front, so shares equal the cost. The reverse from 9852.22 shares: 9852.22 ×
// 1.015 = 10000.00, 9852.22 / 0.985 = 10002.25, and back charging gives the shares back as cost.
TEST_F(BuyDialog, CalculatorsByChargingAndDeduction) {
    struct Case {
        bool front, external;
        const char* shares;   // from cost 10000
        const char* cost;     // from shares 9852.22
    } cases[] = {
        {true, true, "9852.22", "10000.00"},
        {true, false, "9850.00", "10002.25"},
        {false, true, "10000.00", "9852.22"},
        {false, false, "10000.00", "9852.22"},
    };
    // A fresh dialog per case, so no radio choice or field from the last case carries over.
    for (const Case& c : cases) {
        TAddShenGou d;
        d.InitDialog();
        (c.front ? d.RadioQianDuan : d.RadioHouDuan)->setChecked(true);
        (c.external ? d.RadioWaiKou : d.RadioNeiKou)->setChecked(true);
        d.JZEdit->setText("1.0");
        d.CBEdit->setText("10000");
        d.JsFETool->click();
        EXPECT_EQ(d.FEEdit->text(), c.shares) << c.front << c.external;
        d.FEEdit->setText("9852.22");
        d.JsCBTool->click();
        EXPECT_EQ(d.CBEdit->text(), c.cost) << c.front << c.external;
    }
    // None of the eight calculations raised a message.
    EXPECT_TRUE(messages_.entries.isEmpty());
}

// Each click stops at its first failing check and says so once: an empty rate, then an empty cost,
// then a cost that is not a number, then empty shares, then a net value that is not a number, and
// the messages come in exactly that order.
TEST_F(BuyDialog, CalculatorMessagesInOrder) {
    TAddRenGou d;
    d.InitDialog();
    d.FeeEdit->clear();
    d.JsFETool->click();
    d.FeeEdit->setText("1");
    d.JsFETool->click();
    d.CBEdit->setText("abc");
    d.JsFETool->click();
    d.JsCBTool->click();
    d.FEEdit->setText("100");
    d.JZEdit->setText("x");
    d.JsCBTool->click();
    EXPECT_EQ(MessageTexts(), (QStringList{"认购费率项不可为空!", "投入成本项不可为空!",
                                           "交易日单位净值、认购费率、投入成本三项中有不合法数字存在，请检查!",
                                           "持有份额项不可为空!",
                                           "交易日单位净值、认购费率、持有份额三项中有不合法数字存在，请检查!"}));
    EXPECT_EQ(d.windowTitle(), "增加基金认购记录");
    // A failed calculation leaves the fields as typed.
    EXPECT_EQ(d.FeeEdit->text(), "1");
}

// The code table holds codes 1 and 519; a typed key goes to ChooseCode, and the code it returns is
// padded to six digits and looked up for the name.
TEST_F(BuyDialog, FundEntryTakesSixDigitCodesAndLooksUpTheName) {
    WritePacked("System/FundCodeTable.F10", WriteFundCodeTable({{1, "华夏成长", 1}, {519, "其他基金", 1}}));
    TAddShenGou d;
    d.InitDialog();
    EXPECT_EQ(d.CodeNameEdit->text(), TBuyTradeDialog::CodeHint);
    QString typed;
    d.ChooseCode = [&](TBuyTradeDialog&, const QString& key) {
        typed = key;
        return QString("1");
    };
    // Key code 97 reaches the chooser as the digit 1, and the returned 1 becomes 000001.
    d.CodeNameEditKeyDown(97);   // numeric-pad 1
    EXPECT_EQ(typed, "1");
    EXPECT_EQ(d.FundCode, "000001");
    EXPECT_EQ(d.FundName, "华夏成长");
    EXPECT_EQ(d.CodeNameEdit->text(), "华夏成长（000001）");
    // A letter key reaches the chooser lowercased.
    d.CodeNameEditKeyDown(72);
    EXPECT_EQ(typed, "h");
    // A code the table does not hold shows the code alone.
    d.TakeChosenCode("2");
    EXPECT_EQ(d.CodeNameEdit->text(), "000002");
    // A chosen code of 7 characters, or none, clears the edit.
    d.TakeChosenCode("1234567");
    EXPECT_EQ(d.CodeNameEdit->text(), "");
    d.TakeChosenCode("");
    EXPECT_EQ(d.CodeNameEdit->text(), "");
    // Other keys only clear the edit.
    d.CodeNameEdit->setText("abc");
    typed.clear();
    d.CodeNameEditKeyDown(13);
    EXPECT_EQ(d.CodeNameEdit->text(), "");
    EXPECT_TRUE(typed.isEmpty());
}

// Every window with a fund edit leaves the window's own keys to the window, as any other field
// does: Tab and Shift+Tab move on and keep the fund shown, Esc closes the window. Other keys still
// go to the fund entry (a letter opens the lookup, anything else clears the edit).
TEST_F(BuyDialog, TheFundEditLeavesTabAndEscToTheWindow) {
    // An account with an empty trade file, so the plan and followed-funds windows have an account
    // to open.
    const std::string prefix = Path("Data/Account/tester");
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, {}));
    int lookups = 0;
    // Each entry opens one window and hands back its ownership with a pointer to its fund edit,
    // which lives as long as the returned dialog.
    struct Window {
        const char* what;
        std::function<std::pair<std::unique_ptr<QDialog>, QLineEdit*>()> open;
    };
    const Window windows[] = {
        {"purchase",
         [&] {
             auto d = std::make_unique<TAddShenGou>();
             d->InitDialog();
             // Each lookup returns the running count as the chosen code, so the test counts
             // lookups.
             d->ChooseCode = [&](TBuyTradeDialog&, const QString&) { return QString::number(++lookups); };
             QLineEdit* e = d->CodeNameEdit;
             return std::pair<std::unique_ptr<QDialog>, QLineEdit*>(std::move(d), e);
         }},
        {"subscription",
         [&] {
             auto d = std::make_unique<TAddRenGou>();
             d->InitDialog();
             d->ChooseCode = [&](TBuyTradeDialog&, const QString&) { return QString::number(++lookups); };
             QLineEdit* e = d->CodeNameEdit;
             return std::pair<std::unique_ptr<QDialog>, QLineEdit*>(std::move(d), e);
         }},
        {"plan",
         [&] {
             auto d = std::make_unique<TAddDinTou>();
             d->OpenAccount(prefix);
             d->ChooseCode = [&](TAddDinTou&, const QString&) { return QString::number(++lookups); };
             QLineEdit* e = d->a.CodeNameEdit;
             return std::pair<std::unique_ptr<QDialog>, QLineEdit*>(std::move(d), e);
         }},
        {"followed funds",
         [&] {
             auto d = std::make_unique<TEditOurFund>();
             d->Entry(prefix);
             d->ChooseCode = [&](TEditOurFund&, const QString&) { return QString::number(++lookups); };
             QLineEdit* e = d->OurEdit;
             return std::pair<std::unique_ptr<QDialog>, QLineEdit*>(std::move(d), e);
         }},
    };
    const QString shown = "示例基金（000001）";
    for (const Window& w : windows) {
        auto [dialog, edit] = w.open();
        // Shown so focus and Esc act on a live window.
        dialog->show();
        // The edit's text is set again before each key, so each key is checked from the same
        // state.
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            edit->setText(shown);
            edit->setFocus();
            ASSERT_EQ(dialog->focusWidget(), edit) << w.what;
            QTest::keyClick(edit, key);
            EXPECT_NE(dialog->focusWidget(), edit) << w.what << " " << key;
            EXPECT_EQ(edit->text(), shown) << w.what << " " << key;
        }
        // Counted from zero here, so only the letter key's lookup is measured.
        lookups = 0;
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A);
        EXPECT_EQ(lookups, 1) << w.what;
        edit->setText(shown);
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << w.what;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << w.what;
        // The count is still 1: Esc reached the window, not the chooser.
        EXPECT_EQ(lookups, 1) << w.what;
    }
}

// Mode 1 edits a purchase and mode 2 a plan purchase; in both the code is fixed, and only mode 1
// lets the date change.
TEST_F(BuyDialog, EditModesShowTheRecord) {
    for (int mode : {1, 2}) {
        TAddShenGou d;
        d.Mode = mode;
        d.FundCode = "000001";
        d.FundName = "华夏成长";
        d.DeductMode = 0;
        d.FeeMode = 2;
        d.TradeDate = 20070330;
        d.Nav = 1.23456;
        d.FeeRate = 1.2;
        d.Shares = 100.005;
        d.DividendMode = 2;
        d.InitDialog();
        EXPECT_EQ(d.windowTitle(), mode == 1 ? "修改基金申购记录" : "修改基金定投申购记录");
        EXPECT_EQ(d.CodeNameEdit->text(), "华夏成长（000001）");
        EXPECT_FALSE(d.CodeNameEdit->isEnabled());
        // DeductMode 0 checks neither radio in mode 2, and in mode 1 still shows external
        // deduction.
        EXPECT_EQ(d.RadioWaiKou->isChecked(), mode == 1) << mode;
        EXPECT_FALSE(d.RadioNeiKou->isChecked());
        // FeeMode 2 stands for back charging.
        EXPECT_TRUE(d.RadioHouDuan->isChecked());
        EXPECT_EQ(d.DateEdit->date(), QDate(2007, 3, 30));
        EXPECT_EQ(d.DateEdit->isEnabled(), mode == 1);
        // The net value is shown to four decimals: 1.23456 becomes 1.2346; DividendMode 2 shows as
        // cash dividend.
        EXPECT_EQ(d.JZEdit->text(), "1.2346");
        EXPECT_EQ(d.FeeEdit->text(), "1.2");
        EXPECT_EQ(d.FHCombo->currentText(), "现金红利");
    }
}

// An OK with no code, then one with a cleared date, each shows its own message; Cancel then leaves
// the dialog unaccepted.
TEST_F(BuyDialog, OkChecksEachFieldAndRoundsShares) {
    TAddShenGou d;
    d.InitDialog();
    d.OKButton->click();
    d.TakeChosenCode("1");
    d.ClearDate();
    d.OKButton->click();
    d.CancelButton->click();
    EXPECT_FALSE(d.Accepted);
    EXPECT_EQ(MessageTexts(), (QStringList{"基金代码项不可为空!", "申购日期项不可为空!"}));

    messages_.entries.clear();
    TAddShenGou e;
    e.InitDialog();
    e.TakeChosenCode("1");
    e.DateEdit->setDate(QDate(2007, 3, 30));
    e.JZEdit->setText("1.1");
    e.CBEdit->setText("100");
    // With cost given but shares empty, OK refuses; then a non-numeric share count refuses with
    // the combined message.
    e.OKButton->click();
    e.FEEdit->setText("9x");
    e.OKButton->click();
    EXPECT_FALSE(e.Accepted);
    e.FEEdit->setText("90.125");
    e.RadioHouDuan->setChecked(true);
    e.RadioNeiKou->setChecked(true);
    e.FHCombo->setCurrentIndex(1);
    // Back charging, internal deduction and the second dividend choice are read back as FeeMode 2,
    // DeductMode 2 and DividendMode 2; the rate left at its default reads 1.5.
    e.OKButton->click();
    EXPECT_EQ(MessageTexts(), (QStringList{"持有份额项不可为空!",
                                           "持有份额、单位净值、申购日期、购买费率等项中有不合法数字存在，请检查!"}));
    ASSERT_TRUE(e.Accepted);
    EXPECT_EQ(e.Shares, 90.12);   // halves to even
    // TradeType 2 for a purchase, 3 for the subscription below.
    EXPECT_EQ(e.TradeType, 2);
    EXPECT_EQ(e.FeeMode, 2);
    EXPECT_EQ(e.DeductMode, 2);
    EXPECT_EQ(e.TradeDate, 20070330);
    EXPECT_EQ(e.Nav, 1.1);
    EXPECT_EQ(e.FeeRate, 1.5);
    EXPECT_EQ(e.DividendMode, 2);

    // The subscription dialog starts with net value 1.00 and rate 1.0, and accepts without a date
    // being set, so its starting date passes the check.
    TAddRenGou r;
    r.InitDialog();
    EXPECT_EQ(r.JZEdit->text(), "1.00");
    EXPECT_EQ(r.FeeEdit->text(), "1.0");
    r.TakeChosenCode("1");
    r.CBEdit->setText("100");
    r.FEEdit->setText("100");
    r.OKButton->click();
    ASSERT_TRUE(r.Accepted);
    EXPECT_EQ(r.TradeType, 3);
}

// The server's 2007 year file lists 29 and 30 March; a fetch needs a fund and a date, and
// otherwise says which one is missing.
TEST_F(BuyDialog, NetValueFetchFillsTheDayOrSaysNone) {
    server_.PutPacked("F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10",
                      hand::Year(2007, {{20070330, 1.3f}, {20070329, 1.29f}}));
    TAddShenGou d;
    d.InitDialog();
    d.HqjzTool->click();
    EXPECT_EQ(MessageTexts(), QStringList{"基金名称不可为空,请输入基金名称和代码."});
    d.TakeChosenCode("1");
    d.DateEdit->setDate(QDate(2007, 3, 29));
    d.HqjzTool->click();
    // The button stays disabled while the fetch runs; its re-enabling marks the end.
    EXPECT_FALSE(d.HqjzTool->isEnabled());
    ASSERT_TRUE(WaitUntil("the net value fetch over (the button enabled again)", [&] { return d.HqjzTool->isEnabled(); }));
    // The 29th's value is shown to four decimals, and the year files are kept under the home's
    // LSJJJZ folder for the fund.
    EXPECT_EQ(d.JZEdit->text(), "1.2900");
    EXPECT_EQ(d.NavFolder, Path("Data/F10/Fund/LSJJJZ/000001/"));

    // A day the year does not list: the user types the value.
    d.JZEdit->clear();
    d.DateEdit->setDate(QDate(2007, 3, 31));
    d.HqjzTool->click();
    ASSERT_TRUE(WaitUntil("the net value fetch over (the button enabled again)", [&] { return d.HqjzTool->isEnabled(); }));
    EXPECT_EQ(d.JZEdit->text(), "");
    EXPECT_EQ(MessageTexts().last(), "没有得到该日的净值数据,您可以手工填入.");

    d.ClearDate();
    d.HqjzTool->click();
    EXPECT_EQ(MessageTexts().last(), "申购日期不可为空,请选择申购日期.");
}

// Hold keeps the server from answering, so the dialog is destroyed at the end of the block while
// its request is still pending.
TEST_F(BuyDialog, ClosingDuringAFetchDropsIt) {
    server_.PutPacked("F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10", hand::Year(2007, {{20070330, 1.3f}}));
    server_.Server().SetFault("000001_2007.F10", {.Hold = true});
    {
        TAddShenGou d;
        d.InitDialog();
        d.TakeChosenCode("1");
        d.DateEdit->setDate(QDate(2007, 3, 30));
        d.HqjzTool->click();
        ASSERT_TRUE(server_.Server().WaitHeld(1, 20000));
    }
    server_.Server().ReleaseAll();
    // Once the dialog's download workers have ended, whatever the fetch sent to the window thread
    // is queued, and handled by this turn.
    ASSERT_TRUE(WaitUntil("every download worker ended with the dialog", [&] { return RunningDownWorkers() == 0; }));
    QCoreApplication::processEvents();
    // No message means the fetch of the destroyed dialog reported nothing.
    EXPECT_TRUE(messages_.entries.isEmpty());
}

// Only the purchase dialog's fee-mode help mark shows a message; the subscription's leaves the
// count at one.
TEST_F(BuyDialog, HelpMarksSpeakOnlyInThePurchaseDialog) {
    TAddShenGou p;
    p.findChild<QLabel*>("HelpFeeMode")->linkActivated("help");
    EXPECT_EQ(MessageTexts(), QStringList{"请选择您申购时的费率支付方式。"});
    TAddRenGou r;
    r.findChild<QLabel*>("HelpFeeMode")->linkActivated("help");
    EXPECT_EQ(messages_.entries.size(), 1);
    // The two dialogs carry their own object names for their fields.
    EXPECT_NE(r.findChild<QLineEdit*>("RenGouJZ"), nullptr);
    EXPECT_NE(p.findChild<QPushButton*>("ShenGouOK"), nullptr);
}

}  // namespace
