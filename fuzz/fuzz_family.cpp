// One reader family of f10dump (the dump_<family>.cpp linked beside this file): the first input
// byte picks one of the family's readers, the rest is the unpacked payload handed to it. For a
// reader chosen by header, the payload's group and kind bytes are set to the reader's, so that
// every input reaches the record reader; for one chosen by name, the name is a known one it takes.
#include <cstdint>
#include <exception>
#include <string>

#include "F10Dump.h"
#include "FuzzSeeds.h"
#include "container/uZLibCompress.h"

namespace {

const char* const KnownNames[] = {"Account.dat",  "Account.key",     "fuzz.rec",          "fuzz.din",
                                  "fuzz.our",     "fuzz.inn",        "fuzz.out",          "FundSsgk.F10",
                                  "EstimateInfo.F10", "Estimate.F10", "Attention.our",     "Routes.dat",
                                  "FundCodeTable.F10", "FundBonus.F10", "ZelvarEngine.F10", "Olvenar.F10",
                                  "ZelvarNews.F10", "ForeCast.dat"};

std::string NameFor(const FileDumper& D) {
    if (!D.MatchName) return "fuzz.F10";
    for (const char* n : KnownNames)
        if (D.MatchName(n)) return n;
    return "fuzz.F10";
}

// The payload of a sample file for dumper D (unpacked when D takes packed files), or false.
bool SamplePayload(const FileDumper& D, const std::string& Path, const std::vector<uint8_t>& Bytes,
                   std::vector<uint8_t>& Payload) {
    const std::string base = Path.substr(Path.find_last_of('/') + 1);
    const bool byName = D.MatchName && D.MatchName(base);
    if (D.MatchName && !byName) return false;
    try {
        Payload = (D.MatchName && !D.Packed) ? Bytes : UnpackContainer(Bytes.data(), Bytes.size());
    } catch (const std::exception&) {
        return false;
    }
    if (byName) return true;
    for (const FileDumper& other : Dumpers())
        if (other.MatchName && other.MatchName(base)) return false;   // another reader's file
    if (Payload.size() < F10HeaderSize) return false;
    return (D.Group < 0 || D.Group == Payload[9]) && (D.Kind < 0 || D.Kind == Payload[10]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::SmallAllocations();
    // What the dump keeps of a long array does not change the paths an input takes.
    Json::SetCaps(64, 64u << 10);
    fuzzseeds::MakeSeeds([](const std::string& Path, const std::vector<uint8_t>& Bytes) {
        const auto& all = Dumpers();
        for (size_t i = 0; i < all.size(); ++i) {
            std::vector<uint8_t> payload;
            if (!SamplePayload(all[i], Path, Bytes, payload)) continue;
            std::vector<uint8_t> seed{static_cast<uint8_t>(i)};
            seed.insert(seed.end(), payload.begin(), payload.end());
            return seed;
        }
        return std::vector<uint8_t>();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const auto& all = Dumpers();
    if (all.empty() || Size < 1) return 0;
    const FileDumper& d = all[Data[0] % all.size()];
    Json::ResetCaps();
    DumpInput in;
    in.BaseName = NameFor(d);
    in.Path = "/fuzz/" + in.BaseName;
    std::vector<uint8_t>& payload = in.Payload.Bytes();
    payload.assign(Data + 1, Data + Size);
    in.HasHeader = d.MatchName ? d.HasHeader : true;
    if (in.HasHeader && payload.size() >= F10HeaderSize && !d.MatchName) {
        if (d.Group >= 0) payload[9] = static_cast<uint8_t>(d.Group);
        if (d.Kind >= 0) payload[10] = static_cast<uint8_t>(d.Kind);
    }
    try {
        in.Raw = (d.MatchName && !d.Packed) ? payload : PackContainer(payload.data(), payload.size());
        in.Payload.Seek(0);
        if (in.HasHeader) {
            ReadF10Header(in.Payload, in.Header);
            in.Payload.Seek(0);
        }
        Json record = Json::object();
        d.Dump(in, record);
        (void)record.dump();
    } catch (const std::exception&) {
        // A damaged file is refused with an error; only a crash or a sanitizer report is a finding.
    }
    return 0;
}
