/*
 * Turns a fund name into a web-search address. ResolveSearchAddressFrom starts from the built-in
 * settings and, when a settings file exists, replaces them with that file, read without its
 * keywords and then checked for group and kind. The chosen service's template, if that service is
 * enabled, goes to BuildSearchUrl. BuildSearchUrl refuses any template that IsSafeSearchTemplate
 * rejects and otherwise inserts the name as percent-encoded GBK.
 */
#include "records/uSearchEngine.h"

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/GbkCodec.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"

namespace SL = SearchEngineLayout;

void ReadSearchEngineData(const TMemoryStream& Payload, TSearchEngineData& Rec, bool KeepWords) {
    // Resetting first means Words stays empty whenever KeepWords is false.
    Rec = TSearchEngineData{};
    TByteReader r(Payload);
    r.Bytes(Rec.Header.Lead, sizeof Rec.Header.Lead);
    Rec.Header.VerMajor = r.U8();
    Rec.Header.VerMinor = r.U8();
    Rec.Header.Group = r.U8();
    Rec.Header.Kind = r.U8();
    Rec.Chosen = r.I32();
    // Templates are read with TextRaw, so their bytes reach BuildSearchUrl unchanged.
    for (auto& t : Rec.Templates) t = r.TextRaw(SL::TemplateWidth);
    Rec.Unused = r.I32();
    for (auto& e : Rec.Enabled) e = r.I32();
    for (auto& u : Rec.Unused2) u = r.I32();
    Rec.WordCount = r.U16();
    if (!KeepWords) return;
    // The stored count meets the allocation check before the vector grows to it.
    TByteReader::CheckAlloc(Rec.WordCount, SL::WordEntrySize);
    Rec.Words.resize(Rec.WordCount);
    for (auto& w : Rec.Words)
        for (auto& t : w.Words) t = r.Text(SL::WordWidth);
}

std::vector<uint8_t> WriteSearchEngineData(const TSearchEngineData& Rec) {
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 7, SearchEngineGroup, SearchEngineKind);
    TByteWriter w(out);
    w.I32(Rec.Chosen);
    for (const auto& t : Rec.Templates) w.TextRaw(t, SL::TemplateWidth);
    w.I32(Rec.Unused);
    for (int32_t e : Rec.Enabled) w.I32(e);
    for (int32_t u : Rec.Unused2) w.I32(u);
    // The count written is the list's size, not Rec.WordCount, so the count matches the entries
    // that follow it.
    w.U16(uint16_t(Rec.Words.size()));
    for (const auto& entry : Rec.Words)
        for (const auto& t : entry.Words) w.Text(t, SL::WordWidth);
    return out;
}

TSearchEngineData BuiltInSearchEngine() {
    TSearchEngineData d;
    d.Header.VerMajor = 1;
    d.Header.VerMinor = 7;
    d.Header.Group = SearchEngineGroup;
    d.Header.Kind = SearchEngineKind;
    // Chosen is 1-based, so 3 selects Templates[2]; templates 4 to 10 and the keywords stay empty.
    d.Chosen = 3;
    d.Templates[0] = "https://www.baidu.com/s?tn=tirrowan_pg&wd=%s";
    d.Templates[1] = "https://www.sogou.com/click/search.htm?fw=union&m=8610&p=1&ei=gbk&name=%s";
    d.Templates[2] = "https://www.google.com/search?client=pub-tirrowan&forid=1&prog=aff&ie=GB2312&oe=GB2312&q=%s";
    d.Enabled = {1, 1, 1};
    return d;
}

namespace {
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Bytes that may stand in a URL as they are; the rest of a template is percent-encoded.
bool UrlSafeByte(unsigned char c) {
    // Spaces, control bytes, DEL and every byte from 0x80 on, GBK bytes included, are encoded;
    // '%', '?' and '#' pass through as they are.
    if (c <= 0x20 || c >= 0x7F) return false;
    switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}': return false;
    default: return true;
    }
}

void AppendHex(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}
}  // namespace

bool IsSafeSearchTemplate(const std::string& Template) {
    size_t schemeLen;
    if (StartsWithNoCase(Template, "https://")) schemeLen = 8;
    else if (StartsWithNoCase(Template, "http://")) schemeLen = 7;
    else return false;
    size_t slots = 0, slotPos = std::string::npos;
    for (size_t i = 0; i < Template.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Template[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == '%') {
            if (i + 1 < Template.size() && Template[i + 1] == 's') {
                ++slots;
                slotPos = i;
                ++i;
            } else {
                return false;   // any other directive, "%%" and "%d" included
            }
        }
    }
    if (slots != 1) return false;
    // A host must follow the scheme, and the name goes after it: a fund name never picks the host.
    const size_t hostEnd = Template.find_first_of("/?#", schemeLen);
    if (hostEnd == schemeLen) return false;
    if (hostEnd == std::string::npos || slotPos < hostEnd) return false;
    return true;
}

std::string PercentEncodeGbk(const std::string& Utf8) {
    const std::string gbk = Utf8ToGbkLossy(Utf8);
    std::string out;
    out.reserve(gbk.size() * 3);
    // Only RFC 3986 unreserved characters are kept as they are. A space becomes "%20", and each
    // GBK byte of a Chinese character becomes its own %XX.
    for (unsigned char c : gbk) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            out += char(c);
        else
            AppendHex(out, c);
    }
    return out;
}

std::string BuildSearchUrl(const std::string& Template, const std::string& NameUtf8) {
    if (!IsSafeSearchTemplate(Template)) return "";
    const size_t slot = Template.find("%s");
    std::string out;
    for (size_t i = 0; i < Template.size(); ++i) {
        if (i == slot) {
            out += PercentEncodeGbk(NameUtf8);
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(Template[i]);
        if (UrlSafeByte(c)) out += char(c);
        else AppendHex(out, c);
    }
    return out;
}

std::string SearchEngineFileName() { return SystemFolder() + "ZelvarEngine.F10"; }

TSearchAddress ResolveSearchAddressFrom(const std::string& SettingsFileName, const std::string& NameUtf8) {
    TSearchAddress result;
    TSearchEngineData settings = BuiltInSearchEngine();
    if (FileExists(SettingsFileName)) {
        try {
            std::vector<uint8_t> raw;
            // A failed read is turned into an exception, so it takes the same Rejected path as a
            // container that does not unpack.
            if (!ReadWholeFile(SettingsFileName, raw)) throw EF10DataError("settings cannot be read");
            TMemoryStream payload(UnpackContainer(raw.data(), raw.size()));
            ReadSearchEngineData(payload, settings, false);
        } catch (const std::exception&) {
            result.Settings = TSearchSettings::Rejected;
            return result;
        }
        // The group and kind are tested only after reading, because ReadSearchEngineData stores
        // the header without testing it.
        if (settings.Header.Group != SearchEngineGroup || settings.Header.Kind != SearchEngineKind) {
            result.Settings = TSearchSettings::Rejected;
            return result;
        }
        result.Settings = TSearchSettings::FromFile;
    }
    const int32_t chosen = settings.Chosen;
    // A Chosen value outside 1..3, or a disabled service, leaves Url empty while Settings still
    // tells where the settings came from. Example: Chosen 2 uses Templates[1] and Enabled[1].
    if (chosen >= 1 && chosen <= 3 && settings.Enabled[size_t(chosen - 1)] > 0)
        result.Url = BuildSearchUrl(settings.Templates[size_t(chosen - 1)], NameUtf8);
    return result;
}

TSearchAddress ResolveSearchAddress(const std::string& NameUtf8) {
    return ResolveSearchAddressFrom(SearchEngineFileName(), NameUtf8);
}
