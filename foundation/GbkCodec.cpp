#include "GbkCodec.h"

#include <iconv.h>

#include <cerrno>

namespace {

bool IsUtf8Lead(unsigned char c) { return (c & 0xC0) != 0x80; }

// iconv descriptors are not thread-safe; each conversion opens its own (cheap compared with
// the file reads around it) so readers on worker threads never share state.
std::string Convert(const char* to, const char* from, std::string_view in, const char* bad) {
    const bool utf8Source = std::string_view(from) == "UTF-8";
    std::string out;
    if (in.empty()) return out;
    iconv_t cd = iconv_open(to, from);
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
    iconv_close(cd);
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view Gbk) {
    // Pure ASCII needs no conversion (most fields: codes, numbers).
    bool ascii = true;
    for (unsigned char c : Gbk) if (c >= 0x80) { ascii = false; break; }
    if (ascii) return std::string(Gbk);
    return Convert("UTF-8", "GB18030", Gbk, "\xEF\xBF\xBD");
}

std::string Utf8ToGbk(std::string_view Utf8) {
    bool ascii = true;
    for (unsigned char c : Utf8) if (c >= 0x80) { ascii = false; break; }
    if (ascii) return std::string(Utf8);
    return Convert("GBK", "UTF-8", Utf8, "?");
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
