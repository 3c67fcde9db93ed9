#pragma once
// The login form behind OpenLoginForm: user name, password, "登录" and "取消". The request runs on
// a worker thread so that a slow or silent server never blocks the window; cancelling aborts it.
// A wrong password or an unreachable server shows a message in the form and leaves it open.
#include <QDialog>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(QWidget* Parent = nullptr);
    ~TLoginForm() override;

    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnCancel = nullptr;

    void reject() override;

private:
    void btnLoginClick();
    void LoginFinished(bool Transferred, long Status, std::vector<uint8_t> Body);
    void SetBusy(bool Busy);
    void StopWorker();

    std::thread FWorker;
    std::atomic<bool> FAbort{false};
    bool FClosed = false;
};

// Where the form posts to: [Server] Host + "/F10DATA/Login"; "" when no http(s) host is configured.
std::string LoginUrl();
