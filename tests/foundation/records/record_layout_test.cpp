// The layout descriptions drive the readers and the sample writer alike. A record read from a
// hand-laid golden payload and written back by its description must take exactly the golden
// payload's size (every field at its width, every block padded to its size) and read back as the
// same record. A description that breaks its own rules must not compile.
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
};
enum class TFault { Overlap, PastBlock, WrongType, OffsetInSequence, CountedWithoutCount, ArrayLength, ArrayPastBlock };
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
template <> struct TRecordDesc<TBadRec<TFault::ArrayLength>> {
    using R = TBadRec<TFault::ArrayLength>;
    static constexpr size_t Size = 16;
    static constexpr auto Fields = std::tuple{Field("m", 0, TFieldType::F32Array, 2, &R::M)};
};
template <> struct TRecordDesc<TBadRec<TFault::ArrayPastBlock>> {
    using R = TBadRec<TFault::ArrayPastBlock>;
    static constexpr size_t Size = 16;
    static constexpr auto Fields = std::tuple{Field("a", 0, TFieldType::I32, &R::A), Field("m", 8, TFieldType::F32Array, 3, &R::M)};
};
}  // namespace f10rec

namespace {
static_assert(!f10rec::DescIsSound<TBadRec<TFault::Overlap>>());
static_assert(!f10rec::DescIsSound<TBadRec<TFault::PastBlock>>());
static_assert(!f10rec::DescIsSound<TBadRec<TFault::WrongType>>());
static_assert(!f10rec::DescIsSound<TBadRec<TFault::OffsetInSequence>>());
static_assert(!f10rec::DescIsSound<TBadRec<TFault::CountedWithoutCount>>());
static_assert(!f10rec::DescIsSound<TBadRec<TFault::ArrayLength>>());
static_assert(!f10rec::DescIsSound<TBadRec<TFault::ArrayPastBlock>>());
// The stored sizes the allocation checks use: sequential records count their texts and arrays by
// their counts alone.
static_assert(f10rec::StoredSize<TFundJJJL>() == 21 + 4 + 4 + 3 + 4 + 11 + 21 + 4);
static_assert(f10rec::StoredSize<TFundHYTZ_ListRec>() == 51 + 8 + 4 + 21 + 4 + 8 + 2 + 2);
static_assert(f10rec::StoredSize<TFundFHSP>() == 64);
// The sales-agency entries start at payload offset 61, after the header and 50 bytes of fields.
static_assert(f10rec::StoredSize<TFundBasicInfo>() == 61 - 11);
}  // namespace
