#include "GbkCodec.h"

#include <iconv.h>

#include <cerrno>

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

}  // namespace

std::string GbkToUtf8(std::string_view Gbk) {
    // Pure ASCII needs no conversion (most fields: codes, numbers).
    bool ascii = true;
    for (unsigned char c : Gbk) if (c >= 0x80) { ascii = false; break; }
    if (ascii) return std::string(Gbk);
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
