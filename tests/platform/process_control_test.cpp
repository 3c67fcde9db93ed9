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
#include <vector>

#include "ProcessControl.h"
#include "WaitUntil.h"

namespace {

namespace fs = std::filesystem;

// Forks a child that runs the given file with the one argument "120"; the tests copy /bin/sleep
// there, so each child sleeps that long unless something ends it. If exec fails, the child leaves
// at once with status 127 rather than running on in a copy of the test.
pid_t Spawn(const std::string& program) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program.c_str(), program.c_str(), "120", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// True once the child has ended (and reaps it).
bool Reaped(pid_t pid) {
    int status = 0;
    // WNOHANG makes this a poll: it gives 0 while the child still runs, so WaitUntil can repeat
    // it. Once it returns the pid, the child is reaped, and later calls no longer match.
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

::testing::AssertionResult Exits(pid_t pid) {
    return WaitUntil("process " + std::to_string(pid) + " ended", [pid] { return Reaped(pid); });
}

// True when the kernel reports that the process ignores SIGTERM: the shell's trap is set.
bool IgnoresTerm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // SigIgn holds a hex mask with bit SIGTERM-1 set for an ignored SIGTERM; with SIGTERM 15 that
    // is bit 14, value 0x4000.
    while (std::getline(status, line))
        if (line.rfind("SigIgn:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1) return true;
    return false;
}

// Waits until the kernel reports the child running its own file (after exec).
::testing::AssertionResult WaitForExec(pid_t pid, const std::string& program) {
    return WaitUntil("process " + std::to_string(pid) + " running " + program, [&] {
        std::error_code ec;
        // Until exec, the link still names the test binary, so this tells a forked child from one
        // already running its program. On error the empty path never matches, and polling goes on.
        return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == fs::path(program);
    });
}

// Two copies named Quendal in different folders, plus another name in the same folder; only the
// processes of the one exact file may be found or ended.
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
    // Without these waits a lookup could run before exec and miss a or a2.
    ASSERT_TRUE(WaitForExec(a, ours));
    ASSERT_TRUE(WaitForExec(a2, ours));
    ASSERT_TRUE(WaitForExec(b, sameName));
    ASSERT_TRUE(WaitForExec(c, otherName));

    // The lookup's order is not relied on, so both lists are sorted before comparing.
    std::vector<pid_t> found = FindProgramProcesses(ours);
    std::sort(found.begin(), found.end());
    std::vector<pid_t> expected = {a, a2};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    // A path given relatively or through a detour names the same file only when it resolves to it.
    EXPECT_TRUE(FindProgramProcesses("Quendal").empty());
    EXPECT_EQ(FindProgramProcesses((dir / "ours" / ".." / "ours" / "Quendal").string()).size(), 2u);

    // Returns how many processes were ended, here both copies of the file.
    EXPECT_EQ(EndProgramProcesses(ours, 2000), 2);
    const ::testing::AssertionResult endedA = Exits(a), endedA2 = Exits(a2);
    EXPECT_TRUE(endedA);
    EXPECT_TRUE(endedA2);
    // Holds for 100 ms that b and c keep running after the end request.
    EXPECT_TRUE(NeverWithin("the program of the same name elsewhere ended", [&] { return Reaped(b); }, std::chrono::milliseconds(100)));
    EXPECT_TRUE(NeverWithin("another program of ours ended", [&] { return Reaped(c); }, std::chrono::milliseconds(100)));
    // Nothing is left to find, so the count is 0.
    EXPECT_EQ(EndProgramProcesses(ours, 100), 0);

    // The children of this test are ended whatever happened above (those reaped are gone).
    std::vector<pid_t> left = {b, c};
    // A child already reaped by Exits is not signalled again, since its pid may belong to another
    // process by now.
    if (!endedA) left.push_back(a);
    if (!endedA2) left.push_back(a2);
    for (pid_t pid : left) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    fs::remove_all(dir);
}

// A shell copy that ignores SIGTERM still has to end after the 300 ms wait and is counted.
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
    ASSERT_TRUE(WaitForExec(pid, prog));
    // The trap is set only once the shell runs its command, so exec alone is not enough. A SIGTERM
    // sent before that would end the shell at once, and the check after the wait would not be
    // reached.
    ASSERT_TRUE(WaitUntil("the shell's trap of SIGTERM set", [pid] { return IgnoresTerm(pid); }, std::chrono::seconds(60)));
    EXPECT_EQ(EndProgramProcesses(prog, 300), 1);
    EXPECT_TRUE(Exits(pid));
    fs::remove_all(dir);
}

// A missing absolute path, a bare name and an empty path are all refused, whatever arguments are
// passed.
TEST(ProcessControl, StartingRefusesAMissingOrRelativeProgram) {
    SystemProcessControl control;
    EXPECT_FALSE(control.startProgram("/nonexistent/folder/Quendal", {";qonexecute;1;;"}));
    EXPECT_FALSE(control.startProgram("Quendal", {}));
    EXPECT_FALSE(control.startProgram("", {}));
}

}  // namespace
