#pragma once
// The HTTP layer every deliverable uses (libcurl): blocking GET (and form POST) of one URL on the
// calling thread. Only http:// and https:// URLs are fetched; a status of 400 or more, a body that
// ends before its announced length, a stalled transfer, a transfer past its overall deadline and
// a body above the size cap all fail.
// Every transfer is bounded by its file family: unless the caller sets a cap of its own, a body may
// not pass what the family of its URL packs into (DownloadPayloadCap), and its overall deadline
// follows from that cap; a data container that declares more than its family holds is refused as
// soon as its first bytes arrive, before anyone inflates it.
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
    // Bodies above this size fail. 0 (the default): the cap of the URL's family,
    // PackedCap(DownloadPayloadCap(URL)); a caller sets its own only for what is no data file (a
    // web page, a picture).
    size_t MaxBytes = 0;
    // Overall deadline of the transfer, connecting included; a transfer still running when it
    // passes fails. 0: proportional to MaxBytes (see HttpDeadlineMs), so that a server that keeps
    // trickling a few bytes a second cannot hold a transfer (and its worker) for longer than a
    // body of the largest allowed size takes at a slow but working line.
    long DeadlineMs = 0;
    // The body is a data container of the URL's family: the transfer fails as soon as the
    // container's declared length passes the family's cap (see ContainerTooLarge).
    bool Container = false;
    // Set from another thread to end the transfer at once (it then fails).
    const std::atomic<bool>* Abort = nullptr;
};

struct THttpResult {
    bool Ok = false;
    long Status = 0;       // HTTP status when a response arrived
    std::string Error;     // short reason when not Ok (no secrets)
    // The server could not be reached: its name did not resolve, it refused the connection, no
    // connection or no whole answer came in time, the connection was reset or closed before the
    // answer was whole (the server went away during the transfer), or it answered with a 5xx
    // status (it failed the request itself, as a server that is stopping does).
    bool Unreachable = false;
    // The cap and the overall deadline the transfer ran with.
    size_t MaxBytes = 0;
    long DeadlineMs = 0;
};

// Whether the last transfer to Url's server (scheme, host and port) found it unreachable: set by a
// transfer that could not reach it, lost it mid-way or got a 5xx status, cleared by any later one
// that got an answer of the server's own (the file, or a 4xx status such as "no such file").
// Aborted transfers change nothing. The page and window that show downloaded data ask it to tell
// the user "cannot reach the data server" from "no data".
bool ServerUnreachable(const std::string& Url);
// The scheme, host and port part of Url in lower case ("http://127.0.0.1:8610"); "" when not http(s).
std::string ServerOfUrl(const std::string& Url);

// The deadline a transfer with these options gets: DeadlineMs when set, else 30 s plus MaxBytes
// at 64 KiB/s (a 64 MiB cap: 1,054 s; a 1 MiB cap: 46 s). A transfer first resolves a MaxBytes of
// 0 to its URL's family cap (BoundedHttpOptions).
long HttpDeadlineMs(const THttpOptions& Options);

// The largest unpacked payload a data file of URL's family can have, far above any real one: the
// tables of the whole market (every fund in one file: SSJJCP, SSJJJZ, SSJJPJ, the code table,
// the estimates, the bonus table) 4 MiB, every other file (one fund's, one report's, a news or
// version file, a web page) 1 MiB.
size_t DownloadPayloadCap(const std::string& URL);
// The most bytes a container of a payload of Cap bytes can take on the wire (zlib's worst case).
size_t PackedCap(size_t Cap);
// Options as a transfer of URL applies them: MaxBytes 0 becomes the family's packed cap, and a
// derived overall deadline follows from the cap (divided by the test divisor).
THttpOptions BoundedHttpOptions(const std::string& URL, const THttpOptions& Options);
// True when Bytes start like a data container (declared length, then a zlib stream) whose declared
// length passes the payload cap of URL's family.
bool ContainerTooLarge(const uint8_t* Bytes, size_t Size, const std::string& URL);
// Test seam: every derived overall deadline (DeadlineMs 0) is divided by Divisor (1, the default,
// in production), so that a test of a dripping server ends in seconds while the proportions of the
// families stay. Connect and low-speed limits are not touched.
void SetHttpDeadlineDivisor(long Divisor);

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
