#pragma once
// Fund code texts, folder creation and the program folder.
#include <cstdint>
#include <string>
#include <string_view>

// Six-digit text with leading zeros; a number of more than six digits (or negative) gives "".
std::string FormatFundCode(int64_t Code);
// True only for exactly six ASCII digits: the only code text that may reach a path or a URL.
bool IsSixDigitCode(std::string_view Text);
// Creates the folder with all missing parents; errors are swallowed. An account folder on the way
// is created 0700, and tightened to 0700 when found wider (base/uPrivateFiles.h).
void EnsureDirectory(const std::string& Path);
// Appends a '/' when Path does not end with one (empty stays empty).
std::string IncludeTrailingSlash(const std::string& Path);

// The program folder with a trailing '/': TIRROWAN_HOME when set, else the folder of the
// running executable. Data/, System/, Update/ live below it.
std::string ProgramFolder();
// Tests and tools may point the suite at another folder (overrides TIRROWAN_HOME).
void SetProgramFolder(const std::string& Folder);
// ProgramFolder() + "System/", "Data/F10/", "Data/Account/" (created when missing by the caller).
std::string SystemFolder();
std::string F10DataFolder();
std::string AccountFolder();
