// What the window shows of a page's charts is what a fresh paint of them shows. A chart places
// its legend, margins and labels after Qt has laid it out once, and Qt moves its own items again
// for them; a part of the window those items left must not keep a stale picture (a title drawn
// twice, a value label missing). The picture the window holds is read from the window's backing
// store (what the platform was given to show; on the offscreen platform a screen grab of the
// window returns exactly that), not from QWidget::grab, which paints everything anew.
#include <gtest/gtest.h>

#include <QChartView>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <string>

#include "LoopbackServer.h"
#include "PagesFixture.h"
#include "ServiceRecorders.h"
#include "UserWindow.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "kit/FrmChildBase.h"

namespace {

// What the user sees of Widget, in its window's coordinates: clipped by every parent.
QRect SeenInWindow(QWidget* Widget) {
    QRect seen = Widget->rect();
    for (QWidget* w = Widget; !w->isWindow(); w = w->parentWidget()) {
        seen.translate(w->pos());
        seen &= w->parentWidget()->rect();
    }
    return seen;
}

// The pixels of Area (window coordinates) as the window's backing store holds them.
QImage HeldByWindow(QWidget* Window, const QRect& Area) {
    QWindow* handle = Window->windowHandle();
    return handle->screen()->grabWindow(handle->winId(), Area.x(), Area.y(), Area.width(), Area.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The same pixels painted afresh (the window and every widget over the area, the notice too).
QImage PaintedAfresh(QWidget* Window, const QRect& Area) {
    return Window->grab(Area).toImage().convertToFormat(QImage::Format_RGB32);
}

// "" when the window shows every visible chart of the page as a fresh paint does, else which
// chart differs and in how many pixels.
std::string StaleCharts(TChildBaseFrame* Page) {
    std::string faults;
    for (QChartView* chart : Page->findChildren<QChartView*>()) {
        if (!chart->isVisible()) continue;
        const QRect area = SeenInWindow(chart);
        if (area.isEmpty()) continue;
        const QImage held = HeldByWindow(chart->window(), area), fresh = PaintedAfresh(chart->window(), area);
        if (held.size() != fresh.size()) {
            faults += chart->objectName().toStdString() + ": the window holds no picture of it; ";
            continue;
        }
        int differ = 0;
        for (int y = 0; y < held.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(held.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
            for (int x = 0; x < held.width(); ++x) differ += a[x] != b[x];
        }
        if (differ > 0)
            faults += chart->objectName().toStdString() + ": " + std::to_string(differ) + " pixels of " + RectText(area) +
                      " differ from a fresh paint; ";
    }
    return faults;
}

// The chart pages of a fund for which the server has nothing (holdings, industries, assets,
// company results, net-value history): each chart, empty, places its legend and labels after its
// first paint. Once the page has settled the window shows what a fresh paint shows, maximised and
// after narrowing to 1000 x 700.
TEST(ChartRepaint, ChartPagesOfAFundWithoutDataShowWhatAFreshPaintShows) {
    TempProgramFolder folder;
    LoopbackServer server;   // holds no file
    auto* config = new TFakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    auto* table = new TFakeCodeTable({{100, "示例无数据基金"}});
    RecordingMessageService messages;
    ScopedService<MessageService> guard(&messages);
    {
        TUserWindow user(table, config);
        TF10Frm& w = user.F10();
        for (const uint8_t page : {uint8_t(1), uint8_t(3), uint8_t(4), uint8_t(6), uint8_t(27)}) {
            SCOPED_TRACE("page " + std::to_string(page));
            user.Maximise();
            F10ShowCodeNum(100, page);
            ASSERT_NE(w.Frame, nullptr);
            ASSERT_TRUE(HoldsOnceDone("the page with its notice", [&] { return !w.Frame->pnlNoData->isHidden(); }, std::chrono::seconds(60)));
            ASSERT_FALSE(w.Frame->findChildren<QChartView*>().isEmpty());
            EXPECT_TRUE(WaitUntil("the charts shown as a fresh paint shows them", [&] { return StaleCharts(w.Frame).empty(); }))
                << "maximised: " << StaleCharts(w.Frame);
            user.Narrow();
            EXPECT_TRUE(WaitUntil("the narrowed charts shown as a fresh paint shows them", [&] { return StaleCharts(w.Frame).empty(); }))
                << "narrowed to 1000 x 700: " << StaleCharts(w.Frame);
        }
    }
    table->Release();
    config->Release();
}

}  // namespace
