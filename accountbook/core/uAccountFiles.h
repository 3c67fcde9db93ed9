#pragma once
// The account-book files of one account below Data/Account/: the trade file (.rec), the plan
// file (.din), the followed funds (.our) and the legacy buy and sell files (.inn, .out), with the
// two conversions of older trade files that run when an account is opened.
//
// An account name reaches a path only through MakeAccountPrefix, which refuses names that could
// leave the folder. Every file is read whole and written whole through the container, atomically
// (temporary file beside it, flushed, renamed), so a crash leaves the old file or the new one.
// Loads: a missing file is an empty list; a file that does not unpack throws EF10DataError, one
// that cannot be read throws EFileReadError; both change nothing. Saves return false when the file
// could not be written (a text without a GBK form included); the old file is then left as it was.
//
// Private files: Data/Account/ is created 0700 (and tightened when wider) and every file of an
// account is written 0600; a replaced file keeps only its owner's bits (base/uPrivateFiles.h).
//
// The user's own files are written whole by this suite: a stored count of more records than the
// file holds is damage (EF10DataError), so nothing is opened from such a file and no update writes
// it back with records it never held.
//
// One writer at a time, never from a stale copy: the trade, plan and followed-funds files of an
// account are changed only through UpdateTrades / UpdatePlans / UpdateOurFunds, which take the
// account's lock, read the file afresh, apply the change to what it holds now and write it. A
// window that shows an account hears of every such write through the write listener.
#include <functional>
#include <stdexcept>
#include <string>

#include "uAccountRecords.h"
#include "uDefTypes.h"

// Failures of the account book that are not damaged bytes: a legacy date text that is not a
// date, a conversion whose result could not be written.
class EAccountFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The name as Account.dat stores it: encoded to GBK and cut to 16 bytes on a character boundary.
std::string StoredAccountName(const std::string& Name);
// True for a name that may name files: not empty, at most 16 GBK bytes, no '/', '\', "..", nor
// control characters.
bool IsValidAccountName(const std::string& Name);
// Prefix = <program folder>/Data/Account/<Name>; false (and nothing to load or save) for a name
// that IsValidAccountName refuses or whose path would not stay below Data/Account/.
bool MakeAccountPrefix(const std::string& Name, std::string& Prefix);

std::string TradeFileName(const std::string& Prefix);   // <prefix>.rec
std::string PlanFileName(const std::string& Prefix);    // <prefix>.din
std::string OurFileName(const std::string& Prefix);     // <prefix>.our
std::string InnFileName(const std::string& Prefix);     // <prefix>.inn
std::string OutFileName(const std::string& Prefix);     // <prefix>.out

// Whole payload of a packed file: false when the file does not exist; throws EFileReadError when
// it exists but cannot be read, EF10DataError when it does not unpack.
bool LoadPayload(const std::string& FileName, std::vector<uint8_t>& Payload);
// Packs and writes atomically, creating the folder first: the account folder 0700, a new file 0600.
[[nodiscard]] bool SavePayload(const std::string& FileName, const std::vector<uint8_t>& Payload);
// SavePayload of what Build returns; false also when Build throws (a text without a GBK form).
[[nodiscard]] bool SaveBuiltPayload(const std::string& FileName, const std::function<std::vector<uint8_t>()>& Build);
// Creates <program folder>/Data/Account/ (mode 0700) when it is missing.
void EnsureAccountFolder();

// A downloaded file the account book reads (a table, a year of net values): Read gets its payload.
// Only damaged bytes (the container does not unpack, or Read throws EF10DataError) delete the file,
// to be fetched again; a file that could not be opened or read, or a shortage of memory, leaves it.
// False when missing, deleted, unreadable, or when Read returns false.
bool ReadCacheFile(const std::string& FileName, const std::function<bool(std::vector<uint8_t>& Payload)>& Read);

// .rec: header and trades; a missing file gives a zero header and no trades (returns false).
bool LoadTrades(const std::string& Prefix, AccountHeader& Header, TArrAllRecord& Trades);
// Writes the header (RecordCount = number of trades, password empty) and every trade.
[[nodiscard]] bool SaveTrades(const std::string& Prefix, const AccountHeader& Header, const TArrAllRecord& Trades);
bool LoadPlans(const std::string& Prefix, AccountHeader& Header, TArrDinTouRecord& Plans);
[[nodiscard]] bool SavePlans(const std::string& Prefix, const AccountHeader& Header, const TArrDinTouRecord& Plans);
// .our has the layout of System/Attention.our and is read by the same reader (uAttention).
bool LoadOurFunds(const std::string& Prefix, TAttentionFile& File);
// Header as read (count updated) except its password copy, which is written empty.
[[nodiscard]] bool SaveOurFunds(const std::string& Prefix, const TAttentionFile& File);

// "<prefix>.lock": the lock every read-modify-write of the account's files takes.
std::string AccountLockFileName(const std::string& Prefix);

enum class TUpdateResult {
    Written,      // the change was written
    Unchanged,    // the change asked for nothing to be written
    Busy,         // another writer held the account's lock too long: nothing written
    NoLock,       // the lock file could not be created (read-only folder, full disk): nothing written
    Unreadable,   // the file could not be read or does not unpack: nothing written
    WriteFailed,  // the new file could not be written: the old one stays
};
// The change sees the file's header and records as they are on disk now; returning false writes
// nothing (and needs no lock: without a lock file it still runs, on the file as read). After
// receives the file's records afterwards (the written ones, or the ones read).
TUpdateResult UpdateTrades(const std::string& Prefix, const std::function<bool(TArrAllRecord& Trades)>& Change,
                           TArrAllRecord* After = nullptr);
TUpdateResult UpdatePlans(const std::string& Prefix, const std::function<bool(TArrDinTouRecord& Plans)>& Change,
                          TArrDinTouRecord* After = nullptr);
TUpdateResult UpdateOurFunds(const std::string& Prefix, const std::function<bool(TAttentionFile& File)>& Change,
                             TAttentionFile* After = nullptr);

// Told (on the writer's thread) after each file of an account was written through the updates
// above or a conversion: the account's prefix. One listener for the program (the windows' notice).
using TAccountWriteListener = std::function<void(const std::string& Prefix)>;
void SetAccountWriteListener(TAccountWriteListener Listener);

// The empty buy file a new account starts with (header with count 0, no password).
[[nodiscard]] bool CreateInnFile(const std::string& Prefix);

// A legacy date text ("2007/5/10"): every '/' becomes '-' and the text is read in the short date
// form yyyy-M-d (surrounding blanks ignored). Returns yyyymmdd, or 0 when it is not a date.
int32_t LegacyDateToInt(const std::string& Text);

// Converts <prefix>.inn and <prefix>.out into <prefix>.rec. Returns false when there is no .inn
// (a lone .out is left alone). The trades of an existing .rec are kept in front of the converted
// records. The new .rec is written first and only then are .inn and .out deleted; any failure
// (a damaged file, a date text that is not a date, a write that fails) throws and changes nothing.
bool MigrateInnOut(const std::string& Prefix);
// Converts a .rec of 99-byte records into 320-byte records. Returns false when there is no .rec
// or its length is not 51 + count x 99. A damaged .rec throws EF10DataError; a failed write
// throws EAccountFileError; both leave the file as it was.
bool MigrateOldRecords(const std::string& Prefix);
