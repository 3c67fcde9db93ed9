/*
 * Implements the message service. current returns the service installed through an atomic pointer,
 * or else a function-local QtMessageService. information, error and infoCallback all end in
 * message. The Qt service shows plain-text boxes over the active window, padded by
 * KeepCaptionWhole so the caption fits.
 */
#include "MessageService.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <atomic>

namespace {
// Atomic so a service installed on one thread is read whole on another.
std::atomic<MessageService*> gCurrent{nullptr};

QMessageBox::Icon ToQt(MessageService::Icon icon) {
    switch (icon) {
    case MessageService::Icon::Information: return QMessageBox::Information;
    case MessageService::Icon::Warning: return QMessageBox::Warning;
    case MessageService::Icon::Error: return QMessageBox::Critical;
    case MessageService::Icon::Question: return QMessageBox::Question;
    case MessageService::Icon::None: break;
    }
    // None, and any value outside the enum, give no icon.
    return QMessageBox::NoIcon;
}
}  // namespace

void MessageService::information(const QString& text, const QString& caption) { message(caption, text, Icon::Information); }

void MessageService::error(const QString& text) { message(QCoreApplication::applicationName(), text, Icon::Error); }

MessageService& MessageService::current() {
    static QtMessageService qtService;
    MessageService* s = gCurrent.load();
    return s ? *s : qtService;
}

void MessageService::setCurrent(MessageService* service) { gCurrent.store(service); }

std::function<void(const std::string&, const std::string&)> MessageService::infoCallback() {
    return [](const std::string& caption, const std::string& text) {
        MessageService::current().message(QString::fromStdString(caption), QString::fromStdString(text), Icon::Information);
    };
}

void KeepCaptionWhole(QMessageBox& Box) {
    auto* grid = qobject_cast<QGridLayout*>(Box.layout());
    if (!grid) return;
    // The title bar's font is the desktop's; the application's font stands in for it. The
    // window's icon and its buttons (close, maximise, minimise) take about 100 pixels more.
    const int need = QFontMetrics(QApplication::font()).horizontalAdvance(Box.windowTitle()) + 100;
    const QMargins m = grid->contentsMargins();
    // The spacer fills a new bottom row across all columns, and the margins are subtracted because
    // they surround it. Example: a 220-pixel caption needs 320, and margins of 11 leave a
    // 298-pixel spacer. It has zero height and is fixed vertically, so the box grows only in
    // width.
    grid->addItem(new QSpacerItem(need - m.left() - m.right(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void QtMessageService::message(const QString& caption, const QString& text, Icon icon) {
    // Parented to the active window, which may be none, so the box sits over it.
    QMessageBox box(ToQt(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    KeepCaptionWhole(box);
    box.exec();
}

bool QtMessageService::question(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    KeepCaptionWhole(box);
    // No is both the default and the escape button, so Enter, Escape or closing the box answers
    // no.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
