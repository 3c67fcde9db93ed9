#pragma once
// The login library Gavrelle (libGavrelle.so): OpenLoginForm shows the modal login form over the
// host's main window (a QWidget* passed as void*). The form posts the user name and password to
// the data server's login address ([Server] Host of System/config.ini + "/F10DATA/Login") and, on
// success, saves the login result it receives atomically as System/Olvenar.F10.
// Result: 1 when the login succeeded and the file was written, 0 on failure or cancel.
// No password is ever stored.

#include "gavrelle_export.h"

extern "C" GAVRELLE_EXPORT int OpenLoginForm(void* MainWnd);
