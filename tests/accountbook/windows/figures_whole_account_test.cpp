// Every figure whole in the account book's trade dialogs, trade list, plan and dividend windows and
// report windows, over an account at the edges of what a private investor holds: fund names of ten
// Chinese characters, share counts and amounts near a hundred million, net values that fell by 90 %
// or rose by 146 %. Also the numbers these windows show and read under a comma-decimal locale.
#include <QAbstractSpinBox>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "TradeRecords.h"
#include "ChartProbe.h"
#include "ComboFit.h"
#include "CommaLocale.h"
#include "base/GbkCodec.h"
#include "ItemViewFit.h"
#include "QuendalFixture.h"
#include "frmCCMX.h"
#include "frmCZZN.h"
#include "frmDinTou.h"
#include "frmEditOurFund.h"
#include "frmFenChai.h"
#include "frmHONGLI.h"
#include "frmLSYK.h"
#include "frmManageInvest.h"
#include "frmShuHui.h"
#include "frmZCPZ.h"
#include "frmZhuanTou.h"
#include "uAccountFiles.h"
#include "records/uFundSsgk.h"
#include "uHoldingsModel.h"

namespace {

const char* NameA = "中证五百指数增强基金";
const char* NameB = "沪深三百价值精选基金";

// Wraps MakeTrade and sets FeeMode by the trade's type: every type whose value lies from
// ttDividendReinvest through ttSplit inclusive gets 1, every other type 0.
TAllRecord Trade(int32_t type, const char* code, const char* name, int32_t date, double nav, double shares, double fee,
                 int32_t mode = 1) {
    TAllRecord t = MakeTrade(type, code, name, date, nav, shares, fee, mode);
    t.FeeMode = type >= ttDividendReinvest && type <= ttSplit ? 1 : 0;
    return t;
}

// The latest net-value table (group 31 kind 41): A fell from 0.25 to 0.1234, B rose from 4 to 9.8765.
std::vector<uint8_t> LatestTable() {
    ByteBuilder b;
    // Field 7000 matches the "101010_7000.F10" name SetUp writes this table under; the closing
    // u16(2) is the count of records that follow.
    b.header(1, 7, 31, 41).at(11).u32(1).u32(7000).u32(20070330).u32(20070329).text(20, "2007-3-30 18:00").u16(2);
    // Records start at e, 66 bytes apiece: code in 10 bytes at +0, name in 30 GBK bytes at +11,
    // six floats from +42, so the second record begins at e + 66. The fifth float is the change
    // and the sixth the change in percent: A 0.1234 − 0.25 = −0.1266, and −0.1266 / 0.25 × 100 =
    // −50.64; B 9.8765 − 4 = 5.8765, and 5.8765 / 4 × 100 = 146.91.
    const size_t e = b.pos();
    b.at(e).text(10, "000001").at(e + 11).text(30, Utf8ToGbk(NameA)).at(e + 42).f32(0.1234f).f32(3.1234f).f32(0.25f)
        .f32(3.25f).f32(-0.1266f).f32(-50.64f);
    b.at(e + 66).text(10, "000002").at(e + 77).text(30, Utf8ToGbk(NameB)).at(e + 108).f32(9.8765f).f32(12.8765f).f32(4.0f)
        .f32(7.0f).f32(5.8765f).f32(146.91f);
    return b.take();
}

// A's history year (newest first): the fall of the last days.
std::vector<uint8_t> HistoryYear() {
    ByteBuilder b;
    const std::vector<std::tuple<int32_t, float, float>> days{
        {20070330, 0.1234f, -0.1266f}, {20070329, 0.25f, -0.9f}, {20070328, 1.15f, -0.0845f}, {20070105, 1.2345f, 0.0f}};
    // The u16 carries the year 2007; the count of days then tells the reader how many 20-byte rows
    // follow.
    b.header(1, 7, 32, 43).at(11).u32(1).u8(0).u16(2007).text(20, "").u16(uint16_t(days.size()));
    // Each row holds the date, the net value, that value plus 3, the change, and the change over
    // the previous value as a fraction. For 20070329: 0.25 − (−0.9) = 1.15, which is the next
    // row's value, and −0.9 / 1.15 ≈ −0.783.
    for (auto [date, nav, change] : days) b.i32(date).f32(nav).f32(nav + 3).f32(change).f32(change / (nav - change));
    return b.take();
}

std::vector<uint8_t> DateList() {
    ByteBuilder b;
    // Lists one year, 2007, the one HistoryYear holds, so only that year file is looked up.
    b.header(1, 7, 32, 13).at(11).u32(1).u16(1).u32(2007);
    return b.take();
}

// The followed funds: both funds and one the table does not list.
std::vector<uint8_t> OurFile() {
    ByteBuilder b;
    // Writes the record count 3 at offset 34; records begin at 51 and use the same 66-byte layout
    // as the latest table, with every float zero. "519999" is absent from LatestTable, so the
    // windows meet a followed fund that has no net value.
    b.at(34).i32(3).at(51);
    const char* codes[] = {"000001", "000002", "519999"};
    const char* names[] = {NameA, NameB, "华夏回报二号混合基金"};
    for (int i = 0; i < 3; ++i) {
        const size_t at = 51 + size_t(i) * 66;
        b.at(at).text(10, codes[i]).at(at + 11).text(30, Utf8ToGbk(names[i])).at(at + 42).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0);
    }
    return b.take();
}

// Dividend events of both funds after the trades: a cash dividend of A and a split of B.
std::vector<uint8_t> BonusTable() {
    TFundBonus bonus;
    // Builds one fund entry whose EventCount is taken from the events it is given, so the two can
    // never disagree.
    auto fund = [](const char* code, const char* name, std::vector<TBonusDetail> events) {
        TFundBonusInfoRec r;
        r.Code = code;
        r.Name = name;
        r.FundType = 22;
        r.Status = 1;
        r.EventCount = uint32_t(events.size());
        r.Events = std::move(events);
        return r;
    };
    bonus.Funds = {fund("000001", NameA, {{20070628, 1, 0.0512, 1.1234}}),
                   fund("000002", NameB, {{20070629, 2, 1.8765, 9.8765}})};
    return WriteFundBonusPayload(bonus);
}

// Line edits, combo boxes (every entry) and one-line labels that show their text cut.
QStringList CutTexts(QWidget* Window) {
    QStringList faults;
    auto inside = [](QWidget* w) {
        for (QObject* p = w->parent(); p; p = p->parent())
            if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)) return true;
        return false;
    };
    for (QLineEdit* e : Window->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || e->text().isEmpty() || inside(e)) continue;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        // Rebuilds the frame option the way the line edit itself does, so the contents rect is the
        // one it draws into. A frameless edit gets line width 0.
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        // Example: a 200 px contents rect with no text margins leaves 196 px, so a 197 px text is
        // reported as cut.
        const int room = r.width() - e->textMargins().left() - e->textMargins().right() - 4;   // QLineEdit's own 2 px a side
        const int need = e->fontMetrics().horizontalAdvance(e->text());
        if (need > room) faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(e->objectName(), e->text()).arg(need).arg(room);
    }
    for (QComboBox* c : Window->findChildren<QComboBox*>()) {
        if (!c->isVisible() || inside(c)) continue;
        faults << CutComboEntries(c);
    }
    for (QLabel* l : Window->findChildren<QLabel*>()) {
        // Word-wrapped labels may break their text, and rich text would be measured by its markup
        // rather than the width it shows, so both are left out along with empty and hidden labels.
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText || inside(l)) continue;
        const int need = l->fontMetrics().horizontalAdvance(l->text());
        if (need > l->contentsRect().width())
            faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(l->objectName(), l->text()).arg(need).arg(l->contentsRect().width());
    }
    return faults;
}

// Records the failure and also returns the result, so a caller can wrap it in EXPECT_TRUE to add
// context, as the dividend loop does with the trade type.
bool ExpectTextsWhole(QWidget* Window) {
    const QStringList faults = CutTexts(Window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    return faults.isEmpty();
}

// Shows Window at its default size, waits until it is on the screen.
void ShowWindow(QWidget& Window) {
    Window.show();
    ASSERT_TRUE(WaitShown(Window));
}

// Does nothing unless TIRROWAN_SCREENSHOT_DIR is set; otherwise saves Name.png there.
void Shot(QWidget& Window, const QString& Name) {
    const QString dir = qEnvironmentVariable("TIRROWAN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) Window.grab().save(dir + "/" + Name + ".png");
}

// Checks the tables of Window as filled, pictures them, then with the widest figure in every cell.
void ExpectTablesWhole(QWidget& Window, const QString& Name) {
    // Order matters: ShowExtremeFigures rewrites the cells, so the real figures must be checked
    // and pictured before it runs.
    EXPECT_TRUE(ExpectFiguresWhole(&Window)) << Name.toStdString();
    Shot(Window, Name);
    ShowExtremeFigures(&Window);
    EXPECT_TRUE(ExpectFiguresWhole(&Window)) << Name.toStdString() << " with the widest figures";
    Shot(Window, Name + "_extreme");
}

class ExtremeAccount : public QuendalTest {
protected:
    void SetUp() override {
        QuendalTest::SetUp();
        prefix_ = Path("Data/Account/tester");
        TArrAllRecord trades{
            Trade(ttPurchaseFront, "000001", NameA, 20070105, 1.2345, 81000000, 1.5),
            Trade(ttSubscribeFront, "000002", NameB, 20070108, 1.0, 99999999.99, 1.2, 2),
            Trade(ttCashDividend, "000002", NameB, 20070201, 0, 1234567.89, 0, 2),
            Trade(ttSwitchOut, "000001", NameA, 20070301, 1.15, 1000000, 0.5),
            Trade(ttSwitchIn, "000002", NameB, 20070301, 4.0, 286062.5, 0.5, 2),
            Trade(ttRedeem, "000001", NameA, 20070328, 1.15, 2000000, 0.5),
        };
        // Seq takes each trade's index, giving the six saved trades the order 0 to 5.
        for (size_t i = 0; i < trades.size(); ++i) trades[i].Seq = int32_t(i);
        // Fund A's shares come to 81000000 − 1000000 switched out − 2000000 redeemed = 78000000,
        // the holding checked under the comma locale. The switch-in is 1000000 × 1.15 less 0.5 %,
        // which is 1144250, or 286062.5 shares at 4.0.
        ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, trades));
        TDinTouRecord plan;
        plan.Code = "000001";
        plan.Name = NameA;
        plan.TradeType = ttPlanPurchase;
        plan.StartMonth = 200701;
        plan.EndMonth = 202612;
        plan.DayOfMonth = 15;
        plan.FirstDate = 20070115;
        plan.LastDate = 20070315;
        plan.PurchaseCount = 240;
        plan.Amount = 99999999.99;
        plan.FeeRate = 1.5;
        plan.DividendMode = 1;
        ASSERT_TRUE(SavePlans(prefix_, AccountHeader{}, {plan}));
        WritePacked("Data/Account/101010_7000.F10", LatestTable());
        WritePacked("Data/Account/tester.our", OurFile());
        WritePacked("Data/Account/FundBonus.F10", BonusTable());
        WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_DateList.F10", DateList());
        WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10", HistoryYear());
        // The saved history is enough: no download answers.
        server_.Server().SetFault("_DateList.F10", {.Status = 404});
    }
    void TearDown() override {
        server_.Server().ReleaseAll();
        QuendalTest::TearDown();
    }
    std::string prefix_;
};

TEST_F(ExtremeAccount, TradeDialogsShowEveryNumberAndNameWhole) {
    {
        TAddShuHui d;
        d.AccountPrefix = prefix_;
        d.InitDialog();
        ShowWindow(d);
        ASSERT_GE(d.ComboCodeName->count(), 2);
        d.ShuHuiDate->setDate(QDate(2007, 3, 30));
        d.ShuHuiJZ->setText("1.2345");
        d.ShuHuiFE->setText("80999999.99");
        d.JsCBTool->click();
        // 80999999.99 × 1.2345 ≈ 99994499.99; less 0.5 % of it (499972.50) this gives 99494527.49.
        EXPECT_EQ(d.ShuHuiJE->text(), "99494527.49");
        ExpectTextsWhole(&d);
        Shot(d, "quendal_edge_redeem");
    }
    {
        TAddZhuanTou d;
        d.AccountPrefix = prefix_;
        d.InitDialog();
        ShowWindow(d);
        d.ZhuanChuJZ->setText("1.2345");
        d.ZhuanRuJZ->setText("0.1234");
        d.ZhuanChuFE->setText("77999999.99");
        d.JsFETool->click();
        ExpectTextsWhole(&d);
        Shot(d, "quendal_edge_switch");
    }
    // Opens the same edit dialog once for each of the three dividend-like types, each time with
    // the widest share count.
    for (int32_t type : {ttDividendReinvest, ttCashDividend, ttSplit}) {
        TEditFenChai d;
        d.FundCode = "000002";
        d.FundName = NameB;
        d.TradeType = type;
        d.TradeDate = 20070629;
        d.Shares = 99999999.99;
        d.DividendMode = 2;
        d.InitDialog();
        ShowWindow(d);
        EXPECT_EQ(d.Edit_FE->text(), "99999999.99");
        EXPECT_TRUE(ExpectTextsWhole(&d)) << type;
        if (type == ttSplit) Shot(d, "quendal_edge_dividend_edit");
    }
}

TEST_F(ExtremeAccount, TradeListPlanAndDividendWindows) {
    {
        TCZZN w;
        w.Entry(prefix_, "所有基金");
        ShowWindow(w);
        // One row for each of the six trades saved in SetUp.
        ASSERT_EQ(w.Model->rowCount(), 6);
        ExpectTextsWhole(&w);
        ExpectTablesWhole(w, "quendal_edge_tradelist");
    }
    {
        TAddDinTou w;
        // Pins today between the plan's last date (20070315) and its end month, so the window
        // judges the plan against a fixed day and not the clock.
        w.TodayDate = [] { return 20070320; };
        w.OpenAccount(prefix_);
        ShowWindow(w);
        ASSERT_EQ(w.TLInfo->topLevelItemCount(), 1);
        EXPECT_EQ(w.TLInfo->topLevelItem(0)->text(2), "99999999.99");
        ExpectTablesWhole(w, "quendal_edge_plans");
    }
    {
        THONGLI w;
        EXPECT_TRUE(w.DetectBonusRecords(prefix_));
        ShowWindow(w);
        // At least one row for each fund's event in BonusTable.
        ASSERT_GE(w.TLInfo->topLevelItemCount(), 2);
        ExpectTablesWhole(w, "quendal_edge_dividends");
    }
}

TEST_F(ExtremeAccount, ReportWindows) {
    {
        TSuperviseInvest w;
        w.AccountPrefix = prefix_;
        w.RefreshAccount();
        ShowWindow(w);
        ASSERT_EQ(w.Model->rowCount(), 3);
        ExpectTablesWhole(w, "quendal_edge_main");
    }
    {
        TLSYK w;
        w.Entry(prefix_);
        w.RzFundName->setCurrentText(NameA);
        w.RzQueryClick();
        // The history rows arrive after RzQueryClick returns, so the test polls rather than
        // reading the model at once. The history year holds four days.
        ASSERT_TRUE(WaitUntil("the fund's first three history rows", [&] { return w.Model->rowCount() >= 3; }));
        ShowWindow(w);
        ExpectTextsWhole(&w);
        // The yield axis: round percentages, no "-0%".
        EXPECT_CHART_READS_RIGHT(w.LineChart, TChartExpect{.TimeAxis = false});
        const TChartReading chart = ReadChart(w.LineChart);
        EXPECT_FALSE(chart.LeftLabels.isEmpty());
        // "-0%" is a rounded small negative yield; the axis must show none of these.
        for (const TDrawnText& label : chart.LeftLabels) EXPECT_NE(label.Text, "-0%");
        ExpectTablesWhole(w, "quendal_edge_lsyk");
    }
    {
        TCCMX w;
        w.Entry(prefix_);
        ShowWindow(w);
        ASSERT_EQ(w.Model->rowCount(), 3);
        ExpectTablesWhole(w, "quendal_edge_ccmx");
    }
    {
        TZCPZ w;
        w.Entry(prefix_);
        ShowWindow(w);
        ASSERT_EQ(w.TLInfo->topLevelItemCount(), 2);
        ExpectTablesWhole(w, "quendal_edge_zcpz");
    }
    {
        TEditOurFund w;
        w.Entry(prefix_);
        ShowWindow(w);
        ASSERT_EQ(w.Model->rowCount(), 3);
        ExpectTablesWhole(w, "quendal_edge_gzjj");
    }
}

// A German or French user's machine: every figure still reads "1234.56", typed numbers as well.
TEST_F(ExtremeAccount, NumbersUnderACommaDecimalLocale) {
    TCommaLocale comma;
    // Skips rather than fails when the machine cannot switch to a comma-decimal locale; Why()
    // gives the reason.
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    {
        TAddShuHui d;
        d.Mode = 1;
        d.AccountPrefix = prefix_;
        d.FundCode = "000001";
        d.FundName = NameA;
        d.DividendMode = 1;
        d.TradeDate = 20070328;
        d.Nav = 1.15;
        d.FeeRate = 0.5;
        d.Shares = 2000000;
        d.InitDialog();
        EXPECT_EQ(d.ShuHuiJZ->text(), "1.1500");
        EXPECT_EQ(d.ShuHuiFE->text(), "2000000.00");
        EXPECT_EQ(d.ShuHuiFee->text(), "0.5");
        // Typed with commas as thousands separators, the value is read as 1000000.50. The check at
        // 701 proves it: 1000000.50 × 1.15 = 1150000.575, a 0.5 % fee of 5750.002875 shows as
        // 5750.00, and 1150000.575 − 5750.002875 shows as 1144250.57.
        d.ShuHuiFE->setText("1,000,000.50");
        d.JsCBTool->click();
        EXPECT_EQ(d.ShuHuiJE->text(), "1144250.57");
        EXPECT_EQ(d.ShuHuiFY->text(), "5750.00");
    }
    {
        TCZZN w;
        w.Entry(prefix_, "所有基金");
        ASSERT_GT(w.Model->rowCount(), 0);
        for (int r = 0; r < w.Model->rowCount(); ++r)
            for (int c : {int(TTradeListModel::colNav), int(TTradeListModel::colShares), int(TTradeListModel::colAmount)})
                EXPECT_FALSE(w.Model->Text(r, c).contains(',')) << w.Model->Text(r, c).toStdString();
        bool found = false;
        // The first purchase's 81000000 shares, formatted with a dot decimal and two places.
        for (int r = 0; r < w.Model->rowCount(); ++r) found |= w.Model->Text(r, TTradeListModel::colShares) == "81000000.00";
        EXPECT_TRUE(found);
    }
    {
        TAddDinTou w;
        w.TodayDate = [] { return 20070320; };
        w.OpenAccount(prefix_);
        ASSERT_EQ(w.TLInfo->topLevelItemCount(), 1);
        EXPECT_EQ(w.TLInfo->topLevelItem(0)->text(2), "99999999.99");
        // The plan's FeeRate 1.5 is shown with two decimals and a percent sign.
        EXPECT_EQ(w.TLInfo->topLevelItem(0)->text(3), "1.50%");
    }
    {
        TCCMX w;
        w.Entry(prefix_);
        bool found = false;
        for (int r = 0; r < w.Model->rowCount(); ++r)
            if (w.Model->CellText(r, THoldingsModel::colCode) == "000001") {
                found = true;
                EXPECT_EQ(w.Model->CellText(r, THoldingsModel::colShares), "78000000.00");
            }
        EXPECT_TRUE(found);
    }
    {
        THONGLI w;
        EXPECT_TRUE(w.DetectBonusRecords(prefix_));
        ASSERT_GE(w.TLInfo->topLevelItemCount(), 1);
        for (int r = 0; r < w.TLInfo->topLevelItemCount(); ++r)
            for (int c = 3; c < w.TLInfo->columnCount(); ++c)
                EXPECT_FALSE(w.TLInfo->topLevelItem(r)->text(c).contains(',')) << w.TLInfo->topLevelItem(r)->text(c).toStdString();
    }
    {
        TZCPZ w;
        w.Entry(prefix_);
        ASSERT_EQ(w.TLInfo->topLevelItemCount(), 2);
        // The percent column must use the dot as its decimal mark even under the comma locale.
        EXPECT_TRUE(w.TLInfo->topLevelItem(0)->text(TZCPZ::colPercent).contains('.'));
    }
}

}  // namespace
