// The layout descriptions drive the readers and the sample writer alike. A record read from a
// hand-laid golden payload and written back by its description must take exactly the golden
// payload's size (every field at its width, every block padded to its size) and read back as the
// same record. A description that breaks its own rules must not compile.
#include <string_view>
#include <gtest/gtest.h>

#include "GoldenPayloads.h"
#include "ReaderFixtures.h"
#include "container/uF10RecordIO.h"
#include "records/uFundPeriodFiles.h"
#include "records/uFundProfileFiles.h"
#include "records/uFundXszgFile.h"

namespace {

using namespace golden;

template <class TRec>
void ExpectWrittenBackAlike(const char* Name, const std::vector<uint8_t>& Golden) {
    SCOPED_TRACE(Name);
    TMemoryStream s = StreamOf(Golden);
    TRec r;
    ASSERT_TRUE(f10rec::ReadF10Record(s, r));
    std::vector<uint8_t> out(Golden.begin(), Golden.begin() + F10HeaderSize);
    TByteWriter w(out);
    f10rec::WriteFields(w, r);
    EXPECT_EQ(out.size(), Golden.size());
    TMemoryStream s2(out);
    TRec back;
    ASSERT_TRUE(f10rec::ReadF10Record(s2, back));
    EXPECT_TRUE(back == r);
}

TEST(RecordLayout, AGoldenRecordWrittenBackKeepsItsSizeAndReadsAlike) {
    ExpectWrittenBackAlike<TFundJJGKData>("JJGK", JJGKBytes());
    ExpectWrittenBackAlike<TFundGLRData>("GLR", GLRBytes());
    ExpectWrittenBackAlike<TFundTGRData>("TGR", TGRBytes());
    ExpectWrittenBackAlike<TFundGSYJData>("GSYJ", GSYJBytes());
    ExpectWrittenBackAlike<TFundJJJLData>("JJJL", JJJLBytes());
    ExpectWrittenBackAlike<TFundFEJGData>("FEJG", FEJGBytes());
    ExpectWrittenBackAlike<TFundFHSPData>("FHSP", FHSPBytes());
    ExpectWrittenBackAlike<TFundFQRData>("FQR", FQRBytes());
    ExpectWrittenBackAlike<TFundTZMXData>("TZMX", TZMXBytes());
    ExpectWrittenBackAlike<TFundCCTZData>("CCTZ", CCTZBytes());
    ExpectWrittenBackAlike<TFundHYTZData>("HYTZ", HYTZBytes());
    ExpectWrittenBackAlike<TFundZCTZData>("ZCTZ", ZCTZBytes());
    ExpectWrittenBackAlike<TFundGSCCData>("GSCC", GSCCBytes());
}

// Descriptions that break a rule: each must fail the soundness check.
struct TBad {
    int32_t A = 0;
    float B = 0;
    std::string T;
    std::vector<TFundFHSP> L;
    std::array<float, 3> M{};
    TInlineText<89> N;   // one byte short of a 30-byte text field's longest decoding
};
enum class TFault { Overlap, PastBlock, WrongType, OffsetInSequence, CountedWithoutCount, ArraySpacing, ArrayPastBlock,
                    TextTooSmall };
template <TFault> struct TBadRec : TBad {};

}  // namespace

namespace f10rec {
template <> struct TRecordDesc<TBadRec<TFault::Overlap>> {
    using R = TBadRec<TFault::Overlap>;
    static constexpr size_t Size = 8;
    static constexpr auto Fields = std::tuple{Field("a", 0, TFieldType::I32, &R::A), Field("b", 2, TFieldType::F32, &R::B)};
};
template <> struct TRecordDesc<TBadRec<TFault::PastBlock>> {
    using R = TBadRec<TFault::PastBlock>;
    static constexpr size_t Size = 8;
    static constexpr auto Fields = std::tuple{Field("a", 0, TFieldType::I32, &R::A), Field("b", 6, TFieldType::F32, &R::B)};
};
template <> struct TRecordDesc<TBadRec<TFault::WrongType>> {
    using R = TBadRec<TFault::WrongType>;
    static constexpr size_t Size = 8;
    static constexpr auto Fields = std::tuple{Field("a", 0, TFieldType::F32, &R::A), Field("b", 4, TFieldType::F32, &R::B)};
};
template <> struct TRecordDesc<TBadRec<TFault::OffsetInSequence>> {
    using R = TBadRec<TFault::OffsetInSequence>;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{Field("a", Next, TFieldType::I32, &R::A), Field("t", 4, TFieldType::TextBlock, &R::T)};
};
template <> struct TRecordDesc<TBadRec<TFault::CountedWithoutCount>> {
    using R = TBadRec<TFault::CountedWithoutCount>;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{Field("b", Next, TFieldType::F32, &R::B), Field("l", Next, TFieldType::Counted, &R::L)};
};
template <> struct TRecordDesc<TBadRec<TFault::ArraySpacing>> {
    using R = TBadRec<TFault::ArraySpacing>;
    static constexpr size_t Size = 16;
    static constexpr auto Fields = std::tuple{Field("m", 0, TFieldType::Repeated, 2, &R::M)};
};
template <> struct TRecordDesc<TBadRec<TFault::ArrayPastBlock>> {
    using R = TBadRec<TFault::ArrayPastBlock>;
    static constexpr size_t Size = 16;
    static constexpr auto Fields = std::tuple{Field("a", 0, TFieldType::I32, &R::A), Field("m", 8, TFieldType::Repeated, 4, &R::M)};
};
template <> struct TRecordDesc<TBadRec<TFault::TextTooSmall>> {
    using R = TBadRec<TFault::TextTooSmall>;
    static constexpr size_t Size = 40;
    static constexpr auto Fields = std::tuple{Field("a", 0, TFieldType::I32, &R::A), Field("n", 4, TFieldType::LenText, 30, &R::N)};
};
}  // namespace f10rec

namespace {
// Each broken description is refused for the rule it breaks, at the field that breaks it.
constexpr bool Breaks(f10rec::TDescFault Fault, f10rec::TLayoutRule Rule, std::string_view Field) {
    return Fault.Rule == Rule && std::string_view(Fault.Field) == Field;
}
using enum f10rec::TLayoutRule;
static_assert(Breaks(f10rec::DescFault<TBadRec<TFault::Overlap>>(), OverlapsOrBeforeTheFieldBefore, "b"));
static_assert(Breaks(f10rec::DescFault<TBadRec<TFault::PastBlock>>(), PastTheBlockEnd, "b"));
static_assert(Breaks(f10rec::DescFault<TBadRec<TFault::WrongType>>(), TypeDoesNotFitMember, "a"));
static_assert(Breaks(f10rec::DescFault<TBadRec<TFault::OffsetInSequence>>(), OffsetInRecordStoredInSequence, "t"));
static_assert(Breaks(f10rec::DescFault<TBadRec<TFault::CountedWithoutCount>>(), CountedWithoutCountBefore, "l"));
static_assert(Breaks(f10rec::DescFault<TBadRec<TFault::ArraySpacing>>(), TypeDoesNotFitMember, "m"));
static_assert(Breaks(f10rec::DescFault<TBadRec<TFault::ArrayPastBlock>>(), PastTheBlockEnd, "m"));
static_assert(Breaks(f10rec::DescFault<TBadRec<TFault::TextTooSmall>>(), TypeDoesNotFitMember, "n"));
// The stored sizes the allocation checks use: sequential records count their texts and arrays by
// their counts alone.
static_assert(f10rec::StoredSize<TFundJJJL>() == 21 + 4 + 4 + 3 + 4 + 11 + 21 + 4);
static_assert(f10rec::StoredSize<TFundHYTZ_ListRec>() == 51 + 8 + 4 + 21 + 4 + 8 + 2 + 2);
static_assert(f10rec::StoredSize<TFundFHSP>() == 64);

// Repeated fields: two arrays may interleave only element into gap, with one count and spacing;
// a record stored field after field takes them packed.
struct TRep {
    int32_t P[3] = {};
    float Q[3] = {};
    float Q2[2] = {};
    int32_t A = 0;
    int32_t G[2][2] = {};
};
enum class TRepCase { Interleaved, Nested, IntoElement, OtherCount, OtherSpacing, PlainInGap, StrideBelowElement, GapsInSequence };
template <TRepCase> struct TRepRec : TRep {};
}  // namespace

// Each case in one line: the block size (0: field after field) and the fields.
#define REP_DESC(Case, BlockSize, ...)                                  \
    template <> struct TRecordDesc<TRepRec<TRepCase::Case>> {           \
        using enum TFieldType;                                          \
        static constexpr size_t Size = BlockSize;                       \
        static constexpr auto Fields = std::tuple{__VA_ARGS__};         \
    };
namespace f10rec {
REP_DESC(Interleaved, 28, Field("p", 0, Repeated, 8, &TRep::P), Field("q", 4, Repeated, 8, &TRep::Q), Field("a", 24, I32, &TRep::A))
REP_DESC(Nested, 0, Field("a", Next, I32, &TRep::A), Field("g", Next, Repeated, 8, &TRep::G))
REP_DESC(IntoElement, 28, Field("p", 0, Repeated, 8, &TRep::P), Field("q", 2, Repeated, 8, &TRep::Q))
REP_DESC(OtherCount, 28, Field("p", 0, Repeated, 8, &TRep::P), Field("q", 4, Repeated, 8, &TRep::Q2))
REP_DESC(OtherSpacing, 28, Field("p", 0, Repeated, 8, &TRep::P), Field("q", 4, Repeated, 4, &TRep::Q))
REP_DESC(PlainInGap, 28, Field("p", 0, Repeated, 8, &TRep::P), Field("a", 4, I32, &TRep::A))
REP_DESC(StrideBelowElement, 28, Field("p", 0, Repeated, 2, &TRep::P))
REP_DESC(GapsInSequence, 0, Field("p", Next, Repeated, 8, &TRep::P))
}  // namespace f10rec
#undef REP_DESC

namespace {
static_assert(f10rec::DescIsSound<TRepRec<TRepCase::Interleaved>>());
static_assert(f10rec::DescIsSound<TRepRec<TRepCase::Nested>>());
static_assert(f10rec::StoredSize<TRepRec<TRepCase::Nested>>() == 4 + 16);
static_assert(Breaks(f10rec::DescFault<TRepRec<TRepCase::IntoElement>>(), OverlapsOrBeforeTheFieldBefore, "q"));
static_assert(Breaks(f10rec::DescFault<TRepRec<TRepCase::OtherCount>>(), OverlapsOrBeforeTheFieldBefore, "q"));
static_assert(Breaks(f10rec::DescFault<TRepRec<TRepCase::OtherSpacing>>(), OverlapsOrBeforeTheFieldBefore, "q"));
static_assert(Breaks(f10rec::DescFault<TRepRec<TRepCase::PlainInGap>>(), OverlapsOrBeforeTheFieldBefore, "a"));
static_assert(Breaks(f10rec::DescFault<TRepRec<TRepCase::StrideBelowElement>>(), TypeDoesNotFitMember, "p"));
static_assert(Breaks(f10rec::DescFault<TRepRec<TRepCase::GapsInSequence>>(), RepeatedLeavesGapsInSequence, "p"));

TEST(RecordLayout, InterleavedArraysReadAndWriteInTheirOwnSlots) {
    // p0 q0 p1 q1 p2 q2, then a: each value at its own slot, none written over another.
    ByteBuilder b;
    b.header(1, 8, 0, 0);
    for (size_t i = 0; i < 3; ++i) b.at(F10HeaderSize + 8 * i).i32(int32_t(i + 1)).f32(0.5f + float(i));
    b.at(F10HeaderSize + 24).i32(-7);
    const std::vector<uint8_t> laid = b.take();
    TRepRec<TRepCase::Interleaved> r;
    TByteReader rd(laid, F10HeaderSize);
    f10rec::ReadFields(rd, r);
    EXPECT_EQ(rd.Pos(), laid.size());
    EXPECT_EQ(r.P[2], 3);
    EXPECT_FLOAT_EQ(r.Q[0], 0.5f);
    EXPECT_FLOAT_EQ(r.Q[2], 2.5f);
    EXPECT_EQ(r.A, -7);
    std::vector<uint8_t> out(laid.begin(), laid.begin() + F10HeaderSize);
    TByteWriter w(out);
    f10rec::WriteFields(w, r);
    EXPECT_EQ(out, laid);
}
// The sales-agency entries start at payload offset 61, after the header and 50 bytes of fields.
static_assert(f10rec::StoredSize<TFundBasicInfo>() == 61 - 11);
}  // namespace
