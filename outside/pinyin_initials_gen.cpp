// Writes the table of pinyin initials of the Han characters of GB2312 (rows 16 to 87) as ICU's
// transliterator gives them: a C++ source defining TablePinyinInitial. Run at build time.
//   pinyin_initials_gen OUTPUT
#include <cstdio>
#include <map>
#include <string>

#include "PinyinInitial.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pinyin_initials_gen OUTPUT\n");
        return 2;
    }
    std::map<UChar32, char> initials;
    ForEachGb2312Han([&](UChar32 c) {
        const char initial = IcuPinyinInitial(c);
        initials[c] = initial ? initial : '-';
    });
    if (initials.size() < 6000) {
        std::fprintf(stderr, "pinyin_initials_gen: only %zu characters of GB2312 found\n", initials.size());
        return 1;
    }
    const UChar32 first = initials.begin()->first, last = initials.rbegin()->first;
    FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    std::fprintf(out, "// Made by pinyin_initials_gen from ICU's Han-Latin transliterator: the pinyin initial of\n"
                      "// every Han character of GB2312, '-' where it has none, 0 outside the table.\n"
                      "#include \"PinyinInitial.h\"\n\nnamespace {\nconstexpr char32_t kFirst = 0x%X, kLast = 0x%X;\n"
                      "const char kInitials[] =\n",
                 unsigned(first), unsigned(last));
    std::string line;
    for (UChar32 c = first; c <= last; ++c) {
        auto it = initials.find(c);
        if (it == initials.end()) line += "\\000";   // three digits: no letter or digit after it is read into it
        else line += it->second;
        if (line.size() >= 96 || c == last) {
            std::fprintf(out, "    \"%s\"\n", line.c_str());
            line.clear();
        }
    }
    std::fprintf(out, "    ;\n}  // namespace\n\nchar TablePinyinInitial(char32_t C) {\n"
                      "    return C < kFirst || C > kLast ? 0 : kInitials[C - kFirst];\n}\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
