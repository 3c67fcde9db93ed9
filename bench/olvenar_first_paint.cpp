// The login side of bench_startup: built with the main program's own main.cpp and linked with
// exactly what the main program links (bench/CMakeLists.txt takes both from the Olvenar target), so
// the start is the user's start. This file adds only a watch on the paints: once the application's
// modal window has painted, the process reports it and ends (BenchFirstPaint.h). The start-up
// opens the login form as that window; any other modal window (a message box of the start-up)
// reports "another window", which fails the benchmark.
#include <QApplication>
#include <QWidget>

#include "BenchFirstPaint.h"

namespace {

class TLoginPaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && Object->isWidgetType()) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && static_cast<QWidget*>(Object)->window() == modal)
                bench::TFirstPaintEnd::Post(modal->objectName() == QLatin1String("LoginForm") ? "painted" : "another window");
        }
        return false;
    }
};

// Runs as the application object is made, before main() builds any window.
void WatchPaints() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new TLoginPaintWatch(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchPaints)
