// Ending a program touches only processes running that very executable file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ProcessControl.h"

namespace {

namespace fs = std::filesystem;

pid_t Spawn(const std::string& program) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

bool Exited(pid_t pid, int waitMs) {
    for (int i = 0; i < waitMs / 10; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits (60 s at the most) until the kernel reports that the process ignores SIGTERM: the shell's
// trap is set. True when it does.
bool IgnoresTerm(pid_t pid) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("SigIgn:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// Waits until the kernel reports the child running its own file (after exec).
void WaitForExec(pid_t pid, const std::string& program) {
    for (int i = 0; i < 200; ++i) {
        std::error_code ec;
        if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == fs::path(program)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(ProcessControl, EndsOnlyCopiesOfThatVeryFile) {
    const fs::path dir = fs::temp_directory_path() / ("proc_ctl_" + std::to_string(::getpid()));
    fs::create_directories(dir / "ours");
    fs::create_directories(dir / "elsewhere");
    const std::string ours = (dir / "ours" / "Quendal").string();
    const std::string sameName = (dir / "elsewhere" / "Quendal").string();
    const std::string otherName = (dir / "ours" / "Tavrosk").string();
    for (const auto& p : {ours, sameName, otherName}) fs::copy_file("/bin/sleep", p, fs::copy_options::overwrite_existing);

    const pid_t a = Spawn(ours);
    const pid_t a2 = Spawn(ours);
    const pid_t b = Spawn(sameName);
    const pid_t c = Spawn(otherName);
    WaitForExec(a, ours);
    WaitForExec(a2, ours);
    WaitForExec(b, sameName);
    WaitForExec(c, otherName);

    std::vector<pid_t> found = FindProgramProcesses(ours);
    std::sort(found.begin(), found.end());
    std::vector<pid_t> expected = {a, a2};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    // A path given relatively or through a detour names the same file only when it resolves to it.
    EXPECT_TRUE(FindProgramProcesses("Quendal").empty());
    EXPECT_EQ(FindProgramProcesses((dir / "ours" / ".." / "ours" / "Quendal").string()).size(), 2u);

    EXPECT_EQ(EndProgramProcesses(ours, 2000), 2);
    EXPECT_TRUE(Exited(a, 2000));
    EXPECT_TRUE(Exited(a2, 2000));
    EXPECT_FALSE(Exited(b, 100)) << "a program of the same name elsewhere runs on";
    EXPECT_FALSE(Exited(c, 100)) << "another program of ours runs on";
    EXPECT_EQ(EndProgramProcesses(ours, 100), 0);

    ::kill(b, SIGKILL);
    ::kill(c, SIGKILL);
    Exited(b, 2000);
    Exited(c, 2000);
    fs::remove_all(dir);
}

TEST(ProcessControl, AProgramThatIgnoresTheRequestIsKilledAfterTheWait) {
    const fs::path dir = fs::temp_directory_path() / ("proc_ctl_kill_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string prog = (dir / "Ostrevan").string();
    fs::copy_file("/bin/sh", prog, fs::copy_options::overwrite_existing);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(prog.c_str(), prog.c_str(), "-c", "trap '' TERM; while :; do sleep 1; done", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    WaitForExec(pid, prog);
    ASSERT_TRUE(IgnoresTerm(pid));   // the trap is set
    EXPECT_EQ(EndProgramProcesses(prog, 300), 1);
    EXPECT_TRUE(Exited(pid, 2000));
    fs::remove_all(dir);
}

TEST(ProcessControl, StartingRefusesAMissingOrRelativeProgram) {
    SystemProcessControl control;
    EXPECT_FALSE(control.startProgram("/nonexistent/folder/Quendal", {";qonexecute;1;;"}));
    EXPECT_FALSE(control.startProgram("Quendal", {}));
    EXPECT_FALSE(control.startProgram("", {}));
}

}  // namespace
