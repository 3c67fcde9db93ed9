#include "uQuendalServices.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "base/IniFile.h"
#include "UrlOpener.h"
#include "base/uCommonFuncs.h"
#include "uAccountFiles.h"

std::string QuendalServerHost() {
    std::string host = TrimText(TIniFile(SystemFolder() + "config.ini").ReadString("Server", "Host"));
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

std::string QuendalServerUrl(const std::string& Path) {
    const std::string host = QuendalServerHost();
    return host.empty() ? std::string() : host + Path;
}

void OpenQuendalHelp() {
    const std::string url = QuendalServerUrl("/F10DATA/helpinfo/mainhelp.html");
    if (!url.empty()) UrlOpener::current().open(QUrl(QString::fromStdString(url)));
}

TAccountWindows& AccountWindows() {
    static TAccountWindows windows;
    return windows;
}

TAccountNotice::TAccountNotice() {
    // Writes happen on the window thread; a queued call keeps a notice from running inside the
    // write that caused it.
    SetAccountWriteListener([this](const std::string& Prefix) {
        const QString prefix = QString::fromStdString(Prefix);
        QMetaObject::invokeMethod(this, [this, prefix] { emit Written(prefix); }, Qt::QueuedConnection);
    });
}

TAccountNotice& AccountNotice() {
    static TAccountNotice* notice = [] {
        auto* n = new TAccountNotice;
        // Lives with the application; the listener goes before it does.
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { SetAccountWriteListener(nullptr); });
        return n;
    }();
    return *notice;
}

void ReloadOnAccountWrites(QObject* Receiver, const std::function<std::string()>& Prefix, std::function<void()> Reload) {
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&AccountNotice(), &TAccountNotice::Written, Receiver,
                     [Receiver, Prefix, Reload = std::move(Reload), pending](const QString& Written) {
                         if (*pending || Written.toStdString() != Prefix()) return;
                         *pending = true;
                         QTimer::singleShot(0, Receiver, [Reload, pending] {
                             *pending = false;
                             Reload();
                         });
                     });
}

QString TradeWriteFailureText(TUpdateResult Result) {
    switch (Result) {
    case TUpdateResult::Busy: return "交易记录正被其他窗口写入，本次改动未能保存，请稍后再试。";
    case TUpdateResult::Unreadable: return "交易记录文件无法读取，本次改动未能保存，文件未作改动。";
    case TUpdateResult::WriteFailed: return "交易记录无法写入文件，文件未作改动。";
    default: return {};
    }
}
