// Web search for a fund's name without the browser: settings file, template check, encoding.
#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "base/TMemoryStream.h"
#include "WatchedFixture.h"
#include "records/uSearchEngine.h"

namespace {

// The accepted cases share one literal %s after a host, in an http or https address of any letter
// case, with no other percent sign in the text. A second slot, a missing slot, any other percent
// sequence, a %s inside or right after the host, an empty host, any other scheme or plain command
// text, a control character or an empty string is refused.
TEST(SearchTemplate, OnlyOneLiteralPercentSAfterTheHostIsAccepted) {
    const std::pair<const char*, bool> cases[] = {
        {"http://s.example/s?wd=%s", true},
        {"https://s.example/search?q=%s&ie=GB2312", true},
        {"HTTPS://s.example/?q=%s", true},
        {"https://s.example#%s", true},
        {"https://s.example/s?a=%s&b=%s", false},      // two slots
        {"https://s.example/s", false},                 // no slot
        {"https://s.example/s?q=%s&x=%d", false},       // another directive
        {"https://s.example/s?q=%s&x=%%", false},
        {"https://s.example/s?q=%s%n", false},
        {"https://s.example/s?q=%20%s", false},         // pre-encoded text is a directive to a formatter
        {"https://s.example/s?q=%", false},
        {"https://s.example/s?q=%x%s", false},
        {"https://s.example/s?q=%S", false},
        {"https://%s/", false},                         // the name would choose the host
        {"https://s.example%s", false},
        {"https:///s?q=%s", false},                     // no host
        {"file:///etc/passwd?%s", false},
        {"javascript:alert(%s)", false},
        {"cmd /c start %s", false},
        {"ftp://s.example/?q=%s", false},
        {"https://s.example/s?q=%s\n", false},          // control character
        {"", false},
    };
    // Each template is streamed after a failed check, so the failing case is named in the output.
    for (const auto& [t, ok] : cases) EXPECT_EQ(IsSafeSearchTemplate(t), ok) << t;
}

// Bytes outside letters, digits and -._~ become %XX with upper-case hex digits; "华夏" gives four
// escapes, one for each of its GBK bytes, so the name is converted to GBK before it is escaped.
TEST(SearchTemplate, NameIsPercentEncodedAsGbk) {
    const std::pair<const char*, const char*> cases[] = {
        {"华夏", "%BB%AA%CF%C4"},
        {"A&B#1 x", "A%26B%231%20x"},
        {"a+b=c?d/e%f", "a%2Bb%3Dc%3Fd%2Fe%25f"},
        {"-._~", "-._~"},
        {"\"<'>", "%22%3C%27%3E"},
        {"", ""},
    };
    for (const auto& [name, enc] : cases) EXPECT_EQ(PercentEncodeGbk(name), enc) << name;

    // The encoded name replaces %s: the blank becomes %20 and & becomes %26, so the name cannot
    // end the wd parameter and start a new one.
    EXPECT_EQ(BuildSearchUrl("https://s.example/s?tn=x&wd=%s", "华夏 成长&A"),
              "https://s.example/s?tn=x&wd=%BB%AA%CF%C4%20%B3%C9%B3%A4%26A");
    // Blanks and GBK bytes of the template itself are encoded too; a refused template gives nothing.
    EXPECT_EQ(BuildSearchUrl("https://s.example/a b\xBB\xAA?q=%s", "x"), "https://s.example/a%20b%BB%AA?q=x");
    // A template with a second directive is refused, and the result is an empty string rather than
    // a partly built address.
    EXPECT_EQ(BuildSearchUrl("https://s.example/?q=%s&n=%d", "x"), "");
}

// Chosen counts from 1, so 3 picks Templates[2], which is also the service the no-file case in
// AddressFromSettingsOrBuiltIns falls back to.
TEST(SearchTemplate, BuiltInServicesAreAllUsable) {
    const TSearchEngineData d = BuiltInSearchEngine();
    EXPECT_EQ(d.Chosen, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(IsSafeSearchTemplate(d.Templates[i])) << d.Templates[i];
        EXPECT_GT(d.Enabled[i], 0);
    }
    // The checks look only at the path and parameter pieces of each built-in template, not at its
    // host.
    EXPECT_NE(d.Templates[0].find("/s?"), std::string::npos);
    EXPECT_NE(d.Templates[0].find("wd=%s"), std::string::npos);
    EXPECT_NE(d.Templates[1].find("/click/search.htm?"), std::string::npos);
    EXPECT_NE(d.Templates[1].find("name=%s"), std::string::npos);
    EXPECT_NE(d.Templates[2].find("/search?"), std::string::npos);
    EXPECT_NE(d.Templates[2].find("ie=GB2312"), std::string::npos);
    EXPECT_NE(d.Templates[2].find("q=%s"), std::string::npos);
}

// Settings payload laid out by hand from the offset table.
ByteBuilder SettingsBytes(int32_t chosen, std::array<int32_t, 3> enabled, std::array<std::string, 3> templates,
                          uint8_t group = 42, uint8_t kind = 53) {
    ByteBuilder b;
    // Group and kind go into the header so that callers can pass values the reader refuses.
    b.header(1, 7, group, kind);
    b.at(11).i32(chosen);
    // Template slots are 201 bytes apart, starting at 15, so slot 9 runs from 1824 to 2025, where
    // the unused integer follows.
    for (size_t i = 0; i < 3; ++i) b.at(15 + 201 * i).text(200, templates[i]);
    b.at(15 + 201 * 9).text(200, "unused ten");
    b.at(2025).i32(77);
    b.at(2029).i32(enabled[0]).at(2033).i32(enabled[1]).at(2037).i32(enabled[2]);
    b.at(2041).i32(-5).at(2045).i32(6);
    // One word group follows; its ten texts are 31 bytes apart from 2051, so the last starts at
    // 2051 + 9 * 31 = 2330.
    b.at(2049).u16(1);
    b.at(2051).text(30, gbk::kJiJin);
    b.at(2051 + 9 * 31).text(30, "last");
    return b;
}

class SearchSettingsTest : public ProgramFolderTest {};

TEST_F(SearchSettingsTest, ReaderFollowsTheOffsetTableAndWriterMatchesIt) {
    auto bytes = SettingsBytes(2, {1, 0, 3}, {"https://a.example/?q=%s", "http://b.example/x?n=%s", "t3"}).take();
    TMemoryStream payload(bytes);
    TSearchEngineData d;
    ReadSearchEngineData(payload, d, true);
    EXPECT_EQ(d.Header.Group, 42);
    EXPECT_EQ(d.Header.Kind, 53);
    EXPECT_EQ(d.Chosen, 2);
    EXPECT_EQ(d.Templates[1], "http://b.example/x?n=%s");
    // Slots past the three services are read and kept, so that writing back can reproduce them.
    EXPECT_EQ(d.Templates[9], "unused ten");
    EXPECT_EQ(d.Unused, 77);
    EXPECT_EQ(d.Enabled, (std::array<int32_t, 3>{1, 0, 3}));
    EXPECT_EQ(d.Unused2, (std::array<int32_t, 2>{-5, 6}));
    ASSERT_EQ(d.Words.size(), 1u);
    EXPECT_EQ(d.Words[0].Words[0], "基金");
    EXPECT_EQ(d.Words[0].Words[9], "last");
    // Writing the read data back must give the very same bytes, unused fields included, so the
    // writer's offsets match the reader's at every field.
    EXPECT_EQ(WriteSearchEngineData(d), bytes);
}

TEST_F(SearchSettingsTest, AddressFromSettingsOrBuiltIns) {
    const std::string file = "System/ZelvarEngine.F10";
    // No settings file: built-in service 3.
    auto a = ResolveSearchAddress("华夏");
    EXPECT_EQ(a.Settings, TSearchSettings::BuiltIn);
    EXPECT_EQ(a.Url, BuildSearchUrl(BuiltInSearchEngine().Templates[2], "华夏"));
    EXPECT_NE(a.Url.find("q=%BB%AA%CF%C4"), std::string::npos);

    const std::array<std::string, 3> t = {"https://one.example/s?wd=%s", "https://two.example/?name=%s",
                                          "https://three.example/?q=%s"};
    // A file that reads is always reported as FromFile, but it gives an address only when Chosen
    // is 1 to 3, that service's Enabled entry is above 0 (0 and -1 both give nothing) and its
    // template passes the template check.
    const struct {
        const char* what;
        int32_t chosen;
        std::array<int32_t, 3> enabled;
        std::array<std::string, 3> templates;
        const char* url;
    } cases[] = {
        {"service 1", 1, {1, 1, 1}, t, "https://one.example/s?wd=A%26B"},
        {"service 2 disabled", 2, {1, 0, 1}, t, ""},
        {"service 3 negative enable", 3, {1, 1, -1}, t, ""},
        {"service 4", 4, {1, 1, 1}, t, ""},
        {"service 0", 0, {1, 1, 1}, t, ""},
        {"template with %d", 1, {1, 1, 1}, {"https://one.example/?q=%s&%d", "", ""}, ""},
        {"shell template", 1, {1, 1, 1}, {"cmd.exe /c %s", "", ""}, ""},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same file, so every resolve reads the settings that were just
        // written.
        WritePacked(file, SettingsBytes(c.chosen, c.enabled, c.templates).bytes());
        auto r = ResolveSearchAddress("A&B");
        EXPECT_EQ(r.Settings, TSearchSettings::FromFile) << c.what;
        EXPECT_EQ(r.Url, c.url) << c.what;
    }

    // A header kind of 54 instead of 53, or a group of 41 instead of 42, marks the file Rejected.
    WritePacked(file, SettingsBytes(1, {1, 1, 1}, t, 42, 54).bytes());
    EXPECT_EQ(ResolveSearchAddress("x").Settings, TSearchSettings::Rejected);
    WritePacked(file, SettingsBytes(1, {1, 1, 1}, t, 41, 53).bytes());
    EXPECT_EQ(ResolveSearchAddress("x").Settings, TSearchSettings::Rejected);
    // A length followed by a compressed stream that cannot be unpacked is Rejected with an empty
    // address, not sent to the built-in fallback.
    WriteRaw(file, {50, 0, 0, 0, 0x78, 0xDA, 0xFF});
    auto damaged = ResolveSearchAddress("x");
    EXPECT_EQ(damaged.Settings, TSearchSettings::Rejected);
    EXPECT_EQ(damaged.Url, "");
}

}  // namespace
