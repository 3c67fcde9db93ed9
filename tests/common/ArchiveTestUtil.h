#pragma once
// Fixtures for the backup archive tests: a scratch folder, file helpers, archive bytes laid out
// by hand (independently of the writer), a small independent EC2 parser to check what the
// writer produced, and an LZRW1-KH encoder used only to build old-style blocks for the tests.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ByteBuilder.h"

namespace archtest {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A fresh folder per test; tmpfs when the machine has one, as restores sync every file.
class ScratchDir {
public:
    ScratchDir() {
        std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string tmpl = base + "/zrwtest_XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        char* made = mkdtemp(buf.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Path below the folder ("" gives the folder itself, with a trailing '/').
    std::string operator()(const std::string& rel = "") const { return path_ + "/" + rel; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& data) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(data.data(), std::streamsize(data.size()));
}
inline void WriteFile(const std::string& path, const Bytes& data) {
    WriteFile(path, std::string(data.begin(), data.end()));
}
inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
inline Bytes ReadBytes(const std::string& path) {
    std::string s = ReadFile(path);
    return Bytes(s.begin(), s.end());
}
inline void SetMTime(const std::string& path, time_t when) {
    struct timespec ts[2];
    ts[0].tv_sec = when;
    ts[0].tv_nsec = 0;
    ts[1] = ts[0];
    utimensat(AT_FDCWD, path.c_str(), ts, 0);
}
inline time_t MTime(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtime;
}
inline time_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return mktime(&t);
}
// Names of the entries of a folder, sorted (to see stray temporary files and escapes).
inline std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(fs::relative(it->path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string Random(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}
inline std::string Text(size_t n) {
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) s += "line " + std::to_string(i) + " of the account book\n";
    s.resize(n);
    return s;
}

inline std::string ZlibStream(const std::string& data, int level = 9) {
    uLongf n = compressBound(uLong(data.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), level);
    out.resize(n);
    return out;
}
inline std::string Inflate(const std::string& z) {
    std::string out(1 << 20, '\0');
    uLongf n = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(z.data()), uLong(z.size())) != Z_OK)
        return "<bad zlib>";
    out.resize(n);
    return out;
}

// Archive bytes written field after field as the layout table gives them.
class ArchiveBuilder {
public:
    ArchiveBuilder& Header(const std::string& title, int32_t total, int32_t count) {
        b.i32(int32_t(title.size())).raw(title).i32(total).i32(count);
        return *this;
    }
    ArchiveBuilder& Entry(const std::string& name, uint32_t date) {
        b.i32(int32_t(name.size())).raw(name).u32(date);
        return *this;
    }
    ArchiveBuilder& Name(const std::string& name) {
        b.i32(int32_t(name.size())).raw(name);
        return *this;
    }
    ArchiveBuilder& EC2() { b.raw({'E', 'C', '2', 0}); return *this; }
    ArchiveBuilder& ZBlock(const std::string& data) {
        std::string z = ZlibStream(data);
        b.i32(int32_t(z.size())).raw(z);
        return *this;
    }
    ArchiveBuilder& RawBlock(const std::string& data) {
        b.i32(-int32_t(data.size())).raw(data);
        return *this;
    }
    ArchiveBuilder& I32(int32_t v) { b.i32(v); return *this; }
    ArchiveBuilder& Raw(const std::string& s) { b.raw(s); return *this; }
    ArchiveBuilder& End() { b.i32(0); return *this; }  // end of a segment, or of the archive
    // An ECS segment of the given LZRW1-KH blocks; the remaining count is their size with lengths.
    ArchiveBuilder& ECS(const std::vector<std::string>& blocks) {
        int32_t remaining = 0;
        for (const auto& bl : blocks) remaining += int32_t(bl.size()) + 4;
        b.raw({'E', 'C', 'S', 0}).i32(remaining);
        for (const auto& bl : blocks) b.i32(int32_t(bl.size())).raw(bl);
        return *this;
    }
    Bytes bytes() const { return b.bytes(); }
    std::string str() const { return std::string(b.bytes().begin(), b.bytes().end()); }
    void Save(const std::string& path) const { WriteFile(path, str()); }

    ByteBuilder b;
};

// An independent reader of EC2 archives, for checking the writer's bytes (single volume).
struct ParsedEntry {
    std::string Name;
    uint32_t Date = 0;
    std::vector<int32_t> BlockLengths;  // as stored: positive zlib, negative raw
    std::string Data;
    bool NextDisk = false;
};
struct ParsedArchive {
    std::string Title;
    int32_t Total = 0, Count = 0;
    std::vector<ParsedEntry> Entries;
    bool EndMark = false;
    size_t Consumed = 0;
};
class LayoutReader {
public:
    explicit LayoutReader(const Bytes& d) : d_(d) {}
    bool Has(size_t n) const { return pos_ + n <= d_.size(); }
    int32_t I32() {
        if (!Has(4)) throw std::runtime_error("short");
        int32_t v = int32_t(uint32_t(d_[pos_]) | uint32_t(d_[pos_ + 1]) << 8 | uint32_t(d_[pos_ + 2]) << 16 |
                            uint32_t(d_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    std::string Str(size_t n) {
        if (!Has(n)) throw std::runtime_error("short");
        std::string s(d_.begin() + long(pos_), d_.begin() + long(pos_ + n));
        pos_ += n;
        return s;
    }
    size_t pos() const { return pos_; }

private:
    const Bytes& d_;
    size_t pos_ = 0;
};
// Reads one EC2 segment: "EC2" 0, blocks, 0.
inline void ParseSegment(LayoutReader& r, ParsedEntry& e) {
    if (r.Str(4) != std::string("EC2\0", 4)) throw std::runtime_error("segment signature");
    for (;;) {
        int32_t n = r.I32();
        if (n == 0) break;
        e.BlockLengths.push_back(n);
        if (n > 0) e.Data += Inflate(r.Str(size_t(n)));
        else e.Data += r.Str(size_t(-int64_t(n)));
    }
}
// Parses a volume. First: whether it is the first volume (header) or a continuation (segment first).
inline ParsedArchive ParseVolume(const Bytes& d, bool first = true) {
    ParsedArchive a;
    LayoutReader r(d);
    if (first) {
        a.Title = r.Str(size_t(r.I32()));
        a.Total = r.I32();
        a.Count = r.I32();
    } else {
        ParsedEntry cont;
        cont.Name = "<continued>";
        ParseSegment(r, cont);
        a.Entries.push_back(cont);
    }
    while (r.Has(4)) {
        int32_t len = r.I32();
        if (len == 0) {
            a.EndMark = true;
            break;
        }
        ParsedEntry e;
        e.Name = r.Str(size_t(len));
        if (e.Name.rfind("NEXT:DISK", 0) == 0) {
            e.NextDisk = true;
            a.Entries.push_back(e);
            break;
        }
        e.Date = uint32_t(r.I32());
        ParseSegment(r, e);
        a.Entries.push_back(e);
    }
    a.Consumed = r.pos();
    return a;
}

// LZRW1-KH items for hand-built blocks.
struct LzItem {
    enum Kind { Literal, Copy, Run } kind;
    uint8_t value = 0;   // literal byte or run byte
    int offset = 0;      // copy
    int length = 0;      // copy length 3..18 or run count 16..4111
};
// Lays out a compressed block: flag byte, a control word before every group of 16 items.
// TrailingControl: reserve a control word after a full last group, as the original writer does.
inline std::string LzBlock(const std::vector<LzItem>& items, bool trailingControl = false, uint8_t flag = 0x40) {
    std::string out(1, char(flag));
    size_t ctrlPos = 0;
    uint16_t ctrl = 0;
    int bits = 0;
    auto flush = [&] {
        ctrl = uint16_t(ctrl << (16 - bits));
        out[ctrlPos] = char(ctrl >> 8);
        out[ctrlPos + 1] = char(ctrl & 0xFF);
    };
    auto open = [&] {
        ctrlPos = out.size();
        out += std::string(2, '\0');
        ctrl = 0;
        bits = 0;
    };
    open();
    for (size_t i = 0; i < items.size(); ++i) {
        if (bits == 16) {
            flush();
            open();
        }
        const LzItem& it = items[i];
        ctrl = uint16_t(ctrl << 1);
        ++bits;
        if (it.kind == LzItem::Literal) {
            out += char(it.value);
        } else if (it.kind == LzItem::Copy) {
            ctrl |= 1;
            out += char(it.offset >> 4);
            out += char(((it.offset & 15) << 4) | (it.length - 3));
        } else {
            ctrl |= 1;
            int c = it.length - 16;
            out += char(0);
            out += char(c >> 8);
            out += char(c & 0xFF);
            out += char(it.value);
        }
    }
    if (bits == 16 && trailingControl) {
        flush();
        open();
    }
    flush();
    return out;
}
inline std::string LzStored(const std::string& data) { return std::string(1, char(128)) + data; }

// A plain greedy encoder (runs, then the longest copy within 4095 bytes, else a literal), used
// to turn whole test files into old-style blocks.
inline std::string LzEncode(const std::string& in) {
    std::vector<LzItem> items;
    size_t i = 0;
    while (i < in.size()) {
        size_t run = 1;
        while (i + run < in.size() && in[i + run] == in[i] && run < 4111) ++run;
        if (run >= 16) {
            items.push_back({LzItem::Run, uint8_t(in[i]), 0, int(run)});
            i += run;
            continue;
        }
        size_t bestLen = 0, bestOff = 0;
        for (size_t off = 1; off <= 4095 && off <= i; ++off) {
            size_t l = 0;
            while (l < 18 && i + l < in.size() && in[i + l] == in[i - off + l]) ++l;
            if (l > bestLen) {
                bestLen = l;
                bestOff = off;
                if (l == 18) break;
            }
        }
        if (bestLen >= 3) {
            items.push_back({LzItem::Copy, 0, int(bestOff), int(bestLen)});
            i += bestLen;
        } else {
            items.push_back({LzItem::Literal, uint8_t(in[i]), 0, 0});
            ++i;
        }
    }
    std::string block = LzBlock(items, true);
    return block.size() < in.size() + 1 ? block : LzStored(in);
}

}  // namespace archtest
