// The idle anchor of tools/idle_cpu.sh: a Qt main window with a menu bar and a status bar whose
// label shows the time once a second, nothing else linked. What the suite costs at rest is set
// against what this costs in the same run.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare clock"));
    window.menuBar()->addMenu(QStringLiteral("系统"));
    window.menuBar()->addMenu(QStringLiteral("帮助"));
    auto* clock = new QLabel(&window);
    window.statusBar()->addPermanentWidget(clock);
    const auto tick = [clock] { clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-M-d H:mm:ss"))); };
    tick();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start(1000);
    window.resize(745, 535);
    window.show();
    return app.exec();
}
