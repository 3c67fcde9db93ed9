// The login window and the account dialog: adding, logging in, remembering, changing passwords
// and deleting accounts, with the passwords held only as hashes.
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "ItemViewFit.h"
#include "QuendalFixture.h"
#include "frmEditAccount.h"
#include "TradeRecords.h"
#include "WriteStepPlan.h"
#include "frmInvestLogin.h"
#include "frmManageInvest.h"
#include "uAccountFiles.h"
#include "uAccountList.h"

namespace {

class Login : public QuendalTest {
protected:
    // The account dialog as the user would fill it.
    void Fill(TInvestLogin& w, const QString& name, const QString& pw, const QString& verify, const QString& old = {}) {
        w.ExecEditAccount = [=](TEditAccount& d) {
            if (d.Mode == 0) d.NAME->setText(name);
            d.OLDPASSWORD->setText(old);
            d.PASSWORD->setText(pw);
            d.VERIFY->setText(verify);
            d.RzBitBtn1->click();
            if (!d.Accepted) d.RzBitBtn2->click();
        };
    }
    void Add(TInvestLogin& w, const QString& name, const QString& pw) {
        Fill(w, name, pw, pw);
        if (!w.pnlInfo->isEnabled()) w.RzBitBtn3->click();
        w.RzBitBtn4->click();
    }
    struct Opened {
        std::string prefix, password;
    };
    std::vector<Opened> Watch(TInvestLogin& w) {
        opened_.clear();
        w.OpenAccount = [this](TInvestLogin&, const std::string& p, const std::string& pw) { opened_.push_back({p, pw}); };
        return {};
    }
    std::vector<Opened> opened_;
};

TEST_F(Login, AddAccountsAndLogIn) {
    TInvestLogin w;
    Watch(w);
    EXPECT_FALSE(w.pnlInfo->isEnabled());
    w.RzComboBox1->setCurrentText("x");
    EXPECT_EQ(MessageTexts(), QStringList{"您还没有创建自已的帐户,请点击右边第三个按钮“设置帐户>> ”创建新帐户!"});
    w.RzBitBtn3->click();
    EXPECT_TRUE(w.pnlInfo->isEnabled());
    EXPECT_EQ(w.RzBitBtn3->text(), "<<设置帐户");

    messages_.entries.clear();
    Add(w, "Alice", "pw");
    Add(w, "alice", "other");
    Add(w, "Alice", "again");
    EXPECT_EQ(MessageTexts(), QStringList{"该帐户名已经存在!"});
    ASSERT_EQ(w.TLInfo->topLevelItemCount(), 2);
    EXPECT_EQ(w.TLInfo->topLevelItem(1)->text(0), "2");
    EXPECT_EQ(w.TLInfo->topLevelItem(1)->text(1), "alice");
    EXPECT_FALSE(w.TLInfo->topLevelItem(0)->text(2).isEmpty());
    ExpectFiguresWhole(&w);
    EXPECT_TRUE(FileExists(Path("Data/Account/Alice.inn")));
    // No password is kept in the clear anywhere.
    std::vector<uint8_t> dat;
    ASSERT_TRUE(LoadPayload(Path("Data/Account/Account.dat"), dat));
    EXPECT_EQ(std::string(dat.begin(), dat.end()).find("pw"), std::string::npos);

    // Either spelling opens the first account; the typed password is taken exactly as typed, as the
    // account dialog stored it.
    messages_.entries.clear();
    w.RzComboBox1->setCurrentText("ALICE");
    for (const char* wrong : {"wrong", " pw ", "pw "}) {
        w.PASSWORD->setText(wrong);
        w.RzBitBtn1->click();
        // Refused: the password is typed again from an empty field; the name stays.
        EXPECT_TRUE(w.PASSWORD->text().isEmpty()) << wrong;
        EXPECT_EQ(w.RzComboBox1->currentText(), "ALICE");
    }
    EXPECT_EQ(MessageTexts(), (QStringList{"密码输入错误!", "密码输入错误!", "密码输入错误!"}));
    EXPECT_TRUE(opened_.empty());
    w.PASSWORD->setText("pw");
    w.CHECK->setChecked(true);
    w.RzBitBtn1->click();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].prefix, Path("Data/Account/Alice"));
    EXPECT_EQ(opened_[0].password, "pw");
    // An unknown name does nothing.
    w.RzComboBox1->setCurrentText("bob");
    w.RzBitBtn1->click();
    EXPECT_EQ(opened_.size(), 1u);

    // The next start ticks the flag of the first account and fills in no password.
    TInvestLogin again;
    EXPECT_EQ(again.RzComboBox1->currentText(), "Alice");
    EXPECT_TRUE(again.CHECK->isChecked());
    EXPECT_TRUE(again.PASSWORD->text().isEmpty());
    // Choosing an account shows its own flag; "alice" finds "Alice", listed first.
    again.RzComboBox1->setCurrentText("alice");
    EXPECT_TRUE(again.CHECK->isChecked());
    again.RzComboBox1->setCurrentText("nobody");
    EXPECT_FALSE(again.CHECK->isChecked());
}

// On a full disk, in a folder that takes no new file (the lock files' names taken by folders, which
// holds for root too), an account still opens with its holdings: the login and the opening only
// read. A new account cannot be made there, and the message says why.
TEST_F(Login, AnAccountOpensWhereNothingCanBeWritten) {
    {
        TInvestLogin w;
        Add(w, "Alice", "pw");
    }
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("Alice", prefix));
    ASSERT_TRUE(FileExists(InnFileName(prefix)));   // never opened: the empty buy file of a new account
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, {MakeTrade(ttPurchaseFront, "000001", "基金一", 20070105, 1.0, 1000)}));
    for (const std::string& lock : {AccountListLockFileName(), AccountLockFileName(prefix)}) {
        std::filesystem::remove(lock);
        std::filesystem::create_directories(lock);
    }
    TWriteStepHookScope hook;
    PlanWriteStep(TAtomicStep::Write, false);
    messages_.entries.clear();

    TInvestLogin w;
    Watch(w);
    w.RzComboBox1->setCurrentText("Alice");
    w.PASSWORD->setText("pw");
    w.CHECK->setChecked(true);
    w.RzBitBtn1->click();
    EXPECT_EQ(opened_.size(), 1u);
    TSuperviseInvest main;
    main.AccountPrefix = prefix;
    main.RefreshAccount();
    EXPECT_EQ(MessageTexts(), QStringList{});
    EXPECT_EQ(main.Model->rowCount(), 2);   // the fund and the summary row
    EXPECT_EQ(main.Trades.size(), 1u);

    Add(w, "Bob", "pw");
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].startsWith("无法创建锁文件")) << MessageTexts()[0].toStdString();
}

TEST_F(Login, AccountDialogChecks) {
    struct Case {
        int mode;
        QString name, old, pw, verify;
        QString message;   // "" when accepted
    } cases[] = {
        {0, "", "", "a", "a", "密码输入无效或帐户名称为空."},
        {0, "n", "", "a", "b", "密码输入无效或帐户名称为空."},
        {0, "n", "", "", "", ""},
        {1, "n", "bad", "a", "a", "只有正确输入原来的密码，才有权限进行修改."},
        {1, "n", "good", " ", " ", "用户密码项或确认密码项为空，无法修改，请重新输入."},
        {1, "n", "good", "a", "a", ""},
    };
    for (const Case& c : cases) {
        messages_.entries.clear();
        TEditAccount d;
        d.Mode = c.mode;
        d.AccountName = c.name;
        d.CheckOldPassword = [](const QString& o) { return o == "good"; };
        d.InitDialog();
        EXPECT_EQ(d.windowTitle(), c.mode == 0 ? "增加帐户" : "修改密码");
        EXPECT_EQ(d.NAME->isEnabled(), c.mode == 0);
        if (c.mode == 0) d.NAME->setText(c.name);
        d.OLDPASSWORD->setText(c.old);
        d.PASSWORD->setText(c.pw);
        d.VERIFY->setText(c.verify);
        d.RzBitBtn1->click();
        EXPECT_EQ(d.Accepted, c.message.isEmpty()) << c.message.toStdString();
        EXPECT_EQ(MessageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

// A password with blanks around it, set in the account dialog, opens at login with exactly that text.
TEST_F(Login, BlanksArePartOfThePassword) {
    TInvestLogin w;
    Watch(w);
    Add(w, "Dan", " two words ");
    ASSERT_EQ(w.Book.Accounts().size(), 1u);
    w.RzComboBox1->setCurrentText("Dan");
    w.PASSWORD->setText("two words");
    w.RzBitBtn1->click();
    EXPECT_TRUE(opened_.empty());
    w.PASSWORD->setText(" two words ");
    w.RzBitBtn1->click();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].password, " two words ");
}

TEST_F(Login, ChangePasswordAndDelete) {
    TInvestLogin w;
    Watch(w);
    Add(w, "Bob", "old");
    Add(w, "Carol", "c");
    w.RzBitBtn5->click();
    w.RzBitBtn6->click();
    EXPECT_EQ(MessageTexts(), (QStringList{"没有选择被编辑的内容.", "没有选择被删除的内容."}));

    // Remember, then change the password: the flag is reset and only the new one opens.
    w.RzComboBox1->setCurrentText("Bob");
    w.PASSWORD->setText("old");
    w.CHECK->setChecked(true);
    w.RzBitBtn1->click();
    ASSERT_EQ(w.Book.Accounts()[0].RememberPassword, 1);
    w.TLInfoClick(0);
    EXPECT_EQ(w.TLInfo->topLevelItem(0)->background(1).color(), QColor(255, 255, 0));
    messages_.entries.clear();
    Fill(w, {}, "new", "new", "wrong");
    w.RzBitBtn5->click();
    EXPECT_EQ(MessageTexts(), QStringList{"只有正确输入原来的密码，才有权限进行修改."});
    Fill(w, {}, "new", "new", "old");
    w.RzBitBtn5->click();
    EXPECT_EQ(w.Book.Accounts()[0].RememberPassword, 0);
    EXPECT_FALSE(w.Book.CheckPassword(0, "old"));
    EXPECT_TRUE(w.Book.CheckPassword(0, "new"));

    // Deleting asks, then asks for the password; the account's .inn goes, its name is free again.
    w.TLInfoClick(0);
    messages_.entries.clear();
    QString asked;
    w.AskPassword = [&](const QString& name, QString& pw) {
        asked = name;
        pw = "wrong";
        return true;
    };
    messages_.answer = false;
    w.RzBitBtn6->click();
    EXPECT_TRUE(asked.isEmpty());
    messages_.answer = true;
    w.RzBitBtn6->click();
    EXPECT_EQ(asked, "Bob");
    EXPECT_EQ(MessageTexts().last(), "密码输入错误!");
    ASSERT_EQ(w.Book.Accounts().size(), 2u);
    w.AskPassword = [&](const QString&, QString& pw) {
        pw = "new";
        return true;
    };
    w.TLInfoClick(0);
    w.RzBitBtn6->click();
    ASSERT_EQ(w.Book.Accounts().size(), 1u);
    EXPECT_EQ(w.Book.Accounts()[0].AccountName, "Carol");
    EXPECT_FALSE(FileExists(Path("Data/Account/Bob.inn")));
    EXPECT_EQ(w.TLInfo->topLevelItemCount(), 1);
    EXPECT_EQ(w.TLInfo->topLevelItem(0)->text(0), "1");
}

TEST_F(Login, NamesThatCannotNameFilesAreRefused) {
    TInvestLogin w;
    for (const char* name : {"../evil", "a/b", "..", "x\\y"}) {
        messages_.entries.clear();
        Add(w, name, "p");
        EXPECT_EQ(MessageTexts().size(), 1) << name;
    }
    EXPECT_TRUE(w.Book.Accounts().empty());
    EXPECT_FALSE(FileExists(Path("Data/evil.inn")));
}

TEST_F(Login, DamagedAccountListStopsTheWindow) {
    ASSERT_TRUE(WriteFileAtomic(Path("Data/Account/Account.dat"), std::vector<uint8_t>{50, 0, 0, 0, 1, 2, 3}));
    EXPECT_THROW(TInvestLogin w, std::exception);
}

// The program's main form over a damaged account list: no window, and the account book's message
// in Chinese, not the reader's own words; the list stays as it was.
TEST_F(Login, ADamagedAccountListIsSaidInChineseAndOpensNothing) {
    const std::vector<uint8_t> damaged{0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0xDA, 1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(Path("Data/Account/Account.dat"), damaged));
    bool shown = false;
    EXPECT_FALSE(TInvestLogin::Open([&](TInvestLogin&) { shown = true; }));
    EXPECT_FALSE(shown);
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts().front().contains(QStringLiteral("已损坏"))) << MessageTexts().front().toStdString();
    EXPECT_FALSE(MessageTexts().front().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << MessageTexts().front().toStdString();
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(Path("Data/Account/Account.dat"), after));
    EXPECT_EQ(after, damaged);
}

}  // namespace
