/*
 * Runs the account dialog in two modes. Mode 0 adds an account and hides the old-password row.
 * Mode 1 changes a password: it shows AccountName read-only and asks for the old password. The
 * caller sets Mode and AccountName, calls InitDialog, then runs the dialog. The OK handler copies
 * all four texts into the public fields and sets Accepted only after its checks pass.
 */
#include "frmEditAccount.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "MessageService.h"

namespace {
QLineEdit* PasswordEdit(QWidget* Parent, const char* Name) {
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Name);
    // Passwords are capped at 16 characters and echoed masked.
    e->setMaxLength(16);
    e->setEchoMode(QLineEdit::Password);
    return e;
}
}  // namespace

TEditAccount::TEditAccount(QWidget* Owner) : QDialog(Owner) {
    setObjectName("EditAccount");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("用户名称：", this), 0, 0);
    NAME = new QLineEdit(this);
    NAME->setObjectName("NAME");
    grid->addWidget(NAME, 0, 1);
    STATIC_OLD = new QLabel("原始密码：", this);
    STATIC_OLD->setObjectName("STATIC_OLD");
    grid->addWidget(STATIC_OLD, 1, 0);
    OLDPASSWORD = PasswordEdit(this, "OLDPASSWORD");
    grid->addWidget(OLDPASSWORD, 1, 1);
    grid->addWidget(new QLabel("用户密码：", this), 2, 0);
    PASSWORD = PasswordEdit(this, "PASSWORD");
    grid->addWidget(PASSWORD, 2, 1);
    QUEREN = new QLabel("确认密码：", this);
    QUEREN->setObjectName("QUEREN");
    grid->addWidget(QUEREN, 3, 0);
    VERIFY = PasswordEdit(this, "VERIFY");
    grid->addWidget(VERIFY, 3, 1);
    auto* buttons = new QHBoxLayout;
    RzBitBtn1 = new QPushButton("确定", this);
    RzBitBtn1->setObjectName("RzBitBtn1");
    RzBitBtn2 = new QPushButton("取消", this);
    RzBitBtn2->setObjectName("RzBitBtn2");
    buttons->addStretch(1);
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TEditAccount::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TEditAccount::RzBitBtn2Click);
}

void TEditAccount::InitDialog() {
    // Clears the result and every password text, so a reused dialog starts blank.
    Accepted = false;
    PASSWORD->clear();
    VERIFY->clear();
    OLDPASSWORD->clear();
    if (Mode == 0) {
        setWindowTitle("增加帐户");
        STATIC_OLD->hide();
        OLDPASSWORD->hide();
        NAME->setEnabled(true);
        NAME->clear();
    } else {
        setWindowTitle("修改密码");
        STATIC_OLD->show();
        OLDPASSWORD->show();
        NAME->setEnabled(false);
        NAME->setText(AccountName);
    }
}

void TEditAccount::RzBitBtn1Click() {
    MessageService& ms = MessageService::current();
    AccountName = NAME->text();
    NewPassword = PASSWORD->text();
    VerifyPassword = VERIFY->text();
    OldPassword = OLDPASSWORD->text();
    // In both modes the name must be set and the two new texts must match; in Mode 0 two empty
    // passwords still pass.
    if (AccountName.isEmpty() || NewPassword != VerifyPassword) {
        ms.information("密码输入无效或帐户名称为空.");
        return;
    }
    if (Mode == 1) {
        // Without a CheckOldPassword callback, no password change is accepted.
        if (!CheckOldPassword || !CheckOldPassword(OldPassword)) {
            ms.information("只有正确输入原来的密码，才有权限进行修改.");
            return;
        }
        // Only a password change refuses blank passwords; texts of only whitespace count as blank.
        if (NewPassword.trimmed().isEmpty() || VerifyPassword.trimmed().isEmpty()) {
            ms.information("用户密码项或确认密码项为空，无法修改，请重新输入.");
            return;
        }
    }
    // Accepted is set before accept(), so it is already true when the caller's exec returns.
    Accepted = true;
    accept();
}

void TEditAccount::RzBitBtn2Click() { reject(); }
