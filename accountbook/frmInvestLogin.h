#pragma once
// TInvestLogin: Quendal's login window and main form. The investor picks an account of
// Account.dat, types its password and opens the account's main window; the account panel adds
// accounts, changes passwords and deletes accounts. Passwords are checked against their hashes in
// Account.key (TAccountBook); "记住密码" keeps only the flag, so no password is ever filled in.
#include <QDialog>

#include <functional>
#include <string>

#include "uAccountList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TEditAccount;

class TInvestLogin : public QDialog {
    Q_OBJECT
public:
    // Reads Account.dat and Account.key; throws EF10DataError when they are damaged.
    explicit TInvestLogin(QWidget* Owner = nullptr);
    // Makes the window and hands it to Run (the program's main form: show it and run it). A list
    // of accounts that cannot be read stops the window before it shows: the account book's own
    // message says why, and the answer is false.
    static bool Open(const std::function<void(TInvestLogin&)>& Run);

    TAccountBook Book;

    QLabel* HelpLink;
    QComboBox* RzComboBox1;
    QLineEdit* PASSWORD;
    QCheckBox* CHECK;
    QPushButton* RzBitBtn1;
    QPushButton* RzBitBtn2;
    QPushButton* RzBitBtn3;
    QWidget* pnlInfo;
    QTreeWidget* TLInfo;
    QPushButton* RzBitBtn4;
    QPushButton* RzBitBtn5;
    QPushButton* RzBitBtn6;

    void RefreshWindow();
    void RzBitBtn1Click();   // login
    void RzBitBtn3Click();   // the account panel on and off
    void RzBitBtn4Click();   // add account
    void RzBitBtn5Click();   // change password
    void RzBitBtn6Click();   // delete account
    void RzComboBox1Change();
    // The table row last clicked (-1: none yet).
    int SelectedRow() const { return FSelectedRow; }
    void TLInfoClick(int Row);

    // Opens the main window of an account (prefix and the password as typed); replaceable in tests.
    std::function<void(TInvestLogin& Login, const std::string& Prefix, const std::string& Password)> OpenAccount;
    // Shows the account dialog modally; replaceable in tests.
    std::function<void(TEditAccount& Dialog)> ExecEditAccount;
    // Asks for the password of the account about to be deleted; false when cancelled.
    std::function<bool(const QString& AccountName, QString& Password)> AskPassword;

private:
    void ShowResult(TAccountResult Result);
    void PaintRows();
    int FSelectedRow = -1;
};
