/*
 * Runs the account login dialog. The constructor builds the widgets, loads the account book, fills
 * the name box and table from it, and leaves the account panel disabled. Each button hands its
 * input to one TAccountBook call (Login, AddAccount, ChangePassword or DeleteAccount). A failure
 * is reported through ShowResult; a success rebuilds the box and table through RefreshWindow. The
 * clicked table row is kept in FSelectedRow, which every refresh resets. The edit and delete
 * buttons use that row as an index into Book.Accounts(). The modal steps sit in three replaceable
 * function members: OpenAccount, ExecEditAccount and AskPassword.
 */
#include "frmInvestLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

#include "uColumnFit.h"
#include "MessageService.h"
#include "frmEditAccount.h"
#include "frmManageInvest.h"
#include "uAccountFiles.h"
#include "uQuendalServices.h"
#include "base/uTimeUtils.h"

namespace {
QString Q(const std::string& Text) { return QString::fromStdString(Text); }
void Info(const QString& Text) { MessageService::current().information(Text); }
// Background of the one table row that PaintRows marks as selected.
const QColor YellowColor(255, 255, 0);
}  // namespace

TInvestLogin::TInvestLogin(QWidget* Owner) : QDialog(Owner) {
    setObjectName("InvestLogin");
    setWindowTitle("帐户登录");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    HelpLink = new QLabel("<a href=\"help\">图文并茂，通俗易懂地告诉你如何使用基金帐户管理功能（使用帮助）</a>", this);
    HelpLink->setObjectName("HelpLink");
    HelpLink->setTextFormat(Qt::RichText);
    HelpLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The lambda ignores the link text, so any activation of the label opens the same help.
    connect(HelpLink, &QLabel::linkActivated, this, [] { OpenQuendalHelp(); });
    layout->addWidget(HelpLink);

    auto* form = new QHBoxLayout;
    auto* fields = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("帐户名称：", this));
    RzComboBox1 = new QComboBox(this);
    RzComboBox1->setObjectName("RzComboBox1");
    RzComboBox1->setEditable(true);
    // A typed name is never added to the list; the list comes only from the book, through
    // RefreshWindow.
    RzComboBox1->setInsertPolicy(QComboBox::NoInsert);
    RzComboBox1->lineEdit()->setMaxLength(16);
    RzComboBox1->setMinimumWidth(180);
    nameRow->addWidget(RzComboBox1, 1);
    fields->addLayout(nameRow);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(new QLabel("帐户密码：", this));
    PASSWORD = new QLineEdit(this);
    PASSWORD->setObjectName("PASSWORD");
    PASSWORD->setMaxLength(16);
    PASSWORD->setEchoMode(QLineEdit::Password);
    passwordRow->addWidget(PASSWORD, 1);
    fields->addLayout(passwordRow);
    CHECK = new QCheckBox("记住密码", this);
    CHECK->setObjectName("CHECK");
    fields->addWidget(CHECK);
    form->addLayout(fields, 1);
    auto* buttons = new QVBoxLayout;
    RzBitBtn1 = new QPushButton("登录帐户", this);
    RzBitBtn1->setObjectName("RzBitBtn1");
    RzBitBtn1->setDefault(true);
    RzBitBtn2 = new QPushButton("取消登录", this);
    RzBitBtn2->setObjectName("RzBitBtn2");
    RzBitBtn3 = new QPushButton("设置帐户>> ", this);
    RzBitBtn3->setObjectName("RzBitBtn3");
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    buttons->addWidget(RzBitBtn3);
    form->addLayout(buttons);
    layout->addLayout(form);

    pnlInfo = new QWidget(this);
    pnlInfo->setObjectName("pnlInfo");
    auto* panel = new QVBoxLayout(pnlInfo);
    panel->setContentsMargins(0, 0, 0, 0);
    TLInfo = new QTreeWidget(pnlInfo);
    TLInfo->setObjectName("TLInfo");
    TLInfo->setHeaderLabels({"帐户序号", "用户名", "创建时间"});
    TLInfo->setRootIsDecorated(false);
    TLInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TLInfo->setColumnWidth(0, 70);
    TLInfo->setColumnWidth(1, 140);
    KeepColumnsFitted(TLInfo);
    TLInfo->setMinimumHeight(150);
    panel->addWidget(TLInfo);
    auto* panelButtons = new QHBoxLayout;
    RzBitBtn4 = new QPushButton("增加帐户(&A)", pnlInfo);
    RzBitBtn4->setObjectName("RzBitBtn4");
    RzBitBtn5 = new QPushButton("编辑帐户(&E)", pnlInfo);
    RzBitBtn5->setObjectName("RzBitBtn5");
    RzBitBtn6 = new QPushButton("删除帐户(&D)", pnlInfo);
    RzBitBtn6->setObjectName("RzBitBtn6");
    panelButtons->addWidget(RzBitBtn4);
    panelButtons->addWidget(RzBitBtn5);
    panelButtons->addWidget(RzBitBtn6);
    panel->addLayout(panelButtons);
    layout->addWidget(pnlInfo);

    connect(RzBitBtn1, &QPushButton::clicked, this, &TInvestLogin::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TInvestLogin::RzBitBtn3Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &TInvestLogin::RzBitBtn4Click);
    connect(RzBitBtn5, &QPushButton::clicked, this, &TInvestLogin::RzBitBtn5Click);
    connect(RzBitBtn6, &QPushButton::clicked, this, &TInvestLogin::RzBitBtn6Click);
    // Fires on every keystroke in the editable box as well as on picks from the list, so
    // RzComboBox1Change runs while a name is typed.
    connect(RzComboBox1, &QComboBox::currentTextChanged, this, [this] { RzComboBox1Change(); });
    // indexOfTopLevelItem gives -1 for an item that is not top level; TLInfoClick rejects it.
    connect(TLInfo, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* Item) { TLInfoClick(TLInfo->indexOfTopLevelItem(Item)); });

    // The default opens the account window modally: it gets the prefix and typed password, and
    // RefreshAccount runs before exec so the window shows the account's data.
    OpenAccount = [](TInvestLogin& Login, const std::string& Prefix, const std::string& Password) {
        TSuperviseInvest window(&Login);
        window.AccountPrefix = Prefix;
        window.AccountPassword = Password;
        window.RefreshAccount();
        window.exec();
    };
    ExecEditAccount = [](TEditAccount& Dialog) { Dialog.exec(); };
    // Password receives whatever getText returns even when cancelled; callers must test the
    // returned flag before using it.
    AskPassword = [this](const QString& AccountName, QString& Password) {
        bool ok = false;
        Password = QInputDialog::getText(this, "提示", "请输入帐户“" + AccountName + "”的密码：", QLineEdit::Password,
                                         QString(), &ok);
        return ok;
    };

    // FormCreate.
    Book.Load();
    {
        // Blocks the change signal so that filling the box here does not run RzComboBox1Change.
        // That handler would show the empty-book message or clear the password field before the
        // window is shown.
        const QSignalBlocker block(RzComboBox1);
        RefreshWindow();
        const TAccountList& accounts = Book.Accounts();
        if (!accounts.empty()) {
            RzComboBox1->setCurrentText(Q(accounts.front().AccountName));
            // Only the flag is remembered: the password itself is never kept to be filled in.
            CHECK->setChecked(accounts.front().RememberPassword == 1);
            PASSWORD->setFocus();
        }
    }
    // The panel and its three buttons stay disabled until RzBitBtn3Click turns them on.
    pnlInfo->setEnabled(false);
    RzBitBtn4->setEnabled(false);
    RzBitBtn5->setEnabled(false);
    RzBitBtn6->setEnabled(false);
    adjustSize();
}

// Only a std::exception from construction is caught and reported. The window is destroyed when
// Open returns, so Run must keep it running until it closes.
bool TInvestLogin::Open(const std::function<void(TInvestLogin&)>& Run) {
    std::unique_ptr<TInvestLogin> login;
    try {
        login = std::make_unique<TInvestLogin>();
    } catch (const std::exception& e) {
        MessageService::current().error(AccountFileErrorText(e));
        return false;
    }
    Run(*login);
    return true;
}

// Rebuilds the box and table from Book.Accounts() in book order, numbering rows from 1. The text
// typed in the box survives the rebuild, and signals stay blocked so no change handler runs.
void TInvestLogin::RefreshWindow() {
    const QSignalBlocker block(RzComboBox1);
    const QString typed = RzComboBox1->currentText();
    RzComboBox1->clear();
    TLInfo->clear();
    // Rows are new items now, so an old selection index could point at a different account.
    FSelectedRow = -1;
    int n = 0;
    for (const TAccountRecord& a : Book.Accounts()) {
        RzComboBox1->addItem(Q(a.AccountName));
        auto* item = new QTreeWidgetItem(TLInfo, {QString::number(++n), Q(a.AccountName), Q(a.CreateTime)});
        item->setTextAlignment(0, Qt::AlignCenter);
    }
    // On an editable box this restores the edit text even when the name is no longer in the list.
    RzComboBox1->setCurrentText(typed);
}

void TInvestLogin::RzBitBtn3Click() {
    // The current enabled state decides the direction, so each click flips panel, buttons and the
    // arrow in the caption together.
    const bool enable = !pnlInfo->isEnabled();
    pnlInfo->setEnabled(enable);
    RzBitBtn4->setEnabled(enable);
    RzBitBtn5->setEnabled(enable);
    RzBitBtn6->setEnabled(enable);
    RzBitBtn3->setText(enable ? "<<设置帐户" : "设置帐户>> ");
}

// With an empty book the hint is shown on every change of the text, including each keystroke.
void TInvestLogin::RzComboBox1Change() {
    if (Book.Accounts().empty()) {
        Info("您还没有创建自已的帐户,请点击右边第三个按钮“设置帐户>> ”创建新帐户!");
        return;
    }
    const int index = Book.FindAccount(RzComboBox1->currentText().toStdString());
    PASSWORD->clear();
    // An unknown name (index -1) unchecks the box; a known one shows its stored remember flag. The
    // field was just cleared, so no password ever follows the name.
    CHECK->setChecked(index >= 0 && Book.Accounts()[index].RememberPassword == 1);
}

void TInvestLogin::RzBitBtn1Click() {
    const int index = Book.FindAccount(RzComboBox1->currentText().toStdString());
    // A name not in the book does nothing and says nothing.
    if (index < 0) return;
    // Passwords are taken exactly as typed, in this window as in the account dialog that sets them:
    // blanks are part of a password.
    const std::string password = PASSWORD->text().toStdString();
    // The book reads the list afresh while it logs in: the account is named, not numbered, after it.
    const std::string name = Book.Accounts()[static_cast<size_t>(index)].AccountName;
    // The remember flag is passed so the book can store it with the account as part of the same
    // login.
    const TAccountResult result = Book.Login(static_cast<size_t>(index), password, CHECK->isChecked());
    if (result != TAccountResult::Ok) {
        ShowResult(result);
        // A refused password is typed again from an empty field, where the caret stands; the
        // account's name stays.
        if (result == TAccountResult::WrongPassword || result == TAccountResult::KeyChanged) {
            PASSWORD->clear();
            PASSWORD->setFocus();
        }
        return;
    }
    std::string prefix;
    // A name that yields no file prefix is reported as InvalidName, and no window opens.
    if (!MakeAccountPrefix(name, prefix)) {
        ShowResult(TAccountResult::InvalidName);
        return;
    }
    // Refreshes before the account window opens, so the login window already shows the list the
    // book now holds when that window closes.
    RefreshWindow();
    // With no OpenAccount set, a successful login ends here without opening anything.
    if (OpenAccount) OpenAccount(*this, prefix, password);
}

void TInvestLogin::ShowResult(TAccountResult Result) {
    switch (Result) {
        case TAccountResult::Ok: break;
        case TAccountResult::WrongPassword: Info("密码输入错误!"); break;
        case TAccountResult::NameExists: Info("该帐户名已经存在!"); break;
        // A name that cannot name the account's files (a path separator, "..", control characters).
        case TAccountResult::InvalidName: Info("帐户名称不能用作文件名,请换一个名称."); break;
        // NoSuchAccount shows no message; the refresh below still runs.
        case TAccountResult::NoSuchAccount: break;
        case TAccountResult::WriteFailed: MessageService::current().error("帐户文件无法写入."); break;
        // Another window or program changed the list since this window read it: the list shown is
        // now the current one, and nothing was written.
        case TAccountResult::NotListed: Info("该帐户已被删除,请重新选择帐户."); break;
        case TAccountResult::KeyChanged: Info("该帐户的密码已被修改,请用新密码重新输入."); break;
        case TAccountResult::Busy: Info("帐户文件正被其他程序写入,请稍后再试."); break;
        case TAccountResult::NoLock: MessageService::current().error("无法创建锁文件(文件夹不可写或磁盘已满),帐户文件未作改动."); break;
        case TAccountResult::Unreadable: MessageService::current().error("帐户文件无法读取,未作任何改动."); break;
    }
    // Whatever the answer, the book now holds the list as the files hold it.
    if (Result != TAccountResult::Ok && Result != TAccountResult::WrongPassword) RefreshWindow();
}

// Mode 0 sets the dialog up for a new account. A cancelled dialog leaves the book untouched, and
// the creation time is taken when the book adds the account.
void TInvestLogin::RzBitBtn4Click() {
    TEditAccount dialog(this);
    dialog.Mode = 0;
    dialog.InitDialog();
    ExecEditAccount(dialog);
    if (!dialog.Accepted) return;
    const TAccountResult result =
        Book.AddAccount(dialog.AccountName.toStdString(), dialog.NewPassword.toStdString(), Now());
    if (result != TAccountResult::Ok) {
        ShowResult(result);
        return;
    }
    RefreshWindow();
}

void TInvestLogin::RzBitBtn5Click() {
    // Checked against the book's size too, not only against -1, so a stale row can never index
    // past the list.
    if (FSelectedRow < 0 || FSelectedRow >= static_cast<int>(Book.Accounts().size())) {
        Info("没有选择被编辑的内容.");
        return;
    }
    const size_t index = static_cast<size_t>(FSelectedRow);
    TEditAccount dialog(this);
    // Mode 1 edits an existing account. The dialog checks the old password through
    // CheckOldPassword before it accepts, and the book checks it again in ChangePassword.
    dialog.Mode = 1;
    dialog.AccountName = Q(Book.Accounts()[index].AccountName);
    // Captures the index by value. The lambda only runs inside the modal exec below, while this
    // window is alive.
    dialog.CheckOldPassword = [this, index](const QString& Old) { return Book.CheckPassword(index, Old.toStdString()); };
    dialog.InitDialog();
    ExecEditAccount(dialog);
    if (!dialog.Accepted) return;
    const TAccountResult result = Book.ChangePassword(index, dialog.OldPassword.toStdString(),
                                                      dialog.NewPassword.toStdString(), Now());
    if (result != TAccountResult::Ok) {
        ShowResult(result);
        return;
    }
    RefreshWindow();
}

void TInvestLogin::RzBitBtn6Click() {
    if (FSelectedRow < 0 || FSelectedRow >= static_cast<int>(Book.Accounts().size())) {
        Info("没有选择被删除的内容.");
        return;
    }
    const size_t index = static_cast<size_t>(FSelectedRow);
    // Two steps, each cancellable: confirm the deletion, then give the account's password. Only
    // the book's DeleteAccount decides whether that password is right.
    if (!MessageService::current().question("提示", "真的要进行删除?")) return;
    QString password;
    // An unset AskPassword cancels the deletion as a cancelled prompt would.
    if (!AskPassword || !AskPassword(Q(Book.Accounts()[index].AccountName), password)) return;
    const TAccountResult result = Book.DeleteAccount(index, password.toStdString());
    if (result != TAccountResult::Ok) {
        ShowResult(result);
        return;
    }
    RefreshWindow();
}

void TInvestLogin::TLInfoClick(int Row) {
    // Out-of-range rows, such as -1, leave the selection and colours as they were.
    if (Row < 0 || Row >= TLInfo->topLevelItemCount()) return;
    FSelectedRow = Row;
    TLInfo->setCurrentItem(TLInfo->topLevelItem(Row));
    PaintRows();
}

// Every row is repainted, so the previous selection loses its yellow when a new one gains it. A
// row index of -1 paints none.
void TInvestLogin::PaintRows() {
    for (int r = 0; r < TLInfo->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = TLInfo->topLevelItem(r);
        for (int c = 0; c < TLInfo->columnCount(); ++c)
            item->setBackground(c, r == FSelectedRow ? QBrush(YellowColor) : QBrush());
    }
}
