#pragma once
// The suite's INI settings file (System/config.ini and kin): "[Section]" lines and "Key=Value"
// lines; section and key names compare without regard to ASCII case, as the Windows profile
// functions do; values are kept as written (callers trim). Lines starting with ';' or '#' are
// comments. A missing or unreadable file reads as empty. Where a key stands twice, the first
// occurrence wins (a section named twice counts as one).
//
// WriteString changes the text in place: the line that gave the value is replaced, later lines of
// the same key (in any letter case) go, so exactly one is left; every other line, comments and
// blank lines included, stays as it was. UpdateFile writes the text through the atomic writer.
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

    // Sets Key of Section to Value (a key missing is added at the end of the section's first
    // block, a section missing at the end of the text). Key and Value must not hold a line break.
    void WriteString(const std::string& Section, const std::string& Key, const std::string& Value);
    // The settings as text, as the file holds them after UpdateFile.
    const std::string& Text() const { return FText; }
    // Writes the text to the file it was loaded from (or FileName): atomically, keeping a replaced
    // file's mode and making a private file (System/config.ini) the owner's alone.
    bool UpdateFile() const { return SaveToFile(FFileName); }
    bool SaveToFile(const std::string& FileName) const;

private:
    std::map<std::string, std::string> FValues;  // "section\nkey" (lower case) -> value
    std::string FText;
    std::string FFileName;
};

// Surrounding blanks (space, tab, CR, LF) removed.
std::string TrimText(const std::string& Text);
