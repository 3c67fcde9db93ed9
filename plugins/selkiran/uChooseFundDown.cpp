#include "uChooseFundDown.h"

#include <pthread.h>

#include <utility>
#include <vector>

#include "base/AtomicFile.h"
#include "download/HttpClient.h"
#include "base/TMemoryStream.h"
#include "container/uZLibCompress.h"

const char* const ReturnsUrlPath = "/F10DATA/XFile/fund/SSJJCP/101030/101030_1000.F10";
const char* const RatingsUrlPath = "/F10DATA/XFile/fund/SSJJPJ/101040/101040_1000.F10";
const char* const ReturnsFileName = "101030_1000.F10";
const char* const RatingsFileName = "101040_1000.F10";

namespace {

// Unpacks the bytes of a file and reads the record from the payload; false when they do not unpack.
template <class Rec, class ReadFn>
bool ReadTable(const std::vector<uint8_t>& Bytes, Rec& Out, ReadFn Read) {
    Rec rec;
    try {
        std::vector<uint8_t> plain = UnpackContainer(Bytes.data(), Bytes.size());
        TMemoryStream payload(plain.data(), plain.size());
        Read(payload, rec);
    } catch (const EF10DataError&) {
        return false;   // a bad container, or an array past the allocation cap
    }
    Out = std::move(rec);
    return true;
}

// A saved copy that cannot be read is deleted, so that the next dialog fetches it again.
template <class Rec, class ReadFn>
bool LoadTable(const std::string& FileName, Rec& Out, ReadFn Read) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(FileName, bytes)) return false;
    if (ReadTable(bytes, Out, Read)) return true;
    DeleteFileIfExists(FileName);
    return false;
}

void ReadReturns(TMemoryStream& s, TFundSSJJCPData& r) { TFundSSJJCPFile::ReadSSJJCPBody(s, r); }
void ReadRatings(TMemoryStream& s, TFundSSJJPJData& r) { TFundSSJJPJFile::ReadSSJJPJBody(s, r); }

}  // namespace

bool ReadReturnsBytes(const std::vector<uint8_t>& Bytes, TFundSSJJCPData& Rec) { return ReadTable(Bytes, Rec, ReadReturns); }
bool ReadRatingsBytes(const std::vector<uint8_t>& Bytes, TFundSSJJPJData& Rec) { return ReadTable(Bytes, Rec, ReadRatings); }
bool LoadReturnsFile(const std::string& FileName, TFundSSJJCPData& Rec) { return LoadTable(FileName, Rec, ReadReturns); }
bool LoadRatingsFile(const std::string& FileName, TFundSSJJPJData& Rec) { return LoadTable(FileName, Rec, ReadRatings); }

Selkiran::THttpThread::THttpThread(std::shared_ptr<TChooseFundData> Data, std::string Host, std::string Folder)
    : FData(std::move(Data)), FHost(std::move(Host)), FFolder(std::move(Folder)) {
    while (!FHost.empty() && FHost.back() == '/') FHost.pop_back();
}

Selkiran::THttpThread::~THttpThread() { Stop(); }

const char* Selkiran::THttpThread::ThreadName() { return "SelkiranDown"; }

void Selkiran::THttpThread::Start() {
    if (FThread.joinable() || FAbort.load()) return;
    FThread = std::thread([this] {
        pthread_setname_np(pthread_self(), ThreadName());
        Execute();
        FFinished.store(true);
    });
}

void Selkiran::THttpThread::Stop() {
    FAbort.store(true);
    if (FThread.joinable()) FThread.join();
    FFinished.store(true);
}

bool Selkiran::THttpThread::Download(const std::string& Url, const std::string& FileName, uint8_t Group, uint8_t Kind,
                                     bool (*Parses)(const std::vector<uint8_t>&)) {
    if (!IsHttpUrl(Url)) return false;
    // The family's cap and deadline; a container declaring more than a market table holds is
    // refused before it is unpacked.
    THttpOptions options;
    options.Abort = &FAbort;
    options.Container = true;
    std::vector<uint8_t> body;
    if (!HttpGet(Url, body, options).Ok) return false;
    // The download center's check, and the table must read: a body that does not unpack, that is
    // of another family (an error page, another table) or that does not parse is a failed
    // download, and the copy of an earlier dialog stays.
    if (!IsDownloadOfFamily(body.data(), body.size(), Group, Kind) || !Parses(body)) return false;
    // The atomic write creates a missing Data/Account/, as every saved file of the suite does.
    return WriteFileAtomic(FileName, body);
}

void Selkiran::THttpThread::Execute() {
    // Step 1: returns, step 2: ratings. A failed step does not stop the next; the saved copy of an
    // earlier dialog is parsed when the download fails.
    {
        const std::string file = FFolder + ReturnsFileName;
        if (FAbort.load()) return;
        if (!Download(FHost + ReturnsUrlPath, file, SSJJCPGroup, SSJJCPKind, [](const std::vector<uint8_t>& b) {
                TFundSSJJCPData rec;
                return ReadReturnsBytes(b, rec);
            }) && !FAbort.load())
            ++FFailures;
        if (FAbort.load()) return;
        TFundSSJJCPData rec;
        if (LoadReturnsFile(file, rec)) {
            std::lock_guard<std::mutex> g(FData->Lock);
            FData->ReturnsData = std::move(rec);
        }
    }
    {
        const std::string file = FFolder + RatingsFileName;
        if (FAbort.load()) return;
        if (!Download(FHost + RatingsUrlPath, file, SSJJPJGroup, SSJJPJKind, [](const std::vector<uint8_t>& b) {
                TFundSSJJPJData rec;
                return ReadRatingsBytes(b, rec);
            }) && !FAbort.load())
            ++FFailures;
        if (FAbort.load()) return;
        TFundSSJJPJData rec;
        if (LoadRatingsFile(file, rec)) {
            std::lock_guard<std::mutex> g(FData->Lock);
            FData->RatingsData = std::move(rec);
        }
    }
}
