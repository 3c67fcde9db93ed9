#pragma once
// The HTTP layer every deliverable uses (libcurl): blocking GET (and form POST) of one URL on the
// calling thread. Only http:// and https:// URLs are fetched; a status of 400 or more, a body that
// ends before its announced length, a stalled transfer, a transfer past its overall deadline and
// a body above the size cap all fail.
// The proxy of System/config.ini [Proxy] applies to every transfer; no environment proxy is used.
// A transfer can be aborted at once from another thread through its abort flag.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct THttpProxy {
    bool Active = false;
    int Type = -1;          // 0 Http, 1 Socks4, 3 Socks5; -1: no type set (plain HTTP proxy)
    std::string Addr;
    int Port = 0;
    std::string UserName;
    std::string Password;   // never logged, shown or put in a URL
};

// Maps the [Proxy] section of an INI file the way the shell hands it to the configuration center:
// nothing unless ProxyActive is 1; "Http" 0, "Socks4" 1, "Socks5" 3 (exact case), any other text
// sets no type; texts trimmed; port as an integer.
THttpProxy ReadProxySettings(const std::string& IniFileName);
class TIniFile;
THttpProxy ReadProxySettings(const TIniFile& Ini);

// The proxy of this deliverable's transfers. Until SetHttpProxy is called it is read once from
// SystemFolder() + "config.ini".
void SetHttpProxy(const THttpProxy& Proxy);
THttpProxy GetHttpProxy();

struct THttpOptions {
    long ConnectTimeoutMs = 15000;
    // A transfer slower than LowSpeedBytes per second for LowSpeedSeconds is aborted.
    long LowSpeedBytes = 1;
    long LowSpeedSeconds = 20;
    // Bodies above this size fail (data files are capped at the container's payload limit).
    size_t MaxBytes = 64u * 1024u * 1024u;
    // Overall deadline of the transfer, connecting included; a transfer still running when it
    // passes fails. 0: proportional to MaxBytes (see HttpDeadlineMs), so that a server that keeps
    // trickling a few bytes a second cannot hold a transfer (and its worker) for longer than a
    // body of the largest allowed size takes at a slow but working line.
    long DeadlineMs = 0;
    // Set from another thread to end the transfer at once (it then fails).
    const std::atomic<bool>* Abort = nullptr;
};

struct THttpResult {
    bool Ok = false;
    long Status = 0;       // HTTP status when a response arrived
    std::string Error;     // short reason when not Ok (no secrets)
    // The server could not be reached: its name did not resolve, it refused the connection, or no
    // connection was made before the time-out.
    bool Unreachable = false;
};

// Whether the last transfer to Url's server (scheme, host and port) found it unreachable: set by a
// transfer that could not reach it, cleared by any later one that did (whatever it answered).
// Aborted transfers change nothing. The page and window that show downloaded data ask it to tell
// the user "cannot reach the data server" from "no data".
bool ServerUnreachable(const std::string& Url);
// The scheme, host and port part of Url in lower case ("http://127.0.0.1:8610"); "" when not http(s).
std::string ServerOfUrl(const std::string& Url);

// The deadline a transfer with these options gets: DeadlineMs when set, else 30 s plus MaxBytes
// at 64 KiB/s (a 64 MiB cap: 1,054 s; a 1 MiB cap: 46 s).
long HttpDeadlineMs(const THttpOptions& Options);

// True when Url starts with http:// or https:// (any case) and has a host part.
bool IsHttpUrl(const std::string& Url);

// GET Url; the body lands in Body only when the whole transfer succeeded (else Body is empty).
THttpResult HttpGet(const std::string& Url, std::vector<uint8_t>& Body, const THttpOptions& Options = {});
// POST of url-encoded form fields (name, value pairs); body as HttpGet.
THttpResult HttpPostForm(const std::string& Url, const std::vector<std::pair<std::string, std::string>>& Fields,
                         std::vector<uint8_t>& Body, const THttpOptions& Options = {});
// GET Url into FileName: the bytes go to a unique temporary file in the target's folder, which is
// renamed over FileName only when the transfer succeeded; a failure leaves the old file untouched.
THttpResult HttpDownloadToFile(const std::string& Url, const std::string& FileName, const THttpOptions& Options = {});

// Percent-encodes every byte except unreserved characters (RFC 3986).
std::string UrlEncode(const std::string& Bytes);
