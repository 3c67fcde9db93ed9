#pragma once
// The main program's bindings to the data pages, the login form, the configuration center and the
// code table. The login form, the configuration center and the code table come from the libraries
// the program links (Gavrelle, Corvane, Istravel). The data pages library (Morvith) is opened from
// the program's own folder when the main window first needs it, after the login window has
// painted: it brings Qt Charts and OpenGL with it, which the start does not need.
#include <QCoreApplication>
#include <QLibrary>

#include "FrmMain.h"
#include "Gavrelle.h"
#include "MessageService.h"
#include "interfaces/uPublicInterface.h"
#include "window/uF10Exports.h"

namespace olvenar_bindings {

// The data pages library, opened on the first call (Load) and never closed: its windows live as
// long as the main window. A library that cannot be opened is reported once.
inline QLibrary* Morvith(bool Load) {
    static QLibrary* library = nullptr;
    static bool tried = false;
    if (!tried && Load) {
        tried = true;
        auto* lib = new QLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/libMorvith.so"));
        if (lib->load()) {
            library = lib;
        } else {
            MessageService::current().error(QStringLiteral("无法加载数据页面库：%1").arg(lib->errorString()));
            delete lib;
        }
    }
    return library;
}

// The function Name of the data pages library, of type F; null when the library
// is not open (and Load is false) or could not be opened.
template <class F>
F MorvithFunction(const char* Name, bool Load = true) {
    QLibrary* lib = Morvith(Load);
    return lib ? reinterpret_cast<F>(lib->resolve(Name)) : nullptr;
}

}  // namespace olvenar_bindings

inline TShellBindings OlvenarBindings() {
    using olvenar_bindings::MorvithFunction;
    TShellBindings bindings;
    bindings.F10Initialization = [](void* AppHandle, void* ParentWnd, IIstravel* CodeTable, ICorvaneCenter* Center) {
        if (auto f = MorvithFunction<decltype(&F10Initialization)>("F10Initialization")) f(AppHandle, ParentWnd, CodeTable, Center);
    };
    bindings.F10ShowCodeNum = [](int Code, unsigned char Page) {
        if (auto f = MorvithFunction<decltype(&F10ShowCodeNum)>("F10ShowCodeNum")) f(Code, Page);
    };
    bindings.F10ChangeWindowPos = [] {
        if (auto f = MorvithFunction<decltype(&F10ChangeWindowPos)>("F10ChangeWindowPos", false)) f();
    };
    // Nothing to destroy when the pages never opened.
    bindings.DestroyF10 = [] {
        if (auto f = MorvithFunction<decltype(&DestroyF10)>("DestroyF10", false)) f();
    };
    bindings.LoadF10 = [] { olvenar_bindings::Morvith(true); };
    bindings.OpenLoginForm = &OpenLoginForm;
    bindings.CreateCorvaneCenterObject = &CreateCorvaneCenterObject;
    bindings.CreateIstravelObject = &CreateIstravelObject;
    return bindings;
}
