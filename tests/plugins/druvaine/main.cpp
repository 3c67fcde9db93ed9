// One QApplication for every dialog test (offscreen platform). The dialogs compiled into this
// executable use Druvaine's download center, which ends with the dialog's data item.
#include <QApplication>
#include <gtest/gtest.h>

#include "download/uDownCenter.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetDownCenterVariant(TDownVariant::Druvaine);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
