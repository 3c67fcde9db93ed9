/*
 * Reads, changes and writes the watched-funds file, keeping each record as its raw 66-byte image
 * and decoding code, name and values by offset only when asked. LoadAttentionFile unpacks the
 * container and ReadAttentionPayload splits the header from the records; WriteAttentionPayload and
 * PackContainer reverse that. Every change goes through UpdateAttentionFile, which takes the lock
 * file, re-reads, lets the caller's function edit the records and writes atomically only when that
 * function returns true. AddToAttentionFile is one such edit, and LoadAttentionListFrom copies
 * codes and names into the highlight list.
 */
#include "records/uAttention.h"

#include <cstring>
#include <stdexcept>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "base/uFileLock.h"
#include "records/uFundSsgk.h"
#include "container/uZLibCompress.h"

const char* const AttentionCaption = "提示";
const char* const AttentionExistsMessage = "目前该基金已存在于我所关注的基金项目中!";

namespace {
// Blanks and control characters around a code, as a typed or pasted code may carry them.
std::string TrimCode(const std::string& s) {
    // Bytes up to and including the blank are stripped from both ends, e.g. " 000001\r\n" gives
    // "000001"; an all-blank input gives "".
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}
}  // namespace

std::string TMySelfFund::Code() const {
    TByteReader r(Raw.data(), Raw.size(), AttentionLayout::CodeOffset);
    return r.Text(AttentionLayout::CodeWidth);
}

std::string TMySelfFund::Name() const {
    TByteReader r(Raw.data(), Raw.size(), AttentionLayout::NameOffset);
    return r.Text(AttentionLayout::NameWidth);
}

float TMySelfFund::Value(size_t Index) const {
    // An index past the six values reads 0 instead of running into the next record; Index 5 reads
    // offset 42 + 20 = 62, the last four bytes of the 66.
    if (Index >= AttentionLayout::ValueCount) return 0;
    TByteReader r(Raw.data(), Raw.size(), AttentionLayout::ValuesOffset + 4 * Index);
    return r.F32();
}

TMySelfFund TMySelfFund::Make(const std::string& Code, const std::string& Name) {
    std::vector<uint8_t> bytes;
    TByteWriter w(bytes);
    w.Text(Code, AttentionLayout::CodeWidth);
    w.Text(Name, AttentionLayout::NameWidth);
    TMySelfFund rec;
    // The writer yields 11 + 31 = 42 bytes, copied into the zeroed Raw, so the six values start at
    // zero; the min keeps the copy inside the record.
    std::memcpy(rec.Raw.data(), bytes.data(), std::min(bytes.size(), rec.Raw.size()));
    return rec;
}

void ReadAttentionPayload(const std::vector<uint8_t>& Payload, TAttentionFile& File) {
    File = TAttentionFile{};
    TByteReader r(Payload);
    r.Bytes(File.Header.data(), File.Header.size());
    r.Seek(AttentionLayout::CountOffset);
    File.StoredCount = r.I32();
    // Only records that begin inside the payload are present; the count alone is not trusted.
    size_t present = 0;
    // Rounds up, so a trailing partial record counts: a 127-byte payload leaves 76 bytes after the
    // header, and (76 + 65) / 66 = 2 records.
    if (Payload.size() > AttentionLayout::HeaderSize)
        present = (Payload.size() - AttentionLayout::HeaderSize + AttentionLayout::RecordSize - 1) / AttentionLayout::RecordSize;
    // A zero or negative stored count gives no records; a stored count of 5 with 2 present gives
    // 2.
    size_t count = File.StoredCount > 0 ? std::min<size_t>(size_t(File.StoredCount), present) : 0;
    File.Records.resize(count);
    r.Seek(AttentionLayout::HeaderSize);
    for (auto& rec : File.Records) r.Bytes(rec.Raw.data(), rec.Raw.size());
}

std::vector<uint8_t> WriteAttentionPayload(const TAttentionFile& File) {
    std::vector<uint8_t> out(File.Header.begin(), File.Header.end());
    const int32_t n = int32_t(File.Records.size());
    // The record count goes into bytes 34 to 37 of the copied header, low byte first, so
    // StoredCount as read never reaches the file.
    for (size_t i = 0; i < 4; ++i) out[AttentionLayout::CountOffset + i] = uint8_t(uint32_t(n) >> (8 * i));
    out.reserve(out.size() + File.Records.size() * AttentionLayout::RecordSize);
    for (const auto& rec : File.Records) out.insert(out.end(), rec.Raw.begin(), rec.Raw.end());
    return out;
}

std::string AttentionFileName() { return SystemFolder() + "Attention.our"; }

bool LoadAttentionFile(const std::string& FileName, TAttentionFile& File) {
    File = TAttentionFile{};
    std::vector<uint8_t> raw;
    switch (ReadSavedFile(FileName, raw)) {
    case TReadOutcome::Missing: return false;
    // A file that could not be opened or read now may be perfectly good: not damage.
    case TReadOutcome::Unreadable: throw EFileReadError("watched funds file cannot be read: " + FileName);
    case TReadOutcome::TooLarge: throw EF10DataError("watched funds file is larger than any payload: " + FileName);
    case TReadOutcome::Read: break;
    }
    // Damage found while unpacking is thrown to the caller; File then stays as reset above.
    ReadAttentionPayload(UnpackContainer(raw.data(), raw.size()), File);
    return true;
}

bool UpdateAttentionFile(const std::string& FileName, const std::function<bool(TAttentionFile&, bool)>& Change) {
    // The lock lives until return, so the re-read, the change and the write happen as one step
    // against other writers.
    TFileLock lock(LockFileNameFor(FileName));
    if (!lock.Locked()) throw EFileLockError("watched funds file is locked: " + FileName, lock.Unavailable());
    // Re-read under the lock: whatever another writer saved a moment ago is kept.
    TAttentionFile file;
    const bool exists = LoadAttentionFile(FileName, file);
    if (!Change(file, exists)) return false;
    const std::vector<uint8_t> payload = WriteAttentionPayload(file);
    const std::vector<uint8_t> packed = PackContainer(payload.data(), payload.size());
    if (!WriteFileAtomic(FileName, packed)) throw EFileWriteError("watched funds file cannot be written: " + FileName);
    return true;
}

void LoadAttentionListFrom(const std::string& FileName, TFundHighLightData& Attention) {
    Attention = TFundHighLightData{};
    TAttentionFile file;
    if (!LoadAttentionFile(FileName, file)) return;
    // Capped at MaxAttentionEntries, which also keeps the uint16 Count exact.
    const size_t n = std::min(file.Records.size(), MaxAttentionEntries);
    Attention.Funds.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Attention.Funds[i].Mark = AttentionMark;
        Attention.Funds[i].Code = file.Records[i].Code();
        Attention.Funds[i].Name = file.Records[i].Name();
    }
    Attention.Count = uint16_t(n);
}

void LoadAttentionList(TFundHighLightData& Attention, TFundSsgkData& Ssgk) {
    LoadAttentionListFrom(AttentionFileName(), Attention);
    LoadFundSsgk(Ssgk);
}

TAddAttentionResult AddToAttentionFile(const std::string& FileName, const std::string& Code, const std::string& Name,
                                       const TShowInfoFn& ShowInfo) {
    const std::string code = TrimCode(Code);
    // Stays InvalidCode when the code is neither a duplicate nor six digits, as nothing sets it
    // then.
    TAddAttentionResult result = TAddAttentionResult::InvalidCode;
    UpdateAttentionFile(FileName, [&](TAttentionFile& file, bool) {
        for (const auto& rec : file.Records) {
            // Stored codes are trimmed too, so a padded code in the file still matches; this test
            // comes before the six-digit test.
            if (TrimCode(rec.Code()) == code) {
                result = TAddAttentionResult::AlreadyWatched;
                return false;
            }
        }
        // Only a real fund code is stored: the account book and the tables use these codes as
        // keys for downloads and paths.
        if (!IsSixDigitCode(code)) return false;
        file.Records.push_back(TMySelfFund::Make(code, Name));
        result = TAddAttentionResult::Added;
        return true;
    });
    // Runs after UpdateAttentionFile has returned and released its lock, so a slow message box
    // holds no other writer.
    if (result == TAddAttentionResult::AlreadyWatched && ShowInfo) ShowInfo(AttentionCaption, AttentionExistsMessage);
    return result;
}

TAddAttentionResult AddToAttentionList(const std::string& Code, const std::string& Name, const TShowInfoFn& ShowInfo) {
    return AddToAttentionFile(AttentionFileName(), Code, Name, ShowInfo);
}
