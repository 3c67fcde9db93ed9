// The backup archive reader: the first input byte picks the run, the rest is the archive (or, for
// the last run, one LZRW1-KH block). Listing walks and decodes every entry; restoring writes into a
// sandbox folder, and anything that appears beside the target folder is a finding (an escape).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "base/TMemoryStream.h"
#include "uBackupFile.h"
#include "uLzrw1kh.h"

namespace fs = std::filesystem;

namespace {

std::string Sandbox() {
    static const std::string dir = [] {
        std::string d = (fs::temp_directory_path() / ("tirrowan-fuzz-archive-" + std::to_string(getpid()))).string();
        fs::remove_all(d);
        fs::create_directories(d + "/a/b/c/target");
        return d;
    }();
    return dir;
}

void Quiet(TBackupFile& B) {
    B.OnError = [](TBackupFile*, int32_t, const std::string&) {};
    B.MessageBox = [](const std::string&, bool) { return false; };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Seeds: archives of the sample files (one per file, level picked from the file's size), made
    // by the archive writer itself.
    fuzzseeds::MakeSeeds([](const std::string& Path, const std::vector<uint8_t>&) {
        TMemoryStream out;
        TBackupFile b;
        Quiet(b);
        b.BackupStream = &out;
        b.SaveFileID = Path.size() % 2 == 0;
        b.CompressionLevel = clMax;
        std::vector<uint8_t> seed;
        if (!b.Backup({Path}, BackupStreamName)) return seed;
        seed.push_back(static_cast<uint8_t>(Path.size() % 2));
        seed.insert(seed.end(), out.Bytes().begin(), out.Bytes().end());
        return seed;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const uint8_t mode = Data[0] % 3;
    if (mode == 2) {
        std::vector<uint8_t> out;
        Lzrw1khDecompress(Data + 1, Size - 1, out);
        return 0;
    }
    TMemoryStream in;
    in.Bytes().assign(Data + 1, Data + Size);
    TBackupFile b;
    Quiet(b);
    b.RestoreStream = &in;
    try {
        if (mode == 0) {
            std::vector<TBackupEntry> entries;
            b.List(BackupStreamName, entries);
        } else {
            const std::string sandbox = Sandbox();
            b.RestoreFullPath = (Data[0] & 4) != 0;
            const std::string target = sandbox + "/a/b/c/target";
            b.Restore(BackupStreamName, target + "/");
            // The target lies three folders deep, so that a name climbing out of it lands here.
            const std::string allowed[] = {sandbox + "/a", sandbox + "/a/b", sandbox + "/a/b/c", target};
            std::error_code ec;
            for (fs::recursive_directory_iterator it(sandbox, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string p = it->path().string();
                bool ok = p.rfind(target + "/", 0) == 0;
                for (const std::string& a : allowed) ok = ok || p == a;
                if (!ok) std::abort();   // written outside the target folder
            }
            for (const auto& e : fs::directory_iterator(target, ec)) fs::remove_all(e.path(), ec);
        }
    } catch (const EBackupError&) {
    }
    return 0;
}
