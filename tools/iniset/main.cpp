// IniSet FILE SECTION KEY=VALUE...: sets each KEY of [SECTION] in the INI file FILE to VALUE and
// keeps every other line as it is. Section and keys are found whatever their letter case, as the
// suite reads them, and exactly one line of each key is left. The file is replaced atomically
// with the mode it had (System/config.ini, which can hold the proxy password, is the owner's
// alone); a missing file is created, a file that is there but cannot be read is left untouched.
#include <cstdio>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/IniFile.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: IniSet FILE SECTION KEY=VALUE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string file = argv[1];
    const std::string section = argv[2];
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos || TrimText(arg.substr(0, eq)).empty() || arg.find_first_of("\r\n") != std::string::npos)
            return Usage();
        values.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
    }
    if (section.empty() || section.find_first_of("[]\r\n") != std::string::npos) return Usage();

    TIniFile ini;
    // Writing settings read as empty over a file that is there would wipe it.
    if (!ini.Load(file) && FileExists(file)) {
        std::fprintf(stderr, "IniSet: cannot read %s\n", file.c_str());
        return 1;
    }
    for (const auto& [key, value] : values) ini.WriteString(section, key, value);
    std::string failure;
    if (!WriteFileAtomic(file, ini.Text().data(), ini.Text().size(), 0644, TDurability::Synced, &failure)) {
        std::fprintf(stderr, "IniSet: cannot write %s: %s\n", file.c_str(), failure.c_str());
        return 1;
    }
    return 0;
}
