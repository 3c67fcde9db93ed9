#pragma once
// The account list (Data/Account/Account.dat) and the account passwords.
//
// Passwords are never stored in the clear: each account's password is kept as a salted Argon2id
// hash (libsodium crypto_pwhash_str) in Data/Account/Account.key, and the password fields of
// Account.dat and of the account files are written empty. A file written by an older version
// still holds clear-text passwords: such an account is accepted with that password and its
// password turns into a hash at the next write of the list (at the latest, its next successful
// login), after which the clear text is gone from Account.dat. "Remember password" keeps the flag
// only; no password is kept to fill in.
//
// Account.key (container, no F10 header):
//   offset 0  uint32  N, the number of keys
//   offset 4  N records of 145 bytes:
//             0   string[16]   AccountName, as stored in Account.dat
//             17  string[127]  Hash, the crypto_pwhash_str text ("$argon2id$...")
#include <cstddef>
#include <string>
#include <vector>

#include "uAccountRecords.h"
#include "base/uTimeUtils.h"

namespace AccountKeyLayout {
constexpr size_t Count = 0;             // uint32
constexpr size_t Records = 4;
constexpr size_t AccountName = 0;       // string[16]
constexpr size_t Hash = 17;             // string[127]
constexpr size_t Size = 145;
}  // namespace AccountKeyLayout

std::string AccountDatFileName();   // <program folder>/Data/Account/Account.dat
std::string AccountKeyFileName();   // <program folder>/Data/Account/Account.key
// The lock every change of Account.dat and Account.key takes (a restore of the account folder too).
std::string AccountListLockFileName();   // <program folder>/Data/Account/Account.dat.lock

// Account.dat: false and an empty list when missing; throws EF10DataError when damaged.
bool LoadAccountList(TAccountList& Accounts);
// Whole-file atomic write, every password field empty.
[[nodiscard]] bool SaveAccountList(const TAccountList& Accounts);

struct TAccountKey {
    std::string AccountName;
    std::string Hash;
};
std::vector<TAccountKey> ReadAccountKeyPayload(const std::vector<uint8_t>& Payload);
// Reads a list file and a key file of the layouts above (a restore reads them from a backup):
// an empty name or a missing file reads as none; throws EF10DataError when damaged, EFileReadError when unreadable.
void ReadAccountFiles(const std::string& DatFile, const std::string& KeyFile, TAccountList& Accounts,
                      std::vector<TAccountKey>& Keys);
std::vector<uint8_t> WriteAccountKeyPayload(const std::vector<TAccountKey>& Keys);

// Argon2id hash text of a password; empty when hashing fails.
std::string HashPassword(const std::string& Password);
// True when Password matches Hash (false for an empty or malformed hash).
bool VerifyPasswordHash(const std::string& Hash, const std::string& Password);

enum class TAccountResult {
    Ok,
    WrongPassword,   // "密码输入错误!" and kin
    NameExists,      // "该帐户名已经存在!"
    InvalidName,     // empty, or could leave Data/Account/
    NoSuchAccount,
    WriteFailed,     // a file could not be written (nothing in memory changed)
    NotListed,       // the account left the list since this book read it (another window or process)
    KeyChanged,      // the account's password changed since this book read it: nothing written
    Busy,            // another writer held the list's lock too long: nothing written
    NoLock,          // the list's lock file could not be created (read-only folder, full disk): nothing written
    Unreadable,      // Account.dat or Account.key cannot be read now, or is damaged: nothing written
};

// The login window's accounts: the list of Account.dat in file order and their keys. Every change
// is written at once, each file atomically, in an order that keeps a key for every listed account
// at every crash point: new keys before the list, the removal of keys after it.
//
// One writer at a time, never from a stale copy: each change takes the list's lock, reads both
// files afresh, applies its one change (a flag, a key, a record added or removed) to what they hold
// now and writes them; the book's copy then becomes what the files hold. An account is found again
// by its name; a password checked against this book's copy counts only while the account's key on
// disk is still the one checked (else KeyChanged, nothing written). Whatever the answer, after a
// change the book holds the files' current list (Accounts()), so the window can show it.
class TAccountBook {
public:
    // Reads Account.dat and Account.key (missing files: none); throws EF10DataError when damaged,
    // EFileReadError when they cannot be read.
    void Load();

    const TAccountList& Accounts() const { return FAccounts; }
    // Index of the first account whose name equals Name ignoring letter case, or -1.
    int FindAccount(const std::string& Name) const;
    // True when Password opens the account: against its hash, or for an account that has none yet,
    // against the clear text Account.dat still holds (compared exactly, and never when it is empty).
    bool CheckPassword(size_t Index, const std::string& Password) const;

    // Checks the password against the list as the files hold it now and opens the account: a login
    // only reads. Where the remember flag changes, or a clear-text password is left to turn into a
    // hash, the list is written too; a write that cannot be made (a full disk, a read-only folder,
    // a held lock) is logged and tried again at the next login, and the login stands. Password is
    // compared exactly as typed (no trimming).
    TAccountResult Login(size_t Index, const std::string& Password, bool Remember);
    // Adds an account: the name as stored (cut to 16 bytes) must be new (case-sensitive) and valid;
    // writes the empty <prefix>.inn, then the key and the list. Now gives CreateTime.
    TAccountResult AddAccount(const std::string& Name, const std::string& Password, TDateTime Now);
    // The old password must open the account; the new one replaces it, RememberPassword is reset and
    // CreateTime becomes Now.
    TAccountResult ChangePassword(size_t Index, const std::string& OldPassword, const std::string& NewPassword,
                                  TDateTime Now);
    // Asks for the account's password; deletes <prefix>.inn, the record and its key. The account's
    // .rec, .din and .our stay (a new account of the same name takes them over).
    TAccountResult DeleteAccount(size_t Index, const std::string& Password);

    // A restore of the account folder: puts Accounts and Keys (the list and keys of a backup) in
    // place of what Account.dat and Account.key hold now, in the same crash-safe order as every
    // change (so each listed account opens with one password at every point). A listed account
    // that the backup gives neither a key nor a clear text keeps the key it has now. The caller
    // holds the list's lock (AccountListLockFileName); damaged current files count as empty, files
    // that cannot be read now give Unreadable and nothing is written.
    TAccountResult ReplaceUnderHeldLock(TAccountList Accounts, std::vector<TAccountKey> Keys);

private:
    // Hashes every clear-text password that has no key yet, then writes Account.key and
    // Account.dat. On success the lists become Accounts/Keys (with the clear texts dropped).
    TAccountResult Commit(TAccountList Accounts, std::vector<TAccountKey> Keys);
    const TAccountKey* FindKey(const std::string& Name) const;
    // Takes the list's lock, reads both files into the book and runs Change on the book's copy
    // (Change writes through Commit). Busy or Unreadable without running Change.
    template <typename TChange> TAccountResult UnderLock(TChange Change);
    // The account's credential as this book read it: its key's hash, or the legacy clear text.
    std::string Credential(const std::string& Name) const;
    // Under the lock: the index of Name in the fresh list, or NotListed / KeyChanged when the
    // account left the list or its credential is no longer Checked.
    TAccountResult FindUnchanged(const std::string& Name, const std::string& Checked, size_t& Index) const;
    // UnderLock for a change of the listed account Index whose password was checked: Change(at,
    // name) runs with the account's index in the fresh list, unless the account left the list or
    // its credential changed since (NotListed / KeyChanged).
    template <typename TChange> TAccountResult UnderLockIfUnchanged(size_t Index, TChange Change);

    TAccountList FAccounts;
    std::vector<TAccountKey> FKeys;
};
