/*
 * Formats and checks six-digit fund codes, creates folders and works out the program folder that
 * System/, Data/F10/ and Data/Account/ lie below. Paths are compared lexically after Normal, so a
 * folder ends in Data/Account with or without a trailing slash. The program folder comes from the
 * override set under the mutex, then TIRROWAN_HOME, then the executable's folder.
 */
#include "base/uCommonFuncs.h"
#include "base/uPrivateFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

std::string FormatFundCode(int64_t Code) {
    if (Code < 0) return "";
    std::string s = std::to_string(Code);
    // Seven or more digits do not fit: 1234567 gives "", while 42 gives "000042".
    if (s.size() > 6) return "";
    return std::string(6 - s.size(), '0') + s;
}

bool IsSixDigitCode(std::string_view Text) {
    if (Text.size() != 6) return false;
    for (char c : Text)
        if (c < '0' || c > '9') return false;
    return true;
}

namespace {

// The path without trailing separators and "." parts, as written (not resolved).
fs::path Normal(const std::string& Path) {
    fs::path p = fs::path(Path).lexically_normal();
    // A trailing slash survives lexically_normal as an empty filename ("Data/Account/" has
    // filename ""), so it is dropped here.
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    return p;
}

bool EndsWithAccountFolder(const fs::path& P) { return P.filename() == "Account" && P.parent_path().filename() == "Data"; }

}  // namespace

bool IsAccountFolderPath(const std::string& Path) { return !Path.empty() && EndsWithAccountFolder(Normal(Path)); }

bool IsPrivateFilePath(const std::string& FileName) {
    const fs::path p = Normal(FileName);
    // A file directly inside a Data/Account folder is private.
    if (EndsWithAccountFolder(p.parent_path())) return true;
    return p.filename() == "config.ini" && p.parent_path().filename() == "System";
}

void EnsureDirectory(const std::string& Path) {
    if (Path.empty()) return;
    std::error_code ec;
    // Every account folder on the way is made by hand, 0700, so that it is never open to others,
    // not even for the moment between a mkdir and a chmod.
    fs::path built;
    for (const fs::path& part : Normal(Path)) {
        built /= part;
        // Only prefixes ending in Data/Account are handled here; every other part is left to the
        // final create_directories.
        if (!EndsWithAccountFolder(built)) continue;
        struct stat st {};
        if (::stat(built.c_str(), &st) != 0) {
            fs::create_directories(built.parent_path(), ec);
            ::mkdir(built.c_str(), 0700);
        } else if (S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) {
            ::chmod(built.c_str(), st.st_mode & 0700);
        }
    }
    // Folders that already exist, the account folder just made included, leave nothing to do here;
    // errors land in ec and are ignored.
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
    // Without /proc/self/exe the current working folder is used.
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
    // Looked up once, on first need; a later override or TIRROWAN_HOME still wins, as both are
    // checked first.
    static const std::string exeFolder = ExecutableFolder();
    return exeFolder;
}

std::string SystemFolder() { return ProgramFolder() + "System/"; }
std::string F10DataFolder() { return ProgramFolder() + "Data/F10/"; }
std::string AccountFolder() { return ProgramFolder() + "Data/Account/"; }
