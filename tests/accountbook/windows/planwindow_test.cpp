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

#include "QuendalFixture.h"
#include "frmDinTou.h"
#include "frmHONGLI.h"
#include "frmManageInvest.h"
#include "uAccountFiles.h"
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
    w->a.Amount->setText("9999");
    w->a.RadioHouDuan->setChecked(true);
    ASSERT_TRUE(WaitUntil("the plan's three purchases recorded", [&] { return PlanPurchases(prefix_) == 3; }));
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
    ASSERT_TRUE(WaitUntil("the plan's three purchases recorded", [&] { return PlanPurchases(prefix_) == 3; }));
    EXPECT_TRUE(FileExists(NavHistoryFileName("000001", 2007)));
    // The window shows the purchases without another refresh.
    ASSERT_TRUE(WaitUntil("the plan's purchases shown in the window", [&] {
        for (int r = 0; r < w->Model->rowCount(); ++r)
            if (w->Model->CellText(r, THoldingsModel::colCode) == "000001") return true;
        return false;
    }));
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

}  // namespace

#ifdef SAMPLEDATA_PATH
#include "SampleWorldFixture.h"

namespace {

using SamplePlansAndDividends = QuendalTest;

// The sample account as ./run.sh serves it: its plan records a purchase for every plan day up to
// the sample world's latest net values (2007-06-15: January to June, the stored February one
// included); the later months wait for net values that are not published yet. The account's own
// dividend records of 000001, whose amounts are not the table's, stay as they are; the dividend
// button finds the sample table's events the account does not record.
TEST_F(SamplePlansAndDividends, BothFeaturesFindSomething) {
    TSampleWorld sample(home_.string());
    ASSERT_TRUE(sample.Written());
    WriteText("System/config.ini", "[Server]\nHost=" + sample.BaseUrl() + "\n");
    const std::string prefix = Path("Data/Account/示例帐户");
    TSuperviseInvest w;
    w.AccountPrefix = prefix;
    w.RefreshAccount();
    ASSERT_TRUE(WaitUntil("both plans' six purchases recorded", [&] { return PlanPurchases(prefix) == 6; }));
    int found = 0;
    AccountWindows().FindMissingDividends = [&](QWidget* Owner, const std::string& Prefix) {
        return FindMissingDividendsWindow(Owner, Prefix, [&](QDialog& d) {
            found = dynamic_cast<THONGLI&>(d).TLInfo->topLevelItemCount();
            return 1;
        });
    };
    w.Add_HongLi->click();
    AccountWindows() = TAccountWindows{};
    EXPECT_GE(found, 3);
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_EQ(PlanPurchases(prefix), 6);
}

}  // namespace
#endif
