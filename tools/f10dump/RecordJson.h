#pragma once
// A record as JSON, by its layout description: one member per field under the field's name, in
// stored order; arrays and nested records recurse. Integers keep their sign (small unsigned
// fields print as plain integers), reserved byte runs print as arrays of numbers.
#include <string>
#include <type_traits>
#include <vector>

#include "F10Dump.h"
#include "container/uF10RecordIO.h"

template <class R>
void FieldsInto(Json& Obj, const R& Rec);

template <class M>
Json ValueJson(const M& V) {
    if constexpr (std::is_same_v<M, std::string>) {
        return Json(V);
    } else if constexpr (TIsInlineText<M>::value) {
        return Json(V.Str());
    } else if constexpr (std::is_arithmetic_v<M>) {
        return Json(+V);
    } else if constexpr (f10rec::TIsByteArray<M>::value) {
        return Json::arrayOf(std::vector<unsigned>(V.begin(), V.end()));
    } else if constexpr (f10rec::IsRepeatedMember<M>) {
        // A repeated field: an array (of arrays) of numbers.
        Json A = Json::array();
        for (const auto& E : V) A.push(ValueJson(E));
        return A;
    } else if constexpr (f10rec::TIsVector<M>::value) {
        Json A = Json::array();
        for (const auto& E : V) A.push(ValueJson(E));
        return A;
    } else {
        Json O = Json::object();
        FieldsInto(O, V);
        return O;
    }
}

template <class R>
void FieldsInto(Json& Obj, const R& Rec) {
    f10rec::ForEachField(Rec, [&](const char* Name, const auto& V) { Obj.set(Name, ValueJson(V)); });
}

// A dumper for a whole file's record, chosen by the header codes of its description (or by the
// ones given, for a record stored under more than one pair).
template <class R, uint8_t Group = f10rec::TRecordDesc<R>::Group, uint8_t Kind = f10rec::TRecordDesc<R>::Kind>
FileDumper RecordDumper(const char* Name) {
    return {.Name = Name, .Group = Group, .Kind = Kind, .Dump = [](DumpInput& In, Json& Rec) {
                R R0;
                f10rec::ReadF10Record<R, Group, Kind>(In.Payload, R0);
                FieldsInto(Rec, R0);
            }};
}
