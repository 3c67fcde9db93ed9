// The one entry of libSelkiran.so. The host loads the library for one call, calls ShowMainFrm on
// its window thread and unloads the library when it returns; so the dialog, and with it the
// download thread it joins, is gone before the call returns.
#include <QApplication>

#include <memory>

#include "frmChooseFund.h"
#include "selkiran_export.h"
#include "uQtChinese.h"

extern "C" SELKIRAN_EXPORT int ShowMainFrm(void* Owner, int Kind, const char* Code, const char* Name) {
    // The screening dialog takes no owner, kind, code or name.
    (void)Owner, (void)Kind, (void)Code, (void)Name;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    InstallQtChinese();   // a host that has not loaded Qt's Chinese texts yet
    try {
        auto dialog = std::make_unique<TChooseFund>(nullptr);
        dialog->InitChooseFund();
        dialog->exec();
    } catch (...) {
        // Nothing may cross the C boundary; the dialog (and its thread) is already gone here.
    }
    return 0;
}
