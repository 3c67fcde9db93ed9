/*
 * Holds a fund code table loaded from a file, indexes it by code, and searches it by code prefix,
 * by the pinyin initials of the name, or by a substring of the name. The initials for all records
 * are built on the first search typed in ASCII letters and digits, and they are kept until the
 * next load. Each character's initial comes from a built-in table, with a transliteration lookup
 * as fallback whose answers are cached per character. A search returns the matching codes as one
 * comma-separated string in a per-thread buffer, valid until the same thread searches again.
 */
#include "Istravel.h"
#include "istravel_export.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "PinyinInitial.h"
#include "base/uCommonFuncs.h"

namespace {

std::mutex GTranslitMutex;

// First letter of the pinyin of one character, or 0 when it has none: from the table, else from
// the transliterator (created by the first character the table lacks).
char InitialOf(UChar32 C) {
    const char fromTable = TablePinyinInitial(char32_t(C));
    // The table marks characters that have no initial with '-', so those yield 0 without a
    // fallback lookup.
    if (fromTable) return fromTable == '-' ? 0 : fromTable;
    // The cache is shared by every table and thread, so it is read and filled under
    // GTranslitMutex.
    static std::map<UChar32, char> cache;
    std::lock_guard<std::mutex> g(GTranslitMutex);
    auto it = cache.find(C);
    if (it != cache.end()) return it->second;
    const char initial = IcuPinyinInitial(C);
    cache.emplace(C, initial);
    return initial;
}

std::string Upper(std::string S) {
    for (char& c : S) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return S;
}

std::string Trim(const std::string& S) {
    size_t b = S.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = S.find_last_not_of(" \t\r\n");
    return S.substr(b, e - b + 1);
}

}  // namespace

std::string PinyinInitials(const std::string& Utf8Name) {
    icu::UnicodeString name = icu::UnicodeString::fromUTF8(Utf8Name);
    std::string out;
    for (int32_t i = 0; i < name.length();) {
        UChar32 c = name.char32At(i);
        i += U16_LENGTH(c);
        // ASCII letters and digits stand for themselves, upper-cased, and other ASCII is dropped:
        // "ETF 300" gives "ETF300".
        if (c < 128) {
            if (std::isalnum(static_cast<int>(c))) out += static_cast<char>(std::toupper(static_cast<int>(c)));
            continue;
        }
        // Non-ASCII spaces and punctuation are skipped, and a character with no initial adds
        // nothing.
        if (u_isspace(c) || u_ispunct(c)) continue;
        char initial = InitialOf(c);
        if (initial) out += initial;
    }
    return out;
}

int32_t TIstravel::AddRef() { return ++FRefs; }

int32_t TIstravel::Release() {
    int32_t r = --FRefs;
    if (r == 0) delete this;
    return r;
}

void TIstravel::LoadFromFile(const char* FileName) {
    // Everything is cleared first, so a null name, a missing file or a failed parse leaves an
    // empty table rather than the old one.
    FRecords.clear();
    {
        std::lock_guard<std::mutex> g(FInitialsLock);
        FInitials.clear();
        FInitialsBuilt = false;
    }
    FIndex.clear();
    if (!FileName) return;
    std::vector<TCodeTableRec> recs;
    if (!LoadFundCodeTable(FileName, recs)) return;
    FRecords = std::move(recs);
    FIndex.reserve(FRecords.size());
    for (size_t i = 0; i < FRecords.size(); ++i) FIndex.emplace(FRecords[i].Code, static_cast<int32_t>(i));
}

const std::vector<std::string>& TIstravel::Initials() {
    std::lock_guard<std::mutex> g(FInitialsLock);
    // The initials are built once per load; the lock stops two concurrent first searches from
    // building them twice.
    if (!FInitialsBuilt) {
        FInitials.clear();
        FInitials.reserve(FRecords.size());
        for (const auto& rec : FRecords) FInitials.push_back(PinyinInitials(rec.Name));
        FInitialsBuilt = true;
    }
    return FInitials;
}

int32_t TIstravel::GetCodeType(int32_t Code) {
    int32_t i = IndexOfCode(Code);
    return i < 0 ? CodeTypeNone : FRecords[size_t(i)].Kind;
}

const char* TIstravel::GetCodeText(int32_t Code) {
    thread_local std::string text;
    text = FormatFundCode(Code);
    return text.c_str();
}

int32_t TIstravel::IndexOfCode(int32_t Code) {
    // Negative codes are never in the index, whose keys are taken as unsigned.
    if (Code < 0) return -1;
    auto it = FIndex.find(static_cast<uint32_t>(Code));
    return it == FIndex.end() ? -1 : it->second;
}

bool TIstravel::GetEntry(int32_t Index, TCodeTableEntry* Entry) {
    if (!Entry) return false;
    *Entry = TCodeTableEntry{};
    if (Index < 0 || size_t(Index) >= FRecords.size()) return false;
    const auto& rec = FRecords[size_t(Index)];
    Entry->Code = static_cast<int32_t>(rec.Code);
    // The name field holds at most 33 GBK bytes, well within the entry's buffer; cut on a UTF-8
    // character boundary all the same.
    size_t n = std::min(rec.Name.size(), sizeof(Entry->Name) - 1);
    while (n > 0 && n < rec.Name.size() && (static_cast<unsigned char>(rec.Name[n]) & 0xC0) == 0x80) --n;
    // n starts at the buffer size less one for the terminator and steps back past UTF-8
    // continuation bytes (10xxxxxx), so a cut never splits a character; a name that fits is copied
    // whole.
    rec.Name.copy(Entry->Name, n);
    Entry->Name[n] = '\0';
    return true;
}

const char* TIstravel::Search(const char* Text, int32_t Kind) {
    thread_local std::string result;
    result.clear();
    std::string typed = Trim(Text ? Text : "");
    // Blank or null input matches nothing and returns an empty string.
    if (typed.empty()) return result.c_str();
    bool digits = true, ascii = true;
    for (unsigned char c : typed) {
        if (!std::isdigit(c)) digits = false;
        if (c >= 128 || !std::isalnum(c)) ascii = false;
    }
    std::string upper = Upper(typed);
    // Text that is not all ASCII letters and digits is matched within the names: no initials needed.
    static const std::vector<std::string> none;
    const std::vector<std::string>& initials = ascii ? Initials() : none;
    for (size_t i = 0; i < FRecords.size(); ++i) {
        const auto& rec = FRecords[i];
        // Kind -1 takes every kind; any other value keeps only records of that kind.
        if (Kind != -1 && rec.Kind != Kind) continue;
        std::string code = FormatFundCode(rec.Code);
        bool match;
        // All-digit text matches a code prefix or an initials prefix, since digits in a name stay
        // in its initials: "50" finds codes starting with 50 and names whose initials start with
        // "50".
        if (digits) match = code.compare(0, typed.size(), typed) == 0 || initials[i].compare(0, upper.size(), upper) == 0;
        else if (ascii) match = initials[i].compare(0, upper.size(), upper) == 0;
        else match = rec.Name.find(typed) != std::string::npos;
        if (!match) continue;
        // Codes are joined in table order, with no leading or trailing comma.
        if (!result.empty()) result += ',';
        result += code;
    }
    return result.c_str();
}

int32_t TIstravel::GetCount() { return static_cast<int32_t>(FRecords.size()); }

extern "C" ISTRAVEL_EXPORT IIstravel* CreateIstravelObject() { return new TIstravel(); }
