#pragma once
// Reads a written .xlsx back the way a spreadsheet program does, for tests: the workbook is a zip
// archive; ReadXlsxPart inflates one of its parts (e.g. "xl/worksheets/sheet1.xml") found through
// the archive's central directory. XlsxCells turns a sheet part into its cells: reference ("B2"),
// type ("n" number, "s" shared text, "inlineStr"), style index and stored value.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

inline std::string ReadXlsxPart(const std::string& File, const std::string& Part) {
    std::ifstream in(File, std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t o) { return o + 2 <= zip.size() ? uint32_t(uint8_t(zip[o])) | uint32_t(uint8_t(zip[o + 1])) << 8 : 0u; };
    auto u32 = [&](size_t o) { return o + 4 <= zip.size() ? u16(o) | u16(o + 2) << 16 : 0u; };
    size_t end = zip.size() >= 22 ? zip.size() - 22 : 0;
    while (end > 0 && u32(end) != 0x06054b50) --end;
    if (u32(end) != 0x06054b50) return {};
    size_t p = u32(end + 16);
    for (uint32_t n = u16(end + 10); n > 0 && u32(p) == 0x02014b50; --n) {
        const uint32_t method = u16(p + 10), csize = u32(p + 20), usize = u32(p + 24);
        const uint32_t nameLen = u16(p + 28), extraLen = u16(p + 30), commentLen = u16(p + 32), local = u32(p + 42);
        if (zip.compare(p + 46, nameLen, Part) == 0) {
            const size_t data = local + 30 + u16(local + 26) + u16(local + 28);
            if (data + csize > zip.size()) return {};
            if (method == 0) return zip.substr(data, csize);
            std::string out(usize, '\0');
            z_stream z{};
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            z.avail_in = csize;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = usize;
            const int rc = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            return rc == Z_STREAM_END ? out : std::string();
        }
        p += 46 + nameLen + extraLen + commentLen;
    }
    return {};
}

struct TXlsxCell {
    std::string Type;    // "n" (also when the attribute is absent), "s", "inlineStr", "str"
    int Style = 0;
    std::string Value;   // <v> text
};

inline std::map<std::string, TXlsxCell> XlsxCells(const std::string& SheetXml) {
    std::map<std::string, TXlsxCell> cells;
    static const std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"([^>]*?)(/>|>(.*?)</c>))re");
    static const std::regex type(R"re(t="([a-zA-Z]+)")re"), style(R"re(s="([0-9]+)")re"), value(R"re(<v>(.*?)</v>)re");
    for (auto it = std::sregex_iterator(SheetXml.begin(), SheetXml.end(), cell); it != std::sregex_iterator(); ++it) {
        TXlsxCell c;
        const std::string attrs = (*it)[2], body = (*it)[4];
        std::smatch m;
        c.Type = std::regex_search(attrs, m, type) ? m[1].str() : "n";
        if (std::regex_search(attrs, m, style)) c.Style = std::stoi(m[1]);
        if (std::regex_search(body, m, value)) c.Value = m[1];
        cells[(*it)[1]] = c;
    }
    return cells;
}
