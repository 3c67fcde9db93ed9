// f10dump: prints any data file of the suite (packed or not) as its header and decoded record.
//   f10dump [--json] FILE
// Exit 1 with a one-line error on a file that cannot be read or unpacked. Arrays in the output are
// capped (see Json::push), in proportion to the file's own bytes: a whole market table of
// thousands of funds dumps whole, while a small file whose counts promise millions of records
// still dumps a few MB; a capped dump carries a "note" member and says so on stderr.
#include "F10Dump.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>

#include "base/AtomicFile.h"
#include "container/uZLibCompress.h"

static Json HeaderJson(const TF10Header& h) {
    Json j = Json::object();
    j.set("verMajor", unsigned(h.VerMajor));
    j.set("verMinor", unsigned(h.VerMinor));
    j.set("group", unsigned(h.Group));
    j.set("kind", unsigned(h.Kind));
    return j;
}

int main(int argc, char** argv) {
    bool json = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) json = true;
        else if (!path) path = argv[i];
        else path = nullptr, i = argc;
    }
    if (!path) {
        std::fprintf(stderr, "usage: f10dump [--json] FILE\n");
        return 2;
    }
    try {
        DumpInput in;
        in.Path = path;
        const char* slash = std::strrchr(path, '/');
        in.BaseName = slash ? slash + 1 : path;
        if (!ReadWholeFile(in.Path, in.Raw)) {
            std::fprintf(stderr, "f10dump: cannot read %s\n", path);
            return 1;
        }
        const FileDumper* chosen = nullptr;
        for (const auto& d : Dumpers())
            if (d.MatchName && d.MatchName(in.BaseName)) { chosen = &d; break; }

        bool packed = chosen ? chosen->Packed : true;
        if (packed) {
            in.Payload.Bytes() = UnpackContainer(in.Raw.data(), in.Raw.size());
        } else {
            in.Payload.Bytes() = in.Raw;
        }
        in.Payload.Seek(0);
        // Room for what the file's bytes can really hold: 256 bytes of output memory per byte of
        // payload (a market table's entry of 66 bytes takes about 6 KB), from 8 MiB up to 256 MiB.
        Json::SetCaps(Json::MaxArrayItems, std::clamp<size_t>(in.Payload.Size() * 256, 8u << 20, 256u << 20));
        in.HasHeader = chosen ? chosen->HasHeader : true;
        if (in.HasHeader) {
            if (ReadF10Header(in.Payload, in.Header) < F10HeaderSize) {
                std::fprintf(stderr, "f10dump: %s: payload shorter than its header\n", path);
                return 1;
            }
            in.Payload.Seek(0);
        }
        if (!chosen) {
            for (const auto& d : Dumpers()) {
                if (d.MatchName) continue;
                if ((d.Group < 0 || d.Group == in.Header.Group) && (d.Kind < 0 || d.Kind == in.Header.Kind)) {
                    chosen = &d;
                    break;
                }
            }
        }
        Json record = Json::object();
        if (chosen) chosen->Dump(in, record);
        Json out = Json::object();
        out.set("header", in.HasHeader ? HeaderJson(in.Header) : Json());
        out.set("record", chosen ? std::move(record) : Json());
        if (Json::OmittedItems() > 0) {
            const std::string note = "output capped: " + std::to_string(Json::OmittedItems()) +
                                     " array items left out (at most " + std::to_string(Json::MaxArrayItems) +
                                     " per array and " + std::to_string(Json::MaxKeptBytes >> 20) + " MiB in all)";
            out.set("note", note);
            std::fprintf(stderr, "f10dump: %s: %s\n", path, note.c_str());
        }
        if (json) {
            std::printf("%s\n", out.dump().c_str());
        } else {
            std::printf("file: %s\n", path);
            std::printf("kind: %s\n", chosen ? chosen->Name : "unknown (header only)");
            std::printf("payload bytes: %zu\n", in.Payload.Size());
            std::printf("%s\n", out.dump(2).c_str());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "f10dump: %s: %s\n", path, e.what());
        return 1;
    }
}
