// The anchors of bench_startup: a Qt program with one plain window and nothing else linked, which
// writes one line once the window has painted and ends at once (BenchFirstPaint.h).
//   --bare     the window alone;
//   --chinese  the window with one line of Chinese text in a label, in the application's font as
//              the suite's windows use it: what it costs to show any Chinese text at all (the font
//              database, the fallback to a font with Chinese glyphs, shaping and glyphs).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

#include "BenchFirstPaint.h"

namespace {
class TWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent* Event) override {
        QWidget::paintEvent(Event);
        bench::TFirstPaintEnd::Post("painted");
    }
};
}  // namespace

int main(int argc, char** argv) {
    bool chinese = false;
    for (int i = 1; i < argc; ++i) chinese = chinese || std::strcmp(argv[i], "--chinese") == 0;
    QApplication app(argc, argv);
    TWindow window;
    if (chinese) {
        // The line the main window's status bar shows before a login.
        auto* line = new QLabel(QString::fromUtf8("您还未登录，请点击左上角“系统”进行登录。"), &window);
        line->move(8, 8);
    }
    window.resize(400, 300);
    window.show();
    return app.exec();
}
