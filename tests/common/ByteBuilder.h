#pragma once
// Test fixture builder: lays bytes out at explicit offsets, independently of the readers, so a
// reader that slips an offset fails the test. Writing at an offset beyond the end pads with zeros.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

class ByteBuilder {
public:
    ByteBuilder() = default;

    // Moves the write position (absolute offset).
    ByteBuilder& at(size_t off) { pos_ = off; return *this; }
    size_t pos() const { return pos_; }

    ByteBuilder& u8(uint8_t v) { put(&v, 1); return *this; }
    ByteBuilder& u16(uint16_t v) { uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; put(b, 2); return *this; }
    ByteBuilder& u32(uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        put(b, 4); return *this;
    }
    ByteBuilder& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    ByteBuilder& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    ByteBuilder& u64(uint64_t v) { u32(uint32_t(v)); return u32(uint32_t(v >> 32)); }
    ByteBuilder& f32(float v) { uint32_t u; std::memcpy(&u, &v, 4); return u32(u); }
    ByteBuilder& f64(double v) { uint64_t u; std::memcpy(&u, &v, 8); return u64(u); }
    // Fixed text field of width n: length byte, the raw (GBK) bytes, zero padding to n+1 bytes.
    // The length byte may be forced (to test clamping) with lenOverride >= 0.
    ByteBuilder& text(size_t n, const std::string& gbk, int lenOverride = -1) {
        std::vector<uint8_t> f(n + 1, 0);
        size_t len = gbk.size() < n ? gbk.size() : n;
        f[0] = lenOverride >= 0 ? uint8_t(lenOverride) : uint8_t(len);
        std::memcpy(f.data() + 1, gbk.data(), len);
        put(f.data(), f.size());
        return *this;
    }
    // Text block: uint32 count then the bytes.
    ByteBuilder& block(const std::string& bytes) { u32(uint32_t(bytes.size())); put(bytes.data(), bytes.size()); return *this; }
    ByteBuilder& raw(std::initializer_list<uint8_t> bs) { for (uint8_t b : bs) u8(b); return *this; }
    ByteBuilder& raw(const std::string& bs) { put(bs.data(), bs.size()); return *this; }
    ByteBuilder& zeros(size_t n) { std::vector<uint8_t> z(n, 0); put(z.data(), n); return *this; }
    // The 11-byte F10 header at offset 0.
    ByteBuilder& header(uint8_t verMajor, uint8_t verMinor, uint8_t group, uint8_t kind) {
        at(0).zeros(7).u8(verMajor).u8(verMinor).u8(group).u8(kind); return *this;
    }

    const std::vector<uint8_t>& bytes() const { return buf_; }
    std::vector<uint8_t> take() { return std::move(buf_); }
    size_t size() const { return buf_.size(); }

private:
    void put(const void* p, size_t n) {
        if (buf_.size() < pos_ + n) buf_.resize(pos_ + n, 0);
        std::memcpy(buf_.data() + pos_, p, n);
        pos_ += n;
    }
    std::vector<uint8_t> buf_;
    size_t pos_ = 0;
};

// GBK bytes of a few texts used by fixtures, written out by hand so they do not depend on the codec.
namespace gbk {
inline const std::string kJiJin = "\xBB\xF9\xBD\xF0";          // 基金
inline const std::string kHuaXia = "\xBB\xAA\xCF\xC4";         // 华夏
}
