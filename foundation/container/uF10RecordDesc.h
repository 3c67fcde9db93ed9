#pragma once
// One description per record layout. Each field states its name (the dump tool's key), its offset,
// its stored type and length, and the member of the in-memory record it fills. The readers, the
// sample writer and the dump tool all walk this one description, so a layout is written once.
//
// A record is laid out either as a block of fixed size whose fields sit at stated offsets (the
// bytes between them are padding), or field after field (offset Next), where text blocks and
// counted arrays make the stored size vary. A description is a specialisation of TRecordDesc:
//
//   template <> struct TRecordDesc<TFundFHSP> {
//       using R = TFundFHSP;
//       static constexpr size_t Size = 64;          // block size; 0: fields follow one another
//       static constexpr auto Fields = std::tuple{
//           Field("year", 0, TFieldType::Text, 23, &R::Year),
//           Field("announced", 24, TFieldType::F64, &R::Announced), ...};
//   };
//
// A whole file's record adds the header codes it is stored under (Group, Kind).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/InlineText.h"

namespace f10rec {

enum class TFieldType : uint8_t {
    U8, U16, U32, I32, F32, F64,
    Text,       // at most Length characters: a length byte, then Length bytes; ends at a zero byte
    LenText,    // the same field, its length byte alone deciding (zero bytes within are kept)
    TextBlock,  // uint32 byte count, then the bytes; ends at a zero byte
    Bytes,      // Length bytes kept as they are
    Record,     // a nested record laid out by its own description
    Array16,    // uint16 count, then the elements, each laid out by the element's description
    Counted,    // the elements alone, as many as the integer field just before says
    CountedText,  // a text block's bytes alone, as many as the integer field just before says (that
                  // integer is the block's count); all kept, zero bytes within too
    Repeated,   // a fixed array member (T[N], T[N][M], std::array) of the integer and floating types above, its
                // elements Length bytes apart (an element that is an array itself is packed);
                // two such fields of one count and spacing may interleave, the second in the
                // first one's gaps
};

// The offset of a field that follows the one before it.
inline constexpr uint16_t Next = 0xFFFF;

template <class R, class M>
struct TFieldDesc {
    const char* Name;
    uint16_t Offset;
    TFieldType Type;
    uint16_t Length;   // Text: characters; Bytes: bytes; otherwise 0
    M R::*Member;
};

template <class R, class M>
constexpr TFieldDesc<R, M> Field(const char* Name, uint16_t Offset, TFieldType Type, uint16_t Length, M R::*Member) {
    return {Name, Offset, Type, Length, Member};
}
template <class R, class M>
constexpr TFieldDesc<R, M> Field(const char* Name, uint16_t Offset, TFieldType Type, M R::*Member) {
    return {Name, Offset, Type, 0, Member};
}

template <class R>
struct TRecordDesc;

template <class T> struct TIsVector : std::false_type {};
template <class T> struct TIsVector<std::vector<T>> : std::true_type {};
// The member type a pointer to member names.
template <class P> struct TMemberOf;
template <class R, class M> struct TMemberOf<M R::*> { using Type = M; };
template <class T> struct TIsByteArray : std::false_type {};
template <size_t N> struct TIsByteArray<std::array<uint8_t, N>> : std::true_type {};

template <class R>
constexpr size_t StoredSize();

// The stored types a repeated field's elements may have: those whose stored size is their size.
template <class T>
inline constexpr bool IsStoredScalar = std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> ||
                                       std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t> ||
                                       std::is_same_v<T, float> || std::is_same_v<T, double>;

// A fixed array member that a repeated field fills: T[N] or std::array<T, N> (a std::array of
// bytes is a byte run instead); its element type and count.
template <class M> struct TRepeatedShape { static constexpr size_t Count = 0; using Element = void; };
template <class T, size_t N> struct TRepeatedShape<T[N]> { static constexpr size_t Count = N; using Element = T; };
template <class T, size_t N> struct TRepeatedShape<std::array<T, N>> { static constexpr size_t Count = N; using Element = T; };
template <class M>
inline constexpr bool IsRepeatedMember = TRepeatedShape<M>::Count > 0 && !TIsByteArray<M>::value;
template <class M>
using TElementOf = typename TRepeatedShape<M>::Element;
// The scalar at the bottom of an array of arrays.
template <class M, bool = IsRepeatedMember<M>> struct TInnermost { using Type = M; };
template <class M> struct TInnermost<M, true> { using Type = typename TInnermost<TElementOf<M>>::Type; };

// Bytes one element of an array member takes (packed), and how many elements it has; 0 for
// anything else.
template <class M>
constexpr size_t ElementBytes() {
    if constexpr (IsRepeatedMember<M>) return sizeof(TElementOf<M>);
    else return 0;
}
template <class M>
constexpr size_t ElementCount() {
    if constexpr (IsRepeatedMember<M>) return TRepeatedShape<M>::Count;
    else return 0;
}

// Bytes a field takes in the file; for a text block or an array, only its count.
template <class R, class M>
constexpr size_t FieldSize(const TFieldDesc<R, M>& F) {
    switch (F.Type) {
    case TFieldType::U8: return 1;
    case TFieldType::U16: return 2;
    case TFieldType::U32: case TFieldType::I32: case TFieldType::F32: return 4;
    case TFieldType::F64: return 8;
    case TFieldType::Text: case TFieldType::LenText: return size_t(F.Length) + 1;
    case TFieldType::TextBlock: return 4;
    case TFieldType::Bytes: return F.Length;
    case TFieldType::Array16: return 2;
    case TFieldType::Counted: case TFieldType::CountedText: return 0;
    case TFieldType::Repeated:
        if constexpr (IsRepeatedMember<M>) return (ElementCount<M>() - 1) * F.Length + ElementBytes<M>();
        return 0;
    case TFieldType::Record:
        if constexpr (std::is_class_v<M> && !TIsVector<M>::value && !TIsByteArray<M>::value &&
                      !IsRepeatedMember<M> && !std::is_same_v<M, std::string> && !TIsInlineText<M>::value)
            return StoredSize<M>();
        return 0;
    }
    return 0;
}

// Stored size of a record: its block size, or for a record stored field after field the sum of
// its fields (text blocks and arrays counted by their counts alone) — the least it can take.
template <class R>
constexpr size_t StoredSize() {
    if constexpr (TRecordDesc<R>::Size != 0) {
        return TRecordDesc<R>::Size;
    } else {
        return std::apply([](const auto&... F) { return (size_t(0) + ... + FieldSize(F)); }, TRecordDesc<R>::Fields);
    }
}

// True when the stored type can fill the member's type.
template <class R, class M>
constexpr bool TypeFits(const TFieldDesc<R, M>& F) {
    using T = TFieldType;
    if constexpr (std::is_same_v<M, uint8_t>) return F.Type == T::U8;
    else if constexpr (std::is_same_v<M, uint16_t>) return F.Type == T::U16;
    else if constexpr (std::is_same_v<M, uint32_t>) return F.Type == T::U32;
    else if constexpr (std::is_same_v<M, int32_t>) return F.Type == T::I32;
    else if constexpr (std::is_same_v<M, float>) return F.Type == T::F32;
    else if constexpr (std::is_same_v<M, double>) return F.Type == T::F64;
    else if constexpr (std::is_same_v<M, std::string>)
        return ((F.Type == T::Text || F.Type == T::LenText) && F.Length > 0 && F.Length < 256) ||
               ((F.Type == T::TextBlock || F.Type == T::CountedText) && F.Length == 0);
    // A text held inside the record holds every text of the field whole: a GBK byte decodes to at
    // most three UTF-8 bytes.
    else if constexpr (TIsInlineText<M>::value)
        return (F.Type == T::Text || F.Type == T::LenText) && F.Length > 0 && M::Capacity >= 3 * size_t(F.Length);
    else if constexpr (TIsByteArray<M>::value) return F.Type == T::Bytes && F.Length == std::tuple_size_v<M>;
    else if constexpr (TIsVector<M>::value) return F.Type == T::Array16 || F.Type == T::Counted;
    else if constexpr (IsRepeatedMember<M>)
        return F.Type == T::Repeated && IsStoredScalar<typename TInnermost<M>::Type> && F.Length >= ElementBytes<M>();
    else return F.Type == T::Record;
}

// The rules a description keeps; a broken one is named, with its field, by the compiler (TSoundDesc).
enum class TLayoutRule : uint8_t {
    Holds,
    TypeDoesNotFitMember,            // the stored type cannot fill the member's type
    OffsetInRecordStoredInSequence,  // a record stored field after field gives a field an offset
    RepeatedLeavesGapsInSequence,    // a repeated field's spacing is not its element size there
    VariableSizeInBlock,             // a text block or an array in a block of fixed size
    OverlapsOrBeforeTheFieldBefore,  // a block's field starts inside or before the one before it
    PastTheBlockEnd,                 // a block's field ends past the block
    CountedWithoutCountBefore,       // a counted array or text not right after an integer
};

struct TDescFault {
    TLayoutRule Rule = TLayoutRule::Holds;
    const char* Field = "";
};

// The first rule a description breaks, and the field that breaks it. A description is sound when
// every field's type fits its member, a block's fields lie in order inside the block without
// overlapping, a record stored field after field has no offsets, and a counted array or text
// follows the integer that counts it. A repeated field leaves no gaps in a record stored field
// after field; in a block, the next repeated field may lie in its gaps when it has as many
// elements, as far apart, each inside a gap.
template <class R>
constexpr TDescFault DescFault() {
    return std::apply(
        [](const auto&... F) {
            TDescFault Fault;
            size_t End = 0;
            bool AfterInteger = false;
            size_t GapFrom = 0, GapTo = 0, GapCount = 0, GapStride = 0;  // the gaps a repeated field left
            auto Place = [&](const auto& Fd) {
                auto Break = [&](bool Holds, TLayoutRule Rule) {
                    if (!Holds && Fault.Rule == TLayoutRule::Holds) Fault = {Rule, Fd.Name};
                };
                using M = std::remove_cvref_t<decltype(Fd.Member)>;
                constexpr size_t Count = ElementCount<typename TMemberOf<M>::Type>();
                constexpr size_t Bytes = ElementBytes<typename TMemberOf<M>::Type>();
                Break(TypeFits(Fd), TLayoutRule::TypeDoesNotFitMember);
                const bool Repeats = Fd.Type == TFieldType::Repeated && Count > 0;
                const bool InGaps = Repeats && Count == GapCount && Fd.Length == GapStride && Fd.Offset != Next &&
                                    Fd.Offset >= GapFrom && Fd.Offset + Bytes <= GapTo;
                const bool Counted = Fd.Type == TFieldType::Counted || Fd.Type == TFieldType::CountedText;
                Break(!Counted || AfterInteger, TLayoutRule::CountedWithoutCountBefore);
                // A signed count may count too: a negative one fails the allocation check.
                AfterInteger = Fd.Type == TFieldType::U8 || Fd.Type == TFieldType::U16 ||
                               Fd.Type == TFieldType::U32 || Fd.Type == TFieldType::I32;
                if constexpr (TRecordDesc<R>::Size == 0) {
                    Break(Fd.Offset == Next, TLayoutRule::OffsetInRecordStoredInSequence);
                    Break(!Repeats || Fd.Length == Bytes, TLayoutRule::RepeatedLeavesGapsInSequence);
                } else {
                    const bool Fixed = Fd.Type != TFieldType::TextBlock && Fd.Type != TFieldType::Array16 && !Counted;
                    Break(Fixed && Fd.Offset != Next, TLayoutRule::VariableSizeInBlock);
                    Break(Fd.Offset >= End || InGaps, TLayoutRule::OverlapsOrBeforeTheFieldBefore);
                    Break(Fd.Offset + FieldSize(Fd) <= TRecordDesc<R>::Size, TLayoutRule::PastTheBlockEnd);
                    End = Fd.Offset + FieldSize(Fd);
                    if (!InGaps) GapTo = Repeats ? Fd.Offset + Fd.Length : 0;
                    GapFrom = Fd.Offset + Bytes;
                    GapCount = Repeats ? Count : 0;
                    GapStride = Fd.Length;
                }
            };
            (Place(F), ...);
            return Fault;
        },
        TRecordDesc<R>::Fields);
}

template <class R>
constexpr bool DescIsSound() {
    return DescFault<R>().Rule == TLayoutRule::Holds;
}

// A field's name as a template argument, so that a broken rule's message names the field.
struct TFieldName {
    char Text[48] = {};
    constexpr TFieldName(const char* Name) {
        for (size_t i = 0; i + 1 < sizeof Text && Name[i] != 0; ++i) Text[i] = Name[i];
    }
};

// Instantiated with the first broken rule and its field: the compiler's "required from" line
// reads, for example, TLayoutCheck<TFieldName{"amount"}, TLayoutRule::PastTheBlockEnd>.
template <TFieldName Field, TLayoutRule Rule>
struct TLayoutCheck {
    static_assert(Rule == TLayoutRule::Holds,
                  "a record description breaks a layout rule: the field and the rule are the arguments of TLayoutCheck");
    static constexpr bool Ok = Rule == TLayoutRule::Holds;
};

template <class R>
struct TSoundDesc {
    static constexpr TDescFault Fault = DescFault<R>();
    static constexpr bool Ok = TLayoutCheck<TFieldName(Fault.Field), Fault.Rule>::Ok;
};

// Calls Fn(Name, Value) for each field of a record, in stored order.
template <class R, class TFn>
void ForEachField(const R& Rec, TFn&& Fn) {
    std::apply([&](const auto&... F) { (Fn(F.Name, Rec.*(F.Member)), ...); }, TRecordDesc<R>::Fields);
}

}  // namespace f10rec
