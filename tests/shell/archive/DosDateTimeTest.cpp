// DOS date-time values: field layout, local-time round trips, and values no calendar holds.
#include <gtest/gtest.h>

#include "ArchiveTestUtil.h"
#include "uDosDateTime.h"

using namespace archtest;

TEST(DosDateTime, FieldsAndText) {
    struct Case {
        uint32_t value;
        const char* text;
    } cases[] = {
        // (2020-1980)<<25 | 5<<21 | 17<<16 | 10<<11 | 20<<5 | 30/2
        {0x50B1528Fu, "2020-05-17 10:20:30"},
        {0x00210000u, "1980-01-01 00:00:00"},
        // years from 2044 on set the highest bit
        {0x8C21BF7Du, "2050-01-01 23:59:58"},
        // shown as stored even when no such day exists
        {0x00000000u, "1980-00-00 00:00:00"},
    };
    // For the 1980 case, year field 0, month 1 << 21 = 0x200000 and day 1 << 16 = 0x10000 add up
    // to 0x00210000.
    for (const auto& c : cases) EXPECT_EQ(FormatDosDateTime(c.value), c.text);
}

TEST(DosDateTime, LocalTimeRoundTrip) {
    // 2000-02-29 checks a leap day; 2107-12-31 23:59:58 is the last moment the seven-bit year
    // field (1980 + 127) and two-second steps can hold.
    const time_t moments[] = {LocalTime(2020, 5, 17, 10, 20, 30), LocalTime(2000, 2, 29, 0, 0, 0),
                              LocalTime(2050, 1, 1, 23, 59, 58), LocalTime(2107, 12, 31, 23, 59, 58)};
    for (time_t m : moments) {
        uint32_t dos = UnixToDosDateTime(m);
        time_t back = 0;
        ASSERT_TRUE(DosDateTimeToUnix(dos, back)) << FormatDosDateTime(dos);
        EXPECT_EQ(back, m) << FormatDosDateTime(dos);
    }
    // Seconds are stored halved, so 31 / 2 = 15 gives the same field as 30.
    EXPECT_EQ(UnixToDosDateTime(LocalTime(2020, 5, 17, 10, 20, 31)), 0x50B1528Fu) << "odd seconds round down";
    // A moment before 1980 gives the value for 1980-01-01 00:00:00.
    EXPECT_EQ(UnixToDosDateTime(LocalTime(1975, 6, 1, 12, 0, 0)), 0x00210000u) << "before 1980";
    // 2050 puts 70 in the year field, which sets bit 31; read as signed, that value would fall
    // below the one for 2040.
    EXPECT_GT(UnixToDosDateTime(LocalTime(2050, 1, 1, 0, 0, 0)), UnixToDosDateTime(LocalTime(2040, 1, 1, 0, 0, 0)))
        << "compared unsigned, later years stay larger";
}

TEST(DosDateTime, RefusesValuesThatAreNoDate) {
    const uint32_t bad[] = {
        0x00000000u,                            // month 0, day 0
        (40u << 25) | (13u << 21) | (1u << 16), // month 13
        (40u << 25) | (2u << 21) | (30u << 16), // 30 February
        (41u << 25) | (2u << 21) | (29u << 16), // 29 February 2021
        (40u << 25) | (1u << 21) | (1u << 16) | (24u << 11),  // hour 24
        (40u << 25) | (1u << 21) | (1u << 16) | (60u << 5),   // minute 60
        (40u << 25) | (1u << 21) | (1u << 16) | 30u,          // second 60
        0xFFFFFFFFu,
    };
    for (uint32_t v : bad) {
        // t starts at a marker value, so the second check shows that a refused value leaves the
        // output untouched.
        time_t t = 12345;
        EXPECT_FALSE(DosDateTimeToUnix(v, t)) << FormatDosDateTime(v);
        EXPECT_EQ(t, 12345);
    }
}
