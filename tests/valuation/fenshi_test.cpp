// The intraday chart window: layout and mapping of minutes and percentages, the cross-hair keys,
// the legend, and the load rules.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ItemViewFit.h"
#include "WaitUntil.h"
#include "EstimateFixture.h"
#include "frmFenShi.h"

namespace {

TBFundEstimateData Selection(std::initializer_list<const char*> Codes) {
    TBFundEstimateData s;
    for (const char* c : Codes) {
        TBEstimate_Lists el;
        el.Est.Code = c;
        s.Lists.push_back(el);
    }
    s.Count = int32_t(s.Lists.size());
    return s;
}

HandRecord Curve(const std::string& Code, float Prev, float Step, int Last) {
    HandRecord r = Rec(Code, "F" + Code, Prev);
    r.LastMinute = Last;
    r.Minutes.clear();
    for (int k = 0; k <= std::min(Last, 240); ++k) r.Minutes.push_back({k, Prev * (1 + Step * k / 100)});
    return r;
}

// Where the minute list paints a percent text right-aligned in its column: the text's right end
// (the column's right edge less the painter's margin) must lie inside the viewport, not under the
// vertical scroll bar, and the text must fit its column.
QString PercentCut(QTreeWidget* List, const QString& Text) {
    const int left = List->header()->sectionViewportPosition(2);
    const int width = List->header()->sectionSize(2);
    const int margin = List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List) + 1;
    const int text = QFontMetrics(List->font()).horizontalAdvance(Text);
    if (left + width - margin > List->viewport()->width())
        return QStringLiteral("\"%1\" ends at %2 px, the viewport at %3").arg(Text).arg(left + width - margin).arg(List->viewport()->width());
    if (text + 2 * margin > width) return QStringLiteral("\"%1\" needs %2 px, its column has %3").arg(Text).arg(text + 2 * margin).arg(width);
    return QString();
}

}  // namespace

class FenShiTest : public EstimateFolderTest {
protected:
    void Write(const std::vector<HandRecord>& Records) { PutPacked("Estimate.F10", HandEstimatePayload(46367.5, Records)); }
};

TEST_F(FenShiTest, OneFundFillsPercentagesMinuteListAndCaption) {
    Write({Curve("000001", 2.0f, 0.01f, 130), Curve("000002", 1.0f, 0, 0)});
    TFundFenShi w;
    w.LoadAndDraw(Selection({"000001"}), 0);
    const auto& el = w.Selection().Lists[0];
    EXPECT_EQ(el.Est.Name, "F000001");
    EXPECT_NEAR(el.MinutePct[100], 1.0, 1e-4);
    EXPECT_TRUE(w.windowTitle().startsWith("F000001(000001)净值估算走势图，数据更新时间：2026-12-11"));
    auto* list = w.findChild<QTreeWidget*>("TLInfo");
    ASSERT_EQ(list->topLevelItemCount(), 131);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "13:10");   // newest first: index 130
    EXPECT_EQ(list->topLevelItem(130)->text(0), "09:30");
    EXPECT_EQ(list->topLevelItem(130 - 121)->text(0), "13:01");
    EXPECT_EQ(list->topLevelItem(130 - 120)->text(0), "11:30");
    EXPECT_EQ(list->topLevelItem(30)->text(2), "1.00%");
    EXPECT_TRUE(w.Timer()->isActive());
    EXPECT_EQ(w.Timer()->interval(), 10000);
    // As the user sees it: the window shown, the list with its vertical scroll bar. Under any
    // locale's font (Chinese, or the Latin one of the C locale, whose digits are wider) the
    // percent column's texts end inside the viewport, never under the scroll bar.
    w.show();
    ASSERT_TRUE(WaitShown(w));
    SCOPED_TRACE("list font " + QFontInfo(list->font()).family().toStdString());
    EXPECT_TRUE(ExpectFiguresWhole(&w));
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    for (const QString& text : {list->topLevelItem(0)->text(2), QStringLiteral("-10.00%"), QStringLiteral("-123.45%")})
        EXPECT_EQ(PercentCut(list, text).toStdString(), "");
    // The chart stands right of the widened list, and the window holds both.
    auto* left = w.findChild<QWidget*>("pnlLeft");
    EXPECT_LE(list->geometry().right(), left->width());
    EXPECT_GE(w.Chart()->x(), left->geometry().right());
    EXPECT_LE(w.Chart()->geometry().right(), w.width());
}

TEST_F(FenShiTest, LayoutAndMappingOfMinutesAndPercentages) {
    Write({Curve("000001", 1.0f, 0.01f, 240)});
    TFundFenShi w;
    w.LoadAndDraw(Selection({"000001"}), 0);
    // Image 425 x 377 at top 8: label line 357, row step Round(354/16) = 22, grid top 5.
    EXPECT_EQ(w.RowStep(), 22);
    EXPECT_EQ(w.GridTop(), 357 - 16 * 22);
    // The grid starts at 44 or further right where the font's widest percentage label needs it
    // (the machine's default font differs between a Chinese and a Latin desktop).
    EXPECT_GE(w.GridLeft(), 44);
    EXPECT_EQ(w.GridRight(), w.GridLeft() + 8 * 45);   // Round(361/8) = 45
    EXPECT_EQ(w.MinuteX(121), w.MinuteX(120));   // 13:01 shares the x of 11:30
    EXPECT_EQ(w.MinuteX(0), w.GridLeft() + 1);
    EXPECT_EQ(w.MinuteX(240), w.MinuteToX(239) + 1);
    EXPECT_EQ(w.PercentY(w.Range()), w.GridTop());
    EXPECT_EQ(w.PercentY(-w.Range()), w.GridBottom());
    EXPECT_EQ(w.PercentY(0), w.MiddleLine());
    EXPECT_NEAR(w.Range(), 1.2 * 2.4, 1e-3);
    // Comparison: the minute list goes, the chart keeps its right edge.
    w.LoadAndDraw(Selection({"000001"}), 1);
    EXPECT_TRUE(w.findChild<QWidget*>("pnlLeft")->isHidden());
    EXPECT_EQ(w.Chart()->x(), 10);
    EXPECT_EQ(w.Chart()->x() + w.Chart()->width(), 224 + 425 - 10 + 10);
    EXPECT_TRUE(w.windowTitle().contains("等多基净值估算走势对比图"));
}

TEST_F(FenShiTest, CrossHairKeysWrapAndHide) {
    Write({Curve("000001", 1.0f, 0.01f, 240)});
    TFundFenShi w;
    w.LoadAndDraw(Selection({"000001"}), 0);
    using A = TFundFenShi::TCrossHairAction;
    struct Step {
        A Action;
        int Expect;
        bool Shown;
    };
    // Hidden: Left selects 15:00; at 15:00 Right jumps to index 1; Esc hides; Right then 09:30.
    const std::vector<Step> steps = {{A::Left, 240, true}, {A::Right, 1, true}, {A::Left, 0, true}, {A::Left, 0, true},
                                     {A::End, 240, true},  {A::Esc, 240, false}, {A::Right, 0, true}, {A::Home, 0, true}};
    for (const auto& s : steps) {
        w.CrossHairKey(s.Action);
        EXPECT_EQ(w.SelectedMinute(), s.Expect);
        EXPECT_EQ(w.CrossHairShown(), s.Shown);
    }
    w.SelectMinute(121);
    EXPECT_EQ(w.NewX(), w.MinuteX(120));
    EXPECT_EQ(w.Legend(1)->text(), QString::asprintf("%.4f;%.2f%%", 1.0 * (1 + 0.01 * 121 / 100), 1.21));
    // Keys reach the cross-hair through the window.
    QTest::keyClick(&w, Qt::Key_Home);
    EXPECT_EQ(w.SelectedMinute(), 0);
    // A mouse move over the chart picks the minute under it.
    w.XToMinute(w.GridLeft() + (w.GridRight() - w.GridLeft()) / 2 + 2);
    EXPECT_GE(w.SelectedMinute(), 121);
}

TEST_F(FenShiTest, LegendOfAnEarlierComparisonStaysAndHoverHighlights) {
    Write({Curve("000001", 1, 0.01f, 50), Curve("000002", 1, -0.01f, 50), Curve("000003", 1, 0.02f, 50),
           Curve("000004", 1, 0, 50), Curve("000005", 1, 0.005f, 50)});
    TFundFenShi w;
    w.LoadAndDraw(Selection({"000001", "000002", "000003", "000004", "000005"}), 1);
    w.SelectMinute(10);
    EXPECT_TRUE(w.Legend(9)->isVisibleTo(&w));
    w.LoadAndDraw(Selection({"000001", "000002", "000003"}), 1);
    EXPECT_FALSE(w.CrossHairShown());   // every redraw hides the cross-hair
    w.SelectMinute(20);
    EXPECT_TRUE(w.Legend(8)->isVisibleTo(&w));
    EXPECT_EQ(w.Legend(8)->text(), "F000005");   // old text kept
    EXPECT_EQ(w.Legend(4)->text(), "F000003");
    // Hover over the first label of the third fund: redrawn, cross-hair gone, its labels red.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Legend(4), &move);
    EXPECT_FALSE(w.CrossHairShown());
    EXPECT_EQ(w.Legend(4)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w.Legend(5)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w.Legend(0)->palette().color(QPalette::WindowText), TFundFenShi::SeriesColour(0));
    // The highlighted series is drawn in red somewhere in the image.
    const QImage& img = w.Chart()->Image();
    bool red = false;
    for (int y = 0; y < img.height() && !red; ++y)
        for (int x = 0; x < img.width() && !red; ++x) red = img.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST_F(FenShiTest, LoadRulesFlatSeriesAndEmptySelection) {
    TFundFenShi w;
    // No file: the fresh element keeps its zeros; one row "09:30"; no range, the grid alone.
    w.LoadAndDraw(Selection({"000001"}), 0);
    EXPECT_EQ(w.findChild<QTreeWidget*>("TLInfo")->topLevelItemCount(), 1);
    EXPECT_EQ(w.Range(), 0);
    EXPECT_EQ(w.windowTitle(), "FundFenShi");
    // An empty selection (the comparison button before any choice): grid only, no crash.
    w.LoadAndDraw(TBFundEstimateData{}, 1);
    EXPECT_EQ(w.Range(), 0);
    // A flat fund beside a moving one runs on the middle line.
    Write({Curve("000001", 1, 0, 100), Curve("000002", 1, 0.01f, 100)});
    w.LoadAndDraw(Selection({"000001", "000002"}), 1);
    EXPECT_GT(w.Range(), 0);
    EXPECT_EQ(w.PercentY(w.Selection().Lists[0].MinutePct[50]), w.MiddleLine());
    // A minute index past the arrays is clamped.
    HandRecord wild = Curve("000003", 1, 0.01f, 240);
    wild.LastMinute = 100000;
    Write({wild});
    w.LoadAndDraw(Selection({"000003"}), 0);
    EXPECT_EQ(w.findChild<QTreeWidget*>("TLInfo")->topLevelItemCount(), 241);
    // A file that does not unpack is deleted and the previous drawing stays.
    const std::string junk = "junk";
    ASSERT_TRUE(WriteFileAtomic(EstimateFileName(), junk.data(), junk.size()));
    w.LoadAndDraw(Selection({"000001"}), 0);
    EXPECT_FALSE(FileExists(EstimateFileName()));
    EXPECT_EQ(w.findChild<QTreeWidget*>("TLInfo")->topLevelItemCount(), 241);
}

TEST_F(FenShiTest, AFallReadsAsAFallAndAnUntradedMinuteShowsNoFigure) {
    // A fall of 12% by 15:00: the axis reaches -14.4% at its lowest labelled line.
    Write({Curve("000001", 1.0f, -0.05f, 240), Curve("000002", 1.0f, 0.01f, 60)});
    TFundFenShi w;
    w.LoadAndDraw(Selection({"000001"}), 0);
    const QFontMetrics fm(w.font());
    const auto labels = w.PercentAxisLabels(fm);
    ASSERT_EQ(labels.size(), 8);
    bool falls = false;
    for (const auto& l : labels) {
        // Whole inside the image with room before its sign, and ending left of the grid's border
        // (its "%" not crossed by the border line).
        EXPECT_GE(l.Left, 1) << l.Text.toStdString();
        EXPECT_LT(l.Left + fm.horizontalAdvance(l.Text), w.GridLeft()) << l.Text.toStdString();
        falls = falls || (l.Text.startsWith('-') && l.Text.size() >= 7);
    }
    EXPECT_TRUE(falls);
    // The grid keeps its right edge inside the image, and the minutes spread over it.
    EXPECT_LE(w.GridRight(), w.Chart()->width() - 1);
    EXPECT_EQ(w.MinuteX(0), w.GridLeft() + 1);
    // End selects 15:00 of a fund traded only up to 10:30: no figure, not 0.0000;-100.00%.
    w.LoadAndDraw(Selection({"000002"}), 0);
    w.CrossHairKey(TFundFenShi::TCrossHairAction::End);
    EXPECT_EQ(w.SelectedMinute(), 240);
    EXPECT_EQ(w.Legend(1)->text(), "-");
    w.SelectMinute(60);
    EXPECT_EQ(w.Legend(1)->text(), QString::asprintf("%.4f;%.2f%%", 1.0 * (1 + 0.01 * 60 / 100), 0.60));
}
