/*
 * Finds, ends and starts programs on Linux through /proc and Qt. A process counts as running a
 * file only when its /proc entry belongs to the effective user, its exe link equals the canonical
 * target, and its state is neither zombie nor dead. EndProgramProcesses sends SIGTERM and polls
 * every 20 ms until none is left or the wait ends. It then sends SIGKILL to those that still
 * match. current and setCurrent let another ProcessControl replace SystemProcessControl.
 */
#include "ProcessControl.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "uPluginLauncher.h"

namespace fs = std::filesystem;

namespace {
ProcessControl* gCurrent = nullptr;

// The file a process runs, as the kernel names it; "" when it cannot be read. A program file that
// was replaced since the process started is reported with " (deleted)" appended: it is still
// the copy started from that path.
std::string ExecutableOf(pid_t Pid) {
    std::error_code ec;
    // An unreadable link gives "", which never equals an absolute target.
    fs::path exe = fs::read_symlink("/proc/" + std::to_string(Pid) + "/exe", ec);
    if (ec) return "";
    std::string s = exe.string();
    static const std::string deleted = " (deleted)";
    // Example: "/opt/app/prog (deleted)" becomes "/opt/app/prog".
    if (s.size() > deleted.size() && s.compare(s.size() - deleted.size(), deleted.size(), deleted) == 0)
        s.resize(s.size() - deleted.size());
    return s;
}

bool OwnedByMe(pid_t Pid) {
    struct stat st {};
    if (::stat(("/proc/" + std::to_string(Pid)).c_str(), &st) != 0) return false;
    // Another user's process never matches, so it is never signalled.
    return st.st_uid == ::geteuid();
}

// Still running: present and not a zombie waiting for its parent.
bool IsRunning(pid_t Pid) {
    std::ifstream in("/proc/" + std::to_string(Pid) + "/stat");
    if (!in) return false;
    std::string line;
    std::getline(in, line);
    // The command name in parentheses may itself hold spaces or ')', so the state is read after
    // the last ')': "42 (a) b) S" gives 'S'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    const char state = line[close + 2];
    return state != 'Z' && state != 'X';
}

bool RunsFile(pid_t Pid, const std::string& Target) { return OwnedByMe(Pid) && ExecutableOf(Pid) == Target; }

std::string Canonical(const std::string& Path) {
    std::error_code ec;
    // Resolves symlinks in the existing part of the path so a linked install path matches the exe
    // link; on error the path is used as given.
    fs::path p = fs::weakly_canonical(fs::path(Path), ec);
    return ec ? Path : p.string();
}
}  // namespace

ProcessControl& ProcessControl::current() {
    static SystemProcessControl system;
    return gCurrent ? *gCurrent : system;
}

void ProcessControl::setCurrent(ProcessControl* service) { gCurrent = service; }

std::string ProgramFileName(const std::string& BaseName) { return PluginFolder() + BaseName; }

std::vector<pid_t> FindProgramProcesses(const std::string& ExecutablePath) {
    std::vector<pid_t> found;
    // Only an absolute path is searched; anything else finds nothing.
    if (ExecutablePath.empty() || ExecutablePath.front() != '/') return found;
    const std::string target = Canonical(ExecutablePath);
    const pid_t self = ::getpid();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
        // The calling process is skipped so it never ends itself.
        if (pid <= 0 || pid == self) continue;
        if (RunsFile(pid, target) && IsRunning(pid)) found.push_back(pid);
    }
    return found;
}

int EndProgramProcesses(const std::string& ExecutablePath, int WaitMs) {
    const std::vector<pid_t> pids = FindProgramProcesses(ExecutablePath);
    for (pid_t pid : pids) ::kill(pid, SIGTERM);
    const std::string target = Canonical(ExecutablePath);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    for (;;) {
        bool anyLeft = false;
        for (pid_t pid : pids)
            if (IsRunning(pid) && RunsFile(pid, target)) anyLeft = true;
        // The deadline is checked after a scan, so a WaitMs of 0 still checks once before the kill
        // step.
        if (!anyLeft || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Checked again right before the signal, so a number reused by another process is left alone.
    for (pid_t pid : pids)
        if (IsRunning(pid) && RunsFile(pid, target)) ::kill(pid, SIGKILL);
    // The count is of processes sent SIGTERM, not of those that had to be killed.
    return static_cast<int>(pids.size());
}

void SystemProcessControl::endProgram(const std::string& ExecutablePath) { EndProgramProcesses(ExecutablePath); }

bool SystemProcessControl::startProgram(const std::string& ExecutablePath, const std::vector<std::string>& Arguments) {
    if (ExecutablePath.empty() || ExecutablePath.front() != '/') return false;
    const QString program = QString::fromStdString(ExecutablePath);
    const QFileInfo info(program);
    // Only an existing regular executable file is started.
    if (!info.isFile() || !info.isExecutable()) return false;
    QStringList args;
    for (const auto& a : Arguments) args << QString::fromStdString(a);
    // Started detached, with the program's own folder as the working directory; false when it
    // cannot be started.
    return QProcess::startDetached(program, args, info.absolutePath());
}
