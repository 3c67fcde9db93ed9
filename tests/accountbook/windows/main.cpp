/*
 * Runs every test inside one QApplication, keeping any Qt platform already set or else choosing
 * offscreen, with the Quendal download variant.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "download/uDownCenter.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetDownCenterVariant(TDownVariant::Quendal);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
