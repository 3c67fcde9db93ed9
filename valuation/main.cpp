// Tavrosk: the real-time valuation program. It is started with an argument it does not read.
#include <QApplication>

#include "base/MemoryReuse.h"
#include "frmForeCast.h"
#include "uQtChinese.h"

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();   // the heap policy of every program of the suite
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tirrowan基金实时估算平台"));
    InstallQtChinese();
    TForeCast form;
    form.show();
    return app.exec();
}
