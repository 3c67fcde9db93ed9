// libcurl loaded when the first transfer starts, not when the program starts: curl brings some
// thirty shared objects of its own (TLS, Kerberos, LDAP, SSH …) that a program showing its login
// window does not need yet. The curl functions the HTTP client calls are defined here and forward
// to the library opened with dlopen on first use; the build links no libcurl. Without the library
// no handle can be made, and every transfer fails as one that could not start.
#include <curl/curl.h>

#include <cstdarg>

#include "base/uOnDemandLibrary.h"

#undef curl_easy_setopt
#undef curl_easy_getinfo

namespace {

struct TCurlApi {
    CURLcode (*GlobalInit)(long) = nullptr;
    CURL* (*EasyInit)() = nullptr;
    void (*EasyCleanup)(CURL*) = nullptr;
    CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*EasyPerform)(CURL*) = nullptr;
    CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*EasyStrerror)(CURLcode) = nullptr;
    CURLM* (*MultiInit)() = nullptr;
    CURLMcode (*MultiCleanup)(CURLM*) = nullptr;
    CURLMcode (*MultiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*MultiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*MultiPerform)(CURLM*, int*) = nullptr;
    CURLMsg* (*MultiInfoRead)(CURLM*, int*) = nullptr;
    CURLMcode (*MultiPoll)(CURLM*, struct curl_waitfd[], unsigned int, int, int*) = nullptr;
    bool Loaded = false;
};

const TCurlApi& Api() {
    return OnDemandLibrary<TCurlApi>("libcurl.so.4", [](void* lib, TCurlApi& a) {
        return ResolveSymbol(lib, "curl_global_init", a.GlobalInit) && ResolveSymbol(lib, "curl_easy_init", a.EasyInit) &&
               ResolveSymbol(lib, "curl_easy_cleanup", a.EasyCleanup) &&
               ResolveSymbol(lib, "curl_easy_setopt", a.EasySetopt) &&
               ResolveSymbol(lib, "curl_easy_perform", a.EasyPerform) &&
               ResolveSymbol(lib, "curl_easy_getinfo", a.EasyGetinfo) &&
               ResolveSymbol(lib, "curl_easy_strerror", a.EasyStrerror) &&
               ResolveSymbol(lib, "curl_multi_init", a.MultiInit) &&
               ResolveSymbol(lib, "curl_multi_cleanup", a.MultiCleanup) &&
               ResolveSymbol(lib, "curl_multi_add_handle", a.MultiAddHandle) &&
               ResolveSymbol(lib, "curl_multi_remove_handle", a.MultiRemoveHandle) &&
               ResolveSymbol(lib, "curl_multi_perform", a.MultiPerform) &&
               ResolveSymbol(lib, "curl_multi_info_read", a.MultiInfoRead) &&
               ResolveSymbol(lib, "curl_multi_poll", a.MultiPoll);
    });
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long Flags) {
    return Api().Loaded ? Api().GlobalInit(Flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    return Api().Loaded ? Api().EasyInit() : nullptr;
}

void curl_easy_cleanup(CURL* Easy) {
    if (Easy && Api().Loaded) Api().EasyCleanup(Easy);
}

// An option's value is a long, a pointer (data or callback) or a curl_off_t, as its number's
// range says; it is passed on as that type.
CURLcode curl_easy_setopt(CURL* Easy, CURLoption Option, ...) {
    if (!Api().Loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, Option);
    CURLcode code;
    if (Option < CURLOPTTYPE_OBJECTPOINT) {
        code = Api().EasySetopt(Easy, Option, va_arg(args, long));
    } else if (Option >= CURLOPTTYPE_OFF_T && Option < CURLOPTTYPE_BLOB) {
        code = Api().EasySetopt(Easy, Option, va_arg(args, curl_off_t));
    } else {
        code = Api().EasySetopt(Easy, Option, va_arg(args, void*));
    }
    va_end(args);
    return code;
}

CURLcode curl_easy_perform(CURL* Easy) {
    return Api().Loaded ? Api().EasyPerform(Easy) : CURLE_FAILED_INIT;
}

// Every piece of information is returned through a pointer.
CURLcode curl_easy_getinfo(CURL* Easy, CURLINFO Info, ...) {
    if (!Api().Loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, Info);
    void* out = va_arg(args, void*);
    va_end(args);
    return Api().EasyGetinfo(Easy, Info, out);
}

const char* curl_easy_strerror(CURLcode Code) {
    return Api().Loaded ? Api().EasyStrerror(Code) : "libcurl.so.4 cannot be loaded";
}

CURLM* curl_multi_init() {
    return Api().Loaded ? Api().MultiInit() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* Multi) {
    return Multi && Api().Loaded ? Api().MultiCleanup(Multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* Multi, CURL* Easy) {
    return Api().Loaded ? Api().MultiAddHandle(Multi, Easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* Multi, CURL* Easy) {
    return Api().Loaded ? Api().MultiRemoveHandle(Multi, Easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* Multi, int* Running) {
    return Api().Loaded ? Api().MultiPerform(Multi, Running) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* Multi, int* Left) {
    return Api().Loaded ? Api().MultiInfoRead(Multi, Left) : nullptr;
}

CURLMcode curl_multi_poll(CURLM* Multi, struct curl_waitfd Extra[], unsigned int Count, int TimeoutMs, int* Ret) {
    return Api().Loaded ? Api().MultiPoll(Multi, Extra, Count, TimeoutMs, Ret) : CURLM_BAD_HANDLE;
}

}  // extern "C"
