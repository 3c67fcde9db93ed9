#include "GbkCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

bool IsUtf8Lead(unsigned char c) { return (c & 0xC0) != 0x80; }

// iconv descriptors are not thread-safe: each thread keeps its own, one per direction, opened
// on first use. Opening one costs far more than converting a short field, and a market table
// converts tens of thousands of names in one read. The shift state is reset before each use.
struct ThreadIconv {
    const char* To;
    const char* From;
    iconv_t Cd = (iconv_t)-1;
    ThreadIconv(const char* to, const char* from) : To(to), From(from) {}
    ~ThreadIconv() {
        if (Cd != (iconv_t)-1) iconv_close(Cd);
    }
    iconv_t Get() {
        if (Cd == (iconv_t)-1) Cd = iconv_open(To, From);
        if (Cd != (iconv_t)-1) iconv(Cd, nullptr, nullptr, nullptr, nullptr);
        return Cd;
    }
};

std::string Convert(ThreadIconv& conv, std::string_view in, const char* bad) {
    const bool utf8Source = std::string_view(conv.From) == "UTF-8";
    std::string out;
    if (in.empty()) return out;
    iconv_t cd = conv.Get();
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
            // Skip the offending character whole: one byte for GBK input, a lead byte and its
            // continuation bytes for UTF-8 input.
            ++inp;
            --inLeft;
            if (utf8Source)
                while (inLeft > 0 && !IsUtf8Lead(static_cast<unsigned char>(*inp))) { ++inp; --inLeft; }
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// The UTF-8 form of every two-byte character (lead 0x81..0xFE, trail 0x40..0xFE but 0x7F), taken
// once from iconv itself, so a lookup gives exactly what iconv gives. A market table holds tens of
// thousands of names; one iconv call per name costs more than reading the rest of the table.
// Each entry: the UTF-8 bytes in the low three bytes, their count in the top byte (0 when iconv
// does not decode the pair alone; such text goes through iconv whole).
class TwoByteTable {
public:
    static constexpr unsigned Leads = 0xFE - 0x81 + 1;
    static constexpr unsigned Trails = 0xFE - 0x40 + 1;

    TwoByteTable() : FEntries(Leads * Trails, 0) {
        iconv_t cd = iconv_open("UTF-8", "GB18030");
        if (cd == (iconv_t)-1) return;
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F) continue;
                char in[2] = {char(lead), char(trail)};
                char out[8];
                char* inp = in;
                char* outp = out;
                size_t inLeft = 2, outLeft = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
                const size_t n = size_t(outp - out);
                if (rc == size_t(-1) || inLeft != 0 || n == 0 || n > 3) continue;
                uint32_t e = uint32_t(n) << 24;
                for (size_t i = 0; i < n; ++i) e |= uint32_t(uint8_t(out[i])) << (8 * i);
                FEntries[(lead - 0x81) * Trails + (trail - 0x40)] = e;
            }
        iconv_close(cd);
    }
    uint32_t At(unsigned char Lead, unsigned char Trail) const {
        return FEntries[(Lead - 0x81u) * Trails + (Trail - 0x40u)];
    }

private:
    std::vector<uint32_t> FEntries;
};

const TwoByteTable& Table() {
    static const TwoByteTable table;
    return table;
}

// Decodes text of ASCII and two-byte characters through the table; false (Out unspecified) at
// anything else: four-byte forms, stray bytes, a cut character.
bool DecodeByTable(std::string_view Gbk, std::string& Out) {
    const TwoByteTable& t = Table();
    // At most three UTF-8 bytes per two GBK bytes, one per ASCII byte.
    char buf[512];
    std::string heap;
    char* out = buf;
    if (Gbk.size() * 3 / 2 + 2 > sizeof buf) {
        heap.resize(Gbk.size() * 3 / 2 + 2);
        out = heap.data();
    }
    char* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(Gbk.data());
    const auto* end = p + Gbk.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            *o++ = char(c);
            ++p;
            continue;
        }
        if (c == 0x80 || c == 0xFF || end - p < 2) return false;
        const unsigned char c2 = p[1];
        if (c2 < 0x40 || c2 == 0x7F || c2 == 0xFF) return false;
        const uint32_t e = t.At(c, c2);
        const unsigned n = e >> 24;
        if (n == 0) return false;
        o[0] = char(e);
        o[1] = char(e >> 8);
        o[2] = char(e >> 16);
        o += n;
        p += 2;
    }
    Out.assign(out, size_t(o - out));
    return true;
}

}  // namespace

std::string GbkToUtf8(std::string_view Gbk) {
    // Pure ASCII needs no conversion (most fields: codes, numbers).
    bool ascii = true;
    for (unsigned char c : Gbk) if (c >= 0x80) { ascii = false; break; }
    if (ascii) return std::string(Gbk);
    std::string out;
    if (DecodeByTable(Gbk, out)) return out;
    thread_local ThreadIconv conv("UTF-8", "GB18030");
    return Convert(conv, Gbk, "\xEF\xBF\xBD");
}

std::string Utf8ToGbk(std::string_view Utf8) {
    bool ascii = true;
    for (unsigned char c : Utf8) if (c >= 0x80) { ascii = false; break; }
    if (ascii) return std::string(Utf8);
    thread_local ThreadIconv conv("GBK", "UTF-8");
    return Convert(conv, Utf8, "?");
}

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
