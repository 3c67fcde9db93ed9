// The registry of the file families f10dump understands (shared with the fuzz targets).
#include <cctype>

#include "F10Dump.h"

namespace {
// A function-local static is built on first use, so registrars in other files' static initialisers
// can add to it whatever order those files initialise in.
std::vector<FileDumper>& Registry() {
    static std::vector<FileDumper> r;
    return r;
}

std::string Lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void RegisterDumper(FileDumper d) { Registry().push_back(std::move(d)); }
const std::vector<FileDumper>& Dumpers() { return Registry(); }

bool NameIs(const std::string& baseName, const char* name) { return Lower(baseName) == Lower(name); }

// Compares the lowered tail; a suffix longer than the name never matches.
bool NameEndsWith(const std::string& baseName, const char* suffix) {
    std::string b = Lower(baseName), s = Lower(suffix);
    return b.size() >= s.size() && b.compare(b.size() - s.size(), s.size(), s) == 0;
}
