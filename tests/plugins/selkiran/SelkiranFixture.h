#pragma once
// Shared pieces of the screening tests: a compact description of a fund and the returns and
// ratings files laid out by hand from their offset tables.
#include <cstdint>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>
#include <QString>

#include <map>

#include "ByteBuilder.h"
#include "container/uZLibCompress.h"
#include "frmChooseFund.h"
#include "WaitUntil.h"

struct TestFund {
    std::string Code;
    std::string Name;
    float Growth[6] = {};      // week, month, quarter, half-year, year, since launch
    int32_t Stars = 0;
    int32_t Levels[16] = {};   // Lipper: overall, one, two, three years x total, consistent, preservation, expense
};

// Returns file payload: header, 40 bytes of head values, text 20, uint16 count at 72, 150-byte
// entries from 74. "This year" (offset 102 of an entry) gets a value no condition uses.
inline std::vector<uint8_t> ReturnsPayload(const std::vector<TestFund>& Funds, uint8_t Group = 33, uint8_t Kind = 44,
                                           int CountOverride = -1) {
    ByteBuilder b;
    b.header(1, 0, Group, Kind);
    b.at(11).u32(1).u32(1000).u32(20070601);
    b.at(51).text(20, "2007-06-01 15:00");
    b.at(72).u16(uint16_t(CountOverride >= 0 ? CountOverride : int(Funds.size())));
    const size_t periodOffset[6] = {54, 62, 70, 78, 86, 102};   // place of week .. year, since launch
    for (size_t i = 0; i < Funds.size(); ++i) {
        const size_t base = 74 + i * 150;
        const TestFund& f = Funds[i];
        b.at(base).text(10, f.Code);
        b.at(base + 11).text(30, f.Name);
        b.at(base + 46).f32(1.5f);
        for (int p = 0; p < 6; ++p) b.at(base + periodOffset[p]).i32(p + 1).f32(f.Growth[p]);
        b.at(base + 94).i32(7).f32(-777.f);   // this year so far
        b.at(base + 146).u32(0xAABBCCDD);     // last tail value: the entry is all 150 bytes
    }
    return b.take();
}

// Ratings file payload: header, five head values, text 20, uint16 count at 52, 134-byte entries from 54.
inline std::vector<uint8_t> RatingsPayload(const std::vector<TestFund>& Funds, uint8_t Group = 34, uint8_t Kind = 45) {
    ByteBuilder b;
    b.header(1, 0, Group, Kind);
    b.at(11).u32(1).u32(1000).u32(0).u32(20070531).u32(20070430);
    b.at(31).text(20, "");
    b.at(52).u16(uint16_t(Funds.size()));
    for (size_t i = 0; i < Funds.size(); ++i) {
        const size_t base = 54 + i * 134;
        const TestFund& f = Funds[i];
        b.at(base).text(10, f.Code);
        b.at(base + 11).text(30, f.Name);
        b.at(base + 42).i32(99);
        b.at(base + 46).i32(f.Stars);
        for (int k = 0; k < 16; ++k) b.at(base + 50 + 4 * k).i32(f.Levels[k]);
        b.at(base + 130).i32(-1);
    }
    return b.take();
}

inline std::vector<uint8_t> Packed(const std::vector<uint8_t>& Payload) { return PackContainer(Payload.data(), Payload.size()); }

// Each condition's combos stand beside its box, however wide the dialog: the first combo starts
// where the widest box of its column ends, the second right after the first (a few pixels of
// spacing). A layout that spreads a wider dialog's room over its columns moves them apart.
inline void ExpectCombosBesideTheirBoxes(const TChooseFund& Dialog) {
    constexpr int Spacing = 12;
    std::map<int, int> widestBox;   // the boxes of one column, by their left edge
    for (int n = 1; n <= ChooseConditionCount; ++n) {
        const QCheckBox* box = Dialog.CheckBox(n);
        widestBox[box->x()] = std::max(widestBox[box->x()], box->sizeHint().width());
    }
    for (int n = 1; n <= ChooseConditionCount; ++n) {
        const QCheckBox* box = Dialog.CheckBox(n);
        const QComboBox* first = Dialog.GradeBox(n) ? Dialog.GradeBox(n) : Dialog.RankBox(n);
        EXPECT_LE(first->x() - box->x(), widestBox[box->x()] + Spacing)
            << "condition " << n << ": " << box->text().toStdString();
        if (Dialog.GradeBox(n)) {
            EXPECT_LE(Dialog.RankBox(n)->x() - first->geometry().right(), Spacing) << "condition " << n;
        }
    }
}
