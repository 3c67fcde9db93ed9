#pragma once
// Saved files of the time-series pages laid out by hand from their offset tables (offsets count
// from the start of the unpacked file: the 11-byte header, then the body).
#include <cstdint>
#include <vector>

#include "PeriodFixture.h"

// Net-value year file (group 32, kind 43): 11 lead, 15 byte, 16 year, 18 text 20, 39 count,
// 41 entries of 20 bytes (date, unit, accumulated, change, growth rate).
struct TNetValueDay {
    int32_t Date;
    float Unit;
    float Total;
    float Rate;
};
inline std::vector<uint8_t> NetValueYearFile(uint16_t Year, const std::vector<TNetValueDay>& Days) {
    ByteBuilder b;
    b.header(1, 8, 32, 43);
    b.at(11).u32(1).at(15).u8(0).at(16).u16(Year).at(18).text(20, "").at(39).u16(uint16_t(Days.size()));
    for (size_t i = 0; i < Days.size(); ++i)
        b.at(41 + 20 * i).i32(Days[i].Date).f32(Days[i].Unit).f32(Days[i].Total).f32(0.01f).f32(Days[i].Rate);
    return b.take();
}

// Net-value trend (32/42): 11 lead, 15 daily flag, 16 uint32, 20 the three series (count, then
// 16-byte points: date, accumulated value, index close).
struct TNetValuePoint {
    int32_t Date;
    float Total;
    double Close;
};
inline std::vector<uint8_t> NetValueTrendFile(uint8_t Daily, const std::vector<std::vector<TNetValuePoint>>& Series) {
    ByteBuilder b;
    b.header(1, 8, 32, 42);
    b.at(11).u32(1).at(15).u8(Daily).at(16).u32(0).at(20);
    for (const auto& s : Series) {
        b.u16(uint16_t(s.size()));
        for (const TNetValuePoint& p : s) b.i32(p.Date).f32(p.Total).f64(p.Close);
    }
    return b.take();
}

// Premium and discount year file (11/18): 11 lead, 15 year, 17 count, 19 entries of 20 bytes
// (date, net value, market price, premium value, premium rate in percent).
struct TPremiumDay {
    int32_t Date;
    float Unit;
    float Price;
    float Premium;
    float Rate;
};
inline std::vector<uint8_t> PremiumYearFile(uint32_t Lead, uint16_t Year, const std::vector<TPremiumDay>& Days) {
    ByteBuilder b;
    b.header(1, 8, 11, 18);
    b.at(11).u32(Lead).at(15).u16(Year).at(17).u16(uint16_t(Days.size()));
    for (size_t i = 0; i < Days.size(); ++i)
        b.at(19 + 20 * i).i32(Days[i].Date).f32(Days[i].Unit).f32(Days[i].Price).f32(Days[i].Premium).f32(Days[i].Rate);
    return b.take();
}

// Premium trend (11/17): 11 lead, 15 uint32, 19 weekly count and 12-byte points (date, net
// value, price), then the monthly count and points.
struct TPremiumPoint {
    int32_t Date;
    float Unit;
    float Price;
};
inline std::vector<uint8_t> PremiumTrendFile(const std::vector<TPremiumPoint>& Weekly, const std::vector<TPremiumPoint>& Monthly) {
    ByteBuilder b;
    b.header(1, 8, 11, 17);
    b.at(11).u32(1).at(15).u32(0).at(19);
    for (const auto* s : {&Weekly, &Monthly}) {
        b.u16(uint16_t(s->size()));
        for (const TPremiumPoint& p : *s) b.i32(p.Date).f32(p.Unit).f32(p.Price);
    }
    return b.take();
}

// Trading statistics (15/22): 11 lead, 15 report date, 19 count, 21 seats of 184 bytes: text 100
// at 0; amount and share pairs at 104/112, 120/128, 136/144, 152/160, 168/176.
struct TSeat {
    const char* Name;
    double Amount[5];
    float Share[5];
};
inline std::vector<uint8_t> TradingFile(uint32_t Lead, uint32_t Date, const std::vector<TSeat>& Seats) {
    ByteBuilder b;
    b.header(1, 8, 15, 22);
    b.at(11).u32(Lead).at(15).u32(Date).at(19).u16(uint16_t(Seats.size()));
    for (size_t i = 0; i < Seats.size(); ++i) {
        const size_t s = 21 + 184 * i;
        b.at(s).text(100, G(Seats[i].Name));
        for (int k = 0; k < 5; ++k) b.at(s + 104 + 16 * k).f64(Seats[i].Amount[k]).at(s + 112 + 16 * k).f32(Seats[i].Share[k]);
        b.at(s + 183).u8(0);
    }
    return b.take();
}
