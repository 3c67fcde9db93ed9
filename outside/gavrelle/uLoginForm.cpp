/*
 * Runs the login dialog. A click checks the user name and server address, then a worker thread
 * posts the fields. A queued call brings the outcome back to LoginFinished on the window thread.
 * The form is accepted only when the body parses as a login result and is written atomically to
 * Olvenar.F10. FAbort lets reject and the destructor cut a request short, and FClosed makes a
 * reply that arrives after cancelling do nothing.
 */
#include "uLoginForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/AtomicFile.h"
#include "download/HttpClient.h"
#include "base/IniFile.h"
#include "base/uCommonFuncs.h"
#include "records/uLoginResult.h"
#include "container/uZLibCompress.h"

namespace {
QString Q(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Overwrites a copy of the password before its memory is given back.
void Wipe(std::string& S) {
    // Writes through a volatile pointer so the zeroing stores are not dropped as dead writes
    // before clear.
    volatile char* p = S.data();
    for (size_t i = 0; i < S.size(); ++i) p[i] = 0;
    S.clear();
}

// The response is a login result only when it unpacks and carries the login result's header.
bool IsLoginResult(const std::vector<uint8_t>& Body) {
    try {
        TLoginResultRec rec;
        return ParseLoginResult(UnpackContainer(Body.data(), Body.size()), rec);
    } catch (const EF10DataError&) {
        return false;
    }
}
}  // namespace

std::string LoginUrl() {
    const TIniFile ini(SystemFolder() + "config.ini");
    std::string host = TrimText(ini.ReadString("Server", "Host"));
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (!IsHttpUrl(host)) return "";
    return host + "/F10DATA/Login";
}

TLoginForm::TLoginForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("LoginForm");
    setWindowTitle(Q("用户登录"));
    setModal(true);
    edtUserName = new QLineEdit(this);
    edtUserName->setObjectName("edtUserName");
    edtUserName->setMaxLength(64);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(128);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    btnLogin = new QPushButton(Q("登录"), this);
    btnLogin->setObjectName("btnLogin");
    btnLogin->setDefault(true);
    btnCancel = new QPushButton(Q("取消"), this);
    btnCancel->setObjectName("btnCancel");

    auto* form = new QFormLayout;
    form->addRow(Q("用户名："), edtUserName);
    form->addRow(Q("密  码："), edtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblMessage);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(btnLogin, &QPushButton::clicked, this, &TLoginForm::btnLoginClick);
    // Cancel goes through the overridden reject, as does Escape, so the worker is stopped before
    // the dialog closes.
    connect(btnCancel, &QPushButton::clicked, this, &TLoginForm::reject);
}

// Joining here keeps the worker, which captures this, from outliving the form.
TLoginForm::~TLoginForm() { StopWorker(); }

void TLoginForm::StopWorker() {
    // HttpPostForm gets &FAbort, so a running request can return early. The flag is cleared after
    // the join so a later login is not aborted at once.
    FAbort = true;
    if (FWorker.joinable()) FWorker.join();
    FAbort = false;
}

void TLoginForm::reject() {
    // Set before stopping, so a LoginFinished call the worker has already queued returns without
    // touching the form.
    FClosed = true;
    StopWorker();
    QDialog::reject();
}

void TLoginForm::SetBusy(bool Busy) {
    edtUserName->setEnabled(!Busy);
    edtPassword->setEnabled(!Busy);
    btnLogin->setEnabled(!Busy);
}

void TLoginForm::btnLoginClick() {
    // A worker that has not been joined yet, even a finished one, blocks a second request;
    // LoginFinished does the join.
    if (FWorker.joinable()) return;
    const std::string user = edtUserName->text().trimmed().toStdString();
    if (user.empty()) {
        lblMessage->setText(Q("请输入用户名。"));
        return;
    }
    const std::string url = LoginUrl();
    if (url.empty()) {
        lblMessage->setText(Q("没有可用的数据服务器地址，请检查配置文件。"));
        return;
    }
    std::string password = edtPassword->text().toStdString();
    edtPassword->clear();
    SetBusy(true);
    lblMessage->setText(Q("正在登录，请稍候……"));
    // The lambda owns copies of url, user and password; mutable lets it wipe its own copy of the
    // password.
    FWorker = std::thread([this, url, user, password]() mutable {
        std::vector<std::pair<std::string, std::string>> fields = {{"UserName", user}, {"Password", password}};
        Wipe(password);
        THttpOptions options;
        options.Abort = &FAbort;
        options.MaxBytes = 1u << 20;
        std::vector<uint8_t> body;
        const THttpResult result = HttpPostForm(url, fields, body, options);
        Wipe(fields[1].second);
        // An aborted request means the form is closing, so nothing is posted back.
        if (FAbort) return;
        // Back to the window thread; the form joins this thread before it goes away.
        QMetaObject::invokeMethod(
            this, [this, ok = result.Ok, status = result.Status, body = std::move(body)]() mutable {
                LoginFinished(ok, status, std::move(body));
            },
            Qt::QueuedConnection);
    });
}

void TLoginForm::LoginFinished(bool Transferred, long Status, std::vector<uint8_t> Body) {
    // Posting this call was the worker's last step, so the join returns promptly and clears
    // joinable for the next click.
    if (FWorker.joinable()) FWorker.join();
    // An answer that arrives after the user cancelled is not a login.
    if (FClosed) return;
    SetBusy(false);
    // Only a transferred body that parses as a login result is saved, and the form is accepted
    // only after the file is written.
    if (Transferred && IsLoginResult(Body)) {
        const std::string fileName = SystemFolder() + "Olvenar.F10";
        if (WriteFileAtomic(fileName, Body)) {
            accept();
            return;
        }
        lblMessage->setText(Q("无法保存登录信息。"));
        return;
    }
    // Without a usable login result, the status picks the message: 401 or 403 means wrong
    // credentials, any other transferred reply is a bad answer, and no transfer means an
    // unreachable server.
    if (Status == 401 || Status == 403)
        lblMessage->setText(Q("用户名或密码错误，请重新输入。"));
    else if (Transferred)
        lblMessage->setText(Q("服务器返回的登录信息有误。"));
    else
        lblMessage->setText(Q("无法连接数据服务器，请稍后再试。"));
    edtPassword->setFocus();
}
