// The login stand-in end to end: the real form of libGavrelle.so posts to the data server's login
// route, which checks a users file of salted hashes; only a verified user gets the result file.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include <httplib.h>

#include "base/AtomicFile.h"
#include "FileTreeServer.h"
#include "Gavrelle.h"
#include "LoginRoute.h"
#include "ModalWindow.h"
#include "base/uCommonFuncs.h"
#include "records/uLoginResult.h"
#include "WaitUntil.h"
#include "container/uZLibCompress.h"

namespace {

namespace fs = std::filesystem;

// The form's controls, found by their names (the form's class lives inside the library).
struct TForm {
    // Each control is found by object name and is null when the form lacks it; RunForm checks all
    // five before running a script.
    QDialog* dialog;
    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    QLabel* lblMessage;
    QPushButton* btnLogin;
    QPushButton* btnCancel;
    bool isVisible() const { return dialog->isVisible(); }
    void reject() { dialog->reject(); }
};

class LoginFormTest : public ::testing::Test {
protected:
    // A folder per process id, cleared first so leftovers from an earlier run cannot change the
    // result. The server is started before WriteConfig because Host needs the port that BaseUrl
    // reports.
    void SetUp() override {
        base = fs::temp_directory_path() / ("login_form_" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "program" / "System");
        fs::create_directories(base / "server" / "Login");
        // The library has its own copy of the folder helpers: it finds the program folder through
        // the environment, as every deliverable does.
        SetProgramFolder((base / "program").string());
        ::setenv("TIRROWAN_HOME", (base / "program").c_str(), 1);
        usersFile = (base / "server" / "Login" / "users.txt").string();
        // One comment line and one user line built by MakeUserLine, so only alice with "correct
        // horse" can log in.
        const std::string users = "# test users\n" + MakeUserLine("alice", "correct horse") + "\n";
        ASSERT_TRUE(WriteFileAtomic(usersFile, users.data(), users.size()));
        // The bulletin URL is relative; the saved result is expected to carry it joined to the
        // server's base URL.
        TLoginResultRec bulletin{"公告", "/F10DATA/Bulletin.html", ""};
        const auto payload = BuildLoginResultPayload(bulletin);
        ASSERT_TRUE(WriteFileAtomic((base / "server" / "Login" / "LoginResult.F10").string(),
                                    PackContainer(payload.data(), payload.size())));
        server = std::make_unique<TFileTreeServer>((base / "server").string());
        AddLoginRoute(*server, usersFile);
        ASSERT_TRUE(server->Start());
        WriteConfig(server->BaseUrl());
    }
    // The server is stopped before its folder is removed. The error_code overload keeps a failed
    // cleanup from throwing out of TearDown.
    void TearDown() override {
        ::unsetenv("TIRROWAN_HOME");
        server->Stop();
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    // Rewrites the whole config.ini, so a second call replaces the Host of the first.
    void WriteConfig(const std::string& host) {
        const std::string ini = "[Server]\nHost=" + host + "\n";
        ASSERT_TRUE(WriteFileAtomic((base / "program" / "System" / "config.ini").string(), ini.data(), ini.size()));
    }
    // The file the form saves after a successful login; the refusal tests check that it does not
    // exist.
    std::string ResultFile() const { return (base / "program" / "System" / "Olvenar.F10").string(); }

    // Runs OpenLoginForm while Script drives the modal form; returns its result. The script's
    // keys close the form; a form that never shows up, or that the script leaves open, fails the
    // test and is closed by it, so that the call returns.
    int RunForm(const std::function<void(TForm*)>& script) {
        // The callback runs once Find returns the visible dialog. If a control is missing it
        // records a failure and returns without a script, leaving the close to ModalWindow.
        ModalWindow login("the login form", [&script](QWidget& w) {
            auto* dialog = qobject_cast<QDialog*>(&w);
            TForm form{dialog, dialog->findChild<QLineEdit*>("edtUserName"), dialog->findChild<QLineEdit*>("edtPassword"),
                       dialog->findChild<QLabel*>("lblMessage"), dialog->findChild<QPushButton*>("btnLogin"),
                       dialog->findChild<QPushButton*>("btnCancel")};
            if (!(form.edtUserName && form.edtPassword && form.lblMessage && form.btnLogin && form.btnCancel)) {
                ADD_FAILURE() << "a control of the login form is missing";
                return;
            }
            script(&form);
        }, {.Find = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "LoginForm" && w->isVisible()) return qobject_cast<QDialog*>(w);
            return static_cast<QDialog*>(nullptr);
        }});
        // OpenLoginForm runs the form modally and returns only after the form closes; the script
        // runs meanwhile from within that loop.
        const int result = OpenLoginForm(nullptr);
        EXPECT_TRUE(login.Done());
        return result;
    }

    // Both fields are filled before the click, so the request sees the new texts.
    static void Submit(TForm* form, const QString& user, const QString& password) {
        form->edtUserName->setText(user);
        form->edtPassword->setText(password);
        form->btnLogin->click();
    }
    // A success closes the form instead of re-enabling the button, so either condition ends the
    // wait.
    static ::testing::AssertionResult WaitIdle(TForm* form) {
        return WaitUntil("the login's answer (the button enabled again or the form closed)",
                         [form] { return form->btnLogin->isEnabled() || !form->isVisible(); });
    }

    fs::path base;
    std::string usersFile;
    std::unique_ptr<TFileTreeServer> server;
};

TEST_F(LoginFormTest, AVerifiedUserGetsTheResultFileWithNameAndBulletin) {
    const int result = RunForm([](TForm* form) {
        Submit(form, "alice", "correct horse");
        EXPECT_TRUE(WaitIdle(form));
        // A form still open after the answer means the login failed; rejecting it lets
        // OpenLoginForm return.
        if (form->isVisible()) {
            ADD_FAILURE() << "the form stayed open: " << form->lblMessage->text().toStdString();
            form->reject();
        }
    });
    EXPECT_EQ(result, 1);
    TLoginResultRec rec;
    ASSERT_EQ(ReadLoginResultFile(ResultFile(), rec), TLoginFileStatus::Ok);
    EXPECT_EQ(rec.UserText, "alice");
    EXPECT_EQ(rec.BulletinText, "公告");
    EXPECT_EQ(rec.BulletinURL, server->BaseUrl() + "/F10DATA/Bulletin.html");
    // No password anywhere in what was saved.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(ResultFile(), bytes));
    // The saved file is a packed container; it is unpacked before searching, since a search of the
    // packed bytes could miss the password.
    const auto payload = UnpackContainer(bytes.data(), bytes.size());
    EXPECT_EQ(std::string(payload.begin(), payload.end()).find("correct horse"), std::string::npos);
}

TEST_F(LoginFormTest, WrongPasswordsAndUnknownUsersAreRefusedUntilCancel) {
    std::vector<std::string> messages;
    const int result = RunForm([&messages](TForm* form) {
        // A wrong password, an unknown user, an empty password and a user name with a colon are
        // each refused.
        for (auto [user, password] : {std::pair{"alice", "wrong"}, {"bob", "correct horse"}, {"alice", ""},
                                      {"alice:x", "correct horse"}}) {
            Submit(form, user, password);
            ASSERT_TRUE(WaitIdle(form));
            EXPECT_TRUE(form->isVisible()) << user;
            // The password field is emptied after each refusal.
            EXPECT_TRUE(form->edtPassword->text().isEmpty()) << "the typed password is not kept";
            messages.push_back(form->lblMessage->text().toStdString());
        }
        form->btnCancel->click();
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(FileExists(ResultFile()));
    ASSERT_EQ(messages.size(), 4u);
    // All four refusals show one identical message, so the form does not tell an unknown user from
    // a wrong password.
    for (const auto& m : messages) EXPECT_EQ(m, "用户名或密码错误，请重新输入。");
}

TEST_F(LoginFormTest, AnUnreachableOrMissingServerIsAMessageNotALogin) {
    // With the server stopped the connection fails, and the form shows its connection message
    // instead of logging in.
    server->Stop();
    int result = RunForm([](TForm* form) {
        Submit(form, "alice", "correct horse");
        ASSERT_TRUE(WaitIdle(form));
        EXPECT_EQ(form->lblMessage->text().toStdString(), "无法连接数据服务器，请稍后再试。");
        form->reject();
    });
    EXPECT_EQ(result, 0);
    // A file host is not used, so there is no server address. The message is checked right after
    // the click with no WaitIdle, because the form answers at once.
    WriteConfig("file:///etc");
    result = RunForm([](TForm* form) {
        Submit(form, "alice", "correct horse");
        EXPECT_EQ(form->lblMessage->text().toStdString(), "没有可用的数据服务器地址，请检查配置文件。");
        form->reject();
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(FileExists(ResultFile()));
}

TEST_F(LoginFormTest, ASilentServerNeverBlocksTheWindowAndCancelEndsTheRequest) {
    // A listener that accepts connections (in the kernel's backlog) and never answers.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Connections complete in the kernel's backlog but are never accepted or answered, so a
    // request to this port hangs.
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    // The port was left 0 for bind to choose; getsockname reads back the one chosen.
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    WriteConfig("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));

    bool windowRan = false;
    const auto started = std::chrono::steady_clock::now();
    const int result = RunForm([&windowRan](TForm* form) {
        Submit(form, "alice", "correct horse");
        EXPECT_FALSE(form->btnLogin->isEnabled()) << "busy while the request runs";
        // The window thread keeps running its timers while the server is silent.
        QTimer::singleShot(50, [&windowRan] { windowRan = true; });
        EXPECT_TRUE(WaitUntil("a timer of the window thread", [&windowRan] { return windowRan; }));
        form->btnCancel->click();
    });
    const auto took = std::chrono::steady_clock::now() - started;
    ::close(fd);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(windowRan);
    // Under five seconds: Cancel ends the pending request instead of waiting for it to time out.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_FALSE(FileExists(ResultFile()));
}

TEST_F(LoginFormTest, TheUsersFileIsNotServed) {
    std::vector<uint8_t> body;
    httplib::Client client(server->BaseUrl());
    auto res = client.Get("/Login/users.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    // An upper-case path is refused too, so a different spelling of the path does not reach the
    // users file.
    res = client.Get("/LOGIN/USERS.TXT");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    // The result file beside it is served, so the 404s above are not a missing route.
    EXPECT_EQ(client.Get("/Login/LoginResult.F10")->status, 200);
}

}  // namespace
