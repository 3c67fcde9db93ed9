#include "records/uEstimateFiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "download/HttpClient.h"
#include "base/IniFile.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "base/uFileLock.h"
#include "container/uF10DataTypes.h"
#include "container/uF10RecordIO.h"
#include "container/uZLibCompress.h"

namespace {

// Date values of 0001-01-01 and 9999-12-31: anything outside is no date at all.
constexpr double MinDateValue = -693593.0;
constexpr double MaxDateValue = 2958466.0;

}  // namespace

double InfoUpdateTime(const TEstimateInfo& Info) {
    const double v = Info.UpdateTime;
    if (!std::isfinite(v) || v < MinDateValue || v >= MaxDateValue) return 0;
    return v;
}

int ClampedLastMinute(int32_t LastMinute) {
    if (LastMinute < 0) return -1;
    return LastMinute > 240 ? 240 : LastMinute;
}

TEstimateRead ReadEstimatePayload(const std::vector<uint8_t>& Payload, TAFundEstimateData& Data) {
    TByteReader r(Payload);
    r.Seek(9);
    const uint8_t group = r.U8();
    const uint8_t kind = r.U8();
    if (group != EstimateLayout::Group || kind != EstimateLayout::Kind) return TEstimateRead::WrongHeader;
    // Read aside: a count refused by the allocation check (a negative one too) leaves Data as it was.
    TAFundEstimateData d;
    f10rec::ReadFields(r, d);
    Data = std::move(d);
    return TEstimateRead::Ok;
}

std::vector<uint8_t> WriteEstimatePayload(const TAFundEstimateData& Data) {
    // The stored count is the number of records, whatever Count holds.
    TAFundEstimateData counted = Data;
    counted.Count = int32_t(Data.Lists.size());
    std::vector<uint8_t> out;
    WriteF10Header(out, 2, 0, EstimateLayout::Group, EstimateLayout::Kind);
    TByteWriter w(out);
    f10rec::WriteFields(w, counted);
    return out;
}

TEstimateInfo ReadEstimateInfo(const std::vector<uint8_t>& Bytes) {
    TEstimateInfo info;
    TByteReader r(Bytes);
    f10rec::ReadFields(r, info);
    return info;
}

std::vector<uint8_t> WriteEstimateInfo(const TEstimateInfo& Info) {
    std::vector<uint8_t> out;
    TByteWriter w(out);
    f10rec::WriteFields(w, Info);
    return out;
}

void ReadForeCastPayload(const std::vector<uint8_t>& Payload, TFundSSJJGSData& Data, bool KeepCount) {
    constexpr size_t Head = f10rec::StoredSize<TFundSSJJGSData>();
    constexpr size_t Size = f10rec::StoredSize<TFundSSJJGS_Fund>();
    TFundSSJJGSData d;
    TByteReader r(Payload);
    f10rec::ReadFields(r, d);
    // Only the records whose first byte the payload holds are kept.
    const size_t present = Payload.size() > Head ? (Payload.size() - Head + Size - 1) / Size : 0;
    if (d.Funds.size() > present) d.Funds.resize(present);
    if (!KeepCount) d.Count = uint16_t(d.Funds.size());
    Data = std::move(d);
}

std::vector<uint8_t> WriteForeCastPayload(const TFundSSJJGSData& Data) {
    // As many funds as the stored count can say; the count is the number written.
    TFundSSJJGSData counted = Data;
    if (counted.Funds.size() > 0xFFFF) counted.Funds.resize(0xFFFF);
    counted.Count = uint16_t(counted.Funds.size());
    std::vector<uint8_t> out;
    TByteWriter w(out);
    f10rec::WriteFields(w, counted);
    return out;
}

std::string EstimateFileName() { return AccountFolder() + "Estimate.F10"; }
std::string EstimateInfoFileName() { return AccountFolder() + "EstimateInfo.F10"; }
std::string ForeCastFileName() { return AccountFolder() + "ForeCast.dat"; }

TEstimateLoad LoadEstimateFile(const std::string& FileName, TAFundEstimateData& Data) {
    std::vector<uint8_t> raw;
    if (!FileExists(FileName)) {
        Data = TAFundEstimateData{};
        return TEstimateLoad::Missing;
    }
    std::vector<uint8_t> payload;
    try {
        // A file above the cap is damaged; one that could not be read (or no memory for it) stays.
        switch (ReadSavedFile(FileName, raw)) {
        case TReadOutcome::Missing: Data = TAFundEstimateData{}; return TEstimateLoad::Missing;
        case TReadOutcome::Unreadable: return TEstimateLoad::Unreadable;
        case TReadOutcome::TooLarge: throw EF10DataError("too large");
        case TReadOutcome::Read: break;
        }
        payload = UnpackContainer(raw.data(), raw.size());
    } catch (const EF10DataError&) {
        DeleteFileIfExists(FileName);
        return TEstimateLoad::Damaged;
    } catch (const std::exception&) {
        return TEstimateLoad::Unreadable;
    }
    try {
        if (ReadEstimatePayload(payload, Data) == TEstimateRead::WrongHeader) return TEstimateLoad::WrongHeader;
    } catch (const EF10DataError&) {
        return TEstimateLoad::WrongHeader;
    }
    return TEstimateLoad::Loaded;
}

bool LoadForeCastFile(const std::string& FileName, TFundSSJJGSData& Data) {
    if (!FileExists(FileName)) {
        Data = TFundSSJJGSData{};
        return false;
    }
    std::vector<uint8_t> raw;
    switch (ReadSavedFile(FileName, raw)) {
    case TReadOutcome::Missing: Data = TFundSSJJGSData{}; return false;
    case TReadOutcome::Unreadable: throw EFileReadError("ForeCast.dat could not be read");
    case TReadOutcome::TooLarge: throw EF10DataError("too large");
    case TReadOutcome::Read: break;
    }
    const std::vector<uint8_t> payload = UnpackContainer(raw.data(), raw.size());
    ReadForeCastPayload(payload, Data);
    return true;
}

bool SaveForeCastFile(const std::string& FileName, const TFundSSJJGSData& Data) {
    try {
        // A name that cannot be encoded fails the write (the old file stays).
        const std::vector<uint8_t> payload = WriteForeCastPayload(Data);
        const std::vector<uint8_t> packed = PackContainer(payload.data(), payload.size());
        return WriteFileAtomic(FileName, packed);
    } catch (const std::exception&) {
        return false;
    }
}

TForeCastUpdate UpdateForeCastFile(const std::string& FileName, const std::function<bool(TFundSSJJGSData&)>& Change,
                                   TFundSSJJGSData* After) {
    // The same read-modify-write as the watched funds: one writer at a time under the file's lock,
    // which re-reads the file right before it writes, so two windows lose no change of each other.
    TFileLock lock(LockFileNameFor(FileName));
    if (!lock.Locked()) return TForeCastUpdate::Busy;
    TFundSSJJGSData data;
    try {
        LoadForeCastFile(FileName, data);
    } catch (const EF10DataError&) {
        data = TFundSSJJGSData{};  // damaged bytes hold no list: the change starts from an empty one
    } catch (const std::exception&) {
        return TForeCastUpdate::Unreadable;  // the stored list may be good: never saved over
    }
    if (!Change(data)) {
        if (After) *After = std::move(data);
        return TForeCastUpdate::Unchanged;
    }
    data.Count = uint16_t(std::min<size_t>(data.Funds.size(), 0xFFFF));
    if (!SaveForeCastFile(FileName, data)) return TForeCastUpdate::WriteFailed;
    if (After) *After = std::move(data);
    return TForeCastUpdate::Written;
}

void FillSelectionFromEstimates(const TAFundEstimateData& Data, TBFundEstimateData& Selection) {
    for (auto& el : Selection.Lists) {
        for (const auto& rec : Data.Lists) {
            if (rec.Code != el.Est.Code) continue;
            el.Est = rec;
            if (rec.PrevNav > 0) {
                for (size_t k = 0; k < EstimateLayout::MinuteCount; ++k)
                    el.MinutePct[k] = (rec.MinuteNav[k] - rec.PrevNav) * 100.0f / rec.PrevNav;
            }
            break;
        }
    }
}

std::string EstimateServerHost() {
    std::string host = TrimText(TIniFile(SystemFolder() + "config.ini").ReadString("Server", "Host"));
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

long long MillisecondsOfDayNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return (local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec) * 1000LL + ms;
}

bool IsEstimateInfoFile(const std::vector<uint8_t>& Bytes) {
    return Bytes.size() == f10rec::TRecordDesc<TEstimateInfo>::Size && InfoUpdateTime(ReadEstimateInfo(Bytes)) != 0;
}

bool DownloadEstimate(const std::string& Host, const std::string& Folder, double LoadedUpdateTime,
                      const std::atomic<bool>* Abort, TEstimateDownload* Outcome) {
    TEstimateDownload outcome = TEstimateDownload::Unchanged;
    auto done = [&](TEstimateDownload Result) {
        // An aborted cycle says nothing: its transfers were ended on purpose.
        if (Abort && Abort->load() && Result == TEstimateDownload::Failed) Result = TEstimateDownload::Unchanged;
        if (Outcome) *Outcome = Result;
        return Result == TEstimateDownload::Replaced;
    };
    // Without a configured server there is nothing to fetch.
    if (Host.empty()) return done(outcome);
    // Both transfers take the family's cap and deadline (the estimate tables of the whole market);
    // the estimates container is refused as soon as it declares more than the family holds.
    THttpOptions opt;
    opt.Abort = Abort;
    THttpOptions container = opt;
    container.Container = true;
    std::vector<uint8_t> info;
    if (!HttpGet(Host + "/F10DATA/ForeCast/EstimateInfo.F10?time=" + std::to_string(MillisecondsOfDayNow()), info, opt).Ok ||
        !IsEstimateInfoFile(info))
        return done(TEstimateDownload::Failed);
    if (Abort && Abort->load()) return done(outcome);
    if (!WriteFileAtomic(Folder + "EstimateInfo.F10", info)) return done(TEstimateDownload::Failed);
    if (InfoUpdateTime(ReadEstimateInfo(info)) == LoadedUpdateTime) return done(outcome);
    std::vector<uint8_t> raw;
    if (!HttpGet(Host + "/F10DATA/ForeCast/Estimate.F10?time=" + std::to_string(MillisecondsOfDayNow()), raw, container).Ok)
        return done(TEstimateDownload::Failed);
    if (Abort && Abort->load()) return done(outcome);
    // The download center's check: it unpacks, and to the estimates, not to another family.
    if (!IsDownloadOfFamily(raw.data(), raw.size(), EstimateLayout::Group, EstimateLayout::Kind)) return done(TEstimateDownload::Failed);
    return done(WriteFileAtomic(Folder + "Estimate.F10", raw) ? TEstimateDownload::Replaced : TEstimateDownload::Failed);
}
