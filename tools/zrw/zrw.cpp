// zrw: the maintainers' tool for looking into a user's account backup archive.
//   zrw list ARCHIVE            one line per stored file: name, size, DOS date (tab-separated)
//   zrw extract ARCHIVE FOLDER  restores every file into FOLDER (restore mode "all")
//   zrw create ARCHIVE FOLDER   backs up the files directly in FOLDER, as the backup dialog does
// Volumes of a spanned archive are taken from beside the first one. Any failure prints one line
// on stderr and exits with 1.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "uBackupFile.h"
#include "uDosDateTime.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: zrw list ARCHIVE | zrw extract ARCHIVE FOLDER | zrw create ARCHIVE FOLDER\n");
    return 2;
}

// One line per failure: the first error of the run wins, later ones add nothing.
struct TFailure {
    std::string Text;
    void Set(const std::string& t) {
        if (Text.empty()) Text = t;
    }
};

// Names are printed as stored; control characters would break the one-line-per-file layout.
std::string Printable(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

void Wire(TBackupFile& archive, const std::string& archiveName, TFailure& failure) {
    archive.OnError = [&failure](TBackupFile* sender, int32_t, const std::string& text) {
        std::string name = sender->CurrentName();
        failure.Set(name.empty() ? text : text + ": " + Printable(name));
    };
    // Volumes lie beside the first one; there is nobody to insert a disk.
    archive.OnNeedDisk = [archiveName, &failure](TBackupFile*, uint16_t disk, bool& go) {
        std::string volume = BackupVolumeName(archiveName, disk);
        std::error_code ec;
        go = fs::exists(fs::path(volume), ec);
        if (!go) failure.Set("missing volume " + volume);
    };
}

int Fail(const TFailure& failure, const char* fallback) {
    std::fprintf(stderr, "zrw: %s\n", failure.Text.empty() ? fallback : failure.Text.c_str());
    return 1;
}

int List(const std::string& archiveName) {
    TBackupFile archive;
    TFailure failure;
    Wire(archive, archiveName, failure);
    std::vector<TBackupEntry> entries;
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(archiveName), ec)) return Fail(failure, ("cannot open " + archiveName).c_str());
    if (!archive.List(archiveName, entries)) return Fail(failure, "stopped");
    for (const auto& e : entries)
        std::printf("%s\t%llu\t%s\n", Printable(e.Name).c_str(), static_cast<unsigned long long>(e.Size),
                    FormatDosDateTime(e.Date).c_str());
    return 0;
}

int Extract(const std::string& archiveName, const std::string& folder) {
    TBackupFile archive;
    TFailure failure;
    Wire(archive, archiveName, failure);
    archive.RestoreMode = rmAll;
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(archiveName), ec)) return Fail(failure, ("cannot open " + archiveName).c_str());
    if (folder.empty()) return Usage();
    fs::create_directories(fs::path(folder), ec);
    if (!archive.Restore(archiveName, folder)) return Fail(failure, "stopped");
    return 0;
}

int Create(const std::string& archiveName, const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::path(folder), ec)) {
        std::fprintf(stderr, "zrw: not a folder: %s\n", folder.c_str());
        return 1;
    }
    // The files directly in the folder, no subfolders, in a fixed order.
    std::vector<std::string> files;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec)) files.push_back(fs::absolute(it->path(), fec).lexically_normal().string());
    }
    std::sort(files.begin(), files.end());
    TBackupFile archive;
    TFailure failure;
    Wire(archive, archiveName, failure);
    archive.SetBackupMode(bmAll);
    archive.CompressionLevel = clMax;
    archive.SaveFileID = true;
    if (!archive.Backup(files, archiveName)) return Fail(failure, "stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "list") return List(args[1]);
        if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
        if (args.size() == 3 && args[0] == "create") return Create(args[1], args[2]);
    } catch (const EBackupError& e) {
        std::fprintf(stderr, "zrw: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zrw: %s\n", e.what());
        return 1;
    }
    return Usage();
}
