#pragma once
// The two outside interfaces the suite calls: the securities code table (IIstravel, library
// Istravel) and the configuration center (ICorvaneCenter, library Corvane). Both are abstract,
// reference-counted C++ interfaces handed out by extern "C" factories; a factory returns a new
// object holding one reference, which the caller gives back with Release. TIntfPtr keeps a
// reference the way an interface variable does. Texts cross as zero-terminated UTF-8; a text
// returned by an operation stays valid on the calling thread until that thread's next call of
// the same operation, so callers copy it at once.
#include <cstddef>
#include <cstdint>
#include <utility>

class IRefCounted {
public:
    virtual int32_t AddRef() = 0;
    // Frees the object when the last reference goes.
    virtual int32_t Release() = 0;

protected:
    virtual ~IRefCounted() = default;
};

// One entry of the code table as GetEntry hands it out.
struct TCodeTableEntry {
    int32_t Code = 0;
    char Name[100] = {};   // UTF-8, zero-terminated
};

// Kinds that the code table reports (GetCodeType); the F10 window treats 20 as closed-end.
constexpr int32_t CodeTypeNone = 0;
constexpr int32_t CodeTypeOpenEnd = 10;
constexpr int32_t CodeTypeClosedEnd = 20;
constexpr int32_t CodeTypeMoneyMarket = 30;
constexpr int32_t CodeTypeMarketTable = 90;

class IIstravel : public IRefCounted {
public:
    // Loads the table file (System/FundCodeTable.F10); a damaged or missing file leaves the table empty.
    virtual void LoadFromFile(const char* FileName) = 0;
    // The code's kind (CodeType*); CodeTypeNone for a code not in the table.
    virtual int32_t GetCodeType(int32_t Code) = 0;
    // Six digits with leading zeros for any code 0..999999, "" otherwise.
    virtual const char* GetCodeText(int32_t Code) = 0;
    // Position of the code in the table, -1 when absent.
    virtual int32_t IndexOfCode(int32_t Code) = 0;
    // Fills Entry with the entry at Index; false (Entry zeroed) when Index is out of range.
    virtual bool GetEntry(int32_t Index, TCodeTableEntry* Entry) = 0;
    // Codes matching the typed text, comma-separated: digits match codes from their start,
    // letters match the pinyin initials of the name from their start (any case), other text
    // matches within the name. Kind -1 takes every kind, another value only that kind.
    virtual const char* Search(const char* Text, int32_t Kind) = 0;
    virtual int32_t GetCount() = 0;
};

class ICorvaneCenter : public IRefCounted {
public:
    // The data server's base URL: [Server] Host of System/config.ini + "/F10DATA/XFile/"
    // (ends with '/'); "" when no usable http(s) host is configured.
    virtual const char* GetBaseURL() = 0;
    virtual void SetLoginUser(const char* Text) = 0;
    virtual void SetProxyActive(int32_t Value) = 0;
    virtual void SetProxyType(int32_t Value) = 0;
    virtual void SetProxyAddr(const char* Text) = 0;
    virtual void SetProxyPort(int32_t Value) = 0;
    virtual void SetProxyUserName(const char* Text) = 0;
    virtual void SetProxyPassword(const char* Text) = 0;
    virtual int32_t GetLoginState() = 0;
    virtual void SetLoginState(int32_t Value) = 0;
    virtual bool IsLoggedIn() = 0;
    // Read back what the center holds (the password is never handed out).
    virtual const char* GetLoginUser() = 0;
    virtual int32_t GetProxyActive() = 0;
    virtual int32_t GetProxyType() = 0;
    virtual const char* GetProxyAddr() = 0;
    virtual int32_t GetProxyPort() = 0;
    virtual const char* GetProxyUserName() = 0;
    virtual bool HasProxyPassword() = 0;
    // [Server] WebHost (defaults to Host), without a trailing '/'.
    virtual const char* GetWebHost() = 0;
};

extern "C" {
IIstravel* CreateIstravelObject();
ICorvaneCenter* CreateCorvaneCenterObject();
}

// An owned reference to an interface: copies add a reference, destruction releases it.
template <class T>
class TIntfPtr {
public:
    TIntfPtr() = default;
    TIntfPtr(std::nullptr_t) {}
    // Takes a new reference to P (P keeps its own).
    explicit TIntfPtr(T* P) : FPtr(P) { if (FPtr) FPtr->AddRef(); }
    // Adopts the reference that a factory returned.
    static TIntfPtr Adopt(T* P) {
        TIntfPtr r;
        r.FPtr = P;
        return r;
    }
    TIntfPtr(const TIntfPtr& O) : FPtr(O.FPtr) { if (FPtr) FPtr->AddRef(); }
    TIntfPtr(TIntfPtr&& O) noexcept : FPtr(std::exchange(O.FPtr, nullptr)) {}
    TIntfPtr& operator=(TIntfPtr O) noexcept {
        std::swap(FPtr, O.FPtr);
        return *this;
    }
    ~TIntfPtr() { if (FPtr) FPtr->Release(); }

    T* get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    void reset() { TIntfPtr().swapWith(*this); }

private:
    void swapWith(TIntfPtr& O) { std::swap(FPtr, O.FPtr); }
    T* FPtr = nullptr;
};
