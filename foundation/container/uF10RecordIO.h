#pragma once
// Reading and writing a record by its description (uF10RecordDesc.h).
//
// Reading follows the readers' rules: a block's fields are read at their offsets and the reader
// then moves to the block's end; fields past the payload's end read as zeros (texts as empty);
// an array is sized to its stored count after the allocation check (EF10DataError past the cap)
// and its elements the payload does not supply stay zero (they are not visited: past the end
// every field would read as zero anyway). A counted text takes the bytes the payload holds of
// its count, after the same check.
// Writing lays the record out the same way: padding and the rest of a block are zeros, an
// array's count is its size.
#include <algorithm>
#include <type_traits>
#include <vector>

#include "base/ByteReader.h"
#include "base/GbkCodec.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"
#include "container/uF10RecordDesc.h"
#include "container/uF10RecordRead.h"

namespace f10rec {

template <class R>
void ReadFields(TByteReader& Rd, R& Rec);

template <class M>
void ReadValue(TByteReader& Rd, TFieldType Type, uint16_t Length, M& V) {
    if constexpr (std::is_same_v<M, std::string>) {
        if (Type == TFieldType::Text) V = ReadText(Rd, Length);
        else if (Type == TFieldType::LenText) Rd.Text(Length, V);
        else V = ReadTextBlock(Rd);
    } else if constexpr (TIsInlineText<M>::value) {
        if (Type == TFieldType::Text) V = ReadText(Rd, Length);
        else V.SetSize(Rd.Text(Length, V.Buffer(), M::Capacity));
    } else if constexpr (std::is_same_v<M, uint8_t>) {
        V = Rd.U8();
    } else if constexpr (std::is_same_v<M, uint16_t>) {
        V = Rd.U16();
    } else if constexpr (std::is_same_v<M, uint32_t>) {
        V = Rd.U32();
    } else if constexpr (std::is_same_v<M, int32_t>) {
        V = Rd.I32();
    } else if constexpr (std::is_same_v<M, float>) {
        V = Rd.F32();
    } else if constexpr (std::is_same_v<M, double>) {
        V = Rd.F64();
    } else if constexpr (TIsByteArray<M>::value) {
        Rd.Bytes(V.data(), V.size());
    } else if constexpr (IsRepeatedMember<M>) {
        // A repeated field: the elements Length bytes apart; the reader ends after the last one.
        const size_t Start = Rd.Pos();
        for (size_t I = 0; I < ElementCount<M>(); ++I) {
            Rd.Seek(Start + I * Length);
            ReadValue(Rd, Type, uint16_t(ElementBytes<TElementOf<M>>()), V[I]);
        }
    } else {
        ReadFields(Rd, V);
    }
}

// Count elements, sized after the allocation check; the reader ends after all of them as stored.
// Each element is made as it is read, in one pass over the array's memory (a table of tens of
// thousands of entries is not zeroed whole first and then written over); those the payload does
// not supply are added zero at the end.
template <class E>
void ReadElements(TByteReader& Rd, uint64_t Count, std::vector<E>& V) {
    constexpr size_t Size = StoredSize<E>();
    TByteReader::CheckAlloc(Count, Size > sizeof(E) ? Size : sizeof(E));
    const size_t N = static_cast<size_t>(Count);
    V.clear();
    V.reserve(N);
    const size_t Start = Rd.Pos();
    try {
        while (V.size() < N && !Rd.AtEnd()) ReadFields(Rd, V.emplace_back());
    } catch (...) {
        V.resize(N);   // a read cut short leaves the whole count, the rest zero, as a whole read would
        throw;
    }
    V.resize(N);
    if constexpr (TRecordDesc<E>::Size != 0) Rd.Seek(Start + N * Size);
}

// The bytes of a counted text: Count bytes stored, those present decoded, zero bytes kept.
inline std::string ReadCountedText(TByteReader& Rd, uint64_t Count) {
    TByteReader::CheckAlloc(Count, 1);
    const size_t Present = Rd.Remaining() < Count ? Rd.Remaining() : size_t(Count);
    std::string Raw(Present, '\0');
    if (Present) Rd.Bytes(Raw.data(), Present);
    Rd.Skip(size_t(Count) - Present);
    return GbkToUtf8(Raw);
}

template <class R, class M>
void ReadField(TByteReader& Rd, size_t Start, const TFieldDesc<R, M>& F, M& V, uint64_t& LastInteger) {
    if (F.Offset != Next) Rd.Seek(Start + F.Offset);
    if constexpr (TIsVector<M>::value) {
        ReadElements(Rd, F.Type == TFieldType::Counted ? LastInteger : Rd.U16(), V);
    } else if (F.Type == TFieldType::CountedText) {
        if constexpr (std::is_same_v<M, std::string>) V = ReadCountedText(Rd, LastInteger);
    } else {
        ReadValue(Rd, F.Type, F.Length, V);
        if constexpr (std::is_integral_v<M>) LastInteger = V;
    }
}

// Reads the record from the reader's position; afterwards the reader stands after it.
template <class R>
void ReadFields(TByteReader& Rd, R& Rec) {
    static_assert(TSoundDesc<R>::Ok);
    constexpr size_t Size = TRecordDesc<R>::Size;
    const size_t Start = Rd.Pos();
    uint64_t LastInteger = 0;  // the count of a counted array
    std::apply([&](const auto&... F) { (ReadField(Rd, Start, F, Rec.*(F.Member), LastInteger), ...); },
               TRecordDesc<R>::Fields);
    if constexpr (Size != 0) Rd.Seek(Start + Size);
}

// Reads a whole file's record from an unpacked payload: false (record untouched) when no header
// byte came back or its group or kind differ; otherwise the record is cleared and read. A record
// stored under more than one pair of header codes names the pair it is read under.
template <class R, uint8_t Group = TRecordDesc<R>::Group, uint8_t Kind = TRecordDesc<R>::Kind>
bool ReadF10Record(TMemoryStream& Stream, R& Rec) {
    if (!MatchF10Header(Stream, Group, Kind)) return false;
    Rec = {};
    TByteReader Rd(Stream, F10HeaderSize);
    ReadFields(Rd, Rec);
    return true;
}

// The same without clearing the record first: each field is overwritten as it is read, so a
// read cut short by EF10DataError leaves the fields after it as they were.
template <class R, uint8_t Group = TRecordDesc<R>::Group, uint8_t Kind = TRecordDesc<R>::Kind>
bool ReadF10RecordOver(TMemoryStream& Stream, R& Rec) {
    if (!MatchF10Header(Stream, Group, Kind)) return false;
    TByteReader Rd(Stream, F10HeaderSize);
    ReadFields(Rd, Rec);
    return true;
}

// The record after the header, whatever group and kind the header holds, read over the record
// as ReadF10RecordOver reads it.
template <class R>
void ReadF10Body(TMemoryStream& Stream, R& Rec) {
    TByteReader Rd(Stream, F10HeaderSize);
    ReadFields(Rd, Rec);
}

template <class R>
void WriteFields(TByteWriter& W, const R& Rec);

// A counted text's bytes; its count is the integer field before it, written as the record holds
// it (CountedTextSize gives the count a text takes).
inline void WriteCountedText(TByteWriter& W, const std::string& Utf8) {
    const std::string Gbk = Utf8ToGbk(Utf8);
    W.Bytes(Gbk.data(), Gbk.size());
}
inline uint32_t CountedTextSize(const std::string& Utf8) { return uint32_t(Utf8ToGbk(Utf8).size()); }

template <class M>
void WriteValue(TByteWriter& W, TFieldType Type, uint16_t Length, const M& V) {
    if constexpr (std::is_same_v<M, std::string>) {
        if (Type == TFieldType::TextBlock) W.Block(V);
        else if (Type == TFieldType::CountedText) WriteCountedText(W, V);
        else W.Text(V, Length);
    } else if constexpr (TIsInlineText<M>::value) {
        W.Text(V.Str(), Length);
    } else if constexpr (std::is_same_v<M, uint8_t>) {
        W.U8(V);
    } else if constexpr (std::is_same_v<M, uint16_t>) {
        W.U16(V);
    } else if constexpr (std::is_same_v<M, uint32_t>) {
        W.U32(V);
    } else if constexpr (std::is_same_v<M, int32_t>) {
        W.I32(V);
    } else if constexpr (std::is_same_v<M, float>) {
        W.F32(V);
    } else if constexpr (std::is_same_v<M, double>) {
        W.F64(V);
    } else if constexpr (TIsByteArray<M>::value) {
        W.Bytes(V.data(), V.size());
    } else if constexpr (IsRepeatedMember<M>) {
        // A repeated field written in sequence is packed (a block with gaps is laid out in place).
        for (const auto& Elem : V) WriteValue(W, Type, uint16_t(ElementBytes<TElementOf<M>>()), Elem);
    } else if constexpr (TIsVector<M>::value) {
        // A counted array's count is the integer field before it, written as the record holds it.
        if (Type == TFieldType::Array16) W.U16(uint16_t(V.size()));
        for (const auto& Elem : V) WriteFields(W, Elem);
    } else {
        WriteFields(W, V);
    }
}

// True for a block holding a repeated field: its elements may leave gaps that another field
// fills, so the block is laid out in place rather than appended field after field.
template <class R>
constexpr bool LaidInPlace() {
    if constexpr (TRecordDesc<R>::Size == 0) return false;
    else
        return std::apply([](const auto&... F) { return (false || ... || (F.Type == TFieldType::Repeated)); },
                          TRecordDesc<R>::Fields);
}

// One field of such a block written at its offset over the block's zeros; a repeated field's
// elements each at their own place, so that the gaps between them keep what is written there.
template <class M>
void PlaceField(std::vector<uint8_t>& Block, size_t At, TFieldType Type, uint16_t Length, const M& V) {
    if constexpr (IsRepeatedMember<M>) {
        for (size_t I = 0; I < ElementCount<M>(); ++I)
            PlaceField(Block, At + I * Length, Type, uint16_t(ElementBytes<TElementOf<M>>()), V[I]);
    } else {
        std::vector<uint8_t> Bytes;
        TByteWriter Bw(Bytes);
        WriteValue(Bw, Type, Length, V);
        std::copy(Bytes.begin(), Bytes.end(), Block.begin() + At);
    }
}

template <class R>
void WriteInPlace(TByteWriter& W, const R& Rec) {
    std::vector<uint8_t> Block(TRecordDesc<R>::Size);
    std::apply([&](const auto&... F) { (PlaceField(Block, F.Offset, F.Type, F.Length, Rec.*(F.Member)), ...); },
               TRecordDesc<R>::Fields);
    W.Bytes(Block.data(), Block.size());
}

// Appends the record as stored.
template <class R>
void WriteFields(TByteWriter& W, const R& Rec) {
    static_assert(TSoundDesc<R>::Ok);
    if constexpr (LaidInPlace<R>()) {
        WriteInPlace(W, Rec);
        return;
    }
    constexpr size_t Size = TRecordDesc<R>::Size;
    const size_t Start = W.Size();
    std::apply(
        [&](const auto&... F) {
            ((F.Offset != Next ? W.Zeros(Start + F.Offset - W.Size()) : void(),
              WriteValue(W, F.Type, F.Length, Rec.*(F.Member))),
             ...);
        },
        TRecordDesc<R>::Fields);
    if constexpr (Size != 0) W.Zeros(Start + Size - W.Size());
}

}  // namespace f10rec
