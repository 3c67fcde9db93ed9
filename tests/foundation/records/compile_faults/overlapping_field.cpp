// Not part of any program: the record-layout test compiles it and expects the compiler to refuse
// it with a message that names the field "amount" and the rule it breaks (it starts inside "a").
#include "container/uF10RecordIO.h"

struct TOverlapping {
    int32_t A = 0;
    float Amount = 0;
};

namespace f10rec {
template <> struct TRecordDesc<TOverlapping> {
    using R = TOverlapping;
    static constexpr size_t Size = 8;
    static constexpr auto Fields =
        std::tuple{Field("a", 0, TFieldType::I32, &R::A), Field("amount", 2, TFieldType::F32, &R::Amount)};
};
}  // namespace f10rec

void ReadOverlapping(TByteReader& Rd) {
    TOverlapping Rec;
    f10rec::ReadFields(Rd, Rec);
}
