#include "uAccountList.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/GbkCodec.h"
#include "base/PayloadLimits.h"
#include "uAccountFiles.h"
#include "base/uCommonFuncs.h"
#include "base/uFileLock.h"

std::string AccountDatFileName() { return AccountFolder() + "Account.dat"; }
std::string AccountKeyFileName() { return AccountFolder() + "Account.key"; }
std::string AccountListLockFileName() { return LockFileNameFor(AccountDatFileName()); }

bool LoadAccountList(TAccountList& Accounts) {
    Accounts.clear();
    std::vector<uint8_t> payload;
    if (!LoadPayload(AccountDatFileName(), payload)) return false;
    CheckAccountDatLength(payload);
    Accounts = ReadAccountDat(payload);
    return true;
}

bool SaveAccountList(const TAccountList& Accounts) {
    return SaveBuiltPayload(AccountDatFileName(), [&] { return WriteAccountDat(Accounts); });
}

std::vector<TAccountKey> ReadAccountKeyPayload(const std::vector<uint8_t>& Payload) {
    TByteReader r(Payload);
    r.Seek(AccountKeyLayout::Count);
    const uint32_t n = r.U32();
    TByteReader::CheckAlloc(n, AccountKeyLayout::Size);
    std::vector<TAccountKey> keys;
    keys.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t base = AccountKeyLayout::Records + size_t(i) * AccountKeyLayout::Size;
        TAccountKey k;
        r.Seek(base + AccountKeyLayout::AccountName); k.AccountName = r.Text(16);
        r.Seek(base + AccountKeyLayout::Hash); k.Hash = r.TextRaw(127);
        keys.push_back(std::move(k));
    }
    return keys;
}

std::vector<uint8_t> WriteAccountKeyPayload(const std::vector<TAccountKey>& Keys) {
    std::vector<uint8_t> out;
    TByteWriter w(out);
    w.U32(static_cast<uint32_t>(Keys.size()));
    for (const TAccountKey& k : Keys) {
        w.Text(k.AccountName, 16);
        w.TextRaw(k.Hash, 127);
    }
    return out;
}

namespace {

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool SameNameIgnoringCase(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

}  // namespace

std::string HashPassword(const std::string& Password) {
    if (!SodiumReady()) return {};
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, Password.data(), Password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return std::string(out);
}

bool VerifyPasswordHash(const std::string& Hash, const std::string& Password) {
    if (Hash.empty() || Hash.size() >= crypto_pwhash_STRBYTES || !SodiumReady()) return false;
    char str[crypto_pwhash_STRBYTES] = {};
    std::memcpy(str, Hash.data(), Hash.size());
    return crypto_pwhash_str_verify(str, Password.data(), Password.size()) == 0;
}

void ReadAccountFiles(const std::string& DatFile, const std::string& KeyFile, TAccountList& Accounts,
                      std::vector<TAccountKey>& Keys) {
    TAccountList accounts;
    std::vector<uint8_t> payload;
    if (!DatFile.empty() && LoadPayload(DatFile, payload)) {
        CheckAccountDatLength(payload);
        accounts = ReadAccountDat(payload);
    }
    std::vector<TAccountKey> keys;
    if (!KeyFile.empty() && LoadPayload(KeyFile, payload)) {
        TByteReader r(payload);
        r.Seek(AccountKeyLayout::Count);
        CheckStoredCount(payload, int64_t(r.U32()), AccountKeyLayout::Records, AccountKeyLayout::Size);
        keys = ReadAccountKeyPayload(payload);
    }
    Accounts = std::move(accounts);
    Keys = std::move(keys);
}

void TAccountBook::Load() { ReadAccountFiles(AccountDatFileName(), AccountKeyFileName(), FAccounts, FKeys); }

TAccountResult TAccountBook::ReplaceUnderHeldLock(TAccountList Accounts, std::vector<TAccountKey> Keys) {
    try {
        Load();
    } catch (const EF10DataError&) {
        // A damaged list opens no account: nothing of it needs a key while the restore runs.
        FAccounts.clear();
        FKeys.clear();
    } catch (const std::exception&) {
        return TAccountResult::Unreadable;
    }
    for (const TAccountRecord& a : Accounts) {
        const bool credential = !a.Password.empty() || std::any_of(Keys.begin(), Keys.end(), [&a](const TAccountKey& k) {
            return k.AccountName == a.AccountName;
        });
        if (credential) continue;
        if (const TAccountKey* now = FindKey(a.AccountName)) Keys.push_back(*now);
    }
    return Commit(std::move(Accounts), std::move(Keys));
}

int TAccountBook::FindAccount(const std::string& Name) const {
    for (size_t i = 0; i < FAccounts.size(); ++i) {
        if (SameNameIgnoringCase(FAccounts[i].AccountName, Name)) return static_cast<int>(i);
    }
    return -1;
}

const TAccountKey* TAccountBook::FindKey(const std::string& Name) const {
    for (const TAccountKey& k : FKeys) {
        if (k.AccountName == Name) return &k;
    }
    return nullptr;
}

bool TAccountBook::CheckPassword(size_t Index, const std::string& Password) const {
    if (Index >= FAccounts.size()) return false;
    const TAccountRecord& a = FAccounts[Index];
    if (const TAccountKey* key = FindKey(a.AccountName)) return VerifyPasswordHash(key->Hash, Password);
    // An account from an older version: its password is still the clear text of Account.dat. An
    // empty clear text is what this version writes beside a key, so a listed account without key
    // and without clear text is one whose key was lost: it never opens.
    return !a.Password.empty() && Password == a.Password;
}

TAccountResult TAccountBook::Commit(TAccountList Accounts, std::vector<TAccountKey> Keys) {
    for (TAccountRecord& a : Accounts) {
        bool hasKey = false;
        for (const TAccountKey& k : Keys) hasKey = hasKey || k.AccountName == a.AccountName;
        if (!hasKey) {
            // A listed account without a key and without a clear text opens with no password at
            // all: it gets no key, so it stays closed (CheckPassword).
            if (a.Password.empty()) continue;
            std::string hash = HashPassword(a.Password);
            if (hash.empty()) return TAccountResult::WriteFailed;
            Keys.push_back({a.AccountName, std::move(hash)});
        }
        a.Password.clear();
    }
    // Keys of names no longer listed go.
    std::erase_if(Keys, [&Accounts](const TAccountKey& k) {
        return std::none_of(Accounts.begin(), Accounts.end(),
                            [&k](const TAccountRecord& a) { return a.AccountName == k.AccountName; });
    });

    // Account.key and Account.dat are two files, so the order of the renames decides what a crash
    // between them leaves. Every listed account must have its key at every point:
    //   1. the keys as before plus every new or changed key (nothing removed yet), so that both the
    //      old and the new list find a key for each of their accounts;
    //   2. the list;
    //   3. the final keys, without those of the accounts that left the list.
    // Adding writes only steps 1 and 2, removing only steps 2 and 3.
    std::vector<TAccountKey> during = Keys;
    for (const TAccountKey& old : FKeys) {
        const bool replaced = std::any_of(Keys.begin(), Keys.end(),
                                          [&old](const TAccountKey& k) { return k.AccountName == old.AccountName; });
        if (!replaced) during.push_back(old);
    }
    auto sameKeys = [](const std::vector<TAccountKey>& A, const std::vector<TAccountKey>& B) {
        if (A.size() != B.size()) return false;
        for (size_t i = 0; i < A.size(); ++i)
            if (A[i].AccountName != B[i].AccountName || A[i].Hash != B[i].Hash) return false;
        return true;
    };
    const bool keysGrow = !sameKeys(during, FKeys);
    if (keysGrow && !SaveBuiltPayload(AccountKeyFileName(), [&] { return WriteAccountKeyPayload(during); }))
        return TAccountResult::WriteFailed;
    if (!SaveAccountList(Accounts)) {
        // The old list stays; so should the old keys, where they can still be written back (when
        // they cannot, the new keys are what the disk holds, and what this book goes on with).
        if (keysGrow && !SaveBuiltPayload(AccountKeyFileName(), [&] { return WriteAccountKeyPayload(FKeys); })) FKeys = during;
        return TAccountResult::WriteFailed;
    }
    FKeys = during;
    FAccounts = std::move(Accounts);
    if (!sameKeys(Keys, during) && !SaveBuiltPayload(AccountKeyFileName(), [&] { return WriteAccountKeyPayload(Keys); })) {
        // The list is written; the keys of the removed accounts are left over and harmless.
        return TAccountResult::Ok;
    }
    FKeys = std::move(Keys);
    return TAccountResult::Ok;
}

std::string TAccountBook::Credential(const std::string& Name) const {
    if (const TAccountKey* key = FindKey(Name)) return "key:" + key->Hash;
    for (const TAccountRecord& a : FAccounts)
        if (a.AccountName == Name) return "text:" + a.Password;
    return {};
}

template <typename TChange>
TAccountResult TAccountBook::UnderLock(TChange Change) {
    EnsureAccountFolder();
    TFileLock lock(AccountListLockFileName());
    if (!lock.Locked()) return lock.Unavailable() ? TAccountResult::NoLock : TAccountResult::Busy;
    try {
        Load();
    } catch (const std::exception&) {
        return TAccountResult::Unreadable;
    }
    return Change();
}

template <typename TChange>
TAccountResult TAccountBook::UnderLockIfUnchanged(size_t Index, TChange Change) {
    // The slow hash check ran on this book's copy, outside the lock; under the lock the change
    // runs only while the key on disk is still the one checked.
    const std::string name = FAccounts[Index].AccountName;
    const std::string checked = Credential(name);
    return UnderLock([&] {
        size_t at = 0;
        if (const TAccountResult r = FindUnchanged(name, checked, at); r != TAccountResult::Ok) return r;
        return Change(at, name);
    });
}

TAccountResult TAccountBook::FindUnchanged(const std::string& Name, const std::string& Checked, size_t& Index) const {
    for (Index = 0; Index < FAccounts.size(); ++Index)
        if (FAccounts[Index].AccountName == Name) break;
    if (Index >= FAccounts.size()) return TAccountResult::NotListed;
    if (Credential(Name) != Checked) return TAccountResult::KeyChanged;
    return TAccountResult::Ok;
}

TAccountResult TAccountBook::Login(size_t Index, const std::string& Password, bool Remember) {
    if (Index >= FAccounts.size()) return TAccountResult::NoSuchAccount;
    if (!CheckPassword(Index, Password)) return TAccountResult::WrongPassword;
    // The slow hash check ran on this book's copy; the files are read again (each is replaced whole
    // by its writers, so no lock is needed to read it) and the login counts only while the account
    // is still listed with the credential checked.
    const std::string name = FAccounts[Index].AccountName;
    const std::string checked = Credential(name);
    try {
        Load();
    } catch (const std::exception&) {
        return TAccountResult::Unreadable;
    }
    size_t at = 0;
    if (const TAccountResult r = FindUnchanged(name, checked, at); r != TAccountResult::Ok) return r;
    const bool flagChanges = FAccounts[at].RememberPassword != (Remember ? 1 : 0);
    const bool clearText = std::any_of(FAccounts.begin(), FAccounts.end(),
                                       [](const TAccountRecord& a) { return !a.Password.empty(); });
    if (!flagChanges && !clearText) return TAccountResult::Ok;
    const TAccountResult written = UnderLockIfUnchanged(at, [&](size_t i, const std::string&) {
        TAccountList accounts = FAccounts;
        accounts[i].RememberPassword = Remember ? 1 : 0;
        return Commit(std::move(accounts), FKeys);
    });
    // Changed by another program between the read and the lock: that answer holds.
    if (written == TAccountResult::NotListed || written == TAccountResult::KeyChanged) return written;
    if (written != TAccountResult::Ok)
        std::fprintf(stderr, "Quendal: %s\n",
                     written == TAccountResult::NoLock ? "帐户列表的锁文件无法创建，记住密码的设置和密码的加密保存留待下次登录。"
                                                       : "帐户列表未能写入，记住密码的设置和密码的加密保存留待下次登录。");
    return TAccountResult::Ok;
}

TAccountResult TAccountBook::AddAccount(const std::string& Name, const std::string& Password, TDateTime Now) {
    // A name that cannot be written as GBK cannot be stored: nothing is created.
    std::string gbk;
    if (!TryUtf8ToGbk(Name, gbk)) return TAccountResult::WriteFailed;
    const std::string stored = StoredAccountName(Name);
    std::string prefix;
    if (!MakeAccountPrefix(stored, prefix)) return TAccountResult::InvalidName;
    std::string hash = HashPassword(Password);
    if (hash.empty()) return TAccountResult::WriteFailed;
    return UnderLock([&] {
        // Compared as stored: two names that differ only beyond the 16th byte would share files.
        for (const TAccountRecord& a : FAccounts) {
            if (a.AccountName == stored) return TAccountResult::NameExists;
        }
        const bool innExisted = FileExists(InnFileName(prefix));
        if (!CreateInnFile(prefix)) return TAccountResult::WriteFailed;

        TAccountList accounts = FAccounts;
        TAccountRecord rec;
        rec.AccountName = stored;
        rec.RememberPassword = 0;
        rec.CreateTime = GbkToUtf8(CutGbk(FormatShortDateTime(Now), 20));
        accounts.push_back(std::move(rec));
        std::vector<TAccountKey> keys = FKeys;
        std::erase_if(keys, [&stored](const TAccountKey& k) { return k.AccountName == stored; });
        keys.push_back({stored, std::move(hash)});
        const TAccountResult result = Commit(std::move(accounts), std::move(keys));
        // An account that could not be listed leaves no file of its own behind.
        if (result != TAccountResult::Ok && !innExisted) DeleteFileIfExists(InnFileName(prefix));
        return result;
    });
}

TAccountResult TAccountBook::ChangePassword(size_t Index, const std::string& OldPassword, const std::string& NewPassword,
                                            TDateTime Now) {
    if (Index >= FAccounts.size()) return TAccountResult::NoSuchAccount;
    if (!CheckPassword(Index, OldPassword)) return TAccountResult::WrongPassword;
    std::string hash = HashPassword(NewPassword);
    if (hash.empty()) return TAccountResult::WriteFailed;
    return UnderLockIfUnchanged(Index, [&](size_t at, const std::string&) {
        TAccountList accounts = FAccounts;
        TAccountRecord& rec = accounts[at];
        rec.Password.clear();
        rec.RememberPassword = 0;
        rec.CreateTime = GbkToUtf8(CutGbk(FormatShortDateTime(Now), 20));
        std::vector<TAccountKey> keys = FKeys;
        std::erase_if(keys, [&rec](const TAccountKey& k) { return k.AccountName == rec.AccountName; });
        keys.push_back({rec.AccountName, std::move(hash)});
        return Commit(std::move(accounts), std::move(keys));
    });
}

TAccountResult TAccountBook::DeleteAccount(size_t Index, const std::string& Password) {
    if (Index >= FAccounts.size()) return TAccountResult::NoSuchAccount;
    if (!CheckPassword(Index, Password)) return TAccountResult::WrongPassword;
    return UnderLockIfUnchanged(Index, [&](size_t at, const std::string& name) {
        TAccountList accounts = FAccounts;
        accounts.erase(accounts.begin() + static_cast<std::ptrdiff_t>(at));
        std::vector<TAccountKey> keys = FKeys;
        bool nameStillListed = false;
        for (const TAccountRecord& a : accounts) nameStillListed = nameStillListed || a.AccountName == name;
        if (!nameStillListed) std::erase_if(keys, [&name](const TAccountKey& k) { return k.AccountName == name; });
        const TAccountResult result = Commit(std::move(accounts), std::move(keys));
        if (result == TAccountResult::Ok) {
            std::string prefix;
            if (MakeAccountPrefix(name, prefix)) DeleteFileIfExists(InnFileName(prefix));
        }
        return result;
    });
}
