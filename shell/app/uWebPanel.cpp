#include "uWebPanel.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "download/HttpClient.h"
#include "base/TMemoryStream.h"
#include "container/uZLibCompress.h"

namespace L = WebPanelLayout;

bool ParseWebPanelConfig(const std::vector<uint8_t>& Payload, TWebPanelConfig& Config) {
    Config = {};
    TByteReader r(Payload);
    r.Seek(9);
    if (r.U8() != '&' || r.U8() != '1') return false;
    const size_t rec = L::HeaderSize;
    r.Seek(rec + L::PanelWidth);
    Config.PanelWidth = r.I32();
    r.Seek(rec + L::PanelHeight);
    Config.PanelHeight = r.I32();
    r.Seek(rec + L::PageURL);
    Config.PageURL = r.Text(L::PageURLWidth);
    return true;
}

bool ReadWebPanelConfig(const std::string& FileName, TWebPanelConfig& Config) {
    TMemoryStream payload;
    if (!LoadPackedFile(FileName, payload)) return false;
    const auto* data = static_cast<const uint8_t*>(payload.Memory());
    return ParseWebPanelConfig(std::vector<uint8_t>(data, data + payload.Size()), Config);
}

std::vector<uint8_t> BuildWebPanelConfigPayload(const TWebPanelConfig& Config) {
    std::vector<uint8_t> out(L::HeaderSize + L::RecordSize, 0);
    out[9] = '&';
    out[10] = '1';
    auto put32 = [&](size_t off, int32_t v) {
        for (int i = 0; i < 4; ++i) out[L::HeaderSize + off + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    put32(L::PanelWidth, Config.PanelWidth);
    put32(L::PanelHeight, Config.PanelHeight);
    const std::string url = Config.PageURL.substr(0, L::PageURLWidth);
    out[L::HeaderSize + L::PageURL] = static_cast<uint8_t>(url.size());
    std::copy(url.begin(), url.end(), out.begin() + L::HeaderSize + L::PageURL + 1);
    return out;
}

bool IsAdPageSafe(const std::string& Content) {
    // Upper-casing whole lines and searching anywhere in them equals searching the upper-cased
    // content (a tag never spans a line break in the check).
    size_t start = 0;
    while (start <= Content.size()) {
        size_t end = Content.find('\n', start);
        if (end == std::string::npos) end = Content.size();
        std::string line = Content.substr(start, end - start);
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (line.find("<IFRAME") != std::string::npos || line.find("<SCRIPT") != std::string::npos) return false;
        start = end + 1;
    }
    return true;
}

std::string CacheBreaker() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const long long sinceMidnight = (local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec) * 1000LL + ms;
    return "?time=" + std::to_string(sinceMidnight);
}

bool IsWindowsXPVersion(int PlatformId, int Major, int Minor) { return PlatformId == 2 && Major == 5 && Minor == 1; }

bool LegacyWebPanelGate(bool IsWindowsXP, bool IEPathExists, const std::string& IEVersion) {
    return IsWindowsXP && IEPathExists && IEVersion.find("6.") != std::string::npos;
}

Olvenar::THttpThread::THttpThread(std::string DataHost, std::string WebHost, std::string ProgramFolder)
    : FDataHost(std::move(DataHost)), FWebHost(std::move(WebHost)), FProgramFolder(std::move(ProgramFolder)) {}

Olvenar::THttpThread::~THttpThread() { Stop(); }

void Olvenar::THttpThread::Start(std::function<void(const THttpThreadResult&)> Done) {
    if (FThread.joinable()) return;
    FDone = std::move(Done);
    FAbort = false;
    FThread = std::thread([this] { Execute(); });
}

void Olvenar::THttpThread::Stop() {
    FAbort = true;
    if (FThread.joinable()) FThread.join();
}

void Olvenar::THttpThread::Execute() {
    THttpOptions options;
    options.Abort = &FAbort;
    THttpThreadResult result;
    if (!FDataHost.empty()) {
        // The configuration replaces the saved one only when it unpacks; an old one stays usable.
        // Bounded like every data file (its family's cap and deadline); a container declaring more
        // than that is refused before it is unpacked.
        std::vector<uint8_t> body;
        THttpOptions news = options;
        news.Container = true;
        // Only the panel's configuration replaces it: a container of another family, an error page
        // or random bytes are a failed download, and the saved one stays.
        TWebPanelConfig config;
        try {
            result.NewsFileSaved = HttpGet(FDataHost + "/F10DATA/ZelvarNewsA.F10" + CacheBreaker(), body, news).Ok &&
                                   IsDownloadOfFamily(body.data(), body.size(), '&', '1') &&
                                   ParseWebPanelConfig(UnpackContainer(body.data(), body.size()), config) &&
                                   WriteFileAtomic(FProgramFolder + "System/ZelvarNews.F10", body);
        } catch (const std::exception&) {
        }
        // The version file goes only into an existing Update folder; without it nothing follows.
        std::error_code ec;
        if (!FAbort && std::filesystem::is_directory(FProgramFolder + "Update", ec)) {
            result.VersionFileArrived =
                HttpDownloadToFile(FDataHost + "/F10DATA/UPDATE/FileVer.ini" + CacheBreaker(),
                                   FProgramFolder + "Update/FileVer.ini", options)
                    .Ok;
        }
    }
    if (result.VersionFileArrived && !FWebHost.empty() && !FAbort) {
        // The check page is fetched here rather than on the window thread, and kept in memory.
        std::vector<uint8_t> page;
        THttpOptions small = options;
        small.MaxBytes = 4u * 1024u * 1024u;
        if (HttpGet(FWebHost + "/MiniNewsBoard.html" + CacheBreaker(), page, small).Ok) {
            result.CheckPageFetched = true;
            result.CheckPage.assign(page.begin(), page.end());
        }
    }
    if (!FAbort && FDone) FDone(result);
}
