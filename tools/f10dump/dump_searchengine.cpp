// Web-search settings: System/ZelvarEngine.F10 (group 42, kind 53).
#include "F10Dump.h"
#include "base/GbkCodec.h"
#include "records/uSearchEngine.h"

static void DumpSearchEngine(DumpInput& in, Json& record) {
    TSearchEngineData d;
    ReadSearchEngineData(in.Payload, d, true);
    record.set("chosen", d.Chosen);
    Json templates = Json::array();
    // Only the templates go through GbkToUtf8.
    for (const auto& t : d.Templates) templates.push(GbkToUtf8(t));
    record.set("templates", std::move(templates));
    record.set("unused", d.Unused);
    // Enabled and Unused2 are copied into int32_t vectors to pass them to Json::arrayOf.
    record.set("enabled", Json::arrayOf(std::vector<int32_t>(d.Enabled.begin(), d.Enabled.end())));
    record.set("unused2", Json::arrayOf(std::vector<int32_t>(d.Unused2.begin(), d.Unused2.end())));
    record.set("wordCount", unsigned(d.WordCount));
    Json words = Json::array();
    // Each entry's Words becomes its own array, so "words" is an array of arrays.
    for (const auto& w : d.Words) words.push(Json::arrayOf(std::vector<std::string>(w.Words.begin(), w.Words.end())));
    record.set("words", std::move(words));
}

// Matched by header group 42 and kind 53.
static F10DumpRegistrar reg({.Name = "search-engine settings", .Group = 42, .Kind = 53, .Dump = &DumpSearchEngine});
