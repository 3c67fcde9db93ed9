// f10dump --json on files of every family of these readers, packed by bare zlib at another
// level than ours around hand-laid payloads: the tool must read files this project did not write.
#ifdef F10DUMP_PATH
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "RunTool.h"

namespace {

// Wraps a payload the way another writer would: a 32-bit length of the unpacked payload, then the
// zlib stream compress2 makes at level 1. compressBound sizes the buffer for the worst case,
// compress2 shrinks n to the real length, and only those n bytes are copied after the length.
std::vector<uint8_t> Foreign(const std::vector<uint8_t>& payload) {
    uLongf n = compressBound(uLong(payload.size()));
    std::vector<uint8_t> z(n);
    compress2(z.data(), &n, payload.data(), uLong(payload.size()), 1);
    ByteBuilder b;
    b.u32(uint32_t(payload.size())).raw(std::string(z.begin(), z.begin() + long(n)));
    return b.take();
}

// One file to dump. Name becomes the file name, and each Expected fragment need only appear
// somewhere in the JSON, so a case checks a few telling fields rather than the whole output.
struct DumpCase {
    const char* Name;
    std::vector<uint8_t> Payload;
    std::vector<std::string> Expected;  // fragments of the JSON output
};

// One hand-laid payload per record kind. The header's four numbers are the ones the dump prints as
// verMajor, verMinor, group and kind, and the group and kind pair is what sets each case apart.
TEST(F10DumpFamilies, EveryRecordKindAsJson) {
    std::vector<DumpCase> cases;
    {
        ByteBuilder b;
        // A year record: the u16 2007 must come out as "year", and its single list entry pairs
        // date 20070615 with unitValue 1.5.
        b.header(1, 7, 32, 43).at(11).u32(1).u8(2).u16(2007).text(20, "n").u16(1).i32(20070615).f32(1.5f);
        cases.push_back({"lsjjjz_year", b.take(), {"\"year\":2007", "\"list\":[{\"date\":20070615,\"unitValue\":1.5,"}});
    }
    {
        ByteBuilder b;
        // The expected output has an empty daily list and one weekly entry, with the float 2.0f
        // printed as 2 and the f64 index close as 2800.5.
        b.header(1, 7, 32, 42).at(11).u32(1).u8(1).u32(0).u16(0).u16(1).i32(20070105).f32(2.0f).f64(2800.5).u16(0);
        cases.push_back({"lsjjjz_trend", b.take(), {"\"daily\":[]", "\"weekly\":[{\"date\":20070105,\"totalValue\":2,\"indexClose\":2800.5}]"}});
    }
    {
        ByteBuilder b;
        b.header(1, 7, 11, 18).at(11).u32(1).u16(2006).u16(1).i32(20061229).f32(1.f).f32(0.75f).f32(-0.25f).f32(-25.f);
        cases.push_back({"stsl_year", b.take(), {"\"year\":2006", "\"premiumRate\":-25"}});
    }
    {
        ByteBuilder b;
        b.header(1, 7, 11, 17).at(11).u32(1).u32(0).u16(0).u16(1).i32(20061130).f32(1.f).f32(0.5f);
        cases.push_back({"stsl_trend", b.take(), {"\"monthly\":[{\"date\":20061130,\"unitValue\":1,\"price\":0.5}]"}});
    }
    {
        ByteBuilder b;
        // Commission sits 168 bytes past offset 21. The zero byte at 21 + 183 makes the payload
        // run to that offset, so the fields between are left zero.
        b.header(1, 7, 15, 22).at(11).u32(1).u32(20070630).u16(1).text(100, "seat").at(21 + 168).f64(12.5);
        b.at(21 + 183).u8(0);
        cases.push_back({"cptj", b.take(), {"\"reportDate\":20070630", "\"seat\":\"seat\"", "\"commission\":12.5"}});
    }
    {
        ByteBuilder b;
        // Category at 15, fund count at 48, records from 50. The zero at 50 + 65 ends a 66-byte
        // record, and the GBK name must come out as UTF-8 "基金".
        b.header(1, 7, 31, 41).at(15).u32(7000).at(48).u16(1).at(50).text(10, "000001").text(30, gbk::kJiJin).f32(1.25f);
        b.at(50 + 65).u8(0);
        cases.push_back({"ssjjjz", b.take(), {"\"category\":7000", "{\"code\":\"000001\",\"name\":\"基金\",\"unitValue\":1.25,"}});
    }
    {
        ByteBuilder b;
        b.header(1, 7, 40, 51).at(15).u32(8000).at(48).u16(1).at(50 + 66).f32(-12.5f);
        cases.push_back({"fbssjjjz", b.take(), {"\"category\":8000", "\"premiumRate\":-12.5"}});
    }
    {
        ByteBuilder b;
        // The yield float sits 46 bytes into the record, and a zero at 57 bytes in ends it.
        b.header(1, 7, 41, 52).at(15).u32(5000).at(48).u16(1).at(50 + 46).f32(2.5f).at(50 + 57).u8(0);
        cases.push_back({"hbssjjjz", b.take(), {"\"category\":5000", "\"yield7\":2.5"}});
    }
    {
        ByteBuilder b;
        // The i32 at 86 bytes into the record must show up as the fifth of seven place values,
        // with the rest zero.
        b.header(1, 7, 33, 44).at(15).u32(5000).at(72).u16(1).at(74 + 86).i32(-10000).at(74 + 149).u8(0);
        cases.push_back({"ssjjcp", b.take(), {"\"place\":[0,0,0,0,-10000,0,0]"}});
    }
    {
        ByteBuilder b;
        b.header(1, 7, 34, 45).at(15).u32(2000).at(52).u16(1).at(54 + 46).i32(4).at(54 + 133).u8(0);
        cases.push_back({"ssjjpj", b.take(), {"\"star\":4", "\"grades\":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]"}});
    }
    {
        ByteBuilder b;
        // One catalog, with category 3 and a 23-byte name, then a title count of 0, which must
        // dump as an empty "titles" array.
        b.header(1, 7, 8, 11).at(11).u32(1).u8(0).u16(1).u32(3).text(23, "cat").u16(0);
        cases.push_back({"gswd_titles", b.take(), {"\"catalogs\":[{\"category\":3,\"name\":\"cat\"}]", "\"titles\":[]"}});
    }
    {
        ByteBuilder b;
        // block writes text the dump reports with its length, so "doc" prints as length 3.
        b.header(1, 7, 8, 12).at(11).u32(1).u32(1001).block("doc");
        cases.push_back({"gswd_content", b.take(), {"\"number\":1001,\"length\":3,\"text\":\"doc\""}});
    }
    {
        ByteBuilder b;
        b.header(1, 7, 1, 2).at(11).u32(1).i32(1).u32(1).i32(200724).text(255, "");
        cases.push_back({"news_list", b.take(), {"\"timeKind\":1", "\"entries\":[{\"key\":200724,\"text\":\"\"}]"}});
    }
    {
        ByteBuilder b;
        // The f64 date 39248.0 must print as 39248, without a fraction.
        b.header(1, 7, 1, 3).at(11).u32(1).i32(1).u32(1).u32(55).text(255, "a").at(23 + 1032).f64(39248.0);
        cases.push_back({"news_titles", b.take(), {"\"number\":55,\"author\":\"a\"", "\"date\":39248"}});
    }
    {
        ByteBuilder b;
        b.header(1, 7, 1, 4).at(11).u32(1).i32(55).block("<p>t</p>").f64(39248.5);
        cases.push_back({"news_content", b.take(), {"\"text\":\"<p>t</p>\"", "\"dateTime\":39248.5"}});
    }
    {
        ByteBuilder b;
        b.header(1, 7, 27, 35).at(15).text(20, "type").at(319).u16(1).u32(201).text(103, "t");
        cases.push_back({"scfx", b.take(), {"\"fundType\":\"type\"", "\"titles\":[{\"number\":201,\"title\":\"t\"}]"}});
    }
    {
        ByteBuilder b;
        b.header(1, 7, 27, 36).at(11).u32(1).u32(201).block("x");
        cases.push_back({"scfx_content", b.take(), {"\"number\":201,\"length\":1,\"text\":\"x\""}});
    }
    {
        ByteBuilder b;
        // 2.5e7 must print in exponent form as 2.5e+07.
        b.header(1, 7, 28, 37).at(11).u32(1).u16(1).at(17 + 288).f64(2.5e7).u16(1).u32(301).i32(20030520).text(103, "p");
        cases.push_back({"jjkm", b.take(), {"\"holderBonus\":2.5e+07", "\"titles\":[{\"number\":301,\"date\":20030520,\"title\":\"p\"}]"}});
    }
    {
        ByteBuilder b;
        b.header(1, 7, 28, 38).at(11).u32(1).u32(301).block("y");
        cases.push_back({"jjkm_content", b.take(), {"\"number\":301,\"length\":1,\"text\":\"y\""}});
    }

    // The process id in the folder name keeps concurrent runs of the test from sharing files.
    auto dir = std::filesystem::temp_directory_path() / ("r2_dump_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const DumpCase& c : cases) {
        const std::string file = (dir / (std::string(c.Name) + ".F10")).string();
        ASSERT_TRUE(WriteFileAtomic(file, Foreign(c.Payload)));
        ToolResult r = RunTool(std::string(F10DUMP_PATH) + " --json " + file);
        EXPECT_EQ(r.exitCode, 0) << c.Name << ": " << r.out;
        // On a miss, the message carries both the fragment and the whole output.
        for (const std::string& e : c.Expected) EXPECT_NE(r.out.find(e), std::string::npos) << c.Name << ": " << e << "\n" << r.out;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
#endif
