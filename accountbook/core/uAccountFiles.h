#pragma once
// The account-book files of one account below Data/Account/: the trade file (.rec), the plan
// file (.din), the followed funds (.our) and the legacy buy and sell files (.inn, .out), with the
// two conversions of older trade files that run when an account is opened.
//
// An account name reaches a path only through MakeAccountPrefix, which refuses names that could
// leave the folder. Every file is read whole and written whole through the container, atomically
// (temporary file beside it, flushed, renamed), so a crash leaves the old file or the new one.
// Loads: a missing file is an empty list; a file that cannot be read or unpacked throws
// EF10DataError and changes nothing. Saves return false when the file could not be written; the
// old file is then left as it was.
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

// Whole payload of a packed file: false when the file does not exist; throws EF10DataError when it
// exists but cannot be read or unpacked.
bool LoadPayload(const std::string& FileName, std::vector<uint8_t>& Payload);
// Packs and writes atomically, creating the folder first.
[[nodiscard]] bool SavePayload(const std::string& FileName, const std::vector<uint8_t>& Payload);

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
