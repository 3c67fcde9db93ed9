#pragma once
// The web panel's pure parts: the configuration file System/ZelvarNews.F10 (container; header
// bytes 9 and 10 "&1"; one 1845-byte record with the panel size and the page address), the check
// of the check page (no script or frame tag), the cache breaker, the gate of the original Windows
// build kept as a rule of its own, and the background download that runs once per program run.
// Nothing here touches a widget: the download hands its result to a callback, which the window
// turns into a call on its own thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Record TWebPanelConfigRec, offsets from its start (after the 11-byte header).
namespace WebPanelLayout {
constexpr size_t HeaderSize = 11;
constexpr size_t RecordSize = 1845;
constexpr size_t PanelWidth = 8;    // int32
constexpr size_t PanelHeight = 12;  // int32
constexpr size_t Unused16 = 16;     // int32, read and not used
constexpr size_t PageURL = 36;      // length byte + 200 characters
constexpr size_t PageURLWidth = 200;
}  // namespace WebPanelLayout

struct TWebPanelConfig {
    int32_t PanelWidth = 0;
    int32_t PanelHeight = 0;
    std::string PageURL;
};

// Reads the unpacked content (header and record); false for a wrong header. A short record reads
// as zero-filled.
bool ParseWebPanelConfig(const std::vector<uint8_t>& Payload, TWebPanelConfig& Config);
// Loads and unpacks the file, then parses it; false when missing, damaged or of the wrong header.
bool ReadWebPanelConfig(const std::string& FileName, TWebPanelConfig& Config);
// Builds the unpacked content for the server side and the sample data.
std::vector<uint8_t> BuildWebPanelConfigPayload(const TWebPanelConfig& Config);

// False when any line, trimmed and upper-cased, contains "<IFRAME" or "<SCRIPT".
bool IsAdPageSafe(const std::string& Content);

// "?time=" + milliseconds since local midnight.
std::string CacheBreaker();

// The gate of the Windows build: Windows XP (platform 2, version 5.1), the browser's program file
// present, and a browser version holding "6." anywhere. Kept as a rule; the shell's own gate is
// that its browser view exists.
bool IsWindowsXPVersion(int PlatformId, int Major, int Minor);
bool LegacyWebPanelGate(bool IsWindowsXP, bool IEPathExists, const std::string& IEVersion);

// What the background download hands to the window thread.
struct THttpThreadResult {
    bool NewsFileSaved = false;        // a panel configuration arrived and replaced System/ZelvarNews.F10
    bool VersionFileArrived = false;   // Update/FileVer.ini downloaded
    bool CheckPageFetched = false;     // the check page arrived
    std::string CheckPage;             // its content
};

namespace Olvenar {

// The background download of one program run: the panel configuration into System/, the version
// file into Update/ (only when that folder exists), and, when the version file arrived, the check
// page into memory. Transfers go through the HTTP layer and can be aborted at once; Stop aborts
// them and joins the thread, so no callback runs after Stop returns.
class THttpThread {
public:
    // DataHost: [Server] Host; WebHost: the maker's web server; ProgramFolder with trailing '/'.
    THttpThread(std::string DataHost, std::string WebHost, std::string ProgramFolder);
    ~THttpThread();
    THttpThread(const THttpThread&) = delete;
    THttpThread& operator=(const THttpThread&) = delete;

    // Starts the thread; Done is called on that thread once, at its end, unless it was stopped.
    void Start(std::function<void(const THttpThreadResult&)> Done);
    void Stop();
    bool Running() const { return FThread.joinable(); }

private:
    void Execute();

    std::string FDataHost, FWebHost, FProgramFolder;
    std::function<void(const THttpThreadResult&)> FDone;
    std::atomic<bool> FAbort{false};
    std::thread FThread;
};

}  // namespace Olvenar
