#pragma once
// Read-only INI settings file (System/config.ini and kin): "[Section]" lines and "Key=Value"
// lines; section and key names compare without regard to ASCII case, as the Windows profile
// functions do; values are kept as written (callers trim). Lines starting with ';' or '#' are
// comments. A missing or unreadable file reads as empty.
#include <map>
#include <string>

class TIniFile {
public:
    TIniFile() = default;
    explicit TIniFile(const std::string& FileName) { Load(FileName); }

    // False when the file cannot be read (the settings are then empty).
    bool Load(const std::string& FileName);
    void LoadFromText(const std::string& Text);

    bool HasKey(const std::string& Section, const std::string& Key) const;
    std::string ReadString(const std::string& Section, const std::string& Key, const std::string& Default = "") const;
    // Decimal integer (surrounding blanks allowed); Default when missing or not a number.
    long long ReadInteger(const std::string& Section, const std::string& Key, long long Default = 0) const;

private:
    std::map<std::string, std::string> FValues;  // "section\nkey" (lower case) -> value
};

// Surrounding blanks (space, tab, CR, LF) removed.
std::string TrimText(const std::string& Text);
