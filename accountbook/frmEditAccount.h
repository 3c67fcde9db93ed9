#pragma once
// TEditAccount: the small dialog that adds an account (mode 0) or changes its password (mode 1).
// The stored password is never at hand (only its hash is kept): the old password of a change is
// checked through CheckOldPassword, which the caller binds to the account list.
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TEditAccount : public QDialog {
    Q_OBJECT
public:
    explicit TEditAccount(QWidget* Owner = nullptr);

    int Mode = 0;   // 0 add account, 1 change password
    bool Accepted = false;
    QString AccountName;
    QString NewPassword;
    QString VerifyPassword;
    QString OldPassword;
    // Mode 1: true when the typed old password opens the account.
    std::function<bool(const QString& OldPassword)> CheckOldPassword;

    QLineEdit* NAME;
    QLineEdit* OLDPASSWORD;
    QLineEdit* PASSWORD;
    QLineEdit* VERIFY;
    QLabel* STATIC_OLD;
    QLabel* QUEREN;
    QPushButton* RzBitBtn1;
    QPushButton* RzBitBtn2;

    void InitDialog();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
};
