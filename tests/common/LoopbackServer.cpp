#include "LoopbackServer.h"


#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "base/AtomicFile.h"
#include "container/uZLibCompress.h"

namespace fs = std::filesystem;

namespace {

std::string MakeTempDir(const char* Prefix) {
    // mkdtemp replaces the six trailing X's in place, so the pattern is copied into a writable,
    // null-terminated buffer.
    std::string pattern = (fs::temp_directory_path() / (std::string(Prefix) + "XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder");
    return std::string(buf.data()) + "/";
}

}  // namespace

TempFolder::TempFolder() : FPath(MakeTempDir("tirrowan-test-")) {}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(FPath, ec);
}

LoopbackServer::LoopbackServer() : FRoot(MakeTempDir("tirrowan-server-")), FOwnRoot(true) {
    FServer = new TTestServer(FRoot);
    if (!FServer->Start("127.0.0.1", 0)) throw std::runtime_error("cannot start the loopback server");
}

LoopbackServer::LoopbackServer(const std::string& Root) : FRoot(Root) {
    // RelPath is appended directly to the root, so "/srv/data" becomes "/srv/data/" first.
    if (!FRoot.empty() && FRoot.back() != '/') FRoot += '/';
    FServer = new TTestServer(FRoot);
    if (!FServer->Start("127.0.0.1", 0)) throw std::runtime_error("cannot start the loopback server");
}

LoopbackServer::~LoopbackServer() {
    delete FServer;
    if (FOwnRoot) {
        std::error_code ec;
        fs::remove_all(FRoot, ec);
    }
}

void LoopbackServer::PutFile(const std::string& RelPath, const std::vector<uint8_t>& Bytes) {
    if (!WriteFileAtomic(FRoot + RelPath, Bytes)) throw std::runtime_error("cannot write " + RelPath);
}

void LoopbackServer::PutPacked(const std::string& RelPath, const std::vector<uint8_t>& Payload) {
    PutFile(RelPath, PackContainer(Payload.data(), Payload.size()));
}

void LoopbackServer::RemoveFile(const std::string& RelPath) {
    std::error_code ec;
    // A missing file or a failed removal is ignored, unlike PutFile, which throws.
    fs::remove(FRoot + RelPath, ec);
}
