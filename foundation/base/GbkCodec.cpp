#include "base/GbkCodec.h"

#include <iconv.h>

#include <atomic>
#include <bit>
#include <cstring>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

extern const uint32_t GbkDecodeEntries[0x8000];

namespace {

bool IsUtf8Lead(unsigned char c) { return (c & 0xC0) != 0x80; }

// iconv descriptors are not thread-safe, and opening one costs far more than converting a short
// field. Each direction keeps a few open descriptors: a conversion borrows one for its duration
// and gives it back in the initial shift state. The pools are plain statics behind a mutex rather
// than thread_locals: a thread_local with a destructor keeps the shared library that holds it
// loaded until its thread ends, and the plug-ins built from this code unload after every call.
// A pool is constant-initialised and trivially destructible, so it stays usable while static
// objects are destroyed (a download worker may still convert then); Close only gives the kept
// descriptors back, and later borrowers open and close their own.
class IconvPool {
public:
    constexpr IconvPool(const char* to, const char* from) : To(to), From(from) {}

    iconv_t Take() {
        {
            std::lock_guard<std::mutex> g(FLock);
            if (FCount > 0) return FFree[--FCount];
        }
        return iconv_open(To, From);
    }
    void Give(iconv_t cd) {
        if (cd == (iconv_t)-1) return;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        {
            std::lock_guard<std::mutex> g(FLock);
            if (!FClosed && FCount < Kept) {
                FFree[FCount++] = cd;
                return;
            }
        }
        iconv_close(cd);
    }
    void Close() {
        std::lock_guard<std::mutex> g(FLock);
        FClosed = true;
        while (FCount > 0) iconv_close(FFree[--FCount]);
    }

    const char* const To;
    const char* const From;

private:
    static constexpr int Kept = 8;   // more threads than this convert at once only in bursts
    std::mutex FLock;
    iconv_t FFree[Kept] = {};
    int FCount = 0;
    bool FClosed = false;
};

constinit IconvPool GbkToUtf8Pool("UTF-8", "GB18030");

// Gives the kept descriptors back when the program (or the plug-in) ends.
struct IconvPoolsCloser {
    ~IconvPoolsCloser() {
        GbkToUtf8Pool.Close();
    }
} PoolsCloser;

// One borrowed descriptor, given back however the conversion ends.
class IconvLease {
public:
    explicit IconvLease(IconvPool& pool) : FPool(pool), Cd(pool.Take()) {}
    ~IconvLease() { FPool.Give(Cd); }
    IconvLease(const IconvLease&) = delete;
    IconvLease& operator=(const IconvLease&) = delete;

private:
    IconvPool& FPool;

public:
    const iconv_t Cd;
};

// Decoding of what the table does not hold (four-byte forms, stray bytes): a byte that does not
// decode becomes U+FFFD and decoding goes on.
std::string Convert(IconvPool& pool, std::string_view in, const char* bad) {
    std::string out;
    if (in.empty()) return out;
    IconvLease lease(pool);
    iconv_t cd = lease.Cd;
    if (cd == (iconv_t)-1) return std::string(in);
    out.reserve(in.size() * 2);
    char* inp = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char buf[1024];
    while (inLeft > 0) {
        char* outp = buf;
        size_t outLeft = sizeof buf;
        size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        out.append(buf, size_t(outp - buf));
        if (rc == size_t(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (a cut multi-byte sequence): replace one byte and go on.
            out += bad;
            ++inp;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// The UTF-8 form of every two-byte character (lead 0x81..0xFE, trail 0x40..0xFE but 0x7F), taken
// from iconv itself when the program is built (foundation/generate), so a lookup gives exactly what
// iconv gives and the first name decoded costs no more than the next. A market table holds tens of
// thousands of names; one iconv call per name costs more than reading the rest of the table.
// Each entry: the UTF-8 bytes in the low three bytes, their count in the top byte (0 when iconv
// does not decode the pair alone, and for every pair that is no GBK pair at all: a lead of 0x80
// or 0xFF, a trail below 0x40, 0x7F or 0xFF; such text goes through iconv whole). The table is
// indexed by any lead byte of 0x80 and above and any trail byte, so the decode makes one lookup
// per character and no range tests.
class TwoByteTable {
public:
    // Lead is 0x80 or above; any trail.
    uint32_t At(unsigned char Lead, unsigned char Trail) const { return GbkDecodeEntries[((Lead - 0x80u) << 8) | Trail]; }
};

const TwoByteTable& Table() {
    static constexpr TwoByteTable table;
    return table;
}

// At most three UTF-8 bytes per two GBK bytes, one per ASCII byte, and one byte of room for the
// four-byte store of the last character: the room DecodeByTable writes into.
constexpr size_t TableDecodeRoom(size_t GbkBytes) { return GbkBytes * 3 / 2 + 2; }

// Decodes text of ASCII and two-byte characters through the table straight into Out, which has
// TableDecodeRoom(Gbk.size()) bytes; returns the bytes written, or -1 (Out unspecified) at
// anything else: four-byte forms, stray bytes, a cut character.
[[gnu::always_inline]] inline ptrdiff_t DecodeByTable(std::string_view Gbk, char* const out) {
    char* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(Gbk.data());
    const auto* const end = p + Gbk.size();
    // Pure ASCII is copied without a look at the table.
    while (p < end && *p < 0x80) *o++ = char(*p++);
    if (p == end) return o - out;
    const TwoByteTable& t = Table();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            *o++ = char(c);
            ++p;
            continue;
        }
        if (end - p < 2) return -1;
        const uint32_t e = t.At(c, p[1]);
        const unsigned n = e >> 24;
        if (n == 0) return -1;
        // The three bytes at once (the fourth lands in the room Out keeps beyond the text).
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(o, &e, 4);
        } else {
            o[0] = char(e);
            o[1] = char(e >> 8);
            o[2] = char(e >> 16);
        }
        o += n;
        p += 2;
    }
    return o - out;
}

// The GBK form of every character the decode table knows: the table read backwards, so that an
// encoded text decodes to exactly what was encoded and no converter has to be loaded to write.
// Where two GBK pairs decode to one character, the lower pair is the one written.
class EncodeTable {
public:
    EncodeTable() : FPairs(0x10000, 0) {
        const TwoByteTable& t = Table();
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F) continue;
                const uint32_t e = t.At(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
                const unsigned n = e >> 24;
                if (n < 2) continue;   // ASCII never comes from a pair
                uint32_t cp = 0;
                const unsigned char b0 = uint8_t(e), b1 = uint8_t(e >> 8), b2 = uint8_t(e >> 16);
                if (n == 2) cp = (uint32_t(b0 & 0x1F) << 6) | (b1 & 0x3F);
                else cp = (uint32_t(b0 & 0x0F) << 12) | (uint32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
                if (cp < 0x80 || cp > 0xFFFF || FPairs[cp] != 0) continue;
                FPairs[cp] = uint16_t((lead << 8) | trail);
            }
    }
    uint16_t At(uint32_t CodePoint) const { return CodePoint <= 0xFFFF ? FPairs[CodePoint] : 0; }

private:
    std::vector<uint16_t> FPairs;
};

const EncodeTable& Encoder() {
    static const EncodeTable table;
    return table;
}

// False at a character without a GBK form (or malformed UTF-8); Out unspecified then.
bool EncodeByTable(std::string_view Utf8, std::string& Out) {
    const EncodeTable& t = Encoder();
    Out.clear();
    Out.reserve(Utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(Utf8.data());
    const auto* end = p + Utf8.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            Out += char(c);
            ++p;
            continue;
        }
        uint32_t cp = 0;
        int more = 0;
        if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; more = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; more = 2; }
        else return false;   // four-byte forms lie outside GBK; stray continuation bytes are no text
        if (end - p <= more) return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        const uint16_t pair = t.At(cp);
        if (pair == 0) return false;
        Out += char(pair >> 8);
        Out += char(pair & 0xFF);
        p += more + 1;
    }
    return true;
}

// Test seam: an encoder that cannot be had.
std::atomic<bool> GEncoderBroken{false};

}  // namespace

void GbkToUtf8(std::string_view Gbk, std::string& Out) {
    // A field's text (a code, a name: up to a few dozen bytes) is decoded in one pass on the stack
    // and assigned at its own size, so a short text stays within the string's own buffer; a long
    // text is first looked at whole, so pure ASCII (most blocks) is copied at its own size, and
    // other text is decoded straight into Out (sized once for the longest result, then cut).
    constexpr size_t kField = 64;
    if (Gbk.size() <= kField) {
        char buf[TableDecodeRoom(kField)];
        const ptrdiff_t n = DecodeByTable(Gbk, buf);
        if (n >= 0) Out.assign(buf, size_t(n));
        else Out = Convert(GbkToUtf8Pool, Gbk, "\xEF\xBF\xBD");
        return;
    }
    bool ascii = true;
    for (unsigned char c : Gbk) if (c >= 0x80) { ascii = false; break; }
    if (ascii) {
        Out.assign(Gbk);
        return;
    }
    Out.resize(TableDecodeRoom(Gbk.size()));
    const ptrdiff_t n = DecodeByTable(Gbk, Out.data());
    if (n >= 0) Out.resize(size_t(n));
    else Out = Convert(GbkToUtf8Pool, Gbk, "\xEF\xBF\xBD");
}

size_t GbkToUtf8(std::string_view Gbk, char* Out, size_t Capacity) {
    if (TableDecodeRoom(Gbk.size()) <= Capacity) {
        const ptrdiff_t n = DecodeByTable(Gbk, Out);
        if (n >= 0) return size_t(n);
    }
    // A text longer than the caller allows for, or one the table does not decode alone.
    std::string whole;
    GbkToUtf8(Gbk, whole);
    size_t n = whole.size();
    if (n > Capacity) {
        n = Capacity;
        while (n > 0 && !IsUtf8Lead(static_cast<unsigned char>(whole[n]))) --n;
    }
    std::memcpy(Out, whole.data(), n);
    return n;
}

std::string GbkToUtf8(std::string_view Gbk) {
    std::string out;
    GbkToUtf8(Gbk, out);
    return out;
}

bool TryUtf8ToGbk(std::string_view Utf8, std::string& Gbk) {
    Gbk.clear();
    bool ascii = true;
    for (unsigned char c : Utf8) if (c >= 0x80) { ascii = false; break; }
    if (ascii) {
        Gbk.assign(Utf8);
        return true;
    }
    if (GEncoderBroken.load(std::memory_order_relaxed)) return false;
    return EncodeByTable(Utf8, Gbk);
}

std::string Utf8ToGbk(std::string_view Utf8) {
    std::string gbk;
    if (!TryUtf8ToGbk(Utf8, gbk)) throw EGbkEncodeError("text cannot be encoded as GBK");
    return gbk;
}

std::string Utf8ToGbkLossy(std::string_view Utf8) {
    std::string gbk;
    if (TryUtf8ToGbk(Utf8, gbk)) return gbk;
    // Character by character: what has no GBK form becomes '?'.
    gbk.clear();
    size_t i = 0;
    while (i < Utf8.size()) {
        size_t n = 1;
        while (i + n < Utf8.size() && !IsUtf8Lead(static_cast<unsigned char>(Utf8[i + n]))) ++n;
        std::string one;
        if (TryUtf8ToGbk(Utf8.substr(i, n), one)) gbk += one;
        else gbk += '?';
        i += n;
    }
    return gbk;
}

void SetGbkEncoderBroken(bool Broken) { GEncoderBroken.store(Broken); }

std::string CutGbk(std::string_view Gbk, size_t MaxBytes) {
    if (Gbk.size() <= MaxBytes) return std::string(Gbk);
    // Walk characters from the start: a byte >= 0x81 followed by another byte is a double-byte
    // character (GB18030 four-byte forms are two such pairs for this purpose).
    size_t i = 0;
    while (i < MaxBytes) {
        unsigned char c = static_cast<unsigned char>(Gbk[i]);
        size_t w = (c >= 0x81 && c <= 0xFE && i + 1 < Gbk.size()) ? 2 : 1;
        if (w == 2) {
            unsigned char c2 = static_cast<unsigned char>(Gbk[i + 1]);
            if (c2 >= 0x30 && c2 <= 0x39) w = 4;  // GB18030 four-byte sequence
        }
        if (i + w > MaxBytes) break;
        i += w;
    }
    return std::string(Gbk.substr(0, i));
}

std::string Utf8ToGbkCut(std::string_view Utf8, size_t MaxBytes) {
    return CutGbk(Utf8ToGbk(Utf8), MaxBytes);
}
