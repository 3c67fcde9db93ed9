// Druvaine's entry: ShowMainFrm shows the sales-agency dialog (kind 1) or the historical
// net-value dialog (kind 2) modally for one fund and returns when it is closed. Any other kind
// returns at once. Texts arrive as UTF-8; a null text reads as empty. Nothing of the plug-in
// runs after the call: the dialog's data item ends the download center with it, and the call
// waits for the last download worker before it returns.
#include <QApplication>

#include <string>

#include "frmLsjz.h"
#include "frmXszg.h"
#include "download/uDownCenter.h"
#include "druvaine_export.h"
#include "uQtChinese.h"


namespace {
template <class TForm>
void ShowForm(QWidget* Owner, const std::string& Code, const std::string& Name) {
    TForm form(Owner);
    form.InitForm(Code, Name);
    form.exec();
}
}  // namespace

extern "C" DRUVAINE_EXPORT int ShowMainFrm(void* owner, int kind, const char* code, const char* name) {
    if (kind != 1 && kind != 2) return 0;
    // Widgets need the host's application object; without one nothing can be shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    InstallQtChinese();   // a host that has not loaded Qt's Chinese texts yet
    const std::string codeText = code ? code : "";
    const std::string nameText = name ? name : "";
    SetDownCenterVariant(TDownVariant::Druvaine);
    try {
        QWidget* parent = static_cast<QWidget*>(owner);
        if (kind == 1) ShowForm<TXszgForm>(parent, codeText, nameText);
        else ShowForm<TLsjzForm>(parent, codeText, nameText);
    } catch (...) {
        // Nothing may cross the C boundary into the host.
    }
    WaitForDownWorkers();
    return 0;
}
