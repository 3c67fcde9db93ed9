#pragma once
// The screening data: Selkiran's own copies of the returns table (101030_1000.F10) and the
// ratings table (101040_1000.F10), kept in Data/Account/, their readers, and the download thread
// that fetches and parses both once per dialog.
//
// The readers take the payload after the F10 header whatever group and kind the header holds. A
// saved file that does not unpack is deleted so that the next dialog fetches it again.
//
// THttpThread downloads on a std::thread of its own and hands each parsed record to the shared
// TChooseFundData under its lock, count and records in one step, so the screening never sees a
// count whose records are not all there. Stop (and the destructor) aborts a running transfer at
// once and joins the thread: no thread of the plug-in outlives the dialog, and so none outlives
// ShowMainFrm and the unloading of the library that follows it.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "records/uFundMarketFiles.h"

// URL paths below the server's Host, and the names of the saved copies.
extern const char* const ReturnsUrlPath;    // "/F10DATA/XFile/fund/SSJJCP/101030/101030_1000.F10"
extern const char* const RatingsUrlPath;    // "/F10DATA/XFile/fund/SSJJPJ/101040/101040_1000.F10"
extern const char* const ReturnsFileName;   // "101030_1000.F10"
extern const char* const RatingsFileName;   // "101040_1000.F10"

// Parse one saved file into Rec. False (Rec unchanged) when the file is missing or cannot be read
// as a container; a file that does not unpack is deleted.
bool LoadReturnsFile(const std::string& FileName, TFundSSJJCPData& Rec);
bool LoadRatingsFile(const std::string& FileName, TFundSSJJPJData& Rec);
// The same from the bytes of a file: false (Rec unchanged) when they do not unpack.
bool ReadReturnsBytes(const std::vector<uint8_t>& Bytes, TFundSSJJCPData& Rec);
bool ReadRatingsBytes(const std::vector<uint8_t>& Bytes, TFundSSJJPJData& Rec);

// The two records the dialog screens, filled by the download thread. Take Lock to read or sort them.
struct TChooseFundData {
    std::mutex Lock;
    TFundSSJJCPData ReturnsData;
    TFundSSJJPJData RatingsData;
};

namespace Selkiran {

class THttpThread {
public:
    // Host: scheme, host and port of the data server ("http://127.0.0.1:8610"); Folder: where the
    // copies are kept, with a trailing '/'. The thread does not start before Start.
    THttpThread(std::shared_ptr<TChooseFundData> Data, std::string Host, std::string Folder);
    ~THttpThread();
    THttpThread(const THttpThread&) = delete;
    THttpThread& operator=(const THttpThread&) = delete;

    void Start();
    // Aborts a running transfer, skips what is left and joins the thread. Safe to call twice.
    void Stop();
    // True once both steps are over (or the thread was stopped).
    bool Finished() const { return FFinished.load(); }
    // Downloads that failed (0, 1 or 2): the transfer failed, or brought what is not the table
    // asked for. The saved copy of an earlier dialog is then what the screening shows.
    int Failures() const { return FFailures.load(); }
    // Name the thread carries (tests look for it among the threads of the process).
    static const char* ThreadName();

private:
    void Execute();
    // Downloads Url into FileName: only a table of Group/Kind that Parses reads replaces the saved
    // copy; true when a new copy was saved.
    bool Download(const std::string& Url, const std::string& FileName, uint8_t Group, uint8_t Kind,
                  bool (*Parses)(const std::vector<uint8_t>&));

    std::shared_ptr<TChooseFundData> FData;
    std::string FHost;
    std::string FFolder;
    std::atomic<bool> FAbort{false};
    std::atomic<bool> FFinished{false};
    std::atomic<int> FFailures{0};
    std::thread FThread;
};

}  // namespace Selkiran
