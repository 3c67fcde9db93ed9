// libsodium loaded when a password is first hashed or checked, not when the program starts: the
// main program and the account book show their first windows without it. The three sodium
// functions the account list calls are defined here and forward to the library opened with dlopen
// on first use; accountcore links no libsodium. Without the library sodium_init fails, so no hash
// is made and no password is taken as right.
#include <sodium.h>

#include "base/uOnDemandLibrary.h"

namespace {

struct TSodiumApi {
    int (*Init)() = nullptr;
    int (*PwhashStr)(char*, const char*, unsigned long long, unsigned long long, size_t) = nullptr;
    int (*PwhashStrVerify)(const char*, const char*, unsigned long long) = nullptr;
    bool Loaded = false;
};

const TSodiumApi& Api() {
    return OnDemandLibrary<TSodiumApi>("libsodium.so.23", [](void* lib, TSodiumApi& a) {
        return ResolveSymbol(lib, "sodium_init", a.Init) && ResolveSymbol(lib, "crypto_pwhash_str", a.PwhashStr) &&
               ResolveSymbol(lib, "crypto_pwhash_str_verify", a.PwhashStrVerify);
    });
}

}  // namespace

extern "C" {

int sodium_init() { return Api().Loaded ? Api().Init() : -1; }

int crypto_pwhash_str(char Out[crypto_pwhash_STRBYTES], const char* const Password, unsigned long long PasswordLength,
                      unsigned long long OpsLimit, size_t MemLimit) {
    return Api().Loaded ? Api().PwhashStr(Out, Password, PasswordLength, OpsLimit, MemLimit) : -1;
}

int crypto_pwhash_str_verify(const char* Hash, const char* const Password, unsigned long long PasswordLength) {
    return Api().Loaded ? Api().PwhashStrVerify(Hash, Password, PasswordLength) : -1;
}

}  // extern "C"
