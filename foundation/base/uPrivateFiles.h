#pragma once
// Private files: the account folder (a folder named Data/Account, wherever its program folder
// lies) holds the owner's trades and password hashes, and System/config.ini can hold the proxy
// password. Whoever writes them, they are the owner's alone: EnsureDirectory creates an account
// folder 0700 and tightens one it finds wider; WriteFileAtomic writes such a file 0600, and a
// replaced one keeps only its owner's bits (a file others could read is tightened, not kept).
#include <string>

// True for a path whose last two parts are Data/Account (a trailing '/' allowed).
bool IsAccountFolderPath(const std::string& Path);
// True for a file in an account folder, and for System/config.ini.
bool IsPrivateFilePath(const std::string& FileName);
