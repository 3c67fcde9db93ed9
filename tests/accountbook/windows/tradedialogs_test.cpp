// The redemption, switch and dividend/split dialogs: what they offer from the account's holdings,
// the maximum-shares rule in add and edit mode, the calculators, the refusals of bad input, the
// net-value fetch, and the records the main window stores from them.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "ComboFit.h"
#include "TradeRecords.h"
#include "QuendalFixture.h"
#include "frmFenChai.h"
#include "frmManageInvest.h"
#include "frmShenGou.h"
#include "frmShuHui.h"
#include "frmZhuanTou.h"
#include "uAccountFiles.h"
#include "uFundEntry.h"
#include "records/uFundSsgk.h"

namespace {

TAllRecord Trade(const char* code, const char* name, int32_t type, double shares, int32_t mode = 1,
                 int32_t date = 20070101, double nav = 1.0) {
    return MakeTrade(type, code, name, date, nav, shares, 1.5, mode);
}

class TradeDialogs : public QuendalTest {
protected:
    void SetUp() override {
        QuendalTest::SetUp();
        prefix_ = Path("Data/Account/tester");
    }
    void Save(TArrAllRecord trades) {
        for (size_t i = 0; i < trades.size(); ++i) trades[i].Seq = int32_t(i);
        ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, trades));
    }
    TArrAllRecord Load() {
        AccountHeader h;
        TArrAllRecord t;
        LoadTrades(prefix_, h, t);
        return t;
    }
    std::string prefix_;
};

TEST_F(TradeDialogs, RedemptionOffersHoldingLinesByPosition) {
    // One fund held in both dividend groups shows twice with the same text; 0.5 shares are not offered.
    Save({Trade("000001", "基金一", ttPurchaseFront, 1000, 1), Trade("000001", "基金一", ttPurchaseFront, 200, 2),
          Trade("000002", "基金二", ttPurchaseFront, 0.5)});
    TAddShuHui d;
    d.AccountPrefix = prefix_;
    d.InitDialog();
    EXPECT_EQ(d.windowTitle(), "增加基金赎回记录");
    ASSERT_EQ(d.ComboCodeName->count(), 2);
    EXPECT_EQ(d.ComboCodeName->itemText(0), "基金一（000001）");
    EXPECT_EQ(d.ComboCodeName->itemText(1), "基金一（000001）");
    EXPECT_EQ(d.MaxShuHuiFE->text(), "1000.00");
    EXPECT_EQ(d.ShuHuiFee->text(), "0.5");
    // The second entry, the same text, is the cash group's line.
    d.ShuHuiFee->setText("1");
    d.ComboCodeNameChange(1);
    EXPECT_EQ(d.MaxShuHuiFE->text(), "200.00");
    EXPECT_EQ(d.DividendMode, 2);
    EXPECT_EQ(d.ShuHuiFee->text(), "0.5");

    // An account without holdings: empty list, empty maximum, no fund; OK refuses.
    Save({});
    TAddShuHui e;
    e.AccountPrefix = prefix_;
    e.InitDialog();
    EXPECT_EQ(e.ComboCodeName->count(), 0);
    EXPECT_EQ(e.MaxShuHuiFE->text(), "");
    EXPECT_TRUE(e.FundCode.empty());
    e.ShuHuiJZ->setText("1");
    e.ShuHuiFE->setText("10");
    e.ShuHuiOK->click();
    EXPECT_FALSE(e.Accepted);
}

TEST_F(TradeDialogs, RedemptionCalculatorAndOkChecks) {
    Save({Trade("000001", "基金一", ttPurchaseFront, 1200)});
    TAddShuHui d;
    d.AccountPrefix = prefix_;
    d.InitDialog();
    d.JsCBTool->click();
    d.ShuHuiJZ->setText("1.2");
    d.JsCBTool->click();
    d.ShuHuiFE->setText("1000");
    d.JsCBTool->click();
    EXPECT_EQ(d.ShuHuiJE->text(), "1194.00");
    EXPECT_EQ(d.ShuHuiFY->text(), "6.00");
    d.ShuHuiFee->setText("x");
    d.JsCBTool->click();

    d.ClearDate();
    d.ShuHuiOK->click();
    d.ShuHuiDate->setDate(QDate(2007, 3, 20));
    d.ShuHuiFee->setText("0.5");
    // Zero net value, zero shares: refused, never a record of no money.
    d.ShuHuiJZ->setText("0");
    d.ShuHuiOK->click();
    d.ShuHuiJZ->setText("1.2");
    d.ShuHuiFE->setText("0");
    d.ShuHuiOK->click();
    EXPECT_FALSE(d.Accepted);
    const QString bad = "赎回份额、单位净值、赎回日期、赎回费率等项中有不合法数字存在，请检查!";
    EXPECT_EQ(MessageTexts(), (QStringList{"赎回日单位净值项不可为空!", "赎回份额项不可为空!",
                                           "赎回份额、单位净值、赎回费率等项中有不合法数字存在，请检查!", "赎回日期项不可为空!", bad, bad}));
    // More than the maximum redeems the whole holding.
    d.ShuHuiFE->setText("5000");
    d.ShuHuiOK->click();
    ASSERT_TRUE(d.Accepted);
    EXPECT_EQ(d.Shares, 1200);
    EXPECT_EQ(d.TradeType, ttRedeem);
    EXPECT_EQ(d.TradeDate, 20070320);
    EXPECT_EQ(d.Nav, 1.2);
    EXPECT_EQ(d.FeeRate, 0.5);
}

TEST_F(TradeDialogs, RedemptionEditMayRedeemTheEditedSharesAgain) {
    // The only sell of the fund: the holding is 0 after it, yet the sell can be edited.
    Save({Trade("000001", "基金一", ttPurchaseFront, 1000), Trade("000001", "基金一", ttRedeem, 1000, 1, 20070201, 1.1)});
    TAddShuHui d;
    d.Mode = 1;
    d.AccountPrefix = prefix_;
    d.FundCode = "000001";
    d.FundName = "基金一";
    d.TradeDate = 20070201;
    d.Nav = 1.1;
    d.Shares = 1000;
    d.FeeRate = 0.5;
    d.DividendMode = 1;
    d.InitDialog();
    EXPECT_EQ(d.windowTitle(), "修改基金赎回记录");
    EXPECT_FALSE(d.ComboCodeName->isEnabled());
    EXPECT_EQ(d.ComboCodeName->currentText(), "基金一（000001）");
    EXPECT_EQ(d.MaxShuHuiFE->text(), "1000.00");
    EXPECT_EQ(d.ShuHuiJZ->text(), "1.1000");
    EXPECT_EQ(d.ShuHuiFee->text(), "0.5");
    EXPECT_EQ(d.ShuHuiDate->date(), QDate(2007, 2, 1));
    d.ShuHuiFE->setText("900");
    d.ShuHuiOK->click();
    ASSERT_TRUE(d.Accepted);
    EXPECT_EQ(d.Shares, 900);
    EXPECT_EQ(d.DividendMode, 1);
}

TEST_F(TradeDialogs, NetValueFetchEndsWithTheButtonEnabled) {
    server_.PutPacked("F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10", hand::Year(2007, {{20070320, 1.12f}}));
    Save({Trade("000001", "基金一", ttPurchaseFront, 1000)});
    TAddShuHui d;
    d.AccountPrefix = prefix_;
    d.InitDialog();
    d.ShuHuiDate->setDate(QDate(2007, 3, 20));
    d.HqjzTool->click();
    ASSERT_TRUE(WaitUntil("the net value fetch over (the button enabled again)", [&] { return d.HqjzTool->isEnabled(); }));
    EXPECT_EQ(d.ShuHuiJZ->text(), "1.1200");
    d.ClearDate();
    d.HqjzTool->click();
    EXPECT_EQ(MessageTexts().last(), "赎回日期不可为空,请选择赎回日期.");

    // With no server configured nothing can be fetched: the fetch ends at once, the button works.
    WriteText("System/config.ini", "[Server]\n");
    d.ShuHuiDate->setDate(QDate(2007, 3, 21));
    d.HqjzTool->click();
    EXPECT_TRUE(d.HqjzTool->isEnabled());
    EXPECT_EQ(MessageTexts().last(), "没有得到该日的净值数据,您可以手工填入.");
}

TEST_F(TradeDialogs, NetValueFetchThatBringsNothingStillEnds) {
    // The server lacks the year file, or sends bytes that do not unpack: the fetch ends with the
    // button enabled, and the value of a year file saved earlier is still used.
    Save({Trade("000001", "基金一", ttPurchaseFront, 1000)});
    TAddShuHui d;
    d.AccountPrefix = prefix_;
    d.InitDialog();
    d.ShuHuiDate->setDate(QDate(2007, 3, 20));
    d.HqjzTool->click();
    ASSERT_TRUE(WaitUntil("the net value fetch over (the button enabled again)", [&] { return d.HqjzTool->isEnabled(); }));
    EXPECT_EQ(MessageTexts().last(), "没有得到该日的净值数据,您可以手工填入.");

    WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10", hand::Year(2007, {{20070320, 1.07f}}));
    server_.PutFile("F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10", {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'});
    d.ShuHuiDate->setDate(QDate(2007, 3, 19));
    d.ShuHuiDate->setDate(QDate(2007, 3, 20));
    d.HqjzTool->click();
    EXPECT_FALSE(d.HqjzTool->isEnabled());
    ASSERT_TRUE(WaitUntil("the net value fetch over (the button enabled again)", [&] { return d.HqjzTool->isEnabled(); }));
    EXPECT_EQ(d.ShuHuiJZ->text(), "1.0700");
}

// The dividend table: 000001 and 000003 share switch group 7, 000002 is in group 0.
std::vector<uint8_t> BonusTable() {
    TFundBonus bonus;
    auto fund = [](const char* code, const char* name, int32_t group) {
        TFundBonusInfoRec r;
        r.Code = code;
        r.Name = name;
        r.FundType = 22;
        r.Status = 1;
        r.Extra = group;
        return r;
    };
    bonus.Funds = {fund("000001", "基金一", 7), fund("000002", "基金二", 0), fund("000003", "基金三", 7),
                   fund("000004", "基金四", 7)};
    return WriteFundBonusPayload(bonus);
}

TEST_F(TradeDialogs, SwitchCandidatesCalculatorAndPair) {
    WritePacked("Data/Account/FundBonus.F10", BonusTable());
    Save({Trade("000001", "基金一", ttPurchaseFront, 1000, 2), Trade("000002", "基金二", ttPurchaseFront, 500)});
    TAddZhuanTou d;
    d.AccountPrefix = prefix_;
    d.InitDialog();
    EXPECT_EQ(d.windowTitle(), "增加基金转投记录");
    ASSERT_EQ(d.ZhuanChuCodeName->count(), 2);
    EXPECT_EQ(d.MaxZhuanChuFE->text(), "1000.00");
    ASSERT_EQ(d.ZhuanRuCodeName->count(), 2);
    EXPECT_EQ(d.ZhuanRuCodeName->itemText(0), "基金三（000003）");
    EXPECT_EQ(d.InCode, "000003");
    d.ZhuanRuCodeNameChange(1);
    EXPECT_EQ(d.InCode, "000004");

    // Another out fund rebuilds the in list and resets the fee rate.
    d.ZhuanTouFee->setText("1");
    d.ZhuanChuCodeNameChange(1);
    EXPECT_EQ(d.ZhuanTouFee->text(), "0.5");
    EXPECT_EQ(d.ZhuanRuCodeName->count(), 0);
    EXPECT_TRUE(d.InCode.empty());
    d.ZhuanTouOK->click();
    EXPECT_EQ(MessageTexts().last(), "转入基金名称项不可为空!");
    d.ZhuanChuCodeNameChange(0);

    // Out 1.5 x 1000 at 0.5 % into 1.2: fee 7.50, in shares 1243.75.
    d.ZhuanChuJZ->setText("1.5");
    d.ZhuanRuJZ->setText("1.2");
    d.ZhuanChuFE->setText("1000");
    d.JsFETool->click();
    EXPECT_EQ(d.ZhuanRuFE->text(), "1243.75");
    EXPECT_EQ(d.ZhuanTouCB->text(), "7.50");
    // An in net value of 0 gives no share count.
    d.ZhuanRuJZ->setText("0");
    d.JsFETool->click();
    EXPECT_EQ(MessageTexts().last(), "转出净值、转入净值、转换费率、实际转出份额四项中有不合法数字存在，请检查!");
    EXPECT_EQ(d.ZhuanRuFE->text(), "1243.75");
    d.ZhuanTouOK->click();
    EXPECT_FALSE(d.Accepted);
    d.ZhuanRuJZ->setText("1.2");

    // Stored through the main window: the pair, switch-out first, same date and fee rate.
    TSuperviseInvest w;
    w.AccountPrefix = prefix_;
    w.RefreshAccount();
    w.ExecDialog = [&](QDialog& dialog) {
        auto& z = dynamic_cast<TAddZhuanTou&>(dialog);
        z.ZhuanTouDate->setDate(QDate(2007, 3, 10));
        z.ZhuanChuJZ->setText("1.5");
        z.ZhuanRuJZ->setText("1.2");
        z.ZhuanChuFE->setText("5000");   // more than held: all of it
        z.JsFETool->click();
        z.ZhuanRuFH->setCurrentIndex(0);
        z.ZhuanTouOK->click();
        return int(QDialog::Accepted);
    };
    w.Add_ZhuanTou->click();
    const TArrAllRecord trades = Load();
    ASSERT_EQ(trades.size(), 4u);
    const TAllRecord& out = trades[2];
    const TAllRecord& in = trades[3];
    EXPECT_EQ(out.TradeType, ttSwitchOut);
    EXPECT_EQ(out.Code, "000001");
    EXPECT_EQ(out.Shares, 1000);
    EXPECT_EQ(out.Nav, 1.5);
    // The shares leave the group they were held in (cash), and arrive reinvested.
    EXPECT_EQ(out.DividendMode, 2);
    EXPECT_EQ(in.TradeType, ttSwitchIn);
    EXPECT_EQ(in.Code, "000003");
    EXPECT_EQ(in.Name, "基金三");
    EXPECT_EQ(in.Shares, 1243.75);
    EXPECT_EQ(in.DividendMode, 1);
    EXPECT_EQ(in.TradeDate, 20070310);
    EXPECT_EQ(out.TradeDate, 20070310);
    EXPECT_EQ(in.FeeRate, 0.5);
    EXPECT_EQ(out.Seq + 1, in.Seq);
    EXPECT_EQ(out.Mark, 1);
}

TEST_F(TradeDialogs, SwitchFetchesBothNetValuesOrEnds) {
    WritePacked("Data/Account/FundBonus.F10", BonusTable());
    server_.PutPacked("F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10", hand::Year(2007, {{20070310, 1.5f}}));
    server_.PutPacked("F10DATA/XFile/fund/LSJJJZ/000003/000003_2007.F10", hand::Year(2007, {{20070310, 1.25f}}));
    Save({Trade("000001", "基金一", ttPurchaseFront, 1000)});
    TAddZhuanTou d;
    d.AccountPrefix = prefix_;
    d.InitDialog();
    d.ZhuanTouDate->setDate(QDate(2007, 3, 10));
    d.HqjzTool->click();
    EXPECT_FALSE(d.HqjzTool->isEnabled());
    ASSERT_TRUE(WaitUntil("the net value fetch over (the button enabled again)", [&] { return d.HqjzTool->isEnabled(); }));
    EXPECT_EQ(d.ZhuanChuJZ->text(), "1.5000");
    EXPECT_EQ(d.ZhuanRuJZ->text(), "1.2500");
    EXPECT_TRUE(messages_.entries.isEmpty());
    // A day without the out fund's value: the fetch ends, the button works again.
    d.ZhuanTouDate->setDate(QDate(2007, 3, 11));
    d.HqjzTool->click();
    ASSERT_TRUE(WaitUntil("the net value fetch over (the button enabled again)", [&] { return d.HqjzTool->isEnabled(); }));
    EXPECT_EQ(MessageTexts(), QStringList{"没有得到该日的净值数据,您可以手工填入."});
}

// A fetch that found no net value of the day tells why: the data server could not be reached (it
// answered 503, lost the connection mid-way, or stopped) or the day has none (the year file lacks
// it, or the server has no such file). A value saved earlier is used either way. Every dialog
// with "获取净值" says it alike, and a server found again is no longer called unreachable.
TEST_F(TradeDialogs, NetValueFetchTellsAnUnreachableServerFromADayWithoutValue) {
    WritePacked("Data/Account/FundBonus.F10", BonusTable());
    Save({Trade("000001", "基金一", ttPurchaseFront, 1000)});
    const std::string yearFile = "F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10";
    server_.PutPacked(yearFile, hand::Year(2007, {{20070320, 1.12f}}));
    // Runs a dialog's fetch of Date to its end: the value filled in (the messages are recorded).
    auto fetchOf = [](QDateEdit* DateEdit, QPushButton* Button, QLineEdit* Nav, const QDate& Date) {
        DateEdit->setDate(Date);
        Button->click();
        const bool ended = WaitUntil("the net value fetch over (the button enabled again)", [&] { return Button->isEnabled(); });
        return ended ? Nav->text() : QString("not ended");
    };
    const std::pair<const char*, std::function<QString(const QDate&)>> dialogs[] = {
        {"purchase",
         [&](const QDate& Date) {
             TAddShenGou d;
             d.InitDialog();
             d.TakeChosenCode("1");
             return fetchOf(d.DateEdit, d.HqjzTool, d.JZEdit, Date);
         }},
        {"redemption",
         [&](const QDate& Date) {
             TAddShuHui d;
             d.AccountPrefix = prefix_;
             d.InitDialog();
             return fetchOf(d.ShuHuiDate, d.HqjzTool, d.ShuHuiJZ, Date);
         }},
        {"switch",
         [&](const QDate& Date) {
             TAddZhuanTou d;
             d.AccountPrefix = prefix_;
             d.InitDialog();
             return fetchOf(d.ZhuanTouDate, d.HqjzTool, d.ZhuanChuJZ, Date);
         }},
    };
    const QString noValue = "没有得到该日的净值数据,您可以手工填入.";
    const QString noServer = "无法连接数据服务器,未能得到该日的净值数据,请稍后再试或手工填入.";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QDate date;
        QString value;    // what the net-value edit shows afterwards
        QString message;  // the one message shown ("" for none)
    };
    const Case cases[] = {
        {"the year lacks the day", [] {}, QDate(2007, 3, 21), "", noValue},
        {"the server answers 503", [&] { server_.Server().SetFault(yearFile, {.Status = 503}); }, QDate(2007, 3, 21), "",
         noServer},
        {"the server answers 503, the day saved before",
         [&] {
             // The switch dialog's fund switched into (000003) has its day saved as well.
             for (const char* code : {"000001", "000003"})
                 WritePacked(std::string("Data/F10/Fund/LSJJJZ/") + code + "/" + code + "_2007.F10",
                             hand::Year(2007, {{20070321, 1.07f}}));
         },
         QDate(2007, 3, 21), "1.0700", ""},
        {"the server has no such year", [&] { server_.Server().ClearFaults(); }, QDate(2006, 3, 21), "", noValue},
        {"the connection is lost mid-way", [&] { server_.Server().SetFault(yearFile, {.Truncate = true}); },
         QDate(2007, 3, 22), "", noServer},
        {"the server is found again", [&] { server_.Server().ClearFaults(); }, QDate(2007, 3, 22), "", noValue},
        {"the server stopped", [&] { server_.Server().Stop(); }, QDate(2007, 3, 22), "", noServer},
    };
    for (const Case& c : cases) {
        c.arrange();
        for (const auto& [kind, fetch] : dialogs) {
            messages_.entries.clear();
            EXPECT_EQ(fetch(c.date), c.value) << c.what << ", " << kind;
            EXPECT_EQ(MessageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.what << ", " << kind;
        }
    }
}

// A dividend table that puts most of the market in group 0, as the sample one does: the in list
// holds every other fund of the out fund's group, in the table's order (not the codes'), each as
// name + "（" + code + "）", and takes them in one insertion, however many; choosing another out
// fund refills it the same way. The widest entry, listed in the middle, shows whole.
TEST_F(TradeDialogs, SwitchInListTakesTheWholeGroupInOneFill) {
    // As long as the table's name field holds (ten characters).
    const std::string widest = "中证海外互联网联接A";
    TFundBonus bonus;
    for (int i = 0; i < 600; ++i) {
        TFundBonusInfoRec f;
        f.Code = FormatFundCode(600000 - 7 * i);
        f.Name = i == 300 ? widest : "基金" + std::to_string(i);
        f.Extra = i % 5 == 4 ? 3 : 0;   // every fifth in a group of its own
        bonus.Funds.push_back(f);
    }
    // The first held fund sits in the table among the others; the second has no record: group 0.
    bonus.Funds[200].Code = "000001";
    bonus.Funds[200].Name = "基金一";
    WritePacked("Data/Account/FundBonus.F10", WriteFundBonusPayload(bonus));
    Save({Trade("000001", "基金一", ttPurchaseFront, 1000), Trade("000002", "基金二", ttPurchaseFront, 500)});
    // Each candidate as its code and its entry's text.
    using TListed = std::vector<std::pair<std::string, std::string>>;
    const auto expected = [&](const std::string& Out) {
        TListed l;
        for (const TFundBonusInfoRec& f : bonus.Funds)
            if (f.Code != Out && f.Extra == 0) l.emplace_back(f.Code, f.Name + "（" + f.Code + "）");
        return l;
    };
    const auto listed = [](const TAddZhuanTou& d) {
        TListed l;
        for (size_t i = 0; i < std::max(d.Candidates.size(), size_t(d.ZhuanRuCodeName->count())); ++i)
            l.emplace_back(i < d.Candidates.size() ? d.Candidates[i].Code : "",
                           d.ZhuanRuCodeName->itemText(int(i)).toStdString());
        return l;
    };

    int insertions = 0;
    TAddZhuanTou d;
    d.AccountPrefix = prefix_;
    const auto expectWhole = [&] {
        const QStringList cut = CutComboEntries(d.ZhuanRuCodeName);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    };
    QObject::connect(d.ZhuanRuCodeName->model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    d.InitDialog();
    const auto fromFirst = expected("000001");
    ASSERT_EQ(fromFirst.size(), 479u);
    EXPECT_EQ(listed(d), fromFirst);
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(d.InCode, fromFirst.front().first);
    EXPECT_EQ(d.ZhuanRuCodeName->currentIndex(), 0);
    d.ZhuanRuCodeNameChange(250);
    EXPECT_EQ(d.InCode, fromFirst[250].first);

    d.show();
    ASSERT_TRUE(WaitShown(d));
    expectWhole();

    // The fund without a record shares group 0 with the rest, the first held fund among them.
    d.ZhuanChuCodeNameChange(1);
    const auto fromSecond = expected("000002");
    ASSERT_EQ(fromSecond.size(), 480u);
    EXPECT_EQ(listed(d), fromSecond);
    EXPECT_EQ(insertions, 2);
    EXPECT_EQ(d.InCode, fromSecond.front().first);
    d.layout()->activate();
    expectWhole();
}

// A list shapes only the entries whose characters' advances add up to nearly the widest it has
// shaped; a text's shaped width can fall far short of that sum (kerning narrows "AV"). Beside a
// kerned entry with the largest sum, a plain one with a smaller sum but more width on screen still
// shows whole, wherever it stands.
TEST_F(TradeDialogs, FundListShowsWholeAnEntryWiderThanTheOneWithTheLargestSum) {
    QComboBox list;
    const QFontMetrics m = list.fontMetrics();
    const QFontMetricsF f(list.font());
    const QString kerned = QString("AV").repeated(40);
    const qreal kernedSum = 40 * (f.horizontalAdvance('A') + f.horizontalAdvance('V'));
    const int kernedWidth = m.horizontalAdvance(kerned);
    if (kernedSum - kernedWidth < 4) GTEST_SKIP() << "the font does not kern \"AV\"";
    // Digits and dots: a sum below the kerned text's, a shaped width above its width.
    QString plain;
    for (int digits = 0; plain.isEmpty() && digits * f.horizontalAdvance('0') < kernedSum; ++digits)
        for (int dots = 0; plain.isEmpty() && digits * f.horizontalAdvance('0') + dots * f.horizontalAdvance('.') < kernedSum - 1; ++dots) {
            const QString t = QString(digits, '0') + QString(dots, '.');
            if (digits * f.horizontalAdvance('0') + dots * f.horizontalAdvance('.') > kernedWidth + 1 &&
                m.horizontalAdvance(t) > kernedWidth)
                plain = t;
        }
    ASSERT_FALSE(plain.isEmpty());
    for (const QStringList& entries : {QStringList{kerned, plain}, QStringList{plain, "1", kerned}}) {
        FillFundList(&list, entries);
        list.show();
        ASSERT_TRUE(WaitShown(list));
        list.adjustSize();
        const QStringList cut = CutComboEntries(&list);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        list.hide();
    }
}

// A list of every fund opens below the box, as wide as the box, which the fill made wide enough
// for the widest entry: every entry of the open list reads whole.
TEST_F(TradeDialogs, FundListOpensWithEveryEntryWhole) {
    QStringList entries;
    for (int i = 0; i < 3000; ++i) entries << QString("示例基金%1（%2）").arg(i).arg(100000 + i, 6, 10, QChar('0'));
    const QString widest = "示例长名称证券投资基金联接基金精选混合型（009999）";
    entries.insert(1500, widest);
    QComboBox list;
    FillFundList(&list, entries);
    list.show();
    ASSERT_TRUE(WaitShown(list));
    list.showPopup();
    QAbstractItemView* view = list.view();
    ASSERT_TRUE(WaitUntil("the list open", [&] { return view->isVisible(); }));
    const QFontMetrics m(view->font());
    for (const QString& e : {entries.front(), widest, entries.back()}) {
        const QModelIndex index = view->model()->index(int(entries.indexOf(e)), 0);
        view->scrollTo(index);
        const QRect row = view->visualRect(index);
        EXPECT_GE(std::min(row.right(), view->viewport()->width() - 1) - std::max(row.left(), 0) + 1,
                  m.horizontalAdvance(e) + 2)
            << e.toStdString();
    }
    // Below the box, not over it.
    EXPECT_GE(view->window()->geometry().top(), list.mapToGlobal(QPoint(0, list.height())).y() - 1);
    list.hidePopup();
}

TEST_F(TradeDialogs, DividendEditByKind) {
    struct Case {
        int32_t type;
        const char* caption;
        const char* label;
    } cases[] = {
        {ttDividendReinvest, "（红利再投）交易记录的修改", "红利再投的份额"},
        {ttCashDividend, "（现金红利）交易记录的修改", "现金红利的金额"},
        {ttSplit, "（拆分）交易记录的修改", "拆分后所得份额"},
    };
    for (const Case& c : cases) {
        TEditFenChai d;
        d.FundCode = "000001";
        d.FundName = "基金一";
        d.TradeType = c.type;
        d.TradeDate = 20070301;
        d.Shares = 25;
        d.DividendMode = 2;
        d.InitDialog();
        EXPECT_EQ(d.windowTitle(), c.caption);
        EXPECT_EQ(d.Text_FE->text(), c.label);
        EXPECT_EQ(d.Edit_FE->text(), "25.00");
        EXPECT_EQ(d.Text_FundCode->text(), "（000001）");
        EXPECT_EQ(d.Text_FundDate->text(), "2007年03月01日");
        EXPECT_EQ(d.FenChaiFH->currentText(), "现金红利");
    }
    TEditFenChai d;
    d.TradeType = ttCashDividend;
    d.DividendMode = 1;
    d.InitDialog();
    d.FenChaiKind->setCurrentText("拆分");
    EXPECT_EQ(d.Text_FE->text(), "拆分后所得份额");
    for (const char* bad : {"", "x", "0", "-5"}) {
        d.Edit_FE->setText(bad);
        d.FenChaiOK->click();
        EXPECT_FALSE(d.Accepted) << bad;
    }
    EXPECT_EQ(MessageTexts().first(), "交易份额项不可为空!");
    EXPECT_EQ(MessageTexts().last(), "交易份额等项中有不合法数字存在，请检查!");
    d.Edit_FE->setText("100.005");
    d.FenChaiOK->click();
    ASSERT_TRUE(d.Accepted);
    EXPECT_EQ(d.TradeType, ttSplit);
    EXPECT_EQ(d.Shares, 100.0);   // halves to even
    EXPECT_EQ(d.DividendMode, 1);
}

TEST_F(TradeDialogs, MainWindowStoresARedemption) {
    Save({Trade("000001", "基金一", ttPurchaseFront, 17298.35)});
    TSuperviseInvest w;
    w.AccountPrefix = prefix_;
    w.RefreshAccount();
    auto redeem = [&](const char* shares) {
        w.ExecDialog = [&, shares](QDialog& dialog) {
            auto& s = dynamic_cast<TAddShuHui&>(dialog);
            s.ShuHuiDate->setDate(QDate(2007, 3, 20));
            s.ShuHuiJZ->setText("1.5");
            s.ShuHuiFE->setText(shares);
            s.ShuHuiOKClick();
            return int(QDialog::Accepted);
        };
        w.Add_ShuHui->click();
    };
    redeem("8885.99");
    redeem("9999");   // the rest, at most
    const TArrAllRecord trades = Load();
    ASSERT_EQ(trades.size(), 3u);
    EXPECT_EQ(trades[1].TradeType, ttRedeem);
    EXPECT_EQ(trades[1].Shares, 8885.99);
    EXPECT_EQ(trades[2].Shares, 8412.36);
    EXPECT_EQ(trades[2].FeeRate, 0.5);
    EXPECT_EQ(trades[2].DividendMode, 1);
    // Nothing left to redeem: the dialog offers nothing.
    TAddShuHui d;
    d.AccountPrefix = prefix_;
    d.InitDialog();
    EXPECT_EQ(d.ComboCodeName->count(), 0);
}

}  // namespace
