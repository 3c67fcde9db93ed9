// The holding-change and cross-holdings pages from saved files laid out by hand: row order and
// colours, multi-row stocks, the floating panel and the web search on mouse clicks only.
#include <gtest/gtest.h>

#include "PeriodFixture.h"
#include "ServiceRecorders.h"
#include "kit/uF10Grid.h"
#include "period/uFrameFundCCTZ.h"
#include "ChartProbe.h"
#include "period/uFrameFundGSCC.h"
#include "items/uFundPeriodDataItems.h"
#include "kit/uPeriodCharts.h"
#include "WaitUntil.h"

namespace {

// Builds hand-laid binary holding-change and cross-holdings records with ByteBuilder, saves each
// beside a one-date date list through the PeriodPageTest fixture, then shows the matching frame
// and reads back its table, cell looks, floating panel and charts. Show waits until the row count
// the records should give, so every later check runs on a filled page. A recording URL opener
// stands in for the UrlOpener service during each test, and the size of its opened list tells
// whether a click started a web search.
struct TChange {
    const char* Name;
    const char* Code;
    uint8_t Kind;
    double Change;
};

// The body starts at offset 11 with the lead field, the period and the change count. Each change
// is written at fixed offsets from its start p, and at(p + 104) moves to the next one, so each
// change spans 104 bytes whatever its text lengths.
std::vector<uint8_t> CCTZFile(const std::vector<TChange>& Changes) {
    ByteBuilder b;
    b.header(1, 7, 23, 30).at(11);
    b.u32(1).u32(20071231).u16(uint16_t(Changes.size()));
    for (const TChange& c : Changes) {
        const size_t p = b.pos();
        b.text(40, G(c.Name));
        b.at(p + 41).text(6, c.Code);
        b.at(p + 48).u8(c.Kind);
        b.at(p + 49).text(22, G("增持"));
        // The change and its percentage; with Change 1.5 the stock row reads "1.50" and "12.50%".
        b.at(p + 72).f64(c.Change).f32(12.5f);
        b.at(p + 88).f64(-3).f32(0);
        b.at(p + 104);
    }
    return b.take();
}

struct TStock {
    const char* Name;
    int Funds;
    int Last6;
};

// Each stock holds a u16 fund count and that many 88-byte fund records, then a u16 history count.
// History entry k is dated 20070630 - 10000 * k, one year earlier per step, with value 50 + k. For
// k = 1 that gives 20060630 and 51, which the test expects as the bar "2006.06" with value 51.
std::vector<uint8_t> GSCCFile(const std::vector<TStock>& Stocks) {
    ByteBuilder b;
    b.header(1, 7, 29, 39).at(11);
    b.u32(1).u32(20071231).text(100, G("示例基金管理公司")).u16(uint16_t(Stocks.size()));
    for (const TStock& s : Stocks) {
        b.text(50, G(s.Name)).f64(100.5).f32(2.5f).f64(-1).f32(-0.5f);
        b.u16(uint16_t(s.Funds));
        for (int j = 0; j < s.Funds; ++j) {
            const size_t p = b.pos();
            b.text(50, G(("基金" + std::to_string(j)).c_str()));
            // Fund j's first figure is 10 + j, so each fund row differs.
            b.at(p + 56).f64(10 + j).f32(1).at(p + 72).f64(1).f32(1);
            b.at(p + 88);
        }
        b.u16(uint16_t(s.Last6));
        for (int k = 0; k < s.Last6; ++k) b.i32(20070630 - 10000 * k).u32(0).f64(50 + k);
    }
    return b.take();
}

class HoldingPagesTest : public PeriodPageTest {
protected:
    RecordingUrlOpener Opener;
    // Members are built in declaration order and destroyed in reverse. The guard is therefore
    // installed after the opener exists and removed before the opener goes.
    ScopedService<UrlOpener> Guard{&Opener};
};

// The kinds are 1 for a bond, 0 for a stock and 2 for an "other" entry. The last stock has an
// empty code, to check that clicking a row without a code does not search.
TEST_F(HoldingPagesTest, ChangesListStocksPurpleThenBondsAndSearchOnClickOnly) {
    SaveFundFile(Folder.Root, "CCTZ", "500001_DateList.F10", DateListFile(23, {20071231}));
    SaveFundFile(Folder.Root, "CCTZ", "500001_20071231.F10",
                 CCTZFile({{"债券甲", "010101", 1, 5}, {"股票甲", "600001", 0, 1.5}, {"其他", "999999", 2, 1}, {"股票乙", "", 0, 0}}));
    auto* f = new TFundCCTZFrame;
    // Four changes give three rows: the kind-2 entry is not listed. Both stocks come before the
    // bond and keep their input order.
    Show(f, [&] { return f->TLInfo->topLevelItemCount() == 3; });
    EXPECT_EQ(f->StockRowCount, 2);
    EXPECT_EQ(f->TLInfo->CellText(0, 1), "股票甲");
    EXPECT_EQ(f->TLInfo->CellText(1, 1), "股票乙");
    EXPECT_EQ(f->TLInfo->CellText(2, 1), "债券甲");
    const QStringList row0{"搜索", "股票甲", "600001", "增持", "1.50", "12.50%", "-3.00", "0.00%"};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(f->TLInfo->CellText(0, c), row0[c]) << c;
    auto* d = static_cast<TF10CellDelegate*>(f->TLInfo->itemDelegate());
    auto look = [&](int r, int c) { return d->LookOf(f->TLInfo->model()->index(r, c), false); };
    EXPECT_EQ(look(1, 4).Foreground, QColor(128, 0, 128));
    EXPECT_EQ(look(2, 4).Foreground, QColor(Qt::black));
    // Only the name cell of the bond row is underlined, not its figures.
    EXPECT_TRUE(look(2, 1).Underline);
    EXPECT_FALSE(look(2, 4).Underline);
    // The page shows a zero as the figure it is, not as "-" ("股票乙" changed by 0.00).
    EXPECT_EQ(f->TLInfo->ShownText(0, 7), "0.00%");
    EXPECT_EQ(f->TLInfo->ShownText(1, 4), "0.00");
    EXPECT_TRUE(f->pnlNoData->isHidden());

    // Keys move without searching; a click on a row with a code searches, one without does not.
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(0), 0);
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(2), 0);
    EXPECT_TRUE(Opener.opened.isEmpty());
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(0), 0);
    f->TLInfoClick();
    EXPECT_EQ(Opener.opened.size(), 1);
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(1), 1);
    f->TLInfoClick();
    EXPECT_EQ(Opener.opened.size(), 1);
    // Column 5 of a stock that has a code still does not search: a click searches only from the
    // cells tested above.
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(0), 5);
    f->TLInfoClick();
    EXPECT_EQ(Opener.opened.size(), 1);
    EXPECT_TRUE(f->NodeChanged);
    // Once the row has changed, the current cell is drawn on yellow.
    EXPECT_EQ(look(0, 5).Background, QColor(255, 255, 0));
}

// Each stock takes max(funds, 1) rows: 3 + 32 + 1 = 36. StockIndexOfRow counts stocks from 1, so
// row 3 belongs to the second stock.
TEST_F(HoldingPagesTest, CrossHoldingsRowsPanelAndSearch) {
    SaveFundFile(Folder.Root, "GSCC", "500001_DateList.F10", DateListFile(29, {20071231}));
    SaveFundFile(Folder.Root, "GSCC", "500001_20071231.F10", GSCCFile({{"股票甲", 3, 2}, {"股票乙", 32, 0}, {"股票丙", 0, 1}}));
    auto* f = new TFundGSCCFrame;
    Show(f, [&] { return f->TLInfo->topLevelItemCount() == 36; });
    EXPECT_EQ(f->pnlTop->text(), "示例基金管理公司旗下基金交叉持仓情况  单位：股");
    EXPECT_EQ(f->TLInfo->CellText(0, 0), "股票甲");
    EXPECT_EQ(f->TLInfo->CellText(0, 1), "100.50");
    EXPECT_EQ(f->TLInfo->CellText(0, 5), "基金0");
    EXPECT_EQ(f->TLInfo->CellText(1, 0), "");
    EXPECT_EQ(f->TLInfo->CellText(2, 5), "基金2");
    EXPECT_EQ(f->TLInfo->CellText(3, 0), "股票乙");
    EXPECT_EQ(f->TLInfo->CellText(35, 0), "股票丙");
    EXPECT_EQ(f->TLInfo->CellText(35, 5), "");
    EXPECT_EQ(f->StockIndexOfRow(2), 1);
    EXPECT_EQ(f->StockIndexOfRow(3), 2);
    EXPECT_EQ(f->StockIndexOfRow(35), 3);

    // A click on the second stock (after a three-row stock) opens its 32-slice pie.
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(3), 0);
    f->TLInfoClick();
    ASSERT_TRUE(f->pnlFloat->isVisible());
    ASSERT_EQ(f->NowPie->Count(), 32);
    EXPECT_EQ(f->NowPie->Points[0].Color, QColor(244, 164, 96));
    EXPECT_EQ(f->NowPie->Points[29].Color, QColor(127, 154, 165));
    // Only the first 30 slices get a colour; slices 31 and 32 keep an invalid QColor.
    EXPECT_FALSE(f->NowPie->Points[30].Color.isValid());
    EXPECT_FALSE(f->NowPie->Points[31].Color.isValid());
    // The second stock has no history entries, so its bar series is empty.
    EXPECT_EQ(f->HistoryBar->Count(), 0);
    // The first stock: three slices and two bars labelled year.month.
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(0), 0);
    f->TLInfoClick();
    ASSERT_EQ(f->NowPie->Count(), 3);
    ASSERT_EQ(f->HistoryBar->Count(), 2);
    EXPECT_EQ(f->HistoryBar->Points[1].Label, "2006.06");
    EXPECT_EQ(f->HistoryBar->Points[1].Value, 51);
    EXPECT_CHART_READS_RIGHT(f->chrHistory, TChartExpect{.NewestValue = {{"HistoryBar", f->HistoryBar->Points[0].Value}}});
    EXPECT_CHART_READS_RIGHT(f->chrNow, TChartExpect{.LegendPercent = true});
    // A fund name searches; an empty fund cell does nothing.
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(1), 5);
    f->TLInfoClick();
    EXPECT_EQ(Opener.opened.size(), 1);
    EXPECT_FALSE(f->pnlFloat->isVisible());
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(35), 5);
    f->TLInfoClick();
    EXPECT_EQ(Opener.opened.size(), 1);
    // The last stock, near the bottom of the visible page, opens above its row.
    Window.ScrollBox->verticalScrollBar()->setValue(0);
    f->TLInfo->scrollToItem(f->TLInfo->topLevelItem(35));
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(35), 0);
    f->TLInfoClick();
    ASSERT_TRUE(f->pnlFloat->isVisible());
    const QRect r = f->TLInfo->visualRect(f->TLInfo->model()->index(35, 0));
    const int below = f->TLInfo->y() + f->TLInfo->viewport()->y() + r.top() + f->pnlInfo->y() + 5;
    if (below + f->pnlFloat->height() > f->height() - 30) {
        EXPECT_EQ(f->pnlFloat->y(), below - f->pnlFloat->height());
    }
}

// Only the date list is saved, so the period loads with no record behind it.
TEST_F(HoldingPagesTest, CrossHoldingsWithoutDataShowEmptyCaptionAnd91Pixels) {
    SaveFundFile(Folder.Root, "GSCC", "500001_DateList.F10", DateListFile(29, {20071231}));
    auto* f = new TFundGSCCFrame;
    Show(f, [&] { return f->ComboDateList->count() == 1 && f->Period == 20071231; });
    // The period's (empty) record is shown: the caption above the table is written.
    EXPECT_EQ(f->pnlTop->text(), "旗下基金交叉持仓情况  单位：股");
    EXPECT_EQ(f->pnlInfo->height(), 91);
    EXPECT_FALSE(f->pnlNoData->isHidden());
}

}  // namespace
