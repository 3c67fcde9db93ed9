/*
 * Builds the data server's URLs from the configured host, keeps the shared table of account-window
 * hooks, and turns every change to an account's files into one Written signal. Writes made by this
 * process come through the write listener and are queued to the notice's thread. Writes by other
 * processes are found when a watched folder changes and a file's identity differs from the one
 * remembered in FSeen. ReloadOnAccountWrites links Written to a window's reload and merges a burst
 * of writes into one call. The rest turns load failures, affected dividend records and failed
 * trade writes into messages for the user.
 */
#include "uQuendalServices.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "MessageService.h"
#include "base/IniFile.h"
#include "UrlOpener.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "uAccountFiles.h"
#include "uBonusRecords.h"
#include "base/AtomicFile.h"
#include "container/uZLibCompress.h"

std::string QuendalServerHost() {
    std::string host = TrimText(TIniFile(SystemFolder() + "config.ini").ReadString("Server", "Host"));
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

std::string QuendalServerUrl(const std::string& Path) {
    const std::string host = QuendalServerHost();
    // An empty result tells callers there is nothing to request or open.
    return host.empty() ? std::string() : host + Path;
}

void OpenQuendalHelp() {
    const std::string url = QuendalServerUrl("/F10DATA/helpinfo/mainhelp.html");
    if (!url.empty()) UrlOpener::current().open(QUrl(QString::fromStdString(url)));
}

TAccountWindows& AccountWindows() {
    // Built on first call; every window shares this one set of hooks.
    static TAccountWindows windows;
    return windows;
}

TAccountNotice::TAccountNotice() {
    // Writes happen on the window thread; a queued call keeps a notice from running inside the
    // write that caused it.
    SetAccountWriteListener([this](const std::string& Prefix) {
        // The prefix is captured by value, so the queued call keeps its own copy after the
        // listener returns.
        const QString prefix = QString::fromStdString(Prefix);
        QMetaObject::invokeMethod(
            this,
            [this, prefix] {
                // This process's own write: the folder watch must not tell it a second time.
                Changed(prefix.toStdString());
                emit Written(prefix);
            },
            Qt::QueuedConnection);
    });
    // A child of the notice, so it is freed with it.
    FWatcher = new QFileSystemWatcher(this);
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, &TAccountNotice::FolderChanged);
}

namespace {

// What identifies the account's files as they are now (an atomic write replaces a file, so its
// identity changes with every write).
std::string FilesIdentity(const std::string& Prefix) {
    std::string id;
    // Replacing any one of the three files changes the joined string.
    for (const std::string& name : {TradeFileName(Prefix), PlanFileName(Prefix), OurFileName(Prefix)})
        id += FileIdentity(name) + ';';
    return id;
}

std::string FolderOf(const std::string& Prefix) {
    const size_t slash = Prefix.find_last_of('/');
    // A prefix with no '/' is relative, so its folder is ".": "acct" gives ".", "/home/u/acct"
    // gives "/home/u".
    return slash == std::string::npos ? std::string(".") : Prefix.substr(0, slash);
}

}  // namespace

void TAccountNotice::Watch(const std::string& Prefix) {
    // A second Watch keeps the first baseline, so a change seen since then is not lost.
    if (Prefix.empty() || FSeen.count(Prefix)) return;
    FSeen[Prefix] = FilesIdentity(Prefix);
    const QString folder = QString::fromStdString(FolderOf(Prefix));
    // A folder is watched once, however many of its accounts are watched.
    if (!FWatcher->directories().contains(folder)) FWatcher->addPath(folder);
}

bool TAccountNotice::Changed(const std::string& Prefix) {
    const auto it = FSeen.find(Prefix);
    // An account that is not watched never counts as changed.
    if (it == FSeen.end()) return false;
    std::string now = FilesIdentity(Prefix);
    if (now == it->second) return false;
    it->second = std::move(now);
    return true;
}

void TAccountNotice::FolderChanged(const QString& Folder) {
    const std::string folder = Folder.toStdString();
    std::vector<std::string> changed;
    for (const auto& [prefix, seen] : FSeen)
        if (FolderOf(prefix) == folder && Changed(prefix)) changed.push_back(prefix);
    // Signals are sent only after every account in the folder has been compared.
    for (const std::string& prefix : changed) emit Written(QString::fromStdString(prefix));
}

TAccountNotice& AccountNotice() {
    static TAccountNotice* notice = [] {
        // Made on first use and never deleted.
        auto* n = new TAccountNotice;
        // Lives with the application; the listener goes before it does.
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { SetAccountWriteListener(nullptr); });
        return n;
    }();
    return *notice;
}

void ReloadOnAccountWrites(QObject* Receiver, const std::function<std::string()>& Prefix, std::function<void()> Reload) {
    // Shared by the slot and its timer. It stays true from the first matching write until Reload
    // runs, so several writes in one turn of the event loop give a single Reload.
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&AccountNotice(), &TAccountNotice::Written, Receiver,
                     [Receiver, Prefix, Reload = std::move(Reload), pending](const QString& Written) {
                         // Prefix() is called at each signal, so a window that changes account
                         // follows the new one. Writes to other accounts are ignored.
                         if (*pending || Written.toStdString() != Prefix()) return;
                         *pending = true;
                         // With Receiver as context, a pending reload is dropped if Receiver is
                         // destroyed first.
                         QTimer::singleShot(0, Receiver, [Reload, pending] {
                             *pending = false;
                             Reload();
                         });
                     });
    // The window learns its account after it is made: the watch starts once the event loop runs.
    QTimer::singleShot(0, Receiver, [Prefix] { AccountNotice().Watch(Prefix()); });
}

QString AccountFileErrorText(const std::exception& Error) {
    // The specific error types are checked first. Anything else gets the generic text at the end.
    if (dynamic_cast<const EF10DataError*>(&Error))
        return "帐户文件已损坏（无法解压，或所记的记录数多于文件所含），未打开其中任何内容，文件未作改动。";
    if (dynamic_cast<const EFileReadError*>(&Error)) return "帐户文件现在无法读取，文件未作改动，请稍后再试。";
    // The account book's own failures carry their Chinese text.
    if (dynamic_cast<const EAccountFileError*>(&Error)) return QString::fromUtf8(Error.what());
    if (dynamic_cast<const std::bad_alloc*>(&Error)) return "内存不足，帐户文件未能打开，文件未作改动。";
    return "帐户文件无法处理，文件未作改动。";
}

bool LoadTradesOrSay(const std::string& Prefix, AccountHeader& Header, TArrAllRecord& Trades) {
    try {
        AccountHeader header;
        TArrAllRecord trades;
        // The file is loaded into locals, so an exception partway through leaves the caller's
        // Header and Trades as they were.
        LoadTrades(Prefix, header, trades);
        Header = header;
        Trades = std::move(trades);
        return true;
    } catch (const std::exception& e) {
        MessageService::current().error(AccountFileErrorText(e));
        return false;
    }
}

namespace {
// What happens to the records listed, said after the list.
QString AffectedAdvice(const std::vector<TAffectedRecord>& Affected) {
    // If any record is NoTable, the advice for a missing table covers the whole list.
    const bool noTable = std::any_of(Affected.begin(), Affected.end(),
                                     [](const TAffectedRecord& a) { return a.Fate == TRecordFate::NoTable; });
    if (noTable)
        return "目前尚未取得分红表，无法重新计算：这些记录暂时保留原值，取得分红表后将自动重新计算（手工修改过的记录除外），"
               "不会被删除。";
    return "分红表中能重新计算的记录将立即按新的持仓重新计算，其余记录保留原值，不会被删除。";
}
}  // namespace

bool ConfirmAffectedRecords(const std::vector<TAffectedRecord>& Affected, const QString& Verb, const QString& What) {
    if (Affected.empty()) return true;
    return MessageService::current().question(
        "提示", "本次" + (What.isEmpty() ? Verb + "的交易记录" : What) + "影响到以下分红或拆分记录：\n" +
                    QString::fromStdString(AffectedRecordsText(Affected)) + AffectedAdvice(Affected) + "真的要进行" +
                    Verb + "?");
}

void TellAffectedRecords(const std::vector<TAffectedRecord>& Affected, const QString& Lead) {
    // A record the recount gave the figure it already had was not changed: nothing to tell of it.
    std::vector<TAffectedRecord> told;
    for (const TAffectedRecord& a : Affected)
        if (a.Fate != TRecordFate::Recounted || a.Shares <= 0 || FormatF(a.Shares, 2) != FormatF(a.Record.Shares, 2))
            told.push_back(a);
    if (told.empty()) return;
    QString text = Lead + "，以下分红或拆分记录受到影响：\n" + QString::fromStdString(AffectedRecordsText(told));
    // The advice to check the records is added only when at least one kept record is in the list.
    if (AnyKept(told)) text += "保留原值的记录无法由分红表确认，请在［交易记录］窗口中核对。";
    MessageService::current().information(text);
}

QString TradeWriteFailureText(TUpdateResult Result) {
    switch (Result) {
    case TUpdateResult::Busy: return "交易记录正被其他窗口写入，本次改动未能保存，请稍后再试。";
    case TUpdateResult::NoLock: return "无法创建锁文件（文件夹不可写或磁盘已满），本次改动未能保存，文件未作改动。";
    case TUpdateResult::Unreadable: return "交易记录文件无法读取，本次改动未能保存，文件未作改动。";
    case TUpdateResult::WriteFailed: return "交易记录无法写入文件，文件未作改动。";
    // Every other result, such as a successful write, gives an empty text.
    default: return {};
    }
}
