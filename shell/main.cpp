// Olvenar, the program the user starts: the main window hosts the data pages and opens them from
// its menus; the login form, the configuration center and the code table come from their libraries.
#include <QApplication>
#include <QScreen>

#include "FrmMain.h"
#include "uShellStyle.h"
#include "uOlvenarBindings.h"
#include "uQtChinese.h"
#include "base/MemoryReuse.h"

int main(int argc, char* argv[]) {
    KeepFreedMemoryForReuse();
    QApplication app(argc, argv);
    QApplication::setStyle(new TShellStyle);
    QApplication::setApplicationName(QString::fromUtf8("Tirrowan基金投资分析软件"));
    InstallQtChinese();

    const TShellBindings bindings = OlvenarBindings();

    // Released after the main window, in reverse order of declaration.
    TShellGlobals globals;
    int result = 0;
    {
        // The window makes the forms it keeps hidden beside it behind the login window, with the
        // start-up's other steps.
        TMainFrm mainFrm(globals, bindings);
        // Without a window manager (a bare X server) nothing honours "maximised": the window then
        // takes the screen's available area itself.
        if (QScreen* screen = QGuiApplication::primaryScreen()) mainFrm.setGeometry(screen->availableGeometry());
        mainFrm.showMaximized();
        result = app.exec();
    }
    return result;
}
