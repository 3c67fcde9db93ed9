#include "base/IniFile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/AtomicFile.h"

namespace {

std::string Lower(const std::string& S) {
    std::string r = S;
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string KeyOf(const std::string& Section, const std::string& Key) {
    return Lower(TrimText(Section)) + '\n' + Lower(TrimText(Key));
}

}  // namespace

std::string TrimText(const std::string& Text) {
    const char* blanks = " \t\r\n";
    size_t b = Text.find_first_not_of(blanks);
    if (b == std::string::npos) return std::string();
    size_t e = Text.find_last_not_of(blanks);
    return Text.substr(b, e - b + 1);
}

bool TIniFile::Load(const std::string& FileName) {
    FValues.clear();
    std::vector<uint8_t> bytes;
    // Settings files are small; a huge file is not a settings file.
    if (!ReadWholeFile(FileName, bytes, 1u << 20)) return false;
    LoadFromText(std::string(bytes.begin(), bytes.end()));
    return true;
}

void TIniFile::LoadFromText(const std::string& Text) {
    FValues.clear();
    std::string section;
    size_t pos = 0;
    // A UTF-8 byte-order mark at the start is not part of the first line.
    if (Text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos <= Text.size()) {
        size_t nl = Text.find('\n', pos);
        std::string line = TrimText(Text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
        pos = nl == std::string::npos ? Text.size() + 1 : nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close != std::string::npos) section = line.substr(1, close - 1);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = KeyOf(section, line.substr(0, eq));
        // The first occurrence wins, as with the Windows profile functions.
        FValues.emplace(key, line.substr(eq + 1));
    }
}

bool TIniFile::HasKey(const std::string& Section, const std::string& Key) const {
    return FValues.count(KeyOf(Section, Key)) != 0;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Key, const std::string& Default) const {
    auto it = FValues.find(KeyOf(Section, Key));
    return it == FValues.end() ? Default : it->second;
}

long long TIniFile::ReadInteger(const std::string& Section, const std::string& Key, long long Default) const {
    auto it = FValues.find(KeyOf(Section, Key));
    if (it == FValues.end()) return Default;
    std::string t = TrimText(it->second);
    if (t.empty()) return Default;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || end == t.c_str() || *end != '\0') return Default;
    return v;
}
