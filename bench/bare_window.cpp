// The bare side of bench_startup: a Qt program with one plain window and nothing else linked,
// which writes one line once the window has painted and ends at once.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {
class TWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent* Event) override {
        QWidget::paintEvent(Event);
        // After the paint and the flush of this turn of the event loop.
        QTimer::singleShot(0, [] {
            std::puts("painted");
            std::fflush(stdout);
            std::_Exit(0);
        });
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TWindow window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
