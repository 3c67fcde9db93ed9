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

// What one line of the text is: a section header (its name), a key line (its key and value), or
// anything else (blank, comment, a line without '=').
enum class TLineKind { Other, Section, Key };
struct TIniLine {
    TLineKind Kind = TLineKind::Other;
    std::string Name;   // section name or key, as written
    std::string Value;  // for a key line
};

TIniLine ParseLine(const std::string& Raw) {
    TIniLine r;
    const std::string line = TrimText(Raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') return r;
    if (line.front() == '[') {
        const size_t close = line.find(']');
        if (close != std::string::npos) {
            r.Kind = TLineKind::Section;
            r.Name = line.substr(1, close - 1);
        }
        return r;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return r;
    r.Kind = TLineKind::Key;
    r.Name = line.substr(0, eq);
    r.Value = line.substr(eq + 1);
    return r;
}

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// The lines of Text without their '\n' (a '\r' before it stays with the line); a text ending in
// a line break has no empty line after it.
std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < Text.size()) {
        const size_t nl = Text.find('\n', pos);
        if (nl == std::string::npos) {
            lines.push_back(Text.substr(pos));
            break;
        }
        lines.push_back(Text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return lines;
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
    FText.clear();
    FFileName = FileName;
    std::vector<uint8_t> bytes;
    // Settings files are small; a huge file is not a settings file.
    if (!ReadWholeFile(FileName, bytes, 1u << 20)) return false;
    LoadFromText(std::string(bytes.begin(), bytes.end()));
    return true;
}

void TIniFile::LoadFromText(const std::string& Text) {
    FValues.clear();
    FText = Text;
    std::string section;
    // A UTF-8 byte-order mark at the start is not part of the first line.
    const size_t start = Text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    for (const std::string& raw : SplitLines(Text.substr(start))) {
        const TIniLine line = ParseLine(raw);
        if (line.Kind == TLineKind::Section) section = line.Name;
        // The first occurrence wins, as with the Windows profile functions.
        if (line.Kind == TLineKind::Key) FValues.emplace(KeyOf(section, line.Name), line.Value);
    }
}

void TIniFile::WriteString(const std::string& Section, const std::string& Key, const std::string& Value) {
    const bool bom = FText.compare(0, 3, kByteOrderMark) == 0;
    std::vector<std::string> lines = SplitLines(FText.substr(bom ? 3 : 0));
    // New lines end as the text's lines do ("\r\n" in a file written on Windows).
    const bool crlf = !lines.empty() && !lines.front().empty() && lines.front().back() == '\r';
    const std::string newLine = TrimText(Key) + "=" + Value + (crlf ? "\r" : "");
    const std::string wanted = KeyOf(Section, Key);

    std::string section;
    bool set = false;
    long firstBlockEnd = -1;  // after the last key or header line of the section's first block
    bool inFirstBlock = false;
    for (size_t i = 0; i < lines.size();) {
        const TIniLine line = ParseLine(lines[i]);
        if (line.Kind == TLineKind::Section) {
            section = line.Name;
            const bool match = Lower(TrimText(section)) == Lower(TrimText(Section));
            inFirstBlock = match && firstBlockEnd < 0;
            if (inFirstBlock) firstBlockEnd = long(i) + 1;
        } else if (line.Kind == TLineKind::Key && KeyOf(section, line.Name) == wanted) {
            if (set) {
                // A later occurrence would never be read; leaving it would leave two values.
                lines.erase(lines.begin() + long(i));
                continue;
            }
            lines[i] = newLine;
            set = true;
        }
        if (inFirstBlock && line.Kind == TLineKind::Key) firstBlockEnd = long(i) + 1;
        ++i;
    }
    if (!set) {
        if (firstBlockEnd >= 0) {
            lines.insert(lines.begin() + firstBlockEnd, newLine);
        } else {
            lines.push_back("[" + TrimText(Section) + "]" + (crlf ? "\r" : ""));
            lines.push_back(newLine);
        }
    }
    std::string text = bom ? kByteOrderMark : "";
    for (const std::string& line : lines) text += line + "\n";
    LoadFromText(text);
}

bool TIniFile::SaveToFile(const std::string& FileName) const {
    return WriteFileAtomic(FileName, FText.data(), FText.size());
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
