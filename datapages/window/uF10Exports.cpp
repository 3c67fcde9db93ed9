// The exported functions of libMorvith.so. Each one catches everything: no exception crosses the
// C boundary into the host. Every export but F10Initialization does nothing before it.
#include "uQtChinese.h"
#include "window/uF10Exports.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "window/FrmF10.h"
#include "window/uControlCenter.h"
#include "interfaces/uPublicInterface.h"

namespace {
TControlCenter* gCenter = nullptr;
QPointer<QWidget> gAppWindow;   // owner of the library's message boxes and modal forms

template <class F>
void Guarded(F&& f) {
    try {
        if (gCenter) f(*gCenter);
    } catch (...) {
    }
}
}

void F10Initialization(void* AppHandle, void* ParentWnd, IIstravel* CodeTable, ICorvaneCenter* ConfigCenter) {
    try {
        if (!QApplication::instance()) return;
        InstallQtChinese();   // a host that has not loaded Qt's Chinese texts yet
        TIntfPtr<IIstravel> table(CodeTable);
        TIntfPtr<ICorvaneCenter> config(ConfigCenter);
        gCenter = TControlCenterFactory::GetControlCenter();
        gCenter->SetConfigCenter(config.get());
        gCenter->SetCodeTable(table.get());
        gCenter->InitForms(static_cast<QWidget*>(ParentWnd));
        gAppWindow = static_cast<QWidget*>(AppHandle);
    } catch (...) {
    }
}

void F10ShowCodeNum(int Code, unsigned char Page) {
    Guarded([&](TControlCenter& c) {
        c.SetPage(Page);
        c.ShowCode(Code);
    });
}

void DestroyF10() {
    try {
        if (!gCenter) return;
        gCenter = nullptr;
        TControlCenterFactory::FreeControlCenter();
    } catch (...) {
    }
}

void HideMainF10() { Guarded([](TControlCenter& c) { c.HideForms(); }); }
void ShowMainF10() { Guarded([](TControlCenter& c) { c.ShowForms(); }); }
void F10ChangeWindowPos() { Guarded([](TControlCenter& c) { c.ResizeForms(); }); }
void F10CopyDataToClipBoard() { Guarded([](TControlCenter& c) { c.CopyDataToClipBoard(); }); }
void F10SaveDataToFile() { Guarded([](TControlCenter& c) { c.SaveDataToFile(); }); }
void F10SendEmailAsText() { Guarded([](TControlCenter& c) { c.SendEmailAsText(); }); }
void F10SendEmailAsAttachment() { Guarded([](TControlCenter& c) { c.SendEmailAsAttachment(); }); }
void F10RefreshData() { Guarded([](TControlCenter& c) { c.RefreshData(); }); }
void F10PrintData() { Guarded([](TControlCenter& c) { c.PrintData(); }); }
void F10ShowAbout() { Guarded([](TControlCenter& c) { c.ShowAbout(); }); }
void GotoNavigate() { Guarded([](TControlCenter& c) { c.GotoNavigate(); }); }
