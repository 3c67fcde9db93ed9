/*
 * Installs Qt's own zh_CN translation into the running application, at most once. A property set
 * on the application object records success, so later calls return at once.
 */
#include "uQtChinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
const char* const kInstalled = "tirrowanQtChinese";
}

bool InstallQtChinese() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // The flag is stored on the application rather than in this library, so every caller in the
    // process sees it.
    if (app->property(kInstalled).toBool()) return true;
    // Owned by the application, so it outlives a plug-in that installed it and was unloaded.
    auto* translator = new QTranslator(app);
    const QString name = QStringLiteral("qtbase_zh_CN");
    // If Qt's translations folder has no such file, a fixed system path is tried next.
    const bool loaded = translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
                        translator->load(name, QStringLiteral("/usr/share/qt6/translations"));
    // On failure the flag stays unset, so a later call tries again.
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    app->setProperty(kInstalled, true);
    return true;
}
