// The status-bar marquee on a real X server with a window manager: its steps are drawn into the
// window without a repaint, show what a repaint shows, and rest while another program is active,
// while the window is minimised and while it is wholly covered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

#include "uBulletinPane.h"
#include "WaitUntil.h"

namespace {

// What the window manager and the X server do takes longer on a loaded machine than a window's
// own events: a cap of its own, and every wait still ends as soon as its event has happened.
constexpr std::chrono::milliseconds XDeadline = std::chrono::seconds(60);

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Another program: a connection of its own to the same server.
class TOtherProgram {
public:
    TOtherProgram() : FConn(xcb_connect(nullptr, nullptr)) {
        FScreen = xcb_setup_roots_iterator(xcb_get_setup(FConn)).data;
    }
    ~TOtherProgram() { xcb_disconnect(FConn); }
    bool ok() const { return !xcb_connection_has_error(FConn) && FScreen; }

    // A window managed by the window manager, or one it leaves alone (override-redirect): that one
    // lies over everything without taking the focus.
    xcb_window_t openWindow(int X, int Y, int W, int H, bool Unmanaged) {
        const xcb_window_t w = xcb_generate_id(FConn);
        const uint32_t values[] = {FScreen->white_pixel, Unmanaged ? 1u : 0u};
        xcb_create_window(FConn, XCB_COPY_FROM_PARENT, w, FScreen->root, static_cast<int16_t>(X), static_cast<int16_t>(Y),
                          static_cast<uint16_t>(W), static_cast<uint16_t>(H), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          FScreen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        const char name[] = "another program";
        xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
        xcb_map_window(FConn, w);
        xcb_flush(FConn);
        return w;
    }
    void closeWindow(xcb_window_t W) {
        xcb_destroy_window(FConn, W);
        xcb_flush(FConn);
    }
    // Asks the window manager to activate a window, as a task bar does (_NET_ACTIVE_WINDOW).
    void activate(xcb_window_t W) {
        xcb_client_message_event_t e {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = W;
        e.type = atom("_NET_ACTIVE_WINDOW");
        e.data.data32[0] = 2;   // from a pager or task bar: honoured whatever the focus-stealing rules
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(FConn, 0, FScreen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(FConn);
    }
    int screenWidth() const { return FScreen->width_in_pixels; }
    int screenHeight() const { return FScreen->height_in_pixels; }

private:
    xcb_atom_t atom(const char* Name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            FConn, xcb_intern_atom(FConn, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    xcb_connection_t* FConn;
    xcb_screen_t* FScreen = nullptr;
};

// What the X server holds of the pane inside its window, as 32-bit pixels.
std::vector<uint32_t> PaneOnScreen(QWidget& Window, TBulletinPane& Pane) {
    xcb_connection_t* c = QtConnection();
    const QPoint at = Pane.mapTo(&Window, QPoint(0, 0));
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(Window.winId()), static_cast<int16_t>(at.x()),
                      static_cast<int16_t>(at.y()), static_cast<uint16_t>(Pane.width()), static_cast<uint16_t>(Pane.height()), ~0u),
        nullptr);
    std::vector<uint32_t> pixels;
    if (r) {
        const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(r));
        pixels.assign(data, data + xcb_get_image_data_length(r) / 4);
        std::free(r);
    }
    return pixels;
}

int BluePixels(const std::vector<uint32_t>& Pixels) {
    int n = 0;
    for (uint32_t p : Pixels)
        if ((p & 0xff) > 200 && ((p >> 8) & 0xff) < 100 && ((p >> 16) & 0xff) < 100) ++n;
    return n;
}

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

class BulletinPaneX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(Other.ok());
        auto* layout = new QVBoxLayout(&Window);
        layout->addStretch();
        Pane = new TBulletinPane(&Window);
        layout->addWidget(Pane);
        Pane->setText(QStringLiteral("今日公告：基金净值已更新，请查看"));
        Pane->installEventFilter(&Counter);
        Window.resize(500, 120);
        Window.show();
        Other.activate(static_cast<xcb_window_t>(Window.winId()));
        ASSERT_TRUE(WaitUntil("the window active and the marquee moving", [&] {
            return QGuiApplication::applicationState() == Qt::ApplicationActive && Pane->isScrolling();
        }, XDeadline));
    }

    TOtherProgram Other;
    QWidget Window;
    TBulletinPane* Pane = nullptr;
    TPaintCounter Counter;
};

// The steps move the text in the window while the pane is not painted again, and what they show is
// exactly what a paint of the pane at that place shows.
TEST_F(BulletinPaneX11, StepsAreDrawnWithoutARepaintAndMatchOne) {
    // Moving, with no paint of the pane in between (a late expose from the window manager
    // paints it once: the watch starts again from there).
    int paints = Counter.Paints;
    std::vector<uint32_t> before = PaneOnScreen(Window, *Pane);
    ASSERT_TRUE(WaitUntil("a step that moved the text on the screen with no paint of the pane", [&] {
        const std::vector<uint32_t> now = PaneOnScreen(Window, *Pane);
        if (Counter.Paints != paints) {
            paints = Counter.Paints;
            before = now;
            return false;
        }
        return now != before && BluePixels(now) > 0;
    }, XDeadline));

    // The picture the steps left, then the pane rests and Qt paints it at the same place.
    const std::vector<uint32_t> stepped = PaneOnScreen(Window, *Pane);
    paints = Counter.Paints;
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    ASSERT_FALSE(Pane->isScrolling());
    ASSERT_TRUE(WaitUntil("a paint of the resting pane", [&] { return Counter.Paints > paints; }, XDeadline));
    EXPECT_EQ(PaneOnScreen(Window, *Pane), stepped);
    EXPECT_GT(BluePixels(stepped), 0);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(Pane->isScrolling());
}

// Another program's window is activated: the marquee rests until the window manager gives the
// suite's window the focus again.
TEST_F(BulletinPaneX11, RestsWhileAnotherProgramIsActive) {
    const xcb_window_t other = Other.openWindow(20, 20, 200, 80, false);
    Other.activate(other);
    EXPECT_TRUE(WaitUntil("the other program active and the marquee resting", [&] {
        return QGuiApplication::applicationState() != Qt::ApplicationActive && !Pane->isScrolling();
    }, XDeadline));
    Other.activate(static_cast<xcb_window_t>(Window.winId()));
    EXPECT_TRUE(WaitUntil("the marquee moving again once the window is active", [&] { return Pane->isScrolling(); }, XDeadline));
    Other.closeWindow(other);
}

// The window is minimised through the window manager: the marquee rests until it is restored.
TEST_F(BulletinPaneX11, RestsWhileMinimised) {
    Window.showMinimized();
    EXPECT_TRUE(WaitUntil("the window minimised and the marquee resting",
                          [&] { return Window.isMinimized() && !Pane->isScrolling(); }, XDeadline));
    Other.activate(static_cast<xcb_window_t>(Window.winId()));
    EXPECT_TRUE(WaitUntil("the window restored and the marquee moving",
                          [&] { return !Window.isMinimized() && Pane->isScrolling(); }, XDeadline));
}

// A window lies over the whole screen while the suite keeps the focus: the server reports the
// suite's window covered and the marquee rests; it moves again once the cover is gone.
TEST_F(BulletinPaneX11, RestsWhileWhollyCovered) {
    const xcb_window_t cover = Other.openWindow(0, 0, Other.screenWidth(), Other.screenHeight(), true);
    EXPECT_TRUE(WaitUntil("the window reported covered and the marquee resting",
                          [&] { return Pane->isCovered() && !Pane->isScrolling(); }, XDeadline));
    EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    Other.closeWindow(cover);
    EXPECT_TRUE(WaitUntil("the cover gone and the marquee moving",
                          [&] { return !Pane->isCovered() && Pane->isScrolling(); }, XDeadline));
}

}  // namespace
