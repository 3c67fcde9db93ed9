/*
 * Turns an exception from reading or writing a local file into a Chinese message that names the
 * file. SayLocalFileError remembers every file it reported as damaged or unreadable, along with
 * that file's identity on disk and the cause, in a process-wide map guarded by a mutex. As a
 * result, a repeat of the same failure on an unchanged file is not shown again.
 */
#include "uLocalFileMessages.h"

#include <map>
#include <mutex>

#include "MessageService.h"
#include "base/AtomicFile.h"
#include "base/PayloadLimits.h"
#include "base/uFileLock.h"

namespace {

enum class TCause { Damaged, Unreadable, Busy, NoLock, NotWritten, Other };

TCause CauseOf(const std::exception& Error) {
    // The checks run in this order, and the first class that matches decides the cause.
    if (dynamic_cast<const EF10DataError*>(&Error)) return TCause::Damaged;
    if (dynamic_cast<const EFileReadError*>(&Error)) return TCause::Unreadable;
    // A lock that could not be created at all (Unavailable) is NoLock; a lock held by another
    // writer is Busy.
    if (const auto* lock = dynamic_cast<const EFileLockError*>(&Error)) return lock->Unavailable ? TCause::NoLock : TCause::Busy;
    if (dynamic_cast<const EFileWriteError*>(&Error)) return TCause::NotWritten;
    return TCause::Other;
}

// The files said to be unusable, each with what it was on disk then (FileIdentity) and why.
struct TSaid {
    std::mutex Mutex;
    std::map<std::string, std::pair<std::string, TCause>> Files;
};

TSaid& Said() {
    // The object is never deleted, so no destructor runs at exit while a late report could still
    // be using the map.
    static TSaid* said = new TSaid;   // lives as long as the process: windows may report while it ends
    return *said;
}

}  // namespace

QString LocalFileErrorText(const std::string& FileName, const std::exception& Error) {
    const QString name = QStringLiteral("“") + QString::fromStdString(FileName) + QStringLiteral("”");
    switch (CauseOf(Error)) {
    case TCause::Damaged:
        return QStringLiteral("文件") + name +
               QStringLiteral("已损坏（无法解压，或所记的长度、记录数多于文件所含），其中的内容未被使用，文件未作改动。");
    case TCause::Unreadable:
        return QStringLiteral("文件") + name + QStringLiteral("现在无法读取，文件未作改动，请稍后再试。");
    case TCause::Busy:
        return QStringLiteral("文件") + name + QStringLiteral("正被其他程序写入，本次改动未能保存，请稍后再试。");
    case TCause::NoLock:
        return QStringLiteral("无法为文件") + name +
               QStringLiteral("创建锁文件（文件夹不可写或磁盘已满），本次改动未能保存，文件未作改动。");
    case TCause::NotWritten:
        return QStringLiteral("文件") + name + QStringLiteral("无法写入，本次改动未能保存，文件未作改动。");
    case TCause::Other: break;
    }
    return QStringLiteral("文件") + name + QStringLiteral("无法处理，文件未作改动。");
}

bool SayLocalFileError(const std::string& FileName, const std::exception& Error) {
    const TCause cause = CauseOf(Error);
    // Only read failures are remembered; lock and write failures are reported on every call.
    if (cause == TCause::Damaged || cause == TCause::Unreadable) {
        const std::string identity = FileIdentity(FileName);
        TSaid& said = Said();
        std::lock_guard<std::mutex> g(said.Mutex);
        auto it = said.Files.find(FileName);
        // A report is skipped only when both the identity and the cause match; a file changed on
        // disk, or a new cause, is reported again and replaces the stored entry.
        if (it != said.Files.end() && it->second == std::make_pair(identity, cause)) return false;
        said.Files[FileName] = {identity, cause};
    }
    MessageService::current().error(LocalFileErrorText(FileName, Error));
    return true;
}
