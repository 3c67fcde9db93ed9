// The login result file System/Olvenar.F10: fields at their offsets (bytes laid out by hand),
// damaged files deleted, a missing file left alone, no byte string able to crash the reader.
#include "NoFreeDescriptors.h"
#include <gtest/gtest.h>

#include <filesystem>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "base/GbkCodec.h"
#include "Mutate.h"
#include "records/uLoginResult.h"
#include "container/uZLibCompress.h"

namespace {

namespace fs = std::filesystem;

// Payload laid out from the offset table: header, then the record at 11.
std::vector<uint8_t> HandPayload(uint8_t group, uint8_t kind, const std::string& bulletinGbk,
                                 const std::string& linkGbk, const std::string& userGbk, int linkLen = -1) {
    ByteBuilder b;
    b.header(2, 0, group, kind);
    b.at(11 + 0).text(255, bulletinGbk);
    b.at(11 + 256).text(200, linkGbk, linkLen);
    b.at(11 + 457).text(255, userGbk);
    b.at(11 + 1264).u8(0);   // the record's full length
    return b.take();
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& payload) { return PackContainer(payload.data(), payload.size()); }

class LoginResultFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("login_result_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = (dir / "Olvenar.F10").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string file;
};

TEST_F(LoginResultFile, ReadsTheThreeTextsAtTheirOffsets) {
    const std::string bulletin = "欢迎使用：今日净值已更新";
    ASSERT_TRUE(WriteFileAtomic(file, Pack(HandPayload('%', '0', Utf8ToGbk(bulletin), "http://a.example/b", "sample"))));
    TLoginResultRec rec;
    ASSERT_EQ(ReadLoginResultFile(file, rec), TLoginFileStatus::Ok);
    EXPECT_EQ(rec.BulletinText, bulletin);
    EXPECT_EQ(rec.BulletinURL, "http://a.example/b");
    EXPECT_EQ(rec.UserText, "sample");
    EXPECT_TRUE(FileExists(file));
}

TEST_F(LoginResultFile, ClampsALengthByteToItsFieldAndReadsAShortRecordAsEmpty) {
    // The link's length byte claims 250 characters in a 200-character field.
    ASSERT_TRUE(WriteFileAtomic(file, Pack(HandPayload('%', '0', "", std::string(200, 'x'), "u", 250))));
    TLoginResultRec rec;
    ASSERT_EQ(ReadLoginResultFile(file, rec), TLoginFileStatus::Ok);
    EXPECT_EQ(rec.BulletinURL, std::string(200, 'x'));
    EXPECT_EQ(rec.UserText, "u");

    ByteBuilder onlyHeader;
    onlyHeader.header(2, 0, '%', '0');
    ASSERT_TRUE(WriteFileAtomic(file, Pack(onlyHeader.take())));
    ASSERT_EQ(ReadLoginResultFile(file, rec), TLoginFileStatus::Ok);
    EXPECT_EQ(rec.BulletinText, "");
    EXPECT_EQ(rec.BulletinURL, "");
    EXPECT_EQ(rec.UserText, "");
}

TEST_F(LoginResultFile, DeletesWhatCannotBeUnpackedOrHasAnotherHeader) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"not a container", {'h', 'e', 'l', 'l', 'o'}},
        {"empty file", {}},
        {"group is not %", Pack(HandPayload('&', '0', "b", "l", "u"))},
        {"kind is not 0", Pack(HandPayload('%', '1', "b", "l", "u"))},
        {"payload shorter than the header", Pack({1, 2, 3, 4, 5, 6, 7, 8, 9, '%'})},
        {"payload is not packed", HandPayload('%', '0', "b", "l", "u")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(file, c.bytes)) << c.what;
        TLoginResultRec rec{"keep", "keep", "keep"};
        EXPECT_EQ(ReadLoginResultFile(file, rec), TLoginFileStatus::Damaged) << c.what;
        EXPECT_FALSE(FileExists(file)) << c.what;
        EXPECT_EQ(rec.BulletinText, "keep") << c.what;
    }
}

// A login result that could not be opened (no descriptor left: EMFILE) is a read error: the file
// stays and is read once descriptors are free.
TEST_F(LoginResultFile, ReadErrorKeepsTheFile) {
    ASSERT_TRUE(WriteFileAtomic(file, Pack(HandPayload('%', '0', "", "", "sample"))));
    TLoginResultRec rec;
    TLoginFileStatus status;
    {
        TNoFreeDescriptors exhausted;
        ASSERT_TRUE(exhausted.Active());
        status = ReadLoginResultFile(file, rec);
    }
    EXPECT_EQ(status, TLoginFileStatus::Unreadable);
    ASSERT_TRUE(FileExists(file));
    EXPECT_EQ(ReadLoginResultFile(file, rec), TLoginFileStatus::Ok);
    EXPECT_EQ(rec.UserText, "sample");
}

TEST_F(LoginResultFile, AMissingFileIsReportedAndNothingIsCreated) {
    TLoginResultRec rec;
    EXPECT_EQ(ReadLoginResultFile(file, rec), TLoginFileStatus::Missing);
    EXPECT_FALSE(FileExists(file));
}

TEST_F(LoginResultFile, OurWriterMatchesTheHandLayout) {
    TLoginResultRec rec{"公告", "https://x.example/", "用户"};
    std::vector<uint8_t> ours = BuildLoginResultPayload(rec);
    std::vector<uint8_t> hand = HandPayload('%', '0', Utf8ToGbk("公告"), "https://x.example/", Utf8ToGbk("用户"));
    ASSERT_EQ(ours.size(), 11u + LoginResultRecSize);
    // Bytes 0..8 of the header are not read; the rest must agree.
    EXPECT_TRUE(std::equal(ours.begin() + 9, ours.end(), hand.begin() + 9));
}

TEST_F(LoginResultFile, SurvivesMutatedFiles) {
    const std::vector<uint8_t> good = Pack(HandPayload('%', '0', Utf8ToGbk("公告"), "http://l.example/", "u"));
    const std::vector<uint8_t> payload = HandPayload('%', '0', Utf8ToGbk("公告"), "http://l.example/", "u");
    ForEachMutation({good}, 1500, [&](const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(WriteFileAtomic(file, bytes));
        TLoginResultRec rec;
        ReadLoginResultFile(file, rec);
    });
    // The record parser on its own, over mutated payloads (no container in the way).
    ForEachMutation({payload}, 3000, [&](const std::vector<uint8_t>& bytes) {
        TLoginResultRec rec;
        ParseLoginResult(bytes, rec);
    });
}

}  // namespace
