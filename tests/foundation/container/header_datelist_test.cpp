/*
 * Tests the fixed-offset F10 header and the date-list record. Major and minor version sit at bytes
 * 7 and 8, group at 9 and kind at 10. A date list carries a u32 at 11, a u16 count at 15 and u32
 * dates from 17. They also cover the version rule, short headers, the kind check and zero-filling
 * of short lists.
 */
#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"

namespace {

TEST(F10Header, VersionRule) {
    // The table matches the rule "major ≥ 2 or minor ≥ 7": 0.7 counts as current, while 1.6 does
    // not.
    struct { uint8_t major, minor; bool current; } cases[] = {
        {1, 6, false}, {1, 0, false}, {0, 0, false}, {1, 7, true}, {1, 8, true},
        {2, 0, true}, {0, 7, true}, {255, 0, true}, {1, 255, true},
    };
    for (auto c : cases) {
        TF10Header h;
        h.VerMajor = c.major;
        h.VerMinor = c.minor;
        EXPECT_EQ(IsCurrentF10Version(h), c.current) << int(c.major) << "." << int(c.minor);
    }
}

TEST(F10Header, ReadsFieldsAtTheirBytesAndCountsShortHeaders) {
    ByteBuilder b;
    // The 0xEE at byte 11 lies past the header, so a return of 11 shows it is not read.
    b.raw({1, 2, 3, 4, 5, 6, 7}).u8(1).u8(8).u8(31).u8(41).u8(0xEE);
    TMemoryStream s(b.bytes().data(), b.size());
    TF10Header h;
    EXPECT_EQ(ReadF10Header(s, h), 11u);
    EXPECT_EQ(h.VerMajor, 1);
    EXPECT_EQ(h.VerMinor, 8);
    EXPECT_EQ(h.Group, 31);
    EXPECT_EQ(h.Kind, 41);
    TMemoryStream shortStream(b.bytes().data(), 9);
    // A 9-byte stream ends before group and kind. The read returns 9 and resets them to 0 from the
    // 31 and 41 they held before.
    EXPECT_EQ(ReadF10Header(shortStream, h), 9u);
    EXPECT_EQ(h.Group, 0);
    EXPECT_EQ(h.Kind, 0);
}

std::vector<uint8_t> DateList(uint8_t group, uint8_t kind, uint16_t count, std::vector<uint32_t> entries) {
    ByteBuilder b;
    // The count is written separately from the entries, so a list can declare more dates than it
    // holds.
    b.header(1, 8, group, kind).at(11).u32(0xA1B2C3D4).at(15).u16(count);
    for (size_t i = 0; i < entries.size(); ++i) b.at(17 + 4 * i).u32(entries[i]);
    return b.take();
}

TEST(DateList, ReadsEntriesNewestFirst) {
    auto bytes = DateList(9, 13, 3, {20070930, 20070630, 20070331});
    TMemoryStream s(bytes.data(), bytes.size());
    TF10DateListRec rec;
    TF10File::ReadDateList(9, s, rec);
    EXPECT_EQ(rec.First, 0xA1B2C3D4u);
    EXPECT_EQ(rec.Count, 3);
    EXPECT_EQ(rec.Dates, (std::vector<uint32_t>{20070930, 20070630, 20070331}));
}

TEST(DateList, GroupIsNotComparedButKindIs) {
    auto other = DateList(99, 13, 1, {2006});
    TMemoryStream s(other.data(), other.size());
    TF10DateListRec rec;
    // The stored group 99 differs from the requested 9, yet the list is still read.
    TF10File::ReadDateList(9, s, rec);
    EXPECT_EQ(rec.Dates, (std::vector<uint32_t>{2006}));

    // Kind 12 instead of 13 makes the reader return an empty list with count 0.
    auto wrongKind = DateList(9, 12, 2, {1, 2});
    TMemoryStream w(wrongKind.data(), wrongKind.size());
    TF10File::ReadDateList(9, w, rec);
    EXPECT_EQ(rec.Count, 0);
    EXPECT_TRUE(rec.Dates.empty());
}

TEST(DateList, ShortListIsZeroFilledToItsCount) {
    auto bytes = DateList(9, 13, 5, {5, 4, 3});
    TMemoryStream s(bytes.data(), bytes.size());
    TF10DateListRec rec;
    TF10File::ReadDateList(9, s, rec);
    EXPECT_EQ(rec.Count, 5);
    EXPECT_EQ(rec.Dates, (std::vector<uint32_t>{5, 4, 3, 0, 0}));
}

TEST(DateList, EmptyAndHeaderOnlyPayloads) {
    TF10DateListRec rec;
    // Pre-filled values show that an empty stream resets the record instead of leaving it as it
    // was.
    rec.Count = 2;
    rec.Dates = {1, 2};
    TMemoryStream empty;
    TF10File::ReadDateList(9, empty, rec);
    EXPECT_EQ(rec.Count, 0);
    EXPECT_TRUE(rec.Dates.empty());

    // Kind byte present, nothing after it: a count of zero.
    ByteBuilder b;
    // An 11-byte header with no count field reads as count 0.
    b.header(1, 8, 9, 13);
    TMemoryStream s(b.bytes().data(), b.size());
    TF10File::ReadDateList(9, s, rec);
    EXPECT_EQ(rec.Count, 0);

    TF10File::ClearDateList(rec);
    EXPECT_EQ(rec.First, 0u);
}

}  // namespace
