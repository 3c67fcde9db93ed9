// Tavrosk: the real-time valuation program. It is started with an argument it does not read.
#include <QApplication>

#include "frmForeCast.h"
#include "uQtChinese.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tirrowan基金实时估算平台"));
    InstallQtChinese();
    TForeCast form;
    form.show();
    return app.exec();
}
