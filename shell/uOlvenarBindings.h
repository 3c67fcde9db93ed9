#pragma once
// The main program's bindings to the data pages, the login form, the configuration center and the
// code table: the functions of the libraries it links. Header only: whatever includes it links
// Morvith, Gavrelle, Corvane and Istravel, as the main program does.
#include "FrmMain.h"
#include "Gavrelle.h"
#include "interfaces/uPublicInterface.h"
#include "window/uF10Exports.h"

inline TShellBindings OlvenarBindings() {
    TShellBindings bindings;
    bindings.F10Initialization = &F10Initialization;
    bindings.F10ShowCodeNum = &F10ShowCodeNum;
    bindings.F10ChangeWindowPos = &F10ChangeWindowPos;
    bindings.DestroyF10 = &DestroyF10;
    bindings.OpenLoginForm = &OpenLoginForm;
    bindings.CreateCorvaneCenterObject = &CreateCorvaneCenterObject;
    bindings.CreateIstravelObject = &CreateIstravelObject;
    return bindings;
}
