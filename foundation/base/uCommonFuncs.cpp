#include "base/uCommonFuncs.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

std::string FormatFundCode(int64_t Code) {
    if (Code < 0) return "";
    std::string s = std::to_string(Code);
    if (s.size() > 6) return "";
    return std::string(6 - s.size(), '0') + s;
}

bool IsSixDigitCode(std::string_view Text) {
    if (Text.size() != 6) return false;
    for (char c : Text)
        if (c < '0' || c > '9') return false;
    return true;
}

void EnsureDirectory(const std::string& Path) {
    if (Path.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(Path), ec);
}

std::string IncludeTrailingSlash(const std::string& Path) {
    if (Path.empty() || Path.back() == '/') return Path;
    return Path + '/';
}

namespace {
std::mutex gFolderLock;
std::string gFolderOverride;

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return IncludeTrailingSlash(fs::current_path(ec).string());
    return IncludeTrailingSlash(exe.parent_path().string());
}
}  // namespace

void SetProgramFolder(const std::string& Folder) {
    std::lock_guard<std::mutex> g(gFolderLock);
    gFolderOverride = IncludeTrailingSlash(Folder);
}

std::string ProgramFolder() {
    {
        std::lock_guard<std::mutex> g(gFolderLock);
        if (!gFolderOverride.empty()) return gFolderOverride;
    }
    const char* home = std::getenv("TIRROWAN_HOME");
    if (home && *home) return IncludeTrailingSlash(home);
    static const std::string exeFolder = ExecutableFolder();
    return exeFolder;
}

std::string SystemFolder() { return ProgramFolder() + "System/"; }
std::string F10DataFolder() { return ProgramFolder() + "Data/F10/"; }
std::string AccountFolder() { return ProgramFolder() + "Data/Account/"; }
