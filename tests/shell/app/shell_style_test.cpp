// The main program's style: the main window is built and shown as the program starts it, up to
// its login, without Qt loading any image format plugin; the extension buttons' pictures are there.
#include <link.h>

#include <QStyleFactory>
#include <QToolBar>

#include <cstring>

#include "ShellFixture.h"
#include "uShellStyle.h"

namespace {

bool ImageFormatPluginLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* Info, size_t, void* Found) {
            if (Info->dlpi_name && std::strstr(Info->dlpi_name, "/imageformats/")) *static_cast<bool*>(Found) = true;
            return 0;
        },
        &found);
    return found;
}

// Installs the main program's style for one test and puts the process's own back after it.
class ShellStyleTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        FOldStyle = QApplication::style()->name();
        QApplication::setStyle(new TShellStyle);
    }
    void TearDown() override {
        ShellTest::TearDown();
        QApplication::setStyle(QStyleFactory::create(FOldStyle));
    }
    QString FOldStyle;
};

TEST_F(ShellStyleTest, TheMainWindowStartsWithoutImageFormatPlugins) {
    if (ImageFormatPluginLoaded()) GTEST_SKIP() << "an earlier test of this process loaded the plugins";
    StartWindow();
    Window->RzToolbar1->resize(40, Window->RzToolbar1->height());   // too narrow: its extension button shows
    QApplication::processEvents();
    EXPECT_FALSE(ImageFormatPluginLoaded());
}

TEST_F(ShellStyleTest, TheExtensionButtonsHavePicturesAtTheirSizes) {
    for (const auto pixmap : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(int(pixmap));
        const QIcon icon = QApplication::style()->standardIcon(pixmap);
        ASSERT_FALSE(icon.isNull());
        for (int size : {8, 16, 32}) {
            const QImage image = icon.pixmap(size).toImage();
            EXPECT_EQ(image.width(), size);
            // Something is drawn: not every pixel is transparent.
            bool drawn = false;
            for (int y = 0; y < image.height() && !drawn; ++y)
                for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) > 0;
            EXPECT_TRUE(drawn) << size;
        }
    }
    // Every other picture is the base style's.
    EXPECT_FALSE(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).isNull());
}

}  // namespace
