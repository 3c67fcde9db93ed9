#pragma once
// Message boxes and yes/no questions as a small injectable service: production uses QMessageBox
// (QtMessageService), tests and headless runs install a recorder (RecordingMessageService in
// ServiceRecorders.h). Texts are always shown as plain text, never interpreted as HTML, because
// some of them come from the server.
#include <QString>

#include <functional>
#include <string>

class MessageService {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~MessageService() = default;
    // One OK button.
    virtual void message(const QString& caption, const QString& text, Icon icon) = 0;
    // Yes and No buttons, question icon, No as the default button; true on Yes.
    virtual bool question(const QString& caption, const QString& text) = 0;

    // Information box with the suite's usual caption "提示".
    void information(const QString& text, const QString& caption = QStringLiteral("提示"));
    // The application's standard error report: error icon, the application's name as caption.
    void error(const QString& text);

    // The process-wide service: the Qt one unless another was installed.
    static MessageService& current();
    // Installs a service (not owned); nullptr restores the Qt one.
    static void setCurrent(MessageService* service);
    // For foundation routines that take a message callback (caption, text in UTF-8): shows an
    // information box through current() at the time of the call.
    static std::function<void(const std::string& caption, const std::string& text)> infoCallback();
};

class QMessageBox;
// Widens a message box to hold its caption whole in a window manager's title bar (the caption,
// the window's icon and its buttons): a short text would make a box narrower than its caption,
// and the caption ("Tirrowan基金投资分析软件") would be cut.
void KeepCaptionWhole(QMessageBox& Box);

class QtMessageService : public MessageService {
public:
    void message(const QString& caption, const QString& text, Icon icon) override;
    bool question(const QString& caption, const QString& text) override;
};
