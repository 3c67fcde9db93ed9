#include "uAccountFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

#include <sys/stat.h>

#include "base/AtomicFile.h"
#include "base/GbkCodec.h"
#include "base/uCommonFuncs.h"
#include "base/uFileLock.h"
#include "base/uTimeUtils.h"
#include "container/uZLibCompress.h"

std::string StoredAccountName(const std::string& Name) {
    std::string gbk;
    // A name GBK cannot carry has no stored form (and IsValidAccountName refuses it).
    if (!TryUtf8ToGbk(Name, gbk)) return {};
    return GbkToUtf8(CutGbk(gbk, 16));
}

bool IsValidAccountName(const std::string& Name) {
    if (Name.empty() || Name.find("..") != std::string::npos) return false;
    for (unsigned char c : Name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    std::string gbk;
    return TryUtf8ToGbk(Name, gbk) && gbk.size() <= 16;
}

bool MakeAccountPrefix(const std::string& Name, std::string& Prefix) {
    Prefix.clear();
    if (!IsValidAccountName(Name)) return false;
    const std::string folder = AccountFolder();
    const std::string joined = folder + Name;
    // The name holds no separator, so this only guards against a folder that is not what it seems.
    namespace fs = std::filesystem;
    const fs::path parent = fs::path(joined).lexically_normal().parent_path();
    const fs::path expected = fs::path(folder).lexically_normal().parent_path();
    if (parent != expected) return false;
    Prefix = joined;
    return true;
}

std::string TradeFileName(const std::string& Prefix) { return Prefix + ".rec"; }
std::string PlanFileName(const std::string& Prefix) { return Prefix + ".din"; }
std::string OurFileName(const std::string& Prefix) { return Prefix + ".our"; }
std::string InnFileName(const std::string& Prefix) { return Prefix + ".inn"; }
std::string OutFileName(const std::string& Prefix) { return Prefix + ".out"; }

bool LoadPayload(const std::string& FileName, std::vector<uint8_t>& Payload) {
    Payload.clear();
    std::vector<uint8_t> raw;
    switch (ReadSavedFile(FileName, raw)) {
    case TReadOutcome::Missing: return false;
    case TReadOutcome::Unreadable: throw EFileReadError("cannot read " + FileName);
    case TReadOutcome::TooLarge: throw EF10DataError(FileName + " is larger than any file of ours");
    case TReadOutcome::Read: break;
    }
    Payload = UnpackContainer(raw.data(), raw.size());
    return true;
}

void EnsureAccountFolder() {
    // The account files hold the owner's money and password hashes: the folder is the owner's
    // alone (EnsureDirectory creates an account folder 0700 and tightens one that is wider).
    EnsureDirectory(AccountFolder());
}

bool SavePayload(const std::string& FileName, const std::vector<uint8_t>& Payload) {
    try {
        const std::string folder = std::filesystem::path(FileName).parent_path().string();
        EnsureAccountFolder();
        if (!folder.empty()) EnsureDirectory(folder);
        const std::vector<uint8_t> packed = PackContainer(Payload.data(), Payload.size());
        return WriteFileAtomic(FileName, packed, 0600);
    } catch (const std::exception&) {
        return false;
    }
}

bool SaveBuiltPayload(const std::string& FileName, const std::function<std::vector<uint8_t>()>& Build) {
    std::vector<uint8_t> payload;
    try {
        payload = Build();
    } catch (const std::exception&) {
        return false;
    }
    return SavePayload(FileName, payload);
}

bool ReadCacheFile(const std::string& FileName, const std::function<bool(std::vector<uint8_t>& Payload)>& Read) {
    std::vector<uint8_t> payload;
    try {
        if (!LoadPayload(FileName, payload)) return false;
        return Read(payload);
    } catch (const EF10DataError&) {
        // Damaged bytes: dropped, to be fetched again.
        DeleteFileIfExists(FileName);
        return false;
    } catch (const std::exception&) {
        // Could not be read (EMFILE, EACCES, EIO) or no memory for it: the file may be good; it stays.
        return false;
    }
}

namespace {
// The trades an existing .rec holds, whichever record size it uses: a file of 99-byte records is
// converted at opening; until then its records are read as such.
bool ReadExistingTrades(const std::string& Prefix, AccountHeader& Header, TArrAllRecord& Trades) {
    std::vector<uint8_t> payload;
    if (!LoadPayload(TradeFileName(Prefix), payload)) return false;
    if (IsOldTradesPayload(payload)) {
        Trades = ReadOldTradesPayload(payload, Header);
        return true;
    }
    CheckHeaderCount(payload, f10rec::StoredSize<TAllRecord>());
    Trades = ReadTradesPayload(payload, Header);
    return true;
}
}  // namespace

bool LoadTrades(const std::string& Prefix, AccountHeader& Header, TArrAllRecord& Trades) {
    Header = AccountHeader{};
    Trades.clear();
    return ReadExistingTrades(Prefix, Header, Trades);
}

bool SaveTrades(const std::string& Prefix, const AccountHeader& Header, const TArrAllRecord& Trades) {
    return SaveBuiltPayload(TradeFileName(Prefix), [&] { return WriteTradesPayload(Header, Trades); });
}

bool LoadPlans(const std::string& Prefix, AccountHeader& Header, TArrDinTouRecord& Plans) {
    std::vector<uint8_t> payload;
    Header = AccountHeader{};
    Plans.clear();
    if (!LoadPayload(PlanFileName(Prefix), payload)) return false;
    CheckHeaderCount(payload, f10rec::StoredSize<TDinTouRecord>());
    Plans = ReadPlansPayload(payload, Header);
    return true;
}

bool SavePlans(const std::string& Prefix, const AccountHeader& Header, const TArrDinTouRecord& Plans) {
    return SaveBuiltPayload(PlanFileName(Prefix), [&] { return WritePlansPayload(Header, Plans); });
}

bool LoadOurFunds(const std::string& Prefix, TAttentionFile& File) {
    File = TAttentionFile{};
    std::vector<uint8_t> payload;
    if (!LoadPayload(OurFileName(Prefix), payload)) return false;
    CheckHeaderCount(payload, AttentionLayout::RecordSize);
    ReadAttentionPayload(payload, File);
    return true;
}

bool SaveOurFunds(const std::string& Prefix, const TAttentionFile& File) {
    return SaveBuiltPayload(OurFileName(Prefix), [&] {
        std::vector<uint8_t> payload = WriteAttentionPayload(File);
        ClearHeaderPassword(payload);
        return payload;
    });
}

bool CreateInnFile(const std::string& Prefix) {
    std::vector<uint8_t> payload;
    WriteAccountHeader(payload, AccountHeader{}, 0);
    return SavePayload(InnFileName(Prefix), payload);
}

std::string AccountLockFileName(const std::string& Prefix) { return Prefix + ".lock"; }

namespace {

std::mutex GListenerLock;
TAccountWriteListener GListener;

void TellWritten(const std::string& Prefix) {
    TAccountWriteListener listener;
    {
        std::lock_guard<std::mutex> g(GListenerLock);
        listener = GListener;
    }
    if (listener) listener(Prefix);
}

// The shared read-modify-write: Load reads the file as it is now (false: missing, nothing in it),
// Save writes it; both under the account's lock.
template <typename TRecords, typename TLoad, typename TSave>
TUpdateResult UpdateFile(const std::string& Prefix, TLoad Load, TSave Save, const std::function<bool(TRecords&)>& Change,
                         TRecords* After) {
    TFileLock lock(AccountLockFileName(Prefix));
    if (!lock.Locked() && !lock.Unavailable()) return TUpdateResult::Busy;
    TRecords records{};
    try {
        Load(records);
    } catch (const std::exception&) {
        return TUpdateResult::Unreadable;
    }
    const TRecords read = records;
    // Without a lock file (a read-only folder, a full disk) the file is still read, whole as every
    // write replaces it whole: a change that writes nothing goes on; one that would write cannot.
    const bool change = Change(records);
    if (!change || !lock.Locked()) {
        if (After) *After = read;
        return change ? TUpdateResult::NoLock : TUpdateResult::Unchanged;
    }
    if (!Save(records)) {
        if (After) *After = read;
        return TUpdateResult::WriteFailed;
    }
    if (After) *After = std::move(records);
    TellWritten(Prefix);
    return TUpdateResult::Written;
}

// The same for a file of records behind the 51-byte header: the header read is written back.
template <typename TRecords>
TUpdateResult UpdateHeaderFile(const std::string& Prefix, bool (*Load)(const std::string&, AccountHeader&, TRecords&),
                               bool (*Save)(const std::string&, const AccountHeader&, const TRecords&),
                               const std::function<bool(TRecords&)>& Change, TRecords* After) {
    AccountHeader header;
    return UpdateFile<TRecords>(
        Prefix, [&](TRecords& r) { Load(Prefix, header, r); }, [&](const TRecords& r) { return Save(Prefix, header, r); },
        Change, After);
}

}  // namespace

void SetAccountWriteListener(TAccountWriteListener Listener) {
    std::lock_guard<std::mutex> g(GListenerLock);
    GListener = std::move(Listener);
}

TUpdateResult UpdateTrades(const std::string& Prefix, const std::function<bool(TArrAllRecord&)>& Change,
                           TArrAllRecord* After) {
    return UpdateHeaderFile(Prefix, LoadTrades, SaveTrades, Change, After);
}

TUpdateResult UpdatePlans(const std::string& Prefix, const std::function<bool(TArrDinTouRecord&)>& Change,
                          TArrDinTouRecord* After) {
    return UpdateHeaderFile(Prefix, LoadPlans, SavePlans, Change, After);
}

TUpdateResult UpdateOurFunds(const std::string& Prefix, const std::function<bool(TAttentionFile&)>& Change,
                             TAttentionFile* After) {
    return UpdateFile<TAttentionFile>(
        Prefix, [&](TAttentionFile& f) { LoadOurFunds(Prefix, f); },
        [&](const TAttentionFile& f) { return SaveOurFunds(Prefix, f); }, Change, After);
}

int32_t LegacyDateToInt(const std::string& Text) {
    std::string s = Text;
    for (char& c : s) {
        if (c == '/') c = '-';
    }
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return 0;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    // yyyy-M-d: four-digit year, then one or two digits for month and day.
    int parts[3] = {0, 0, 0};
    size_t digits[3] = {0, 0, 0};
    int part = 0;
    for (char c : s) {
        if (c == '-') {
            if (++part > 2) return 0;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (++digits[part] > (part == 0 ? 4u : 2u)) return 0;
            parts[part] = parts[part] * 10 + (c - '0');
        } else {
            return 0;
        }
    }
    if (part != 2 || digits[0] != 4 || digits[1] == 0 || digits[2] == 0) return 0;
    if (!IsValidDate(parts[0], parts[1], parts[2])) return 0;
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

namespace {


bool EndsWithConverted(const TArrAllRecord& Trades, const TArrAllRecord& Converted) {
    if (Converted.empty() || Trades.size() < Converted.size()) return false;
    const size_t base = Trades.size() - Converted.size();
    for (size_t i = 0; i < Converted.size(); ++i) {
        if (!SameTrade(Trades[base + i], Converted[i])) return false;
    }
    return true;
}

int32_t DateOrThrow(const std::string& Text, const std::string& FileName) {
    const int32_t d = LegacyDateToInt(Text);
    if (d == 0) throw EAccountFileError("旧交易记录中的日期“" + Text + "”不是日期，文件" + FileName + "未转换，也未作改动。");
    return d;
}

// A conversion rewrites .rec: one writer at a time. A lock that cannot be had is said as what it is.
void LockOrThrow(const TFileLock& Lock, const std::string& Prefix) {
    if (Lock.Locked()) return;
    if (Lock.Unavailable())
        throw EAccountFileError("无法创建锁文件" + AccountLockFileName(Prefix) + "（文件夹不可写或磁盘已满），交易记录未作改动。");
    throw EAccountFileError("交易记录正被其他窗口写入，请稍后再试。");
}

}  // namespace

bool MigrateInnOut(const std::string& Prefix) {
    const std::string innName = InnFileName(Prefix);
    const std::string outName = OutFileName(Prefix);
    if (!FileExists(innName)) return false;
    std::vector<uint8_t> payload;
    // The empty buy file every new account starts with converts to nothing: it goes without a
    // write, and where it cannot go (a read-only folder) it stays, harmless, and the account opens.
    if (!FileExists(outName) && LoadPayload(innName, payload)) {
        AccountHeader header;
        if (ReadInnPayload(payload, header).empty()) {
            DeleteFileIfExists(innName);
            return false;
        }
    }
    TFileLock lock(AccountLockFileName(Prefix));
    LockOrThrow(lock, Prefix);
    if (!LoadPayload(innName, payload)) return false;

    // Everything is read and converted in memory first: a failure up to the write changes nothing.
    AccountHeader header;
    const std::vector<TInnRecord> buys = ReadInnPayload(payload, header);
    TArrAllRecord converted;
    converted.reserve(buys.size());
    for (const TInnRecord& b : buys) {
        const int32_t type = b.PurchaseFlag == 1 ? (b.FrontEndFlag == 1 ? ttPurchaseFront : ttPurchaseBack)
                                                 : (b.FrontEndFlag == 1 ? ttSubscribeFront : ttSubscribeBack);
        converted.push_back(
            NewTrade(type, b.Code, b.Name, DateOrThrow(b.DateText, innName), b.Nav, b.Shares, b.FeeRate, 1));
    }
    const bool hasOut = LoadPayload(outName, payload);
    if (hasOut) {
        const std::vector<TOutRecord> sells = ReadOutPayload(payload, header);
        for (const TOutRecord& s : sells)
            converted.push_back(
                NewTrade(ttRedeem, s.Code, s.Name, DateOrThrow(s.DateText, outName), s.Nav, s.Shares, s.FeeRate, 1));
    }

    // A .rec that is already there (an account of the same name that was deleted and created
    // again) keeps its trades: the converted records follow them instead of replacing them.
    // A conversion that was written but whose legacy files were not deleted (a crash in between)
    // is recognised by its records at the end of .rec and not added a second time.
    TArrAllRecord trades;
    AccountHeader existingHeader;
    if (ReadExistingTrades(Prefix, existingHeader, trades)) header = existingHeader;
    if (!EndsWithConverted(trades, converted)) {
        for (TAllRecord& t : converted) {
            t.Seq = static_cast<int32_t>(trades.size());
            trades.push_back(std::move(t));
        }
    }
    if (!SaveTrades(Prefix, header, trades)) throw EAccountFileError("交易记录无法写入文件" + TradeFileName(Prefix) + "，旧文件未作改动。");

    // Only now that the trades are safely in .rec do the legacy files go.
    DeleteFileIfExists(innName);
    if (hasOut) DeleteFileIfExists(outName);
    TellWritten(Prefix);
    return true;
}

bool MigrateOldRecords(const std::string& Prefix) {
    std::vector<uint8_t> payload;
    if (!LoadPayload(TradeFileName(Prefix), payload)) return false;
    // A file of no records reads the same in both layouts: there is nothing to convert, and opening
    // an empty account writes nothing.
    if (!IsOldTradesPayload(payload) || ReadAccountHeader(payload).RecordCount == 0) return false;
    // Read again under the lock: what is converted is what the file holds now.
    TFileLock lock(AccountLockFileName(Prefix));
    LockOrThrow(lock, Prefix);
    if (!LoadPayload(TradeFileName(Prefix), payload) || !IsOldTradesPayload(payload)) return false;
    AccountHeader header;
    const TArrAllRecord trades = ReadOldTradesPayload(payload, header);
    if (!SaveTrades(Prefix, header, trades)) throw EAccountFileError("交易记录无法写入文件" + TradeFileName(Prefix) + "，旧文件未作改动。");
    TellWritten(Prefix);
    return true;
}
