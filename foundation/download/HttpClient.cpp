#include "download/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "base/AtomicFile.h"
#include "base/IniFile.h"
#include "base/uCommonFuncs.h"
#include "base/uPrivateFiles.h"

namespace {

std::once_flag GCurlInit;

// The proxy settings live as long as the process: a download worker may still start a transfer
// while static objects are being destroyed at exit.
struct TProxyState {
    std::mutex Mutex;
    std::optional<THttpProxy> Proxy;
};
TProxyState& ProxyState() {
    static TProxyState* state = new TProxyState();
    return *state;
}

void EnsureCurl() {
    std::call_once(GCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::atomic<long> GDeadlineDivisor{1};

constexpr size_t ContainerHeadSize = 6;   // declared length (4) and the zlib header (2)

struct TTransfer {
    std::vector<uint8_t>* Body = nullptr;
    TAtomicWriter* File = nullptr;
    size_t Written = 0;
    size_t MaxBytes = 0;
    bool TooLarge = false;
    bool WriteFailed = false;
    // Container check: the first bytes of the body, looked at once they are all there.
    const std::string* ContainerUrl = nullptr;
    uint8_t Head[ContainerHeadSize] = {};
    bool ContainerRefused = false;
};

size_t WriteBody(char* Data, size_t Size, size_t Count, void* User) {
    auto* t = static_cast<TTransfer*>(User);
    size_t n = Size * Count;
    if (t->Written + n > t->MaxBytes) {
        t->TooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (t->ContainerUrl && t->Written < ContainerHeadSize) {
        const size_t take = std::min(n, ContainerHeadSize - t->Written);
        std::copy(Data, Data + take, t->Head + t->Written);
        if (t->Written + take == ContainerHeadSize && ContainerTooLarge(t->Head, ContainerHeadSize, *t->ContainerUrl)) {
            t->ContainerRefused = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    if (t->Body) {
        t->Body->insert(t->Body->end(), reinterpret_cast<uint8_t*>(Data), reinterpret_cast<uint8_t*>(Data) + n);
    } else if (t->File) {
        if (n && !t->File->Write(Data, n)) {
            t->WriteFailed = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    t->Written += n;
    return n;
}

using TCurlPtr = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using TMultiPtr = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;

std::string ProxyUrl(const THttpProxy& P) {
    const char* scheme = "http://";
    if (P.Type == 1) scheme = "socks4://";
    else if (P.Type == 3) scheme = "socks5h://";
    std::string addr = P.Addr;
    // The address alone: a scheme written into the setting is not honoured twice.
    size_t sep = addr.find("://");
    if (sep != std::string::npos) addr = addr.substr(sep + 3);
    return scheme + addr;
}

// Runs one prepared easy handle through a multi handle so that the abort flag is looked at every
// few tens of milliseconds, whatever the transfer is waiting for.
CURLcode Perform(CURL* Easy, const std::atomic<bool>* Abort, bool& Aborted) {
    Aborted = false;
    if (!Abort) return curl_easy_perform(Easy);
    TMultiPtr multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi) return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi.get(), Easy) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        if (Abort->load()) {
            Aborted = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done || running == 0) {
            if (!done) done = true;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
    }
    curl_multi_remove_handle(multi.get(), Easy);
    return result;
}

// Whether a timed-out transfer that ran ElapsedUs ended by the overall deadline (rather than the
// connect time-out or the low-speed abort). curl checks its total time-out in whole milliseconds on
// its own monotonic clock, started a little after ours: it may end the transfer up to a millisecond
// (plus the drift between the two clocks) before our clock reaches the deadline. The other limits
// fire at their own, different times, so a slack of a few milliseconds cannot mistake them.
bool DeadlineFired(long long ElapsedUs, long DeadlineMs) {
    const long long slackUs = 5000 + static_cast<long long>(DeadlineMs);  // 5 ms + 1/1000 of the deadline
    return ElapsedUs + slackUs >= static_cast<long long>(DeadlineMs) * 1000;
}

// The servers found unreachable by their last transfer.
struct TReachState {
    std::mutex Mutex;
    std::set<std::string> Unreachable;
};

TReachState& Reach() {
    static TReachState s;
    return s;
}

void NoteReach(const std::string& Url, bool Unreachable) {
    const std::string server = ServerOfUrl(Url);
    if (server.empty()) return;
    TReachState& st = Reach();
    std::lock_guard<std::mutex> g(st.Mutex);
    if (Unreachable) st.Unreachable.insert(server);
    else st.Unreachable.erase(server);
}

THttpResult Transfer(const std::string& Url, const std::string* PostBody, TTransfer& Sink, const THttpOptions& Options) {
    THttpResult r;
    const THttpOptions O = BoundedHttpOptions(Url, Options);
    r.MaxBytes = O.MaxBytes;
    r.DeadlineMs = O.DeadlineMs;
    if (!IsHttpUrl(Url)) {
        r.Error = "not an http or https URL";
        return r;
    }
    EnsureCurl();
    TCurlPtr easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy) {
        r.Error = "cannot start a transfer";
        return r;
    }
    CURL* c = easy.get();
    Sink.MaxBytes = O.MaxBytes;
    if (O.Container) Sink.ContainerUrl = &Url;
    curl_easy_setopt(c, CURLOPT_URL, Url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, O.ConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, O.LowSpeedBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, O.LowSpeedSeconds);
    const long deadlineMs = O.DeadlineMs;
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, deadlineMs);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(O.MaxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &Sink);
    // Whatever encoding the server offers, the body arrives as the file's own bytes.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Tirrowan");
    if (PostBody) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, PostBody->c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(PostBody->size()));
    }
    THttpProxy proxy = GetHttpProxy();
    std::string proxyUrl;
    if (proxy.Active && !proxy.Addr.empty()) {
        proxyUrl = ProxyUrl(proxy);
        curl_easy_setopt(c, CURLOPT_PROXY, proxyUrl.c_str());
        if (proxy.Port > 0 && proxy.Port < 65536) curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(proxy.Port));
        if (!proxy.UserName.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy.UserName.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy.Password.c_str());
        }
    } else {
        // Only the settings file decides about a proxy, not the environment.
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    }

    bool aborted = false;
    const auto started = std::chrono::steady_clock::now();
    CURLcode code = Perform(c, O.Abort, aborted);
    const auto elapsedUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.Status = status;
    // Refused, not found, never connected, lost mid-way (reset, or closed before the answer was
    // whole), no answer or no whole answer in time, or an answer that the server itself failed
    // (5xx: stopping, overloaded, broken): the server is gone as far as the user is concerned, at
    // once. Only an answer of its own (the file, or 4xx: no such file) shows it is there.
    r.Unreachable = !aborted && (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
                                 code == CURLE_COULDNT_CONNECT || code == CURLE_RECV_ERROR ||
                                 code == CURLE_SEND_ERROR || code == CURLE_GOT_NOTHING || code == CURLE_PARTIAL_FILE ||
                                 code == CURLE_OPERATION_TIMEDOUT || (status >= 500 && status <= 599));
    if (!aborted) NoteReach(Url, r.Unreachable);
    if (aborted) {
        r.Error = "aborted";
    } else if (Sink.ContainerRefused) {
        r.Error = "container declares more than its family holds";
    } else if (Sink.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.Error = "body too large";
    } else if (Sink.WriteFailed) {
        r.Error = "cannot write the body";
    } else if (code == CURLE_OPERATION_TIMEDOUT && DeadlineFired(elapsedUs, deadlineMs)) {
        r.Error = "deadline passed";
    } else if (code != CURLE_OK) {
        r.Error = curl_easy_strerror(code);
    } else if (status >= 400) {
        r.Error = "HTTP status " + std::to_string(status);
    } else if (status < 200 || status >= 300) {
        r.Error = "unexpected HTTP status " + std::to_string(status);
    } else {
        r.Ok = true;
    }
    return r;
}

std::string FormBody(const std::vector<std::pair<std::string, std::string>>& Fields) {
    std::string body;
    for (const auto& [name, value] : Fields) {
        if (!body.empty()) body += '&';
        body += UrlEncode(name);
        body += '=';
        body += UrlEncode(value);
    }
    return body;
}

}  // namespace

THttpProxy ReadProxySettings(const std::string& IniFileName) { return ReadProxySettings(TIniFile(IniFileName)); }

THttpProxy ReadProxySettings(const TIniFile& ini) {
    THttpProxy p;
    if (ini.ReadInteger("Proxy", "ProxyActive", 0) != 1) return p;
    p.Active = true;
    std::string type = TrimText(ini.ReadString("Proxy", "ProxyType"));
    if (type == "Http") p.Type = 0;
    else if (type == "Socks4") p.Type = 1;
    else if (type == "Socks5") p.Type = 3;
    p.Addr = TrimText(ini.ReadString("Proxy", "ProxyAddr"));
    long long port = ini.ReadInteger("Proxy", "ProxyPort", 0);
    p.Port = (port > 0 && port < 65536) ? static_cast<int>(port) : 0;
    p.UserName = TrimText(ini.ReadString("Proxy", "ProxyUserName"));
    p.Password = TrimText(ini.ReadString("Proxy", "ProxyPassword"));
    return p;
}

void SetHttpProxy(const THttpProxy& Proxy) {
    TProxyState& st = ProxyState();
    std::lock_guard<std::mutex> g(st.Mutex);
    st.Proxy = Proxy;
}

THttpProxy GetHttpProxy() {
    TProxyState& st = ProxyState();
    std::lock_guard<std::mutex> g(st.Mutex);
    if (!st.Proxy) st.Proxy = ReadProxySettings(SystemFolder() + "config.ini");
    return *st.Proxy;
}

long HttpDeadlineMs(const THttpOptions& Options) {
    if (Options.DeadlineMs > 0) return Options.DeadlineMs;
    constexpr long long BaseMs = 30000;
    constexpr long long BytesPerSecond = 64 * 1024;
    const size_t maxBytes = Options.MaxBytes;
    const long long ms = BaseMs + static_cast<long long>(maxBytes / BytesPerSecond) * 1000 +
                         static_cast<long long>(maxBytes % BytesPerSecond) * 1000 / BytesPerSecond;
    return static_cast<long>(std::min<long long>(ms, 24LL * 3600 * 1000));
}

size_t DownloadPayloadCap(const std::string& URL) {
    std::string path = URL.substr(0, URL.find_first_of("?#"));
    for (char& ch : path) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    static const char* const wholeMarket[] = {"/ssjjcp/", "/ssjjjz/", "/ssjjpj/", "/bonus/", "fundcodetable.f10",
                                              "estimateinfo.f10", "estimate.f10"};
    for (const char* part : wholeMarket)
        if (path.find(part) != std::string::npos) return 4u << 20;
    return 1u << 20;
}

size_t PackedCap(size_t Cap) { return Cap + Cap / 1000 + 64; }

THttpOptions BoundedHttpOptions(const std::string& URL, const THttpOptions& Options) {
    THttpOptions o = Options;
    const size_t familyCap = PackedCap(DownloadPayloadCap(URL));
    if (o.MaxBytes == 0) o.MaxBytes = familyCap;
    if (o.DeadlineMs <= 0) o.DeadlineMs = std::max(1L, HttpDeadlineMs(o) / std::max(1L, GDeadlineDivisor.load()));
    return o;
}

bool ContainerTooLarge(const uint8_t* Bytes, size_t Size, const std::string& URL) {
    if (Size < ContainerHeadSize) return false;
    // A zlib header: deflate method, and the check bits of CMF and FLG.
    const bool zlib = (Bytes[4] & 0x0F) == 8 && ((unsigned(Bytes[4]) << 8 | Bytes[5]) % 31) == 0;
    if (!zlib) return false;
    const uint32_t declared =
        uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16 | uint32_t(Bytes[3]) << 24;
    return declared > DownloadPayloadCap(URL);
}

void SetHttpDeadlineDivisor(long Divisor) { GDeadlineDivisor.store(Divisor > 0 ? Divisor : 1); }

bool ServerUnreachable(const std::string& Url) {
    const std::string server = ServerOfUrl(Url);
    TReachState& st = Reach();
    std::lock_guard<std::mutex> g(st.Mutex);
    return !server.empty() && st.Unreachable.count(server) != 0;
}

std::string ServerOfUrl(const std::string& Url) {
    if (!IsHttpUrl(Url)) return std::string();
    const size_t host = Url.find("://") + 3;
    const size_t end = Url.find_first_of("/?#", host);
    std::string server = Url.substr(0, end == std::string::npos ? std::string::npos : end);
    for (char& ch : server) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return server;
}

bool IsHttpUrl(const std::string& Url) {
    auto startsWith = [&](const char* p) {
        size_t n = std::char_traits<char>::length(p);
        if (Url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(Url[i])) != p[i]) return false;
        return true;
    };
    if (!(startsWith("http://") || startsWith("https://"))) return false;
    size_t host = Url.find("://") + 3;
    if (host >= Url.size() || Url[host] == '/') return false;
    for (char ch : Url)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) return false;
    return true;
}

THttpResult HttpGet(const std::string& Url, std::vector<uint8_t>& Body, const THttpOptions& Options) {
    Body.clear();
    TTransfer sink;
    sink.Body = &Body;
    THttpResult r = Transfer(Url, nullptr, sink, Options);
    if (!r.Ok) Body.clear();
    return r;
}

THttpResult HttpPostForm(const std::string& Url, const std::vector<std::pair<std::string, std::string>>& Fields,
                         std::vector<uint8_t>& Body, const THttpOptions& Options) {
    Body.clear();
    std::string post = FormBody(Fields);
    TTransfer sink;
    sink.Body = &Body;
    THttpResult r = Transfer(Url, &post, sink, Options);
    if (!r.Ok) Body.clear();
    return r;
}

THttpResult HttpDownloadToFile(const std::string& Url, const std::string& FileName, const THttpOptions& Options) {
    THttpResult r;
    // The suite's atomic writer: the body goes to a temporary file beside the target, which
    // replaces the target only once the whole body is in and synced (mode rules included).
    TAtomicWriter file;
    if (!file.Begin(FileName)) {
        r.Error = file.Failure();
        return r;
    }
    TTransfer sink;
    sink.File = &file;
    r = Transfer(Url, nullptr, sink, Options);
    if (sink.WriteFailed && !r.Ok) r.Error += " (" + file.Failure() + ")";
    if (r.Ok && !file.Commit()) {
        r.Ok = false;
        r.Error = file.Failure();
    }
    if (!r.Ok) file.Cancel();
    return r;
}

std::string UrlEncode(const std::string& Bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : Bytes) {
        if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}
