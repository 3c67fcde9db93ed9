// The login of the local data server: the sample user (name "sample", password "sample123") in a
// users file of salted hashes, and the login result's bulletin text and link. The link is a path
// on the server itself, which the server completes with its own address when it answers a login.
#include <stdexcept>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "LoginRoute.h"
#include "SampleData.h"
#include "records/uLoginResult.h"

namespace {

const char* const SampleUser = "sample";
const char* const SamplePassword = "sample123";

static SampleRegistrar reg("login", 90, [](SampleContext& ctx) {
    const std::string line = MakeUserLine(SampleUser, SamplePassword);
    if (line.empty()) throw std::runtime_error("cannot hash the sample user's password");
    const std::string users = "# name:Argon2id hash (libsodium crypto_pwhash_str), one user per line\n" + line + "\n";
    WriteServerFile(ctx, "Login/users.txt", std::vector<uint8_t>(users.begin(), users.end()), false);

    TLoginResultRec rec;
    rec.BulletinText = "欢迎使用Tirrowan基金投资分析系统！本机数据服务器提供的是示例数据，仅供试用。";
    rec.BulletinURL = "/F10DATA/Bulletin.html";
    WriteServerFile(ctx, "Login/LoginResult.F10", BuildLoginResultPayload(rec), true);

    const std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Tirrowan公告</title></head>\n"
        "<body><h1>Tirrowan基金投资分析系统</h1><p>本机数据服务器提供的是示例数据，仅供试用。</p></body></html>\n";
    WriteServerFile(ctx, "F10DATA/Bulletin.html", std::vector<uint8_t>(page.begin(), page.end()), false);
});

}  // namespace
