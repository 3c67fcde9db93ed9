/*
 * Runs the login form modally over MainWnd; returns 1 only when the form was accepted.
 */
#include "Gavrelle.h"

#include <QWidget>

#include "uLoginForm.h"

int OpenLoginForm(void* MainWnd) {
    TLoginForm form(static_cast<QWidget*>(MainWnd));
    return form.exec() == QDialog::Accepted ? 1 : 0;
}
