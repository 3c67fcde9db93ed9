#pragma once
// The web search for a fund's name, without the browser: the search-engine settings file
// System/ZelvarEngine.F10 (container, header group 42 kind 53, read from the program folder), the
// three built-in services, the check of a URL template and the percent-encoding of the name.
// SearchWebForFund in platform/ opens the address that ResolveSearchAddress gives.
//
// Settings payload layout (offsets after the container is unpacked):
//      0   11  F10 header
//     11    4  int32 chosen service 1, 2 or 3
//     15 10x201 ten text 200 fields: templates of services 1, 2, 3, then seven unused ones
//   2025    4  int32 unused
//   2029    4  int32 service 1 enabled when > 0
//   2033    4  int32 service 2 enabled when > 0
//   2037    4  int32 service 3 enabled when > 0
//   2041  2x4  two int32, unused
//   2049    2  uint16 N
//   2051 310xN N keyword entries, each ten text 30 fields
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "container/uF10DataTypes.h"

class TMemoryStream;

namespace SearchEngineLayout {
constexpr size_t ChosenOffset = 11;
constexpr size_t TemplatesOffset = 15;
constexpr size_t TemplateCount = 10;
constexpr size_t TemplateWidth = 200;
constexpr size_t UnusedOffset = 2025;
constexpr size_t EnabledOffset = 2029;
constexpr size_t Unused2Offset = 2041;
constexpr size_t WordCountOffset = 2049;
constexpr size_t WordsOffset = 2051;
constexpr size_t WordTextCount = 10;
constexpr size_t WordWidth = 30;
constexpr size_t WordEntrySize = WordTextCount * (WordWidth + 1);   // 310
}  // namespace SearchEngineLayout

constexpr uint8_t SearchEngineGroup = 42;
constexpr uint8_t SearchEngineKind = 53;

struct TSearchEngine_Words {
    std::array<std::string, SearchEngineLayout::WordTextCount> Words;   // UTF-8
};

struct TSearchEngineData {
    TF10Header Header;
    int32_t Chosen = 0;
    // Raw GBK bytes: a template is used byte for byte (non-ASCII bytes are percent-encoded later).
    std::array<std::string, SearchEngineLayout::TemplateCount> Templates;
    int32_t Unused = 0;
    std::array<int32_t, 3> Enabled{};
    std::array<int32_t, 2> Unused2{};
    uint16_t WordCount = 0;
    std::vector<TSearchEngine_Words> Words;   // filled only when the reader is asked to keep them
};

// Reads the settings payload (the header into Rec.Header, not tested). The keyword entries are
// read only with KeepWords (the search itself discards them).
void ReadSearchEngineData(const TMemoryStream& Payload, TSearchEngineData& Rec, bool KeepWords);
// Lays the payload out (header 1.7, group 42, kind 53); for sample data and tests.
std::vector<uint8_t> WriteSearchEngineData(const TSearchEngineData& Rec);

// The built-in settings: three public services, service 3 chosen, all three enabled.
TSearchEngineData BuiltInSearchEngine();

// A template is accepted when it holds exactly one "%s" and no other '%', no control characters,
// and starts with "http://" or "https://" followed by a host. Nothing else is ever formatted.
bool IsSafeSearchTemplate(const std::string& Template);
// GBK bytes of a UTF-8 text, every byte other than ASCII letters, digits and "-._~" as %XX.
std::string PercentEncodeGbk(const std::string& Utf8);
// The template with its "%s" replaced by the encoded name; blanks and non-ASCII bytes of the
// template itself are percent-encoded too. Empty when the template is refused.
std::string BuildSearchUrl(const std::string& Template, const std::string& NameUtf8);

enum class TSearchSettings { BuiltIn, FromFile, Rejected };
struct TSearchAddress {
    TSearchSettings Settings = TSearchSettings::BuiltIn;
    std::string Url;   // empty: nothing to open (service disabled or template refused)
};

std::string SearchEngineFileName();   // SystemFolder() + "ZelvarEngine.F10"
// The address to open for a web search of the fund name. A settings file that cannot be unpacked
// or has another group or kind gives Rejected with an empty address; a missing one the built-ins.
TSearchAddress ResolveSearchAddress(const std::string& NameUtf8);
TSearchAddress ResolveSearchAddressFrom(const std::string& SettingsFileName, const std::string& NameUtf8);
