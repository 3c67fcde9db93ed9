// The regular-plan window and the plan purchases of the main window: a plan added and copied at
// OK, purchases recorded when the history year arrives, duplicates refused, plans changed and
// deleted from the list; the main window's check requesting years and recording once; the
// dividend and split window from the main window's button.
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include "QuendalFixture.h"
#include "TradeRecords.h"
#include "frmCZZN.h"
#include "frmDinTou.h"
#include "frmHONGLI.h"
#include "frmManageInvest.h"
#include "uAccountFiles.h"
#include "base/AtomicFile.h"
#include "download/uDownCenter.h"
#include "records/uFundSsgk.h"
#include "uHoldings.h"
#include "uQuendalServices.h"

namespace {

// A year of history for fund 000001: the 15th of January to March 2007 and a few days around.
std::vector<uint8_t> Year2007() {
    return hand::Year(2007, {{20070316, 1.3f}, {20070315, 1.2345f}, {20070216, 1.2f}, {20070215, 1.1f},
                             {20070116, 1.05f}, {20070115, 1.0f}});
}
const char* YearPath = "F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10";

// Fund 000001's history of 2007: every weekday up to Through, newest first, at 1 + month / 10.
std::vector<uint8_t> Weekdays2007(int32_t Through) {
    std::vector<std::pair<int32_t, float>> entries;
    for (QDate d(2007, 1, 1); d.year() == 2007; d = d.addDays(1)) {
        const int32_t date = d.year() * 10000 + d.month() * 100 + d.day();
        if (d.dayOfWeek() <= 5 && date <= Through) entries.insert(entries.begin(), {date, 1.0f + d.month() / 10.0f});
    }
    return hand::Year(2007, entries);
}

// A dividend table of fund 000001 with one event (kind 1 dividend, 2 split); the fund's name is left
// empty, so records counted from it take the name the account's trades give.
std::vector<uint8_t> BonusTable(int32_t Date, int32_t Kind, double Value, double Nav) {
    ByteBuilder b;
    b.header(1, 7, 36, 47).at(11).u32(1).u32(1);
    b.u32(0).text(8, "000001").text(20, "").i32(22).i32(1).i32(0).u32(1);
    b.i32(Date).i32(Kind).f64(Value).f64(Nav);
    return b.take();
}

TArrAllRecord Trades(const std::string& prefix) {
    AccountHeader h;
    TArrAllRecord t;
    LoadTrades(prefix, h, t);
    return t;
}
TArrDinTouRecord Plans(const std::string& prefix) {
    AccountHeader h;
    TArrDinTouRecord p;
    LoadPlans(prefix, h, p);
    return p;
}
int PlanPurchases(const std::string& prefix) {
    int n = 0;
    for (const TAllRecord& t : Trades(prefix)) n += t.TradeType == ttPlanPurchase;
    return n;
}
// The account's trade file as it is now; an atomic write replaces it, so a write changes this.
std::string TradeFileNow(const std::string& prefix) { return FileIdentity(TradeFileName(prefix)); }
// Waits until the trade file is another than Before: the write that records the purchases is over,
// and the test checks what it wrote.
::testing::AssertionResult TradeFileReplaced(const std::string& prefix, const std::string& Before) {
    return WaitUntil("the trade file written", [&] { return TradeFileNow(prefix) != Before; });
}

class PlanWindow : public QuendalTest {
protected:
    void SetUp() override {
        QuendalTest::SetUp();
        prefix_ = Path("Data/Account/tester");
    }
    std::unique_ptr<TAddDinTou> Open(int32_t today = 20070320) {
        auto w = std::make_unique<TAddDinTou>();
        w->TodayDate = [today] { return today; };
        w->OpenAccount(prefix_);
        return w;
    }
    // Fills the add group: fund 000001, January to December 2007 on day 15, 1000 yuan.
    void FillAdd(TAddDinTou& w, const char* amount = "1000") {
        w.TakeChosenCode("1");
        w.a.StartYear->setCurrentText("2007");
        w.a.StartMonth->setCurrentText("01");
        w.a.EndYear->setCurrentText("2007");
        w.a.EndMonth->setCurrentText("12");
        w.a.Day->setCurrentText("15");
        w.a.Amount->setText(amount);
        w.a.Fee->setText("1.5");
    }
    std::string prefix_;
};

TEST_F(PlanWindow, AddedPlanRecordsItsPurchasesWhenTheYearArrives) {
    server_.PutPacked(YearPath, Year2007());
    auto w = Open();
    FillAdd(*w);
    w->a.OK->click();
    const auto plans = Plans(prefix_);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].Code, "000001");
    EXPECT_EQ(plans[0].StartMonth, 200701);
    EXPECT_EQ(plans[0].EndMonth, 200712);
    EXPECT_EQ(plans[0].DayOfMonth, 15);
    EXPECT_EQ(plans[0].FeeMode, 1);
    EXPECT_EQ(plans[0].DeductMode, 1);
    EXPECT_EQ(plans[0].Amount, 1000);
    EXPECT_EQ(plans[0].RedeemFeeRate, 0.5);
    EXPECT_EQ(plans[0].DividendMode, 1);
    EXPECT_EQ(w->RzPageControl1->currentIndex(), 0);
    // Edits of the form after OK never reach the stored plan or its purchases.
    const std::string before = TradeFileNow(prefix_);
    w->a.Amount->setText("9999");
    w->a.RadioHouDuan->setChecked(true);
    ASSERT_TRUE(TradeFileReplaced(prefix_, before));
    ASSERT_EQ(PlanPurchases(prefix_), 3);
    const TArrAllRecord trades = Trades(prefix_);
    EXPECT_EQ(trades[2].TradeDate, 20070315);
    EXPECT_EQ(trades[2].PlanAmount, 1000);
    EXPECT_EQ(trades[2].Nav, 1.2345);
    EXPECT_EQ(trades[2].Shares, 798.07);
    // The list shows what was recorded.
    ASSERT_EQ(w->TLInfo->topLevelItemCount(), 1);
    QTreeWidgetItem* row = w->TLInfo->topLevelItem(0);
    EXPECT_EQ(row->text(2), "1000.00");
    EXPECT_EQ(row->text(3), "1.50%");
    EXPECT_EQ(row->text(4), "红利再投");
    EXPECT_EQ(row->text(5), "3期");
    EXPECT_EQ(row->text(6), "2007年1月");
    EXPECT_EQ(row->text(8), "2007年01月15日");
    EXPECT_EQ(row->text(9), "2007年03月15日");
    EXPECT_EQ(row->text(11), "修改");
    EXPECT_EQ(row->text(12), "删除");
    EXPECT_EQ(Plans(prefix_)[0].PurchaseCount, 3);
    // A second arrival records nothing twice.
    w->NotifyUpdateData();
    EXPECT_EQ(PlanPurchases(prefix_), 3);
}

TEST_F(PlanWindow, DuplicatesAndFuturePlans) {
    auto w = Open(20061201);
    FillAdd(*w);
    w->a.OK->click();
    EXPECT_TRUE(MessageTexts().isEmpty());
    // Not started yet: stored, counted 0, no dates.
    QTreeWidgetItem* row = w->TLInfo->topLevelItem(0);
    EXPECT_EQ(row->text(5), "0期");
    EXPECT_EQ(row->text(8), "-");
    EXPECT_EQ(row->text(10), "-");
    FillAdd(*w, "500");
    w->a.OK->click();
    EXPECT_EQ(MessageTexts(), QStringList{"该定投设置记录已经存在!"});
    EXPECT_EQ(Plans(prefix_)[0].Amount, 1000);
    // Empty texts and a fund not chosen.
    w->a.Fee->setText(" ");
    w->a.OK->click();
    EXPECT_EQ(MessageTexts().last(), "申购费率项不可为空!");
    w->a.Fee->setText("1");
    w->a.Amount->clear();
    w->a.OK->click();
    EXPECT_EQ(MessageTexts().last(), "定投金额项不可为空!");
    w->a.Amount->setText("abc");
    w->a.OK->click();
    EXPECT_EQ(MessageTexts().last(), "“abc”不是有效的数字。");
    EXPECT_EQ(Plans(prefix_).size(), 1u);
}

TEST_F(PlanWindow, YearBoxesReachTwentyYearsAhead) {
    auto w = Open();
    const int year = QDate::currentDate().year();
    for (QComboBox* box : {w->a.StartYear, w->a.EndYear, w->m.StartYear, w->m.EndYear}) {
        EXPECT_EQ(box->itemText(0), "2000");
        EXPECT_EQ(box->itemText(box->count() - 1), QString::number(year + 20));
    }
    EXPECT_EQ(w->a.StartYear->currentText(), "2007");
    EXPECT_EQ(w->a.EndYear->currentText(), "2008");
    EXPECT_EQ(w->a.Day->count(), 31);
    EXPECT_FALSE(w->m.CodeNameEdit->isEnabled());
}

TEST_F(PlanWindow, ChangeAndDeleteFromTheList) {
    WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10", Year2007());
    auto w = Open();
    FillAdd(*w);
    w->a.OK->click();
    w->NotifyUpdateData();
    ASSERT_EQ(PlanPurchases(prefix_), 3);
    // Moving the current row does nothing; a click on "修改" fills the modify group.
    w->TLInfo->setCurrentItem(w->TLInfo->topLevelItem(0));
    EXPECT_EQ(w->RzPageControl1->currentIndex(), 0);
    w->TLInfoClick(w->TLInfo->topLevelItem(0), TAddDinTou::colModify);
    EXPECT_EQ(w->RzPageControl1->currentIndex(), 1);
    EXPECT_FALSE(w->a.Box->isEnabled());
    EXPECT_TRUE(w->m.Box->isEnabled());
    EXPECT_EQ(w->m.EndMonth->currentText(), "12");
    EXPECT_EQ(w->m.Day->currentText(), "15");
    EXPECT_EQ(w->m.Amount->text(), "1000");
    EXPECT_TRUE(w->m.RadioQianDuan->isChecked());
    EXPECT_EQ(w->TLInfo->topLevelItem(0)->background(1).color(), QColor(255, 255, 0));
    w->m.Amount->setText("800");
    w->m.EndMonth->setCurrentText("02");
    w->m.OK->click();
    ASSERT_EQ(Plans(prefix_).size(), 1u);
    EXPECT_EQ(Plans(prefix_)[0].Amount, 800);
    EXPECT_EQ(Plans(prefix_)[0].EndMonth, 200702);

    // Deleting asks; No keeps the plan, Yes drops it and keeps its purchases.
    messages_.answer = false;
    w->TLInfoClick(w->TLInfo->topLevelItem(0), TAddDinTou::colDelete);
    EXPECT_EQ(MessageTexts().last(), "确定删除该条定投记录?");
    EXPECT_EQ(Plans(prefix_).size(), 1u);
    messages_.answer = true;
    w->TLInfoClick(w->TLInfo->topLevelItem(0), TAddDinTou::colDelete);
    EXPECT_TRUE(Plans(prefix_).empty());
    EXPECT_EQ(w->TLInfo->topLevelItemCount(), 0);
    EXPECT_EQ(PlanPurchases(prefix_), 3);
}

// Six purchases on the 15th (January to June); the plan's day moves to the 20th: no month is bought
// again, not by the plan window, not by the main window's runs, not on the 20th of June. July is
// bought on its new day.
TEST_F(PlanWindow, AMovedDayBuysNoMonthAgain) {
    WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10", Weekdays2007(20070720));
    auto w = Open(20070618);
    FillAdd(*w);
    w->a.OK->click();
    w->NotifyUpdateData();
    ASSERT_EQ(PlanPurchases(prefix_), 6);
    w->TLInfoClick(w->TLInfo->topLevelItem(0), TAddDinTou::colModify);
    w->m.Day->setCurrentText("20");
    w->m.OK->click();
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_EQ(Plans(prefix_)[0].DayOfMonth, 20);
    w->NotifyUpdateData();
    EXPECT_EQ(PlanPurchases(prefix_), 6);
    EXPECT_EQ(w->TLInfo->topLevelItem(0)->text(5), "6期");
    for (int32_t today : {20070618, 20070620, 20070720}) {
        TSuperviseInvest main;
        main.AccountPrefix = prefix_;
        main.TodayDate = [today] { return today; };
        main.ReloadAccount();
        main.CheckPlanPurchases();
        EXPECT_EQ(PlanPurchases(prefix_), today < 20070720 ? 6 : 7) << today;
    }
    EXPECT_EQ(Trades(prefix_).back().TradeDate, 20070720);
}

// The question before a plan is stored names what the user does: adding a plan, or changing one.
// The plan's purchases from January on enter the history of 000001 before its dividend of 03-01.
TEST_F(PlanWindow, TheQuestionSpeaksOfWhatTheUserDoes) {
    TAllRecord dividend = MakeTrade(ttDividendReinvest, "000001", "基金一", 20070301, 1.0, 5);
    dividend.FeeMode = 1;
    ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, {dividend}));
    struct Case {
        int mode;
        const char* lead;
        const char* verb;
    } cases[] = {{0, "本次添加定投设置后补记的定投交易记录影响到以下分红或拆分记录：\n", "真的要进行添加?"},
                 {1, "本次修改定投设置后补记的定投交易记录影响到以下分红或拆分记录：\n", "真的要进行修改?"}};
    for (const Case& c : cases) {
        messages_.entries.clear();
        messages_.answer = false;
        auto w = Open();
        if (c.mode == 0) {
            FillAdd(*w);
            w->a.OK->click();
        } else {
            w->TLInfoClick(w->TLInfo->topLevelItem(0), TAddDinTou::colModify);
            w->m.Amount->setText("800");
            w->m.OK->click();
        }
        ASSERT_EQ(messages_.entries.size(), 1) << c.mode;
        const QString text = messages_.entries[0].text;
        EXPECT_TRUE(messages_.entries[0].isQuestion);
        EXPECT_TRUE(text.startsWith(c.lead)) << text.toStdString();
        EXPECT_TRUE(text.contains("2007年03月01日 基金一（000001）红利再投 5.00：尚未取得分红表")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.verb)) << text.toStdString();
        // No: nothing stored.
        EXPECT_EQ(Plans(prefix_).size(), size_t(c.mode)) << c.mode;
        if (c.mode == 0) {
            messages_.answer = true;
            w->a.OK->click();
            ASSERT_EQ(Plans(prefix_).size(), 1u);
        } else {
            EXPECT_EQ(Plans(prefix_)[0].Amount, 1000);
        }
    }
}

class MainWindowPlans : public QuendalTest {
protected:
    void SetUp() override {
        QuendalTest::SetUp();
        prefix_ = Path("Data/Account/tester");
        TDinTouRecord p;
        p.Code = "000001";
        p.Name = "基金一";
        p.TradeType = ttPlanPurchase;
        p.FeeMode = 1;
        p.DeductMode = 1;
        p.StartMonth = 200701;
        p.EndMonth = 200712;
        p.DayOfMonth = 15;
        p.Amount = 1000;
        p.FeeRate = 1.5;
        p.DividendMode = 1;
        ASSERT_TRUE(SavePlans(prefix_, AccountHeader{}, {p}));
        ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, {}));
    }
    std::unique_ptr<TSuperviseInvest> Open() {
        auto w = std::make_unique<TSuperviseInvest>();
        w->AccountPrefix = prefix_;
        w->TodayDate = [] { return 20070320; };
        w->RefreshAccount();
        return w;
    }
    std::string prefix_;
};

TEST_F(MainWindowPlans, LatestValuesStartTheCheckAndArrivingYearsRecord) {
    server_.PutPacked("F10DATA/XFile/fund/SSJJJZ/101010/101010_7000.F10", hand::LatestTable());
    server_.PutPacked(YearPath, Year2007());
    auto w = Open();
    // The purchases are written on the window's thread once the year has arrived, after this.
    const std::string before = TradeFileNow(prefix_);
    ASSERT_TRUE(TradeFileReplaced(prefix_, before));
    ASSERT_EQ(PlanPurchases(prefix_), 3);
    EXPECT_TRUE(FileExists(NavHistoryFileName("000001", 2007)));
    // The window shows the purchases without another refresh.
    QStringList shown;
    for (int r = 0; r < w->Model->rowCount(); ++r) shown << w->Model->CellText(r, THoldingsModel::colCode);
    EXPECT_TRUE(shown.contains("000001")) << shown.join(' ').toStdString();
    // Checks and arrivals after that record nothing twice.
    w->CheckPlanPurchases();
    w->AddPlanPurchases();
    EXPECT_EQ(PlanPurchases(prefix_), 3);
    EXPECT_EQ(Trades(prefix_).size(), 3u);
}

TEST_F(MainWindowPlans, SavedYearsRecordWithoutADownload) {
    WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10", Year2007());
    auto w = Open();
    w->CheckPlanPurchases();
    EXPECT_EQ(PlanPurchases(prefix_), 3);
    EXPECT_EQ(w->Plans.size(), 1u);
}

TEST_F(MainWindowPlans, AYearArrivingAfterTheWindowClosedIsNotApplied) {
    server_.PutPacked(YearPath, Year2007());
    server_.Server().SetFault("000001_2007.F10", {.Hold = true});
    {
        auto w = Open();
        w->CheckPlanPurchases();
        ASSERT_TRUE(server_.Server().WaitHeld(1, 20000));
    }
    server_.Server().ReleaseAll();
    ASSERT_TRUE(WaitUntil("every download worker ended with the window", [&] { return RunningDownWorkers() == 0; }));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(PlanPurchases(prefix_), 0);
}

// A plan purchase the user deletes in the trade list is not recorded again by the next run, nor
// after a refresh.
TEST_F(MainWindowPlans, ADeletedPlanPurchaseIsNotRecordedAgain) {
    WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10", Year2007());
    auto w = Open();
    w->CheckPlanPurchases();
    ASSERT_EQ(PlanPurchases(prefix_), 3);
    const TArrDinTouRecord plans = Plans(prefix_);
    {
        TCZZN list;
        list.Entry(prefix_, "所有基金");
        messages_.answer = true;
        auto deleteFebruary = [&] {
            int row = -1;
            for (int r = 0; r < list.Model->rowCount(); ++r)
                if (list.Model->Rows()[size_t(r)].Trade.TradeDate == 20070215) row = r;
            ASSERT_GE(row, 0);
            list.TLInfoClick(row, TTradeListModel::colDelete);
        };
        // A plan file that cannot be read cannot keep the month: the purchase is not deleted.
        const std::vector<uint8_t> junk{9, 0, 0, 0, 1, 2, 3};
        ASSERT_TRUE(WriteFileAtomic(PlanFileName(prefix_), junk));
        deleteFebruary();
        EXPECT_EQ(PlanPurchases(prefix_), 3);
        EXPECT_EQ(messages_.entries.last().icon, MessageService::Icon::Error);
        EXPECT_TRUE(messages_.entries.last().text.contains("未删除")) << messages_.entries.last().text.toStdString();
        ASSERT_TRUE(SavePlans(prefix_, AccountHeader{}, plans));
        deleteFebruary();
    }
    ASSERT_EQ(PlanPurchases(prefix_), 2);
    EXPECT_EQ(Plans(prefix_)[0].DoneMonth, 200702);
    w->CheckPlanPurchases();
    w->AddPlanPurchases();
    w->Hand_Update->click();
    w->CheckPlanPurchases();
    EXPECT_EQ(PlanPurchases(prefix_), 2);
    for (const TAllRecord& t : Trades(prefix_)) EXPECT_NE(t.TradeDate, 20070215);
}

// Plan purchases recorded before a split while no dividend table is saved: the window says once,
// after the fact, which record they touched and why it stays as it is; once a table arrives, the
// split is counted again from it, and the window says so.
TEST_F(MainWindowPlans, KeptRecordsAreSaidOnceAndCountedWhenTheTableArrives) {
    TDinTouRecord plan = Plans(prefix_)[0];
    plan.StartMonth = 200612;
    ASSERT_TRUE(SavePlans(prefix_, AccountHeader{}, {plan}));
    TAllRecord bought = MakeTrade(ttPurchaseFront, "000001", "基金一", 20061205, 1.0, 1000);
    TAllRecord split = MakeTrade(ttSplit, "000001", "基金一", 20070301, 1.0, 2000);
    split.FeeMode = 1;
    ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, {bought, split}));
    WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10", Year2007());
    auto w = Open();
    w->CheckPlanPurchases();
    ASSERT_EQ(PlanPurchases(prefix_), 3);
    ASSERT_TRUE(WaitUntil("the window saying which record the purchases touched", [&] { return !MessageTexts().isEmpty(); }));
    ASSERT_EQ(MessageTexts().size(), 1);
    const QString said = MessageTexts()[0];
    EXPECT_FALSE(messages_.entries[0].isQuestion);
    EXPECT_TRUE(said.startsWith("自动添加了3笔定投交易记录")) << said.toStdString();
    EXPECT_TRUE(said.contains("2007年03月01日 基金一（000001）拆分 2000.00：尚未取得分红表")) << said.toStdString();
    // December 2006's year arrives: its purchase touches the split again, which was said already.
    WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_2006.F10", hand::Year(2006, {{20061215, 1.0f}}));
    w->AddPlanPurchases();
    ASSERT_EQ(PlanPurchases(prefix_), 4);
    EXPECT_TRUE(NeverWithin("a second message about the split", [&] { return MessageTexts().size() > 1; },
                            std::chrono::milliseconds(100)));

    // The table arrives with the next refresh: the split is counted from every share before it.
    server_.PutPacked("F10DATA/XFile/fund/Bonus/FundBonusH.F10", BonusTable(20070301, 2, 2.0, 1.0));
    w->Hand_Update->click();
    ASSERT_TRUE(WaitUntil("the window saying the split was counted again",
                          [&] { return MessageTexts().size() == 2; }));
    EXPECT_TRUE(MessageTexts()[1].contains("拆分 2000.00：按分红表重新计算为")) << MessageTexts()[1].toStdString();
    double before = 0, after = -1;
    for (const TAllRecord& t : Trades(prefix_)) {
        if (t.TradeDate < 20070301) before += t.Shares;
        if (t.TradeType == ttSplit) {
            after = t.Shares;
            EXPECT_FALSE(AwaitsRecount(t));
        }
    }
    EXPECT_EQ(after, std::nearbyint(before * 2 * 100) / 100);
    EXPECT_GT(after, 2000);
}

// After a change made without a question, the user is told of the records it touched; a record
// the recount gave the figure it already had was not changed, and is not listed.
using TouchedRecordsMessage = QuendalTest;
TEST_F(TouchedRecordsMessage, ListsOnlyWhatChanged) {
    const auto record = [](double Shares, TRecordFate Fate, double Now) {
        TAffectedRecord a;
        a.Record.TradeDate = 20070301;
        a.Record.Code = "000001";
        a.Record.Name = "示例成长混合";
        a.Record.TradeType = ttDividendReinvest;
        a.Record.Shares = Shares;
        a.Fate = Fate;
        a.Shares = Now;
        return a;
    };
    struct Case {
        std::vector<TAffectedRecord> affected;
        QStringList listed;   // the figures of the lines told, empty: no message at all
    } cases[] = {
        {{record(23.09, TRecordFate::Recounted, 23.09)}, {}},
        {{record(23.09, TRecordFate::Recounted, 23.094)}, {}},
        {{record(20.00, TRecordFate::Recounted, 23.09)}, {"20.00：按分红表重新计算为 23.09"}},
        {{record(20.00, TRecordFate::Recounted, 0)}, {"20.00：按分红表重新计算后不再持有份额"}},
        {{record(23.09, TRecordFate::Recounted, 23.09), record(12.50, TRecordFate::NoTable, 0)}, {"12.50：尚未取得分红表"}},
    };
    for (const Case& c : cases) {
        messages_.entries.clear();
        TellAffectedRecords(c.affected, "定投记录已补记");
        if (c.listed.isEmpty()) {
            EXPECT_TRUE(messages_.entries.isEmpty()) << messages_.entries.front().text.toStdString();
            continue;
        }
        ASSERT_EQ(messages_.entries.size(), 1);
        const QString text = messages_.entries.front().text;
        EXPECT_EQ(text.count("\n"), 1 + c.listed.size()) << text.toStdString();   // the lead, then a line each
        for (const QString& line : c.listed) EXPECT_TRUE(text.contains(line)) << text.toStdString();
    }
}

class DividendButton : public QuendalTest {
protected:
    void SetUp() override {
        QuendalTest::SetUp();
        prefix_ = Path("Data/Account/tester");
        TAllRecord t;
        t.Code = "000001";
        t.Name = "基金一";
        t.TradeType = ttPurchaseFront;
        t.TradeDate = 20070101;
        t.Nav = 1;
        t.Shares = 1000;
        t.DividendMode = 1;
        t.Mark = 1;
        ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, {t}));
        AccountWindows().FindMissingDividends = [this](QWidget* Owner, const std::string& Prefix) {
            return FindMissingDividendsWindow(Owner, Prefix, [this](QDialog& d) {
                auto& form = dynamic_cast<THONGLI&>(d);
                shown_.push_back(form.TLInfo->topLevelItemCount());
                if (form.TLInfo->topLevelItemCount() > 0)
                    for (int c = 0; c < form.TLInfo->columnCount(); ++c) row_ << form.TLInfo->topLevelItem(0)->text(c);
                return 1;
            });
        };
    }
    void TearDown() override {
        AccountWindows() = TAccountWindows{};
        QuendalTest::TearDown();
    }
    void PutBonus() {
        ByteBuilder b;
        b.header(1, 7, 36, 47).at(11).u32(1).u32(1);
        b.u32(0).text(8, "000001").text(20, "Growth").i32(22).i32(5).i32(0).u32(1);
        b.i32(20070628).i32(1).f64(0.05).f64(1.25);
        WritePacked("Data/Account/FundBonus.F10", b.take());
    }
    std::string prefix_;
    std::vector<int> shown_;
    QStringList row_;
};

TEST_F(DividendButton, FoundRecordsAreShownThenNothingNew) {
    PutBonus();
    auto w = std::make_unique<TSuperviseInvest>();
    w->AccountPrefix = prefix_;
    w->RefreshAccount();
    w->Add_HongLi->click();
    EXPECT_EQ(shown_, std::vector<int>{1});
    EXPECT_EQ(row_, (QStringList{"Growth", "000001", "2007年06月28日", "1000.00", "红利再投", "红利再投", "1.2500", "0.0500",
                                 "0.0000", "0.0000", "40.0000", "0.0000"}));
    EXPECT_TRUE(MessageTexts().isEmpty());
    // The holdings are folded again with the reinvested shares; the status file came from the table.
    bool found = false;
    for (int r = 0; r < w->Model->rowCount(); ++r)
        if (w->Model->CellText(r, THoldingsModel::colCode) == "000001") {
            found = true;
            EXPECT_EQ(w->Model->CellText(r, THoldingsModel::colShares), "1040.00");
            EXPECT_EQ(w->Model->CellText(r, 12), "暂停");
        }
    EXPECT_TRUE(found);

    w->Add_HongLi->click();
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(MessageTexts(), QStringList{THONGLI::NothingNewText});
    EXPECT_TRUE(w->Add_HongLi->isEnabled());
    EXPECT_EQ(Trades(prefix_).size(), 2u);
}

TEST_F(DividendButton, WithoutATableNothingIsAddedAndTheReasonShown) {
    auto w = std::make_unique<TSuperviseInvest>();
    w->AccountPrefix = prefix_;
    w->RefreshAccount();
    std::vector<uint8_t> before;
    ReadWholeFile(TradeFileName(prefix_), before);
    w->Add_HongLi->click();
    EXPECT_TRUE(shown_.empty());
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(MessageTexts()[0], THONGLI::OutcomeMessage(TBonusOutcome::NoTable));
    std::vector<uint8_t> after;
    ReadWholeFile(TradeFileName(prefix_), after);
    EXPECT_EQ(after, before);
}

// A reinvested dividend kept without a table (99 shares, waiting) is counted by the button's
// detection from the table that is there now (1000 x 0.05 / 1.25 = 40), and the window says so
// besides saying that no new event was found.
TEST_F(DividendButton, AWaitingRecordIsCountedAndSaid) {
    PutBonus();
    TArrAllRecord trades = Trades(prefix_);
    TAllRecord waiting = MakeTrade(ttDividendReinvest, "000001", "基金一", 20070628, 1.25, 99);
    waiting.FeeMode = 1;
    SetAwaitsRecount(waiting, true);
    trades.push_back(waiting);
    ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, trades));
    auto w = std::make_unique<TSuperviseInvest>();
    w->AccountPrefix = prefix_;
    w->TodayDate = [] { return 20070320; };
    // Opening counts it already, since the table is saved: the window says so once it is there.
    w->RefreshAccount();
    EXPECT_TRUE(MessageTexts().isEmpty());
    ASSERT_TRUE(WaitUntil("the window saying it counted the waiting record", [&] { return !MessageTexts().isEmpty(); }));
    EXPECT_TRUE(NeverWithin("a second message", [&] { return MessageTexts().size() > 1; }, std::chrono::milliseconds(100)));
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].contains("2007年06月28日 基金一（000001）红利再投 99.00：按分红表重新计算为 40.00"))
        << MessageTexts()[0].toStdString();
    EXPECT_EQ(Trades(prefix_).back().Shares, 40);
    EXPECT_FALSE(AwaitsRecount(Trades(prefix_).back()));

    // Waiting again (a change without a table in another session): the button counts it.
    trades = Trades(prefix_);
    trades.back().Shares = 99;
    SetAwaitsRecount(trades.back(), true);
    ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, trades));
    messages_.entries.clear();
    w->Add_HongLi->click();
    EXPECT_TRUE(shown_.empty());
    ASSERT_EQ(MessageTexts().size(), 2);
    EXPECT_TRUE(MessageTexts()[0].contains("红利再投 99.00：按分红表重新计算为 40.00")) << MessageTexts()[0].toStdString();
    EXPECT_EQ(MessageTexts()[1], THONGLI::NothingNewText);
    EXPECT_EQ(Trades(prefix_).back().Shares, 40);
}

}  // namespace

#ifdef SAMPLEDATA_PATH
#include "SampleWorldFixture.h"

namespace {

using SamplePlansAndDividends = QuendalTest;

// The sample account as ./run.sh serves it: its plan records a purchase for every plan day up to
// the sample world's latest net values (2007-06-15: January to June, the stored February one
// included); the later months wait for net values that are not published yet. The purchases enter
// the history of 000001 before its own dividend records, which the sample wrote as its table gives
// them once those purchases are in: they stay the table's figures, none is said to be corrected.
// The dividend button finds the sample table's events the account does not record.
TEST_F(SamplePlansAndDividends, BothFeaturesFindSomething) {
    TSampleWorld sample(home_.string());
    ASSERT_TRUE(sample.Written());
    WriteText("System/config.ini", "[Server]\nHost=" + sample.BaseUrl() + "\n");
    const std::string prefix = Path("Data/Account/示例帐户");
    TSuperviseInvest w;
    w.AccountPrefix = prefix;
    w.RefreshAccount();
    ASSERT_TRUE(WaitUntil("both plans' six purchases recorded", [&] { return PlanPurchases(prefix) == 6; }));
    ASSERT_TRUE(WaitUntil("no record waiting for the dividend table", [&] {
        const TArrAllRecord trades = Trades(prefix);
        return std::none_of(trades.begin(), trades.end(), [](const TAllRecord& t) { return AwaitsRecount(t); });
    }));
    const TArrAllRecord trades = Trades(prefix);
    const auto first = std::find_if(trades.begin(), trades.end(), [](const TAllRecord& t) {
        return t.Code == "000001" && t.TradeType == ttDividendReinvest;
    });
    ASSERT_NE(first, trades.end());
    EXPECT_EQ(first->TradeDate, 20070301);
    EXPECT_EQ(first->Shares, 23.09);
    // The sample account's dividend records are the table's own figures: none is kept as a
    // figure the table does not give.
    for (const auto& m : messages_.entries) EXPECT_FALSE(m.text.contains("手工")) << m.text.toStdString();
    const qsizetype told = messages_.entries.size();
    int found = 0;
    AccountWindows().FindMissingDividends = [&](QWidget* Owner, const std::string& Prefix) {
        return FindMissingDividendsWindow(Owner, Prefix, [&](QDialog& d) {
            found = dynamic_cast<THONGLI&>(d).TLInfo->topLevelItemCount();
            return 1;
        });
    };
    w.Add_HongLi->click();
    AccountWindows() = TAccountWindows{};
    EXPECT_GE(found, 2);
    EXPECT_EQ(messages_.entries.size(), told);
    EXPECT_EQ(PlanPurchases(prefix), 6);
}

}  // namespace
#endif
