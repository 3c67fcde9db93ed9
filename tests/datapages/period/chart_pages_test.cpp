// The holdings, industry and asset allocation pages from saved files laid out by hand: pies and
// their remainder, the holdings list and history chart, the relative-change lines and the
// floating history panels.
#include <gtest/gtest.h>

#include <QLabel>

#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ChartProbe.h"
#include "PeriodFixture.h"
#include "ServiceRecorders.h"
#include "WaitUntil.h"
#include "kit/uF10Grid.h"
#include "kit/uFloatPanel.h"
#include "period/uFrameFundGSCC.h"
#include "period/uFrameFundHYTZ.h"
#include "period/uFrameFundTZMX.h"
#include "period/uFrameFundZCTZ.h"
#include "items/uFundHYTZDateItem.h"
#include "items/uFundPeriodDataItems.h"
#include "kit/uPeriodCharts.h"

namespace {

// Top ten with the given shares (each with History entries dated back from 20071231) and the
// same number of holdings.
std::vector<uint8_t> TZMXFile(uint32_t Date, const std::vector<double>& Shares, const std::vector<int32_t>& HistoryDates) {
    ByteBuilder b;
    b.header(1, 7, 9, 14).at(11);
    b.u32(1).u32(Date).u16(uint16_t(Shares.size()));
    for (size_t i = 0; i < Shares.size(); ++i) {
        b.text(6, "60000" + std::to_string(i % 10)).text(10, G(("股" + std::to_string(i)).c_str())).f64(Shares[i]);
        b.u16(uint16_t(HistoryDates.size()));
        for (size_t k = 0; k < HistoryDates.size(); ++k) b.i32(HistoryDates[k]).u32(0).f64(100 + double(k)).f64(1.5);
    }
    b.u16(uint16_t(Shares.size()));
    for (size_t i = 0; i < Shares.size(); ++i) {
        const size_t p = b.pos();
        b.text(10, G(("股" + std::to_string(i)).c_str()));
        b.at(p + 11).text(12, "60000" + std::to_string(i % 10));
        b.at(p + 24).f64(1000).f64(Shares[i]).f64(20).f64(0.5).f64(0.1);
    }
    return b.take();
}

struct TRowData {
    const char* Name;
    float Share;
    std::vector<float> Trend;   // trend values (share / fund net value alike)
};

void AllocationRow(ByteBuilder& b, const TRowData& r, bool Zctz) {
    b.text(50, G(r.Name)).f64(500).f32(r.Share).text(20, G("增持")).f32(1).f64(-2);
    b.u16(2).i32(20071231).f32(r.Share).i32(20070630).f32(r.Share / 2);
    b.u16(uint16_t(r.Trend.size()));
    for (size_t k = 0; k < r.Trend.size(); ++k) {
        const int32_t d = 20071231 - 10000 * int32_t(k);
        if (Zctz) b.i32(d).f32(r.Trend[k]).f64(r.Trend[k] * 1000);
        else b.i32(d).f32(r.Trend[k]).f32(r.Trend[k]);
    }
}

std::vector<uint8_t> HYTZFile(const std::vector<float>& Top, const std::vector<TRowData>& Rows) {
    ByteBuilder b;
    b.header(1, 7, 12, 19).at(11);
    b.u32(1).u32(20071231).u16(uint16_t(Top.size()));
    for (size_t i = 0; i < Top.size(); ++i) {
        const size_t p = b.pos();
        b.text(50, G(("行业" + std::to_string(i)).c_str()));
        b.at(p + 52).f32(Top[i]);
    }
    b.u16(uint16_t(Rows.size()));
    for (const TRowData& r : Rows) AllocationRow(b, r, false);
    return b.take();
}

std::vector<uint8_t> ZCTZFile(const std::vector<std::pair<double, double>>& Worth, const std::vector<TRowData>& Rows) {
    ByteBuilder b;
    b.header(1, 7, 24, 31).at(11);
    b.u32(1).u32(20071231).f64(123456.789).f64(-50).u16(uint16_t(Worth.size()));
    for (size_t k = 0; k < Worth.size(); ++k) b.i32(20071231 - 10000 * int32_t(k)).u32(0).f64(Worth[k].first).f64(Worth[k].second);
    b.u16(uint16_t(Rows.size()));
    for (const TRowData& r : Rows) AllocationRow(b, r, true);
    return b.take();
}

class ChartPagesTest : public PeriodPageTest {
protected:
    RecordingUrlOpener Opener;
    ScopedService<UrlOpener> Guard{&Opener};
};

TEST_F(ChartPagesTest, HoldingsPiesListHistoryAndViews) {
    SaveFundFile(Folder.Root, "TZMX", "500001_DateList.F10", DateListFile(9, {20071231, 20070930}));
    std::vector<int32_t> his;
    for (int k = 0; k < 11; ++k) his.push_back(k % 2 ? 20070930 - 10000 * k : 20071231 - 10000 * k);
    SaveFundFile(Folder.Root, "TZMX", "500001_20071231.F10", TZMXFile(20071231, std::vector<double>(12, 3.55), his));
    SaveFundFile(Folder.Root, "TZMX", "500001_20070930.F10", TZMXFile(20070930, std::vector<double>(4, 30), {}));
    auto* f = new TFundTZMXFrame;
    Show(f, [&] { return f->TLStocks->topLevelItemCount() == 12; });
    // Twelve entries draw ten slices and ten nodes; 35.5 percent leaves "其它" 64.5.
    EXPECT_EQ(f->StockPie->Count(), 10);
    ASSERT_EQ(f->InvestPie->Count(), 11);
    EXPECT_EQ(f->InvestPie->Points[10].Label, "其它");
    EXPECT_NEAR(f->InvestPie->Points[10].Value, 64.5, 1e-9);
    EXPECT_EQ(f->InvestPie->Points[10].Color, QColor(221, 221, 221));
    ASSERT_EQ(f->StockTV->topLevelItemCount(), 11);
    EXPECT_EQ(f->StockTV->topLevelItem(10)->text(0), "其它 64.50%");
    EXPECT_EQ(f->StockTV->topLevelItem(0)->text(0), "股0 3.55%");
    EXPECT_EQ(f->TLStocks->CellText(11, 0), "12");
    EXPECT_EQ(f->TLStocks->CellText(0, 3), "搜索");
    // The first node is selected: eight bars of eleven, gold for March and September.
    EXPECT_EQ(f->lblStockName->text(), "股0");
    ASSERT_EQ(f->seriesHistoryTotalCountBar13->Count(), 8);
    EXPECT_EQ(f->seriesHistoryTotalCountBar13->Points[0].Color, QColor(80, 150, 226));
    EXPECT_EQ(f->seriesHistoryTotalCountBar13->Points[1].Color, QColor(255, 193, 37));
    EXPECT_EQ(f->seriesHistoryTotalCountBar13->Points[1].Label, "2006.09");
    EXPECT_EQ(f->seriesHistoryTotalCountBar24->Count(), 0);
    EXPECT_EQ(f->chrTotalHistory->Title(), "持仓数量（万股）");
    // The newest report (first in the list) is drawn at the right; legend and labels whole.
    EXPECT_CHART_READS_RIGHT(f->chrTotalHistory, TChartExpect{.NewestValue = {{"seriesHistoryTotalCountBar13", 100}}});
    // Previous on the first node does nothing; next never reaches "其它".
    f->BtnPreviewClick();
    EXPECT_EQ(f->StockTV->indexOfTopLevelItem(f->StockTV->currentItem()), 0);
    f->StockTV->setCurrentItem(f->StockTV->topLevelItem(9));
    EXPECT_EQ(f->lblStockName->text(), "股9");
    f->BtnNextClick();
    EXPECT_EQ(f->StockTV->indexOfTopLevelItem(f->StockTV->currentItem()), 9);
    f->StockTV->setCurrentItem(f->StockTV->topLevelItem(10));
    EXPECT_EQ(f->StockTV->indexOfTopLevelItem(f->StockTV->currentItem()), 9);
    // The proportion view, then another period returns to the count view.
    f->btnViewProportion->click();
    EXPECT_TRUE(f->ProportionView);
    EXPECT_EQ(f->chrTotalHistory->Title(), "占流通A股比例（%）");
    EXPECT_TRUE(f->seriesHistoryTotalPercentBar13->Active);
    EXPECT_FALSE(f->seriesHistoryTotalCountBar13->Active);
    f->ComboDateList->setCurrentIndex(1);
    emit f->ComboDateList->activated(1);
    ASSERT_TRUE(LoadsDone("the older period loaded"));
    EXPECT_EQ(f->TLStocks->topLevelItemCount(), 4);
    EXPECT_FALSE(f->ProportionView);
    EXPECT_TRUE(f->btnViewCount->isChecked());
    EXPECT_EQ(f->InvestPie->Count(), 4);   // 120 percent: no remainder
    EXPECT_EQ(f->StockTV->topLevelItemCount(), 4);
    EXPECT_EQ(f->seriesHistoryTotalCountBar13->Count(), 0);   // no history: empty chart, with the name
    EXPECT_EQ(f->lblStockName->text(), "股0");
    // A click on a code cell searches for the stock's name; keys do not.
    f->TLStocks->setCurrentItem(f->TLStocks->topLevelItem(1), 2);
    EXPECT_TRUE(Opener.opened.isEmpty());
    f->TLStocksClick();
    EXPECT_EQ(Opener.opened.size(), 1);
}

TEST_F(ChartPagesTest, IndustryPieTableAndHistoryPanel) {
    SaveFundFile(Folder.Root, "HYTZ", "500001_DateList.F10", DateListFile(12, {20071231}));
    SaveFundFile(Folder.Root, "HYTZ", "500001_20071231.F10",
                 HYTZFile({50, 30}, {{"制造业", 50, {1.5f, 1.2f, 1.0f}}, {"金融业", 30, {}}}));
    auto* f = new TFundHYTZFrame;
    Show(f, [&] { return f->TLIndustry->topLevelItemCount() == 2; });
    ASSERT_EQ(f->StockPie->Count(), 3);
    EXPECT_EQ(f->StockPie->Points[0].Label, "行业0  ");
    EXPECT_EQ(f->StockPie->Points[2].Label, "其它  ");
    EXPECT_NEAR(f->StockPie->Points[2].Value, 20, 1e-9);
    EXPECT_EQ(f->TLIndustry->CellText(0, 1), "50.00%");
    EXPECT_EQ(f->TLIndustry->CellText(0, 3), "增持");
    EXPECT_TRUE(f->pnlNoData->isHidden());
    // Chart and table fill the visible page and leave the note below them in view: the page ends
    // at the scroll box's bottom.
    EXPECT_EQ(f->pnlChart->height() + f->pnlTL->height(),
              Window.ScrollBoxHeight() - f->pnlTop1->height() - f->pnlTop2->height() - f->pnlTop3->height() -
                  f->findChild<QLabel*>(QStringLiteral("lblNote"))->parentWidget()->height());
    EXPECT_EQ(f->height(), Window.ScrollBoxHeight());
    // A click on the first name: bars, and the relative change with the last entry as base.
    f->TLIndustry->setCurrentItem(f->TLIndustry->topLevelItem(0), 0);
    f->TLIndustryClick();
    ASSERT_TRUE(f->pnlFloat->isVisible());
    EXPECT_EQ(f->BarProportion->Count(), 2);
    ASSERT_EQ(f->LineHYTrend->Count(), 3);
    EXPECT_NEAR(f->LineHYTrend->Points[0].Value, 50, 1e-4);
    EXPECT_NEAR(f->LineHYTrend->Points[1].Value, 20, 1e-4);
    EXPECT_NEAR(f->LineHYTrend->Points[2].Value, 0, 1e-9);
    EXPECT_EQ(f->LineHYTrend->Points[2].Label, "2005.12");
    EXPECT_TRUE(f->pnlFloatNoData->isHidden());
    EXPECT_CHART_READS_RIGHT(f->chrProportion, TChartExpect{.NewestValue = {{"BarProportion", 50}}});
    EXPECT_CHART_READS_RIGHT(f->chrTrend, TChartExpect{.NewestValue = {{"LineHYTrend", 50}}, .Tolerance = 1e-4});
    EXPECT_CHART_READS_RIGHT(f->chrJZZB, TChartExpect{.LegendPercent = true});
    // The second row has no trend: bars only, with the no-data picture.
    f->TLIndustry->setCurrentItem(f->TLIndustry->topLevelItem(1), 0);
    f->TLIndustryClick();
    EXPECT_TRUE(f->pnlFloat->isVisible());
    EXPECT_EQ(f->LineJJTrend->Count(), 0);
    EXPECT_FALSE(f->pnlFloatNoData->isHidden());
    // The picture stands whole, its own size, over the empty trend.
    EXPECT_FALSE(f->pnlFloatNoData->pixmap().isNull());
    EXPECT_EQ(f->pnlFloatNoData->size(), f->pnlFloatNoData->pixmap().deviceIndependentSize().toSize());
    EXPECT_TRUE(f->chrTrend->rect().contains(f->pnlFloatNoData->geometry()));
    f->btnHideHistory->click();
    EXPECT_FALSE(f->pnlFloat->isVisible());
}

// A period without industries: the page says it has no data, and its pie is the period's whole
// net value with none of it in a top ten: one grey slice "其它  " of 100, drawn and in the legend.
TEST_F(ChartPagesTest, IndustryPieOfAnEmptyPeriodIsOneGreySliceOfTheWhole) {
    SaveFundFile(Folder.Root, "HYTZ", "500001_DateList.F10", DateListFile(12, {20071231}));
    SaveFundFile(Folder.Root, "HYTZ", "500001_20071231.F10", HYTZFile({}, {}));
    auto* f = new TFundHYTZFrame;
    Show(f, [&] { return !f->pnlNoData->isHidden() && f->Item()->FilePeriod == 20071231; });
    ASSERT_EQ(f->StockPie->Count(), 1);
    EXPECT_EQ(f->StockPie->Points[0].Label, "其它  ");
    EXPECT_EQ(f->StockPie->Points[0].Value, 100);
    EXPECT_EQ(f->StockPie->Points[0].Color, QColor(221, 221, 221));
    const QList<QAbstractSeries*> drawn = f->chrJZZB->chart()->series();
    ASSERT_EQ(drawn.size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(drawn.first());
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 1);
    EXPECT_EQ(pie->slices().first()->brush().color(), QColor(221, 221, 221));
    EXPECT_EQ(pie->slices().first()->label(), "其它  100.00%");
    EXPECT_CHART_READS_RIGHT(f->chrJZZB, TChartExpect{.LegendPercent = true});
}

TEST_F(ChartPagesTest, AssetPiesLinesAndRowLinks) {
    SaveFundFile(Folder.Root, "ZCTZ", "500001_DateList.F10", DateListFile(24, {20071231}));
    SaveFundFile(Folder.Root, "ZCTZ", "500001_20071231.F10",
                 ZCTZFile({{1.0, 3000}, {1.2, 2000}, {1.5, 0}},
                          {{" 股票 ", 60, {2, 1}}, {"国债及现金", 30, {}}, {"其它项目", 5, {}}, {"国债", 3, {}}, {"现金", 2, {}}}));
    auto* f = new TFundZCTZFrame;
    Show(f, [&] { return f->TLInfo->topLevelItemCount() == 5; });
    ASSERT_EQ(f->PieGGX->Count(), 2);
    EXPECT_EQ(f->PieGGX->Points[0].Label, "股票");
    ASSERT_EQ(f->PieGXZ->Count(), 2);
    EXPECT_EQ(f->PieGXZ->Points[1].Label, "现金");
    EXPECT_EQ(f->PieGXZ->Points[1].Color, PieColor(4));
    EXPECT_EQ(f->TLInfo->CellText(0, 0), " 股票 ");
    EXPECT_EQ(f->lblZCJZ->text(), "资产净值(万元)：123,456.79");
    EXPECT_EQ(f->lblSZBD->text(), "市值变动(万元)：-50.00");
    // The index base is 0: both lines stay empty; the empty chart still reads right (its title
    // once, its legend whole).
    EXPECT_EQ(f->LineZCZZ->Count(), 0);
    EXPECT_EQ(f->LineSZZZ->Count(), 0);
    EXPECT_CHART_READS_RIGHT(f->LineChart);
    // Rows 0 and 1 open the panel, row 2 does not.
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(2), 0);
    f->TLInfoClick();
    EXPECT_FALSE(f->pnlFloat->isVisible());
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(0), 0);
    f->TLInfoClick();
    ASSERT_TRUE(f->pnlFloat->isVisible());
    ASSERT_EQ(f->LineJZTrend->Count(), 2);
    EXPECT_NEAR(f->LineJZTrend->Points[0].Value, 100, 1e-4);
    EXPECT_EQ(f->BarProportion->Count(), 2);
    EXPECT_CHART_READS_RIGHT(f->chrTrend, TChartExpect{.NewestValue = {{"LineJZTrend", 100}}, .Tolerance = 1e-4});
    EXPECT_CHART_READS_RIGHT(f->chrProportion, TChartExpect{.NewestValue = {{"BarProportion", 60}}});
    EXPECT_CHART_READS_RIGHT(f->ChartGGX);
    EXPECT_CHART_READS_RIGHT(f->ChartGXZ);
    f->Label3Click();
    EXPECT_TRUE(f->pnlHint->isVisible());
    EXPECT_TRUE(f->HintMemo->toPlainText().startsWith("绘图规则说明："));
    f->HintHideBtnClick();
    EXPECT_FALSE(f->pnlHint->isVisible());
}

// Every floating panel closes by its header's button and by its "关闭该窗口" label, and only itself:
// the pages' history, hint and profile panels as well as a bare one.
TEST_F(ChartPagesTest, FloatingPanelsCloseByTheirButtonAndTheirLabel) {
    auto* asset = new TFundZCTZFrame;
    Show(asset, [] { return true; });
    auto* holdings = new TFundGSCCFrame(asset);
    auto* bare = new QWidget(asset);
    const TFloatPanel plain = MakeFloatPanel(bare, QStringLiteral("说明"), QStringLiteral("btnClose"), QStringLiteral("lblClose"));
    struct TCase {
        const char* Name;
        QWidget* Panel;
        QToolButton* Button;
        QLabel* Label;
    };
    const TCase cases[] = {{"asset history", asset->pnlFloat, asset->btnHideHistory, asset->RzPanel15},
                           {"asset hint", asset->pnlHint, asset->HintHideBtn, asset->RzPanel13},
                           {"cross holdings", holdings->pnlFloat, holdings->btnHideHistory, holdings->RzPanel15},
                           {"bare", plain.Panel, plain.CloseButton, plain.CloseLabel}};
    auto showAll = [&] {
        for (const TCase& c : cases) {
            c.Panel->parentWidget()->show();
            c.Panel->show();
        }
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        showAll();
        ASSERT_TRUE(c.Panel->isVisible());
        QTest::mouseClick(c.Label, Qt::LeftButton);
        EXPECT_FALSE(c.Panel->isVisible());
        for (const TCase& other : cases) {
            if (other.Panel != c.Panel) {
                EXPECT_TRUE(other.Panel->isVisible()) << other.Name;
            }
        }
        showAll();
        c.Button->click();
        EXPECT_FALSE(c.Panel->isVisible());
    }
}

// The note under a page stands whole in its panel, wrapped to the panel's width, just where a
// plain word-wrapped label laid out in the same panel stands.
TEST_F(ChartPagesTest, TheNoteUnderAPageStandsWholeWhereAWrappedLabelWould) {
    auto* asset = new TFundZCTZFrame;
    Show(asset, [] { return true; });
    auto* industry = new TFundHYTZFrame;
    Show(industry, [] { return true; });
    for (TReportPeriodFrame* f : std::initializer_list<TReportPeriodFrame*>{asset, industry}) {
        SCOPED_TRACE(f->objectName().toStdString());
        auto* note = f->findChild<QLabel*>(QStringLiteral("lblNote"));
        ASSERT_NE(note, nullptr);
        QWidget* panel = note->parentWidget();
        QWidget reference;
        reference.setFixedSize(panel->size());
        auto* v = new QVBoxLayout(&reference);
        v->setContentsMargins(panel->layout()->contentsMargins());
        v->setSpacing(panel->layout()->spacing());
        auto* plain = new QLabel(note->text(), &reference);
        plain->setFont(note->font());
        plain->setTextFormat(Qt::PlainText);
        plain->setWordWrap(true);
        v->addWidget(plain);
        v->addStretch(1);
        v->activate();
        EXPECT_EQ(note->geometry(), plain->geometry());
        const QRect need = note->fontMetrics().boundingRect(QRect(0, 0, note->contentsRect().width(), 100000),
                                                            Qt::TextWordWrap, note->text());
        EXPECT_GE(note->contentsRect().height(), need.height());
        EXPECT_GE(need.height(), 2 * note->fontMetrics().lineSpacing() - 1) << "the note wraps";
        EXPECT_LE(note->geometry().bottom(), panel->contentsRect().bottom());
    }
}

TEST(RelativeChange, BaseIsTheLastEntry) {
    TChartSeries s;
    AddRelativeChange(s, {{20071231, 1.0}, {20061231, 1.2}, {20051231, 1.5}});
    ASSERT_EQ(s.Count(), 3);
    EXPECT_NEAR(s.Points[0].Value, -100.0 / 3, 1e-9);
    EXPECT_NEAR(s.Points[1].Value, -20, 1e-9);
    EXPECT_EQ(s.Points[2].Value, 0);
    TChartSeries z;
    AddRelativeChange(z, {{20071231, 1.0}, {20061231, 0}});
    EXPECT_EQ(z.Count(), 0);
}

}  // namespace
