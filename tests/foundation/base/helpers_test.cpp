#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "base/ByteReader.h"
#include "base/GbkCodec.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "base/uTimeUtils.h"
#include "container/uZLibCompress.h"
#include "WriteStepPlan.h"

namespace {

TEST(TimeUtil, IntToDateAndTexts) {
    struct { int32_t value; const char* text; const char* dashed; } cases[] = {
        {20070331, "2007年03月31日", "2007-03-31"},
        {19000101, "-", "-"},
        {19000102, "1900年01月02日", "1900-01-02"},
        {20991231, "2099年12月31日", "2099-12-31"},
        {20991232, "-", "-"},
        {21000101, "-", "-"},
        {18991231, "-", "-"},
        {0, "-", "-"},
        {-20070331, "-", "-"},
        {20070231, "-", "-"},    // no such day
        {20080229, "2008年02月29日", "2008-02-29"},
        {20070229, "-", "-"},
        {20000229, "2000年02月29日", "2000-02-29"},
        {20071301, "-", "-"},
        {20070100, "-", "-"},
    };
    for (auto c : cases) {
        TDateTime d = TTimeUtil::IntToDate(c.value);
        EXPECT_EQ(TTimeUtil::DateToText(d), c.text) << c.value;
        EXPECT_EQ(TTimeUtil::DateToSepText('-', d), c.dashed) << c.value;
    }
    EXPECT_EQ(TTimeUtil::DateToSepText('.', TTimeUtil::IntToDate(20070331)), "2007.03.31");
    EXPECT_EQ(TTimeUtil::IntToYearMonthText(20070331), "2007.03");
    EXPECT_DOUBLE_EQ(TTimeUtil::IntToDate(19000101), 2.0);   // 1900-01-01 is day 2 of date values
    EXPECT_DOUBLE_EQ(TTimeUtil::IntToDate(20070331), 39172.0);
}

TEST(TimeUtil, CalendarHelpers) {
    EXPECT_EQ(DateToInt(EncodeDate(2026, 12, 13)), 20261213);
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 13)), 1);  // a Sunday
    EXPECT_EQ(DateToInt(std::nan("")), 0);
    EXPECT_EQ(DateToInt(1e300), 0);
    EXPECT_EQ(FormatShortDate(EncodeDate(2007, 3, 1)), "2007-3-1");
    EXPECT_EQ(FormatShortDateTime(EncodeDate(2007, 3, 1) + 0.5), "2007-3-1 12:00:00");
    int y, m, d;
    DecodeDate(-1e308, y, m, d);
    EXPECT_EQ(y, 1899);
}

TEST(FundCode, FormatAndValidate) {
    struct { int64_t code; const char* text; } cases[] = {
        {0, "000000"}, {1, "000001"}, {500001, "500001"}, {999999, "999999"},
        {1000000, ""}, {1234567, ""}, {-1, ""},
    };
    for (auto c : cases) EXPECT_EQ(FormatFundCode(c.code), c.text) << c.code;
    EXPECT_TRUE(IsSixDigitCode("000001"));
    for (const char* bad : {"", "00001", "0000001", "00000a", "../../", "12 456", "１２３４５６"})
        EXPECT_FALSE(IsSixDigitCode(bad)) << bad;
}

TEST(Format, NumbersWithFixedSeparators) {
    EXPECT_EQ(FormatN(1234567.891, 2), "1,234,567.89");
    EXPECT_EQ(FormatN(-1234.5, 2), "-1,234.50");
    EXPECT_EQ(FormatN(999.999, 2), "1,000.00");
    EXPECT_EQ(FormatN(0, 4), "0.0000");
    EXPECT_EQ(FormatN(123, 0), "123");
    EXPECT_EQ(FormatN(1000, 0), "1,000");
    EXPECT_EQ(FormatF(1.005, 2), "1.00");  // binary value just below 1.005
    EXPECT_EQ(FormatF(0.0, 0), "0");
    // A value that rounds to zero from below is zero, like its neighbours.
    EXPECT_EQ(FormatN(-0.001, 2), "0.00");
    EXPECT_EQ(FormatF(-0.4, 0), "0");
    EXPECT_EQ(FormatN(-0.005001, 2), "-0.01");
    EXPECT_TRUE(RoundsToZero(100 - 99.999999999, 2));
    EXPECT_FALSE(RoundsToZero(0.005001, 2));
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

// The pieces the figure patterns of the charts share with FormatN: grouping, rounding at a
// number of decimals, and the 1-2-5 axis step.
TEST(Format, GroupingRoundingAndAxisSteps) {
    for (const auto& [digits, grouped] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"7", "7"}, {"123", "123"}, {"1234", "1,234"}, {"123456", "123,456"}, {"1234567", "1,234,567"}})
        EXPECT_EQ(GroupThousands(digits), grouped) << digits;
    struct TRound {
        double Value;
        int Decimals;
        double Rounded;
    };
    for (const TRound& c : {TRound{0.125, 2, 0.12}, TRound{0.375, 2, 0.38}, TRound{-0.125, 2, -0.12}, TRound{2.5, 0, 2},
                            TRound{1234.5678, 3, 1234.568}})
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.Value, c.Decimals), c.Rounded) << c.Value << " at " << c.Decimals;
    // The first of Base x 1, 2, 5, 10, 20, 50, ... that is enough; the last one tried when none is.
    struct TStep {
        double Base, Least, Step;
    };
    for (const TStep& c : {TStep{1, 0.5, 1}, TStep{1, 1, 1}, TStep{1, 1.5, 2}, TStep{1, 3, 5}, TStep{1, 7, 10}, TStep{1, 11, 20},
                           TStep{0.01, 0.3, 0.5}, TStep{3, 100, 150}})
        EXPECT_DOUBLE_EQ(NiceStep(c.Base, [&](double s) { return s >= c.Least; }), c.Step) << c.Base << " " << c.Least;
    EXPECT_DOUBLE_EQ(NiceStep(1, [](double) { return false; }), 1e10);
}

TEST(Gbk, DecodesEncodesAndCutsOnCharacterBoundaries) {
    const std::string gbk = "A" + gbk::kHuaXia + "1" + gbk::kJiJin;  // "A华夏1基金"
    EXPECT_EQ(GbkToUtf8(gbk), "A华夏1基金");
    EXPECT_EQ(Utf8ToGbk("A华夏1基金"), gbk);
    EXPECT_EQ(CutGbk(gbk, 2), "A");                      // would split 华
    EXPECT_EQ(CutGbk(gbk, 3), "A" + gbk::kHuaXia.substr(0, 2));
    EXPECT_EQ(CutGbk(gbk, 100), gbk);
    EXPECT_EQ(Utf8ToGbkCut("华夏", 3), gbk::kHuaXia.substr(0, 2));
    // A lone lead byte at the end and invalid bytes never throw.
    EXPECT_EQ(GbkToUtf8("A\xBB"), "A\xEF\xBF\xBD");
    // A character GBK lacks is an error for whatever is written; only texts that are not stored
    // (a search term) may carry a '?' for it.
    EXPECT_THROW(Utf8ToGbk("x\xF0\x9F\x98\x80y"), EGbkEncodeError);
    EXPECT_EQ(Utf8ToGbkLossy("x\xF0\x9F\x98\x80y"), "x?y");
}

// Two-byte characters are decoded through a table: each must come out as iconv alone decodes it,
// wherever it stands in a text; anything the table does not hold goes through iconv as before.
TEST(Gbk, EveryTwoByteCharacterDecodesAsIconvDoes) {
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    ASSERT_NE(cd, (iconv_t)-1);
    int checked = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            char in[2] = {char(lead), char(trail)}, out[8];
            char* ip = in;
            char* op = out;
            size_t il = 2, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) continue;
            const std::string one(out, size_t(op - out));
            ASSERT_EQ(GbkToUtf8("A" + std::string(in, 2) + "b" + std::string(in, 2)), "A" + one + "b" + one)
                << std::hex << lead << " " << trail;
            ++checked;
        }
    iconv_close(cd);
    EXPECT_GT(checked, 20000);
    struct { const char* gbk; const char* utf8; } cases[] = {
        {"\x81\x30\x81\x30", "\xC2\x80"},                 // a four-byte character
        {"\xBB\xAA\x81\x30\x81\x30" "A", "华\xC2\x80" "A"},  // after a table character
        {"\xBB\xAA\xBB", "华\xEF\xBF\xBD"},                 // a cut character at the end
        {"\xBB\xAA\x80" "A", "华\xEF\xBF\xBD" "A"},          // a stray byte
    };
    for (const auto& c : cases) EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
}

TEST(ByteReader, ShortPayloadsReadAsZerosAndTextsAreClamped) {
    ByteBuilder b;
    b.u32(7).text(4, "AB" + gbk::kJiJin, 200).u16(9);  // length byte 200 clamped to 4
    TByteReader r(b.bytes());
    EXPECT_EQ(r.U32(), 7u);
    EXPECT_EQ(r.Text(4), "AB基");
    EXPECT_EQ(r.Pos(), 9u);
    EXPECT_EQ(r.U16(), 9u);
    EXPECT_EQ(r.U32(), 0u);   // past the end
    EXPECT_EQ(r.F64(), 0.0);
    EXPECT_EQ(r.Text(10), "");

    // A field that runs past the end takes the bytes that are there, the rest zero.
    const std::vector<uint8_t> three{1, 2, 3};
    TByteReader s(three);
    EXPECT_EQ(s.U32(), 0x030201u);
    EXPECT_EQ(s.Pos(), 4u);
    TByteReader t(three, 1);
    EXPECT_EQ(t.U16(), 0x0302u);
    EXPECT_EQ(t.U64(), 0u);

    ByteBuilder partial;
    partial.u8(5).raw("ab");  // length 5, only 2 bytes present
    TByteReader p(partial.bytes());
    EXPECT_EQ(p.TextRaw(10), "ab");
    EXPECT_EQ(p.Pos(), 11u);
}

// A record's strings are decoded into in place: whatever the string held before (a longer text, a
// text of other characters) the field's own text is what it holds after, the same as Text(Width).
TEST(ByteReader, TextsDecodedIntoAStringReplaceWhatItHeld) {
    const std::string longName = "A" + gbk::kHuaXia + "1" + gbk::kJiJin + std::string(20, 'z');
    ByteBuilder b;
    b.text(10, "000001", 6).text(30, gbk::kHuaXia + gbk::kJiJin, 8).text(30, longName, 30).text(4, "", 0).text(6, "A\xBB", 2);
    struct Case {
        size_t width;
        std::string held;
        std::string expected;
    };
    const Case cases[] = {
        {10, std::string(40, 'x'), "000001"},
        {30, "华夏华夏华夏华夏华夏华夏华夏华夏", "华夏基金"},
        {30, "", "A华夏1基金" + std::string(20, 'z')},
        {4, "stale", ""},
        {6, "华", "A\xEF\xBF\xBD"},   // a cut character: iconv's replacement, as Text gives it
    };
    TByteReader r(b.bytes()), again(b.bytes());
    for (const Case& c : cases) {
        std::string into = c.held;
        r.Text(c.width, into);
        EXPECT_EQ(into, c.expected) << c.expected;
        EXPECT_EQ(again.Text(c.width), c.expected);
        EXPECT_EQ(r.Pos(), again.Pos());
    }
}

TEST(ByteReader, BlocksAndHugeCounts) {
    ByteBuilder b;
    b.block("hello").u32(0xFFFFFFFF);
    TByteReader r(b.bytes());
    EXPECT_EQ(r.Block(), "hello");
    EXPECT_THROW(r.Block(), EF10DataError);
    EXPECT_THROW(TByteReader::CheckAlloc(20'000'000, 8), EF10DataError);
    EXPECT_NO_THROW(TByteReader::CheckAlloc(65535, 4));
}

TEST(ByteWriter, WritesFieldsTheReaderReadsBack) {
    std::vector<uint8_t> out;
    TByteWriter w(out);
    w.U32(0x01020304);
    w.Text("华夏基金", 5);  // 8 GBK bytes cut to 4 (two characters)
    w.F64(1.25);
    ASSERT_EQ(out.size(), 4u + 6u + 8u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[4], 4);   // length byte
    EXPECT_EQ(out[9], 0);   // padding
    TByteReader r(out);
    r.Skip(4);
    EXPECT_EQ(r.Text(5), "华夏");
    EXPECT_EQ(r.F64(), 1.25);
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tirrowan_atomic_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    size_t FilesIn(const std::filesystem::path& d) {
        size_t n = 0;
        for (auto& e : std::filesystem::directory_iterator(d)) (void)e, ++n;
        return n;
    }
    std::filesystem::path dir_;
};

TEST_F(AtomicFileTest, ReplacesWholeAndLeavesNoTemporaryFiles) {
    // Synced or not, the new bytes replace the old file whole through a temporary file.
    for (TDurability durability : {TDurability::Synced, TDurability::Unsynced}) {
        std::string f = (dir_ / "a.dat").string();
        const std::vector<uint8_t> big(1000, 'x'), small{'y'};
        ASSERT_TRUE(WriteFileAtomic(f, big.data(), big.size(), durability));
        ASSERT_TRUE(WriteFileAtomic(f, small.data(), small.size(), durability));
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, small);
        EXPECT_EQ(FilesIn(dir_), 1u);
    }
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
    // The target is a folder holding the old file's neighbour: the rename fails, nothing is lost.
    std::string blocked = (dir_ / "blocked").string();
    std::filesystem::create_directories(dir_ / "blocked" / "inner");
    EXPECT_FALSE(WriteFileAtomic(blocked, std::vector<uint8_t>{'z'}));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_EQ(FilesIn(dir_), 1u);  // no temporary file left behind

    std::string old = (dir_ / "old.dat").string();
    ASSERT_TRUE(WriteFileAtomic(old, std::vector<uint8_t>{'o', 'l', 'd'}));
    // A leftover temporary file from a crash before the rename does not touch the target.
    std::ofstream(MakeTempNameBeside(old)) << "torn";
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(old, back));
    EXPECT_EQ(back, (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST_F(AtomicFileTest, AFailedOrKilledWriteOverAnExistingFileKeepsItsOldBytes) {
    // The new bytes are fully written (and, at the rename step, flushed) when the step fails or the
    // writer dies: only a write that never touches the target before its rename keeps the old bytes.
    const std::string f = (dir_ / "Account.dat").string();
    const std::vector<uint8_t> oldBytes{'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'};
    const std::vector<uint8_t> newBytes(3000, 'n');
    const TWriteStepCase cases[] = {
        {TAtomicStep::Write, false, "the write fails"},
        {TAtomicStep::Rename, false, "the rename fails"},
        {TAtomicStep::Write, true, "killed after writing"},
        {TAtomicStep::Rename, true, "killed between write and rename"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(WriteFileAtomic(f, oldBytes));
        PlanWriteStep(c.Step, c.Kill);
        if (!c.Kill) {
            TWriteStepHookScope hook;
            EXPECT_FALSE(WriteFileAtomic(f, newBytes));
            EXPECT_EQ(FilesIn(dir_), 1u);  // the failed write's temporary file is gone
        } else {
            ASSERT_TRUE(KilledInTheHook([&] { WriteFileAtomic(f, newBytes); }));
        }
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, oldBytes);
        // The next write replaces the file whole and removes what a killed writer left.
        ASSERT_TRUE(WriteFileAtomic(f, newBytes));
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, newBytes);
        EXPECT_EQ(FilesIn(dir_), 1u);
    }
}

// The new bytes handed over in pieces of very different sizes, so that the writer's buffer is
// both filled, bypassed and left part-full at the end.
std::vector<std::vector<uint8_t>> StreamPieces() {
    std::vector<std::vector<uint8_t>> pieces;
    for (size_t size : {size_t(1), size_t(4), size_t(70000), size_t(3), size_t(65535), size_t(200000), size_t(17)}) {
        std::vector<uint8_t> p(size);
        for (size_t i = 0; i < size; ++i) p[i] = uint8_t(pieces.size() * 31 + i * 7);
        pieces.push_back(std::move(p));
    }
    return pieces;
}

bool StreamInto(TAtomicWriter& W, const std::string& File) {
    if (!W.Begin(File)) return false;
    for (const auto& p : StreamPieces())
        if (!W.Write(p.data(), p.size())) return false;
    return true;
}

TEST_F(AtomicFileTest, StreamedBytesArriveWholeInTheirOrder) {
    const std::string f = (dir_ / "stream.dat").string();
    std::vector<uint8_t> expected;
    for (const auto& p : StreamPieces()) expected.insert(expected.end(), p.begin(), p.end());
    ASSERT_TRUE(WriteFileAtomic(f, std::vector<uint8_t>{'o', 'l', 'd'}));
    TAtomicWriter w;
    ASSERT_TRUE(StreamInto(w, f));
    EXPECT_EQ(w.Position(), expected.size());
    // Until the commit the old file stands, the new bytes wait in the temporary file.
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(f, back));
    EXPECT_EQ(back, (std::vector<uint8_t>{'o', 'l', 'd'}));
    ASSERT_TRUE(w.Commit()) << w.Failure();
    ASSERT_TRUE(ReadWholeFile(f, back));
    EXPECT_EQ(back, expected);
    EXPECT_EQ(FilesIn(dir_), 1u);
    EXPECT_EQ(w.Failure(), "");
}

TEST_F(AtomicFileTest, AStreamedWriteThatFailsIsKilledOrIsDroppedKeepsTheOldBytes) {
    const std::string f = (dir_ / "book.dat").string();
    const std::vector<uint8_t> oldBytes{'o', 'l', 'd'};
    enum TEnd { Fails, Killed, Cancelled, Destroyed, FinishedOnly };
    struct {
        TAtomicStep step;
        TEnd end;
        const char* what;
    } cases[] = {
        {TAtomicStep::Write, Fails, "the write fails"},
        {TAtomicStep::Rename, Fails, "the rename fails"},
        {TAtomicStep::Write, Killed, "killed after handing the bytes over"},
        {TAtomicStep::Rename, Killed, "killed between write and rename"},
        {TAtomicStep::Write, Cancelled, "cancelled"},
        {TAtomicStep::Write, Destroyed, "dropped without a commit"},
        {TAtomicStep::Write, FinishedOnly, "finished but never committed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileAtomic(f, oldBytes));
        PlanWriteStep(c.step, c.end == Killed);
        if (c.end == Killed) {
            ASSERT_TRUE(KilledInTheHook([&] {
                TAtomicWriter w;
                if (StreamInto(w, f)) w.Commit();
            }));
        } else if (c.end == Fails) {
            TWriteStepHookScope hook;
            TAtomicWriter w;
            ASSERT_TRUE(StreamInto(w, f));
            EXPECT_FALSE(w.Commit());
            EXPECT_NE(w.Failure(), "") << "a failure names its reason";
            EXPECT_EQ(FilesIn(dir_), 1u);  // the failed write's temporary file is gone
        } else {
            {
                TAtomicWriter w;
                ASSERT_TRUE(StreamInto(w, f));
                if (c.end == Cancelled) w.Cancel();
                if (c.end == FinishedOnly) {
                    ASSERT_TRUE(w.Finish());
                    EXPECT_EQ(FilesIn(dir_), 2u) << "the finished temporary file waits beside the target";
                }
            }
            EXPECT_EQ(FilesIn(dir_), 1u);
        }
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, oldBytes);
    }
    // A killed writer's temporary file is removed by the next write in the folder.
    ASSERT_TRUE(WriteFileAtomic(f, oldBytes));
    EXPECT_EQ(FilesIn(dir_), 1u);
}

TEST_F(AtomicFileTest, FailuresNameTheirReason) {
    // A file where the folder should be: nothing can be created below it.
    ASSERT_TRUE(WriteFileAtomic((dir_ / "plain").string(), std::vector<uint8_t>{'x'}));
    std::filesystem::create_directories(dir_ / "folder" / "inner");
    TAtomicWriteOptions noFolders;
    noFolders.CreateFolders = false;
    struct {
        std::string file;
        TAtomicWriteOptions options;
        const char* reason;
    } cases[] = {
        {(dir_ / "plain" / "x.dat").string(), {}, "cannot create the temporary file"},
        {(dir_ / "missing" / "x.dat").string(), noFolders, "cannot create the temporary file"},
        {(dir_ / "folder").string(), {}, "cannot replace the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TAtomicWriter w;
        const bool ok = w.Begin(c.file, c.options) && w.Write("abc", 3) && w.Commit();
        EXPECT_FALSE(ok);
        EXPECT_EQ(w.Failure().rfind(c.reason, 0), 0u) << w.Failure();
        if (!c.options.CreateFolders) continue;
        // The whole-buffer writer hands the same reason on.
        std::string failure;
        EXPECT_FALSE(WriteFileAtomic(c.file, "abc", 3, 0644, TDurability::Synced, &failure));
        EXPECT_EQ(failure.rfind(c.reason, 0), 0u) << failure;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing")) << "a writer told not to make folders made one";
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder" / "inner"));
}

TEST_F(AtomicFileTest, ModesOfNewReplacedAndPrivateFiles) {
    const mode_t oldUmask = ::umask(022);
    std::filesystem::create_directories(dir_ / "Data" / "Account");
    std::filesystem::create_directories(dir_ / "System");
    TAtomicWriteOptions private644;
    private644.Private = true;
    TAtomicWriteOptions new640;
    new640.NewFileMode = 0640;
    struct {
        std::string name;
        int before;  // -1: no file yet
        TAtomicWriteOptions options;
        unsigned after;
    } cases[] = {
        {"plain.dat", -1, {}, 0644},
        {"plain640.dat", -1, new640, 0640},
        {"keeps.dat", 0604, {}, 0604},             // a user's own chmod stays
        {"keepsexec.dat", 0755, {}, 0755},
        {"Data/Account/Account.dat", -1, {}, 0600},
        {"Data/Account/wide.dat", 0666, {}, 0600},  // tightened, not kept
        {"Data/Account/owner.dat", 0700, {}, 0700},
        {"System/config.ini", -1, {}, 0600},
        {"System/config2.ini", 0644, {}, 0644},      // only config.ini itself is private
        {"archive.zrw", -1, private644, 0600},
        {"archive2.zrw", 0644, private644, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = (dir_ / c.name).string();
        if (c.before >= 0) {
            std::ofstream(f) << "old";
            ASSERT_EQ(::chmod(f.c_str(), mode_t(c.before)), 0);
        }
        // Streamed and whole-buffer writes follow the same rules.
        TAtomicWriter w;
        ASSERT_TRUE(w.Begin(f, c.options) && w.Write("new", 3) && w.Commit()) << w.Failure();
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << (st.st_mode & 07777);
        if (!c.options.Private) {
            ASSERT_TRUE(WriteFileAtomic(f, "again", 5, c.options.NewFileMode));
            ASSERT_EQ(::stat(f.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.after) << "whole-buffer write " << std::oct << (st.st_mode & 07777);
        }
    }
    ::umask(oldUmask);
}

TEST_F(AtomicFileTest, ReadRefusesFoldersAndOversizedFiles) {
    std::vector<uint8_t> back;
    EXPECT_FALSE(ReadWholeFile(dir_.string(), back));
    std::string f = (dir_ / "big").string();
    ASSERT_TRUE(WriteFileAtomic(f, std::vector<uint8_t>(100, 1)));
    EXPECT_FALSE(ReadWholeFile(f, back, 99));
    EXPECT_TRUE(ReadWholeFile(f, back, 100));
}

TEST_F(AtomicFileTest, WriteIfChangedLeavesEqualBytesAlone) {
    const std::string f = (dir_ / "Routes.dat").string();
    const std::vector<uint8_t> bytes{1, 0, 0, 0, 5, 0, 0, 0};
    ASSERT_TRUE(WriteFileIfChanged(f, bytes));   // missing: written
    struct stat before {};
    ASSERT_EQ(::stat(f.c_str(), &before), 0);
    ASSERT_TRUE(WriteFileIfChanged(f, bytes));   // the same bytes: the file is not replaced
    struct stat same {};
    ASSERT_EQ(::stat(f.c_str(), &same), 0);
    EXPECT_EQ(same.st_ino, before.st_ino);
    // Other bytes, a longer and a shorter content each replace it.
    // (The route file is written unsynced: the same rules.)
    for (const std::vector<uint8_t>& next : {std::vector<uint8_t>{1, 0, 0, 0, 6, 0, 0, 0}, std::vector<uint8_t>(9, 1),
                                             std::vector<uint8_t>{1}}) {
        ASSERT_TRUE(WriteFileIfChanged(f, next.data(), next.size(), TDurability::Unsynced));
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, next);
    }
    EXPECT_EQ(FilesIn(dir_), 1u);
}

TEST(ProgramFolderTest, OverrideAndSubfolders) {
    SetProgramFolder("/tmp/prog");
    EXPECT_EQ(ProgramFolder(), "/tmp/prog/");
    EXPECT_EQ(SystemFolder(), "/tmp/prog/System/");
    EXPECT_EQ(F10DataFolder(), "/tmp/prog/Data/F10/");
    EXPECT_EQ(AccountFolder(), "/tmp/prog/Data/Account/");
    SetProgramFolder("");
    EXPECT_EQ(IncludeTrailingSlash("a"), "a/");
    EXPECT_EQ(IncludeTrailingSlash(""), "");
}

}  // namespace
