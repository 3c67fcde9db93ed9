#pragma once
// The screenshot tests: pictures of the windows for a person to look at, saved below
// TIRROWAN_SCREENSHOT_DIR (./test.sh sets it to a folder of the build, so they run in CI; without
// it they skip). Each picture must be written and must not be blank: a window that painted
// nothing, or a grab of a window that was never laid out, fails the test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// TIRROWAN_SCREENSHOT_DIR, created; empty when unset.
inline QString ScreenshotDir() {
    const QString dir = qEnvironmentVariable("TIRROWAN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QDir().mkpath(dir);
    return dir;
}

// Saves Picture as Path and checks the file: there, readable, and of more than one colour.
inline void ExpectPictureSaved(const QPixmap& Picture, const QString& Path) {
    SCOPED_TRACE(Path.toStdString());
    ASSERT_FALSE(Picture.isNull());
    QDir().mkpath(QFileInfo(Path).absolutePath());
    ASSERT_TRUE(Picture.save(Path));
    const QImage back(Path);
    ASSERT_FALSE(back.isNull()) << "not written";
    ASSERT_GT(back.width(), 1);
    ASSERT_GT(back.height(), 1);
    const QRgb first = back.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < back.height() && !varied; ++y)
        for (int x = 0; x < back.width() && !varied; ++x) varied = back.pixel(x, y) != first;
    EXPECT_TRUE(varied) << "blank picture";
}

inline void SaveShot(QWidget& Window, const QString& Path) { ExpectPictureSaved(Window.grab(), Path); }
inline void SaveShot(QWidget* Window, const QString& Path) {
    ASSERT_NE(Window, nullptr);
    SaveShot(*Window, Path);
}
