// Pictures of the shell's dialogs for a person to look at: run with TIRROWAN_SCREENSHOT_DIR set
// (under xvfb-run with QT_QPA_PLATFORM=xcb for real fonts and frames); skipped otherwise.
#include <QComboBox>
#include <QProgressBar>

#include "Screenshot.h"
#include "WaitUntil.h"
#include "ShellFixture.h"
#include "frmAbout.h"
#include "frmBackAcc.h"
#include "frmHelpTopic.h"

namespace {

void Save(QWidget& w, const char* name) {
    w.show();
    ASSERT_TRUE(WaitShown(w));
    SaveShot(w, QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR")) + "/" + name);
}

TEST(ShellScreenshots, Dialogs) {
    if (qgetenv("TIRROWAN_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP() << "TIRROWAN_SCREENSHOT_DIR not set";
    TBackAccount backup;
    backup.SetMode(1);
    backup.ProgressBar1->setValue(40);
    Save(backup, "backup.png");
    TBackAccount restore;
    restore.SetMode(2);
    Save(restore, "restore.png");
    THelpTopic help;
    help.RzComboBox1->setCurrentIndex(7);
    Save(help, "help.png");
    TAboutFrm about("http://127.0.0.1:8610/");
    Save(about, "about.png");
}

}  // namespace
