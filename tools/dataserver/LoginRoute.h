#pragma once
// The login stand-in's server side: POST /F10DATA/Login (path matched without regard to case) with
// the form fields UserName and Password. The users file holds one "name:hash" line per user, the
// hash a salted Argon2id string (libsodium crypto_pwhash_str); '#' starts a comment line. A user
// whose password verifies receives the login result file: LoginResult.F10 beside the users file
// (bulletin text and link; a link starting with '/' is taken below this server), with the user's
// name as the user text. Anything else answers 403. The users file itself is never served.
#include <cstdint>
#include <string>
#include <vector>

class TFileTreeServer;

// Registers the route (before the server starts). Without a users file nobody can log in.
void AddLoginRoute(TFileTreeServer& Server, const std::string& UsersFile);

// True when Name is in the users file and Password verifies against its hash. A name the file
// does not hold costs the same hash verification (against a decoy), so that the time of a refusal
// does not tell which users exist. An attempt verified before (the same name and password against
// the same stored hash) is answered from memory, whether the name exists or not.
bool CheckUserPassword(const std::string& UsersFile, const std::string& Name, const std::string& Password);
// The packed login result for Name; BaseUrl completes a link that starts with '/'.
std::vector<uint8_t> BuildLoginResponse(const std::string& UsersFile, const std::string& Name, const std::string& BaseUrl);
// One line of a users file for Name and Password (a fresh salt each time); "" when hashing fails.
std::string MakeUserLine(const std::string& Name, const std::string& Password);
