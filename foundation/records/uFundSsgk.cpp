#include "records/uFundSsgk.h"

#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "base/uWorkerPriority.h"
#include "container/uF10RecordIO.h"
#include "container/uZLibCompress.h"

namespace {
// Smallest in-memory cost of one fund record, used only to cap a stored fund count.
constexpr uint64_t MinFundRecordCost = f10rec::StoredSize<TFundSsgk_Fund>();
constexpr size_t EventSize = f10rec::StoredSize<TBonusDetail>();
}

void ReadFundBonus(const TMemoryStream& Payload, TFundBonus& Rec, bool KeepEvents) {
    Rec = TFundBonus{};
    TByteReader r(Payload);
    const uint8_t* p = Payload.Memory();
    const size_t size = Payload.Size();
    if (size > 7) Rec.Header.VerMajor = p[7];
    if (size > 8) Rec.Header.VerMinor = p[8];
    if (size > 9) Rec.Header.Group = p[9];
    if (size > 10) Rec.Header.Kind = p[10];
    for (size_t i = 0; i < 7 && i < size; ++i) Rec.Header.Lead[i] = p[i];
    r.Seek(F10HeaderSize);
    f10rec::ReadFields<TFundBonusHead>(r, Rec);
    // The funds are read one by one rather than as a counted array: only those whose first byte
    // lies inside the payload are kept, and the stored count is capped at the status record's
    // cost, not at a whole fund's.
    TByteReader::CheckAlloc(Rec.Count, MinFundRecordCost);
    for (uint32_t i = 0; i < Rec.Count && !r.AtEnd(); ++i) {
        TFundBonusInfoRec f;
        if (KeepEvents) {
            f10rec::ReadFields(r, f);
        } else {
            // The events are passed over unread, under the same cap as when they are read.
            f10rec::ReadFields<TFundBonusFundHead>(r, f);
            TByteReader::CheckAlloc(f.EventCount, EventSize);
            r.Skip(size_t(f.EventCount) * EventSize);
        }
        Rec.Funds.push_back(std::move(f));
    }
}

std::vector<uint8_t> WriteFundBonusPayload(const TFundBonus& Rec) {
    TFundBonus stored = Rec;
    stored.Count = uint32_t(stored.Funds.size());
    for (auto& f : stored.Funds) f.EventCount = uint32_t(f.Events.size());
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 7, FundBonusGroup, FundBonusKind);
    TByteWriter w(out);
    f10rec::WriteFields(w, stored);
    return out;
}

std::vector<TFundSsgk_Fund> FundSsgkOf(const TFundBonus& Bonus) {
    std::vector<TFundSsgk_Fund> funds;
    funds.reserve(Bonus.Funds.size());
    for (const auto& f : Bonus.Funds) funds.push_back({f.Code, f.FundType, f.Status, f.Extra});
    return funds;
}

std::vector<uint8_t> WriteFundSsgkRecords(const std::vector<TFundSsgk_Fund>& Funds) {
    std::vector<uint8_t> out;
    out.reserve(Funds.size() * f10rec::StoredSize<TFundSsgk_Fund>());
    TByteWriter w(out);
    for (const auto& f : Funds) f10rec::WriteFields(w, f);
    return out;
}

void ReadFundSsgkBytes(const std::vector<uint8_t>& Bytes, TFundSsgkData& Ssgk) {
    constexpr size_t Size = f10rec::StoredSize<TFundSsgk_Fund>();
    // Nearest whole number of records; 21 is odd, so size / 21 is never exactly a half. Records
    // past the end read as zeros; no allocation cap, the file's own size bounds the count.
    const size_t count = (Bytes.size() + Size / 2) / Size;
    Ssgk.Funds.clear();
    Ssgk.Funds.resize(count);
    TByteReader r(Bytes);
    for (auto& f : Ssgk.Funds) f10rec::ReadFields(r, f);
    Ssgk.Count = int32_t(count);
}

std::string FundBonusFileName() { return AccountFolder() + "FundBonus.F10"; }
std::string FundSsgkFileName() { return AccountFolder() + "FundSsgk.F10"; }

namespace {

// The identities of a dividend table and its status file right after this process last converted
// one into the other. While neither has changed since, converting again would give the same
// status file, so it is not read and unpacked again at every show of a market table.
struct TConverted {
    std::string Bonus, Ssgk;
};
// They live as long as the process: a conversion on a worker may end while static objects are
// being destroyed.
struct TConversions {
    std::mutex Lock;   // guards Done
    std::map<std::pair<std::string, std::string>, TConverted> Done;
    std::mutex Running;   // one conversion at a time, on whichever thread
};
TConversions& Conversions() {
    static TConversions* conversions = new TConversions();
    return *conversions;
}

bool ConvertedAlready(const std::string& BonusFileName, const std::string& SsgkFileName) {
    const std::string bonus = FileIdentity(BonusFileName), ssgk = FileIdentity(SsgkFileName);
    std::lock_guard<std::mutex> lock(Conversions().Lock);
    const auto it = Conversions().Done.find({BonusFileName, SsgkFileName});
    return it != Conversions().Done.end() && it->second.Bonus == bonus && it->second.Ssgk == ssgk;
}

void RememberConverted(const std::string& BonusFileName, const std::string& SsgkFileName) {
    TConverted now{FileIdentity(BonusFileName), FileIdentity(SsgkFileName)};
    std::lock_guard<std::mutex> lock(Conversions().Lock);
    Conversions().Done[{BonusFileName, SsgkFileName}] = std::move(now);
}

void Forget(const std::string& BonusFileName, const std::string& SsgkFileName) {
    std::lock_guard<std::mutex> lock(Conversions().Lock);
    Conversions().Done.erase({BonusFileName, SsgkFileName});
}

}  // namespace

bool FundBonusAwaitsConversion(const std::string& BonusFileName, const std::string& SsgkFileName) {
    return FileExists(BonusFileName) && !ConvertedAlready(BonusFileName, SsgkFileName);
}

void ConvertFundBonusFile(const std::string& BonusFileName, const std::string& SsgkFileName) {
    if (!FileExists(BonusFileName)) return;
    std::lock_guard<std::mutex> running(Conversions().Running);
    if (ConvertedAlready(BonusFileName, SsgkFileName)) return;
    TFundBonus bonus;
    try {
        std::vector<uint8_t> raw;
        switch (ReadSavedFile(BonusFileName, raw)) {
        case TReadOutcome::Missing:
        case TReadOutcome::Unreadable: return;   // not read is not damaged: the file stays
        case TReadOutcome::TooLarge: throw EF10DataError("dividend table too large");
        case TReadOutcome::Read: break;
        }
        TMemoryStream payload(UnpackContainer(raw.data(), raw.size()));
        ReadFundBonus(payload, bonus, false);
        if (bonus.Header.Group != FundBonusGroup || bonus.Header.Kind != FundBonusKind)
            throw EF10DataError("not a dividend table");
    } catch (const EF10DataError&) {
        // A damaged or foreign dividend table is dropped; Quendal downloads a fresh one.
        DeleteFileIfExists(BonusFileName);
        Forget(BonusFileName, SsgkFileName);
        return;
    } catch (const std::exception&) {
        // No memory for it: the table may be good; it stays.
        return;
    }
    // A failed write leaves the previous status file; the next load converts again. An unchanged
    // status file is not rewritten; after a conversion that left both files as they are meant to
    // be, the next loads skip it until either file changes.
    try {
        if (WriteFileIfChanged(SsgkFileName, WriteFundSsgkRecords(FundSsgkOf(bonus))))
            RememberConverted(BonusFileName, SsgkFileName);
        else
            Forget(BonusFileName, SsgkFileName);
    } catch (const std::exception&) {
        Forget(BonusFileName, SsgkFileName);
    }
}

void ConvertFundBonus() { ConvertFundBonusFile(FundBonusFileName(), FundSsgkFileName()); }

void ConvertFundBonusAside(const std::string& BonusFileName, const std::string& SsgkFileName,
                           std::function<void()> Done) {
    const bool normal = WorkersKeepNormalPriority();
    auto work = [BonusFileName, SsgkFileName, Done = std::move(Done)] {
        ConvertFundBonusFile(BonusFileName, SsgkFileName);
        if (Done) Done();
    };
    try {
        std::thread([work, normal] {
            if (!normal) LowerWorkerPriority();
            work();
        }).detach();
    } catch (const std::system_error&) {
        work();   // no thread to be had: converted here, as before
    }
}

void LoadFundSsgkFiles(const std::string& BonusFileName, const std::string& SsgkFileName, TFundSsgkData& Ssgk) {
    ConvertFundBonusFile(BonusFileName, SsgkFileName);
    ReadFundSsgkFile(SsgkFileName, Ssgk);
}

void ReadFundSsgkFile(const std::string& SsgkFileName, TFundSsgkData& Ssgk) {
    std::vector<uint8_t> bytes;
    try {
        // Missing or unreadable (or no memory for it): no statuses now; the file stays.
        if (!FileExists(SsgkFileName) || !ReadWholeFile(SsgkFileName, bytes)) {
            Ssgk = TFundSsgkData{};
            return;
        }
        ReadFundSsgkBytes(bytes, Ssgk);
    } catch (const std::exception&) {
        Ssgk = TFundSsgkData{};
    }
}

void LoadFundSsgk(TFundSsgkData& Ssgk) { LoadFundSsgkFiles(FundBonusFileName(), FundSsgkFileName(), Ssgk); }

std::string FundTypeText(int32_t FundType) {
    switch (FundType) {
    case 10: return "封闭型";
    case 21: return "股票型";
    case 22: return "积极配置型";
    case 23: return "保守配置型";
    case 24: return "普通债券型";
    case 25: return "短债型";
    case 26: return "保本型";
    case 27: return "LOF型";
    case 28: return "ETF型";
    case 29: return "QDII型";
    case 60: return "货币型";
    default: return "";
    }
}

static std::string StateText(int32_t State) {
    static const char* const texts[3] = {"开放", "暂停", "封闭"};
    return texts[State];
}

std::string PurchaseStatusText(int32_t Status) {
    if (Status < 1 || Status > 9) return "";
    return StateText((Status - 1) / 3);
}

std::string RedeemStatusText(int32_t Status) {
    if (Status < 1 || Status > 9) return "";
    return StateText((Status - 1) % 3);
}

const TFundSsgk_Fund* FindFundSsgk(const TFundSsgkData& Ssgk, const std::string& Code) {
    for (auto it = Ssgk.Funds.rbegin(); it != Ssgk.Funds.rend(); ++it)
        if (it->Code == Code) return &*it;
    return nullptr;
}

void FundSsgkCodes(const TFundSsgkData& Ssgk, const std::string& Code, int32_t& FundType, int32_t& Status) {
    if (const TFundSsgk_Fund* f = FindFundSsgk(Ssgk, Code)) {
        FundType = f->FundType;
        Status = f->Status;
    } else {
        FundType = DefaultFundType;
        Status = DefaultFundStatus;
    }
}
