#pragma once
// What the process has mapped, and whether a shared library can be unloaded at all.
//   IsMapped("libDruvaine.so"): a line of /proc/self/maps names a file of that name.
//   GnuUniqueSymbols(path): the dynamic symbols of binding STB_GNU_UNIQUE (what `readelf -Ws`
//   shows as UNIQUE); the loader never unloads a library that defines one.
//   OwnCopy(text): a text with characters of its own, for keeping what a plug-in's widget showed
//   past the plug-in's unloading (a literal's characters lie in the library).
#include <elf.h>

#include <QString>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline bool IsMapped(const std::string& FileName) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, std::string::npos, FileName) == 0) return true;
    }
    return false;
}

// Names of the GNU-unique dynamic symbols of a 64-bit ELF file; {"<unreadable>"} when it is not one.
inline std::vector<std::string> GnuUniqueSymbols(const std::string& Path) {
    std::ifstream f(Path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < sizeof(Elf64_Ehdr) || b[EI_CLASS] != ELFCLASS64) return {"<unreadable>"};
    const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(b.data());
    if (eh->e_shoff + size_t(eh->e_shnum) * sizeof(Elf64_Shdr) > b.size()) return {"<unreadable>"};
    const auto* sh = reinterpret_cast<const Elf64_Shdr*>(b.data() + eh->e_shoff);
    std::vector<std::string> unique;
    for (int i = 0; i < eh->e_shnum; ++i) {
        if (sh[i].sh_type != SHT_DYNSYM || sh[i].sh_link >= eh->e_shnum) continue;
        const Elf64_Shdr& strs = sh[sh[i].sh_link];
        if (sh[i].sh_offset + sh[i].sh_size > b.size() || strs.sh_offset + strs.sh_size > b.size()) return {"<unreadable>"};
        const auto* sym = reinterpret_cast<const Elf64_Sym*>(b.data() + sh[i].sh_offset);
        for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k)
            if (ELF64_ST_BIND(sym[k].st_info) == STB_GNU_UNIQUE && sym[k].st_name < strs.sh_size)
                unique.emplace_back(b.data() + strs.sh_offset + sym[k].st_name);
    }
    return unique;
}

inline QString OwnCopy(const QString& Text) { return QString(Text.constData(), Text.size()); }
