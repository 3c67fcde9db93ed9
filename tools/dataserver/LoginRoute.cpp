/*
 * Checks user names and passwords against a users file of name:hash lines using libsodium's
 * memory-hard password hashing, and adds a login route plus a guard for that file to a
 * TFileTreeServer. Each check costs one verification, whether the name is missing, the line is
 * damaged or the password is right, unless the same attempt was answered before; then a keyed
 * cache gives the verdict. A successful login is answered with a packed login result carrying the
 * user's name and the bulletin from a LoginResult.F10 beside the users file.
 */
#include "LoginRoute.h"

#include <sodium.h>

#include <httplib.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "base/AtomicFile.h"
#include "FileTreeServer.h"
#include "records/uLoginResult.h"
#include "container/uZLibCompress.h"

namespace fs = std::filesystem;

namespace {

// A users file over 1 MiB is not read, and a password over 1024 bytes is refused before any hash.
constexpr size_t MaxUsersFile = 1u << 20;
constexpr size_t MaxPassword = 1024;

bool SodiumReady() {
    static std::once_flag once;
    static bool ready = false;
    // sodium_init must succeed once before any other sodium call; every entry point below refuses
    // when it failed.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

std::string DirOf(const std::string& File) { return fs::path(File).parent_path().string(); }

bool SameFile(const std::string& A, const std::string& B) {
    std::error_code ec;
    // fs::equivalent compares the files themselves, so another path to the users file (another
    // spelling or a hard link) still matches. A missing file gives an error and false.
    return !A.empty() && !B.empty() && fs::equivalent(A, B, ec) && !ec;
}

// A hash no password opens, verified for a name the users file does not hold, so that a refused
// login takes the same work whether or not the user exists.
const std::string& DecoyHash() {
    static std::once_flag once;
    static std::string hash;
    std::call_once(once, [] {
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        char out[crypto_pwhash_STRBYTES] = {};
        // If hashing fails the decoy stays empty, and VerifyOrDecoy then takes its damaged-line
        // branch.
        if (crypto_pwhash_str(out, reinterpret_cast<const char*>(secret), sizeof secret,
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0)
            hash = out;
    });
    return hash;
}

// The verdicts of attempts verified before, by a digest of the name, the stored hash and the
// password under a random key that lives in this process only: the same attempt again (a flood that
// repeats a wrong password, a user who logs in again) is answered without a memory-hard hash. A
// changed users file stores another hash, so its attempts are verified afresh. Bounded: when full,
// it starts over.
class TVerdicts {
public:
    TVerdicts() { randombytes_buf(FKey, sizeof FKey); }

    std::string Key(const std::string& Name, const std::string* Hash, const std::string& Password) const {
        crypto_generichash_state st;
        crypto_generichash_init(&st, FKey, sizeof FKey, crypto_generichash_BYTES);
        // Each part is prefixed by its length, so name "ab" with password "c" and name "a" with
        // password "bc" give different keys. The "+" or "-" tells a stored hash apart from no
        // user.
        const auto add = [&](const std::string& Part) {
            const uint64_t size = Part.size();
            crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(&size), sizeof size);
            crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(Part.data()), Part.size());
        };
        add(Name);
        add(Hash ? "+" + *Hash : std::string("-"));
        add(Password);
        unsigned char out[crypto_generichash_BYTES];
        crypto_generichash_final(&st, out, sizeof out);
        return std::string(reinterpret_cast<const char*>(out), sizeof out);
    }
    std::optional<bool> Find(const std::string& Key) {
        std::lock_guard<std::mutex> g(FMutex);
        const auto it = FSeen.find(Key);
        if (it == FSeen.end()) return std::nullopt;
        return it->second;
    }
    void Put(const std::string& Key, bool Ok) {
        std::lock_guard<std::mutex> g(FMutex);
        // Clearing everything at 4096 entries keeps memory bounded without tracking the age of
        // each verdict.
        if (FSeen.size() >= MaxVerdicts) FSeen.clear();
        FSeen[Key] = Ok;
    }

private:
    static constexpr size_t MaxVerdicts = 4096;
    unsigned char FKey[crypto_generichash_KEYBYTES];
    std::mutex FMutex;
    std::unordered_map<std::string, bool> FSeen;
};

TVerdicts& Verdicts() {
    static TVerdicts verdicts;
    return verdicts;
}

bool VerifyOrDecoy(const std::string& Name, const std::string* Hash, const std::string& Password) {
    const std::string key = Verdicts().Key(Name, Hash, Password);
    // A cached verdict, true or false, is returned without any hash.
    if (const std::optional<bool> known = Verdicts().Find(key)) return *known;
    const std::string& hash = Hash ? *Hash : DecoyHash();
    bool ok = false;
    // crypto_pwhash_STRBYTES counts the terminating zero, so a usable hash string is shorter than
    // it.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) {
        // A damaged line still costs a verification; its answer is never a success.
        const int decoy = crypto_pwhash_str_verify(DecoyHash().c_str(), Password.data(), Password.size());
        (void)decoy;
    } else {
        // Requiring Hash != nullptr means a check against the decoy can never count as success.
        ok = crypto_pwhash_str_verify(hash.c_str(), Password.data(), Password.size()) == 0 && Hash != nullptr;
    }
    // Refusals are cached too, so a repeated wrong password costs only the keyed digest.
    Verdicts().Put(key, ok);
    return ok;
}

}  // namespace

bool CheckUserPassword(const std::string& UsersFile, const std::string& Name, const std::string& Password) {
    // An empty file name or user name, an oversized password or a failed sodium setup is refused
    // without reading the file.
    if (UsersFile.empty() || Name.empty() || Password.size() > MaxPassword || !SodiumReady()) return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(UsersFile, bytes, MaxUsersFile)) return false;
    const std::string text(bytes.begin(), bytes.end());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // The trailing CR and spaces trimmed just above let Windows line ends and padded lines
        // parse. Lines starting with '#' are comments.
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        // The whole text before the first colon must equal Name. For the line "bob:..." the name
        // "bo" fails, since the colon is at 3, not 2. The first matching line decides.
        if (colon == std::string::npos || line.compare(0, colon, Name) != 0 || colon != Name.size()) continue;
        const std::string hash = line.substr(colon + 1);
        return VerifyOrDecoy(Name, &hash, Password);
    }
    // When no line holds Name, it still costs one verification, against the decoy.
    return VerifyOrDecoy(Name, nullptr, Password);
}

std::vector<uint8_t> BuildLoginResponse(const std::string& UsersFile, const std::string& Name, const std::string& BaseUrl) {
    TLoginResultRec rec;
    TLoginResultRec bulletin;
    std::vector<uint8_t> bytes;
    // A missing file or a parse error does not fail the login; only the bulletin fields are taken
    // from it.
    if (ReadWholeFile(DirOf(UsersFile) + "/LoginResult.F10", bytes)) {
        try {
            ParseLoginResult(UnpackContainer(bytes.data(), bytes.size()), bulletin);
        } catch (const EF10DataError&) {
        }
    }
    rec.BulletinText = bulletin.BulletinText;
    rec.BulletinURL = bulletin.BulletinURL;
    if (!rec.BulletinURL.empty() && rec.BulletinURL[0] == '/') rec.BulletinURL = BaseUrl + rec.BulletinURL;
    rec.UserText = Name;
    const std::vector<uint8_t> payload = BuildLoginResultPayload(rec);
    return PackContainer(payload.data(), payload.size());
}

std::string MakeUserLine(const std::string& Name, const std::string& Password) {
    // A colon or newline in the name would make the line unreadable by CheckUserPassword, so such
    // names get an empty line.
    if (!SodiumReady() || Name.empty() || Name.find(':') != std::string::npos || Name.find('\n') != std::string::npos)
        return "";
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, Password.data(), Password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return "";
    return Name + ":" + hash;
}

void AddLoginRoute(TFileTreeServer& Server, const std::string& UsersFile) {
    // The decoy is made before the first request, so that the first refusal costs no more than later ones.
    if (SodiumReady()) DecoyHash();
    TFileTreeServer* server = &Server;
    // The users file may lie inside the served folder: it is never handed out.
    const std::string root = Server.Root();
    // Runs before routing for every request. POSTs pass on to the login route. Any other request
    // whose path resolves to the users file is answered 404.
    Server.Http().set_pre_routing_handler([root, UsersFile](const httplib::Request& req, httplib::Response& res) {
        if (UsersFile.empty() || req.method == "POST") return httplib::Server::HandlerResponse::Unhandled;
        if (SameFile(TFileTreeServer::ResolvePath(root, req.path), UsersFile)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The character classes match the path in any case, like the file paths the server serves.
    Server.Http().Post(R"(/[Ff]10[Dd][Aa][Tt][Aa]/[Ll][Oo][Gg][Ii][Nn])",
                       [server, UsersFile](const httplib::Request& req, httplib::Response& res) {
                           const std::string name = req.get_param_value("UserName");
                           const std::string password = req.get_param_value("Password");
                           // The name and password come from the request parameters. A refusal is
                           // a 403 that does not say which of the two was wrong.
                           if (!CheckUserPassword(UsersFile, name, password)) {
                               res.status = 403;
                               res.set_content("login refused", "text/plain");
                               return;
                           }
                           const std::vector<uint8_t> body = BuildLoginResponse(UsersFile, name, server->BaseUrl());
                           res.set_content(std::string(body.begin(), body.end()), "application/octet-stream");
                       });
}
