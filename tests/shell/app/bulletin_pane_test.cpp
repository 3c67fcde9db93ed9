// The status-bar marquee: its steps run only while it can be seen, and what it draws is its text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <xcb/xcb.h>

#include "uBulletinPane.h"
#include "WaitUntil.h"

namespace {

TEST(BulletinPane, StepsRunOnlyWhileTheWindowCanBeSeen) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* pane = new TBulletinPane(&window);
    layout->addWidget(pane);
    pane->setText(QStringLiteral("今日公告：基金净值已更新"));
    EXPECT_FALSE(pane->isScrolling());   // never shown yet
    window.show();
    EXPECT_TRUE(pane->isScrolling());
    window.hide();
    EXPECT_FALSE(pane->isScrolling());
    window.show();
    EXPECT_TRUE(pane->isScrolling());
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(pane->isScrolling());
    window.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(pane->isScrolling());
    pane->hide();
    EXPECT_FALSE(pane->isScrolling());
    pane->show();
    EXPECT_TRUE(pane->isScrolling());
    // Another program takes the focus: the marquee rests until the suite has it again.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    emit app->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(pane->isScrolling());
    pane->hide();
    pane->show();
    EXPECT_FALSE(pane->isScrolling());
    emit app->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(pane->isScrolling());
}

// The X server reports the window wholly covered by other windows: the marquee rests until a
// part of it can be seen again. Notices about other windows change nothing.
TEST(BulletinPane, RestsWhileItsWindowIsWhollyCovered) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* pane = new TBulletinPane(&window);
    layout->addWidget(pane);
    pane->setText(QStringLiteral("今日公告：基金净值已更新"));
    window.show();
    ASSERT_TRUE(pane->isScrolling());
    const auto notice = [&](xcb_window_t Window, uint8_t State) {
        xcb_visibility_notify_event_t e {};
        e.response_type = XCB_VISIBILITY_NOTIFY;
        e.window = Window;
        e.state = State;
        EXPECT_FALSE(pane->nativeEventFilter("xcb_generic_event_t", &e, nullptr));   // Qt sees it too
    };
    const auto own = static_cast<xcb_window_t>(window.winId());
    notice(own + 1, XCB_VISIBILITY_FULLY_OBSCURED);
    EXPECT_TRUE(pane->isScrolling());
    notice(own, XCB_VISIBILITY_FULLY_OBSCURED);
    EXPECT_TRUE(pane->isCovered());
    EXPECT_FALSE(pane->isScrolling());
    notice(own, XCB_VISIBILITY_PARTIALLY_OBSCURED);
    EXPECT_TRUE(pane->isScrolling());
    notice(own, XCB_VISIBILITY_FULLY_OBSCURED);
    EXPECT_FALSE(pane->isScrolling());
    notice(own, XCB_VISIBILITY_UNOBSCURED);
    EXPECT_TRUE(pane->isScrolling());
    // Any other kind of event is passed on untouched.
    xcb_generic_event_t other {};
    other.response_type = XCB_EXPOSE;
    EXPECT_FALSE(pane->nativeEventFilter("xcb_generic_event_t", &other, nullptr));
    EXPECT_TRUE(pane->isScrolling());
}

// Counts the pixels of the pane's text colour in a picture of the pane.
int BluePixels(TBulletinPane& Pane) {
    const QImage img = Pane.grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 100 && c.green() < 100) ++n;
        }
    return n;
}

TEST(BulletinPane, DrawsItsTextAgainAfterAChange) {
    TBulletinPane pane;
    pane.resize(300, 20);
    pane.setScrollDelay(1);
    pane.setText(QStringLiteral("公告"));
    pane.show();
    // setText starts the text at the right edge; the steps bring it into view.
    int shortText = 0;
    ASSERT_TRUE(WaitUntil("the short text stepped into view", [&] { return (shortText = BluePixels(pane)) > 40; }));
    pane.setText(QStringLiteral("今日公告：基金净值已更新，请查看"));
    EXPECT_EQ(BluePixels(pane), 0);   // the new text starts out of view, the old picture is gone
    // The new, longer text is drawn, not the old picture.
    EXPECT_TRUE(WaitUntil("the longer text drawn in view", [&] { return BluePixels(pane) > 3 * shortText; }));
}

}  // namespace
