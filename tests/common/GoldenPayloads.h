/*
 * Each payload starts with header(1, 7, group, kind), the profile's with (1, 8), and writes fields
 * at offsets from byte 11. Junk is called over each fixed-size block or array before its fields
 * are written, so the bytes that no field covers keep it. Variable parts such as text blocks and
 * counted lists are appended at the builder's current position, and pos() marks where the next
 * fixed array begins. Each function builds a fresh vector and keeps no state.
 */
#pragma once
// Payloads of every record layout of the fund profile, holdings and statement files, laid out
// by hand from the layouts' offset tables with a distinct value in every field and junk in every
// padding byte. The golden tests, the mutation loops and the dump tests all start from them.
#include <cstdint>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "ReaderFixtures.h"

namespace golden {

inline const std::string kJiJin = gbk::kJiJin;   // 基金
inline const std::string kHuaXia = gbk::kHuaXia; // 华夏

// A distinct double for each statement record offset.
inline double ValueFor(size_t Offset) { return 1000.0 + double(Offset) + 0.25; }

// Two fixed blocks follow the leading word: 388 bytes at 15 and 1488 at 403, then three text
// blocks. A text of width N takes N+1 bytes: the width-50 name at 0 puts the code at 51, and the
// width-6 code puts the next text at 58.
inline std::vector<uint8_t> JJGKBytes() {
    ByteBuilder b;
    b.header(1, 8, 30, 40);
    b.at(11).u32(0x11223344);
    const size_t I = 15;
    Junk(b, I, 388);
    b.at(I + 0).text(50, kJiJin + "A");
    b.at(I + 51).text(6, "000001");
    b.at(I + 58).text(20, "type");
    b.at(I + 79).text(20, "style");
    b.at(I + 100).f32(1.25f);
    b.at(I + 104).f32(2.5f);
    b.at(I + 108).f32(-3.75f);
    b.at(I + 112).f32(4.125f);
    // Only moves the position: the loop writes bytes 1 to 16 at 116..131, which is why lastbonus
    // starts at 132 and its 256 bytes end the block at 388.
    b.at(I + 116);
    for (uint8_t k = 1; k <= 16; ++k) b.u8(k);
    b.at(I + 132).text(255, "lastbonus");
    const size_t D = I + 388;
    Junk(b, D, 1488);
    b.at(D + 0).text(100, "fundname");
    b.at(D + 101).text(100, "address");
    b.at(D + 202).text(100, kHuaXia);
    b.at(D + 303).text(6, "100001");
    b.at(D + 310).text(10, "SSE");
    b.at(D + 321).text(20, "contact");
    b.at(D + 342).text(80, "mail@x");
    b.at(D + 423).text(50, "tel");
    b.at(D + 474).text(50, "fax");
    // The fax text ends at 474 + 51 = 525, so 525..527 stay junk; 686..687, before the double at
    // 688, do the same.
    b.at(D + 528).f32(1.5f);
    b.at(D + 532).f32(0.25f);
    b.at(D + 536).i32(20010101);
    b.at(D + 540).i32(20010202);
    b.at(D + 544).text(40, "method");
    b.at(D + 585).text(100, "target");
    b.at(D + 688).f64(20.5);
    b.at(D + 696).f64(21.75);
    b.at(D + 704).f64(1234.5);
    b.at(D + 712).i32(15);
    b.at(D + 716).i32(20010303);
    b.at(D + 720).i32(20160303);
    b.at(D + 724).text(255, "sponsors");
    b.at(D + 980).text(100, "custodian");
    b.at(D + 1081).text(100, "coordinator");
    b.at(D + 1182).text(100, "lawyers");
    b.at(D + 1283).text(100, "listingsponsor");
    b.at(D + 1384).text(100, "accountants");
    // The text blocks begin at the first byte after the fixed block, 403 + 1488.
    b.at(D + 1488).block("objective").block(kJiJin).block("intro");
    return b.take();
}

// GLR and TGR share their first fields; each is laid out field by field with no padding.
inline std::vector<uint8_t> GLRBytes(uint8_t group = 21, uint8_t kind = 28) {
    ByteBuilder b;
    b.header(1, 7, group, kind);
    b.at(11).u32(7).text(100, kHuaXia + "Fund").i32(19980404).text(20, "legal").f64(1.38).text(100, "addr")
        .text(20, "gm").text(20, "contact").text(50, "tel").text(50, "fax").text(80, "mail").text(6, "100032")
        .block("intro" + kJiJin);
    return b.take();
}

// After the intro block come a u16 count of 2 and two 159-byte entries. Widths 100, 50 and 6 at 0,
// 101 and 152 end at exactly 159, so these entries have no gap.
inline std::vector<uint8_t> TGRBytes() {
    ByteBuilder b;
    b.header(1, 7, 20, 27);
    b.at(11).u32(9).text(100, "bank").i32(19840101).text(20, "rep").f64(250.5).text(100, "addr").text(20, "head")
        .text(20, "contact").text(50, "tel").text(50, "fax").text(6, "100140").block("intro").u16(2);
    // The entries start wherever the variable-length block ended.
    size_t f = b.pos();
    Junk(b, f, 2 * 159);
    b.at(f + 0).text(100, "mgr1").at(f + 101).text(50, "fund1").at(f + 152).text(6, "000001");
    f += 159;
    b.at(f + 0).text(100, "mgr2").at(f + 101).text(50, kJiJin).at(f + 152).text(6, "500001");
    return b.take();
}

// Three counted lists: two lists of 12-byte items (int32 date, float, word), then two 112-byte
// entries. In an entry the width-10 code at 52 ends at 63, and the int32 at 80 leaves 84..87, so
// both gaps keep junk.
inline std::vector<uint8_t> GSYJBytes() {
    ByteBuilder b;
    b.header(1, 7, 26, 34);
    b.at(11).u32(5).text(100, "company");
    b.u16(2);
    b.i32(20070930).f32(1.5f).u32(0xDEAD0001).i32(20070630).f32(1.25f).u32(0xDEAD0002);
    b.u16(1);
    b.i32(20070928).f32(2.75f).u32(0xDEAD0003);
    b.u16(2);
    size_t f = b.pos();
    Junk(b, f, 2 * 112);
    for (int k = 0; k < 2; ++k) {
        size_t e = f + 112 * k;
        b.at(e + 0).u8(uint8_t(k));
        // Alternating on k keeps the two entries' fields unequal.
        b.at(e + 1).text(50, k ? "open" : "closed");
        b.at(e + 52).text(10, k ? "000002" : "500002");
        b.at(e + 64).f64(10.5 + k);
        b.at(e + 72).f64(99.5 + k);
        b.at(e + 80).i32(19990101 + k);
        b.at(e + 88).f64(1.125 + k);
        b.at(e + 96).f64(-2.5 + k);
        b.at(e + 104).f64(30.25 + k);
    }
    return b.take();
}

// Two manager records laid end to end. The second has a zero end date and an empty resume block,
// the case of a text block with nothing in it.
inline std::vector<uint8_t> JJJLBytes() {
    ByteBuilder b;
    b.header(1, 7, 22, 29);
    b.at(11).u32(3).u16(2);
    b.text(20, "mgrA").i32(20020101).i32(20050101).text(2, "M").i32(1968).text(10, "PhD").text(20, "CN").block("resumeA");
    b.text(20, kJiJin).i32(20050102).i32(0).text(2, "F").i32(1975).text(10, "MBA").text(20, "HK").block("");
    return b.take();
}

// Each 168-byte entry holds an int32 date at 0, junk at 4..7, seven doubles at 8..63 and a
// width-103 text from 64 (64 + 104 = 168).
inline std::vector<uint8_t> FEJGBytes() {
    ByteBuilder b;
    b.header(1, 7, 16, 23);
    b.at(11).u32(4).u16(2);
    const size_t f = b.pos();
    Junk(b, f, 2 * 168);
    for (int k = 0; k < 2; ++k) {
        size_t e = f + 168 * k;
        b.at(e + 0).i32(20060101 + k);
        // k = 0 gives 100.5 to 106.5 and k = 1 gives 200.5 to 206.5, so no two slots are equal.
        for (int j = 0; j < 7; ++j) b.at(e + 8 + 8 * j).f64(100.0 * (k + 1) + j + 0.5);
        b.at(e + 64).text(103, k ? kJiJin : "reason");
    }
    return b.take();
}

inline std::vector<uint8_t> FHSPBytes() {
    ByteBuilder b;
    b.header(1, 7, 17, 24);
    b.at(11).u32(6).u16(2);
    const size_t f = b.pos();
    Junk(b, f, 2 * 64);
    for (int k = 0; k < 2; ++k) {
        size_t e = f + 64 * k;
        // Width 23 takes 24 bytes, so the first double sits at 24.
        b.at(e + 0).text(23, k ? "2006" : "2005");
        b.at(e + 24).f64(0.5 + k);
        b.at(e + 32).f64(0.75 + k);
        b.at(e + 40).f64(1.5 + k);
        b.at(e + 48).i32(20060110 + k);
        b.at(e + 52).i32(20060111 + k);
        b.at(e + 56).i32(20060105 + k);
        b.at(e + 60).u32(0xCAFE0000u + k);
    }
    return b.take();
}

// Sponsor records are written in sequence. The u32 5 precedes the five raw bytes of "intro", and
// the second record's 0 has no bytes after it.
inline std::vector<uint8_t> FQRBytes() {
    ByteBuilder b;
    b.header(1, 7, 19, 26);
    b.at(11).u32(1).u32(20070630).u16(2);
    b.text(100, "sponsorA").text(20, "repA").f64(1500.5).f32(12.5f).f64(77.25).u32(0xBEEF).u32(5).raw("intro");
    b.text(100, kJiJin).text(20, "repB").f64(250.25).f32(2.5f).f64(-1.5).u32(0xF00D).u32(0);
    return b.take();
}

// Each top-ten entry carries a u16 count of 24-byte history points (int32 date, junk, two
// doubles). The first entry's two points take 48 bytes, so the second entry starts at h + 48 with
// a count of 0.
inline std::vector<uint8_t> TZMXBytes() {
    ByteBuilder b;
    b.header(1, 7, 9, 14);
    b.at(11).u32(2).u32(20070930).u16(2);
    // top-ten entry 0 with two history points, entry 1 with none
    b.text(6, "600036").text(10, "CMB").f64(8.5).u16(2);
    size_t h = b.pos();
    Junk(b, h, 48);
    b.at(h + 0).i32(20070630).at(h + 8).f64(1200.5).at(h + 16).f64(0.75);
    b.at(h + 24).i32(20070331).at(h + 32).f64(1100.25).at(h + 40).f64(0.5);
    b.at(h + 48).text(6, "000002").text(10, kJiJin).f64(6.25).u16(0);
    b.u16(2);
    // Two 64-byte entries: width 10 at 0 and width 12 at 11 bring the first double to 24.
    size_t k0 = b.pos();
    Junk(b, k0, 128);
    for (int k = 0; k < 2; ++k) {
        size_t e = k0 + 64 * k;
        b.at(e + 0).text(10, k ? "stockB" : "stockA");
        // The second code fills all 12 characters of its field.
        b.at(e + 11).text(12, k ? "123456789012" : "600000");
        b.at(e + 24).f64(5000.5 + k);
        b.at(e + 32).f64(4.25 + k);
        b.at(e + 40).f64(300.125 + k);
        b.at(e + 48).f64(1.5 + k);
        b.at(e + 56).f64(0.0625 + k);
    }
    return b.take();
}

// Each 104-byte entry has a width-40 name, a width-6 code ending at 48, a byte at 48 and a
// width-22 text from 49 to 72. The floats at 80 and 96 leave 84..87 and 100..103 as junk.
inline std::vector<uint8_t> CCTZBytes() {
    ByteBuilder b;
    b.header(1, 7, 23, 30);
    b.at(11).u32(3).u32(20071231).u16(2);
    size_t f = b.pos();
    Junk(b, f, 208);
    for (int k = 0; k < 2; ++k) {
        size_t e = f + 104 * k;
        b.at(e + 0).text(40, k ? kJiJin : "bondname");
        b.at(e + 41).text(6, k ? "600001" : "010107");
        b.at(e + 48).u8(uint8_t(1 - k));
        b.at(e + 49).text(22, k ? "increase" : "new");
        b.at(e + 72).f64(-12.5 + k);
        b.at(e + 80).f32(3.5f + k);
        b.at(e + 88).f64(450.75 + k);
        b.at(e + 96).f32(-0.25f + k);
    }
    return b.take();
}

// HYTZ and ZCTZ rows are field by field with two block arrays each.
inline std::vector<uint8_t> HYTZBytes() {
    ByteBuilder b;
    b.header(1, 7, 12, 19);
    b.at(11).u32(4).u32(20070630).u16(2);
    size_t t = b.pos();
    Junk(b, t, 112);
    b.at(t + 0).text(50, "finance").at(t + 52).f32(30.5f);
    b.at(t + 56).text(50, kJiJin).at(t + 108).f32(12.25f);
    b.at(t + 112).u16(1);
    b.text(50, "row").f64(1234.5).f32(9.5f).text(20, "up").f32(-1.25f).f64(-300.5);
    b.u16(2).i32(20070630).f32(9.5f).i32(20061231).f32(8.75f);
    b.u16(1).i32(20070630).f32(9.5f).f32(1.0625f);
    return b.take();
}

// Two 24-byte points follow the two totals, then two rows. The first row has an empty width-20
// text and one item in each array, its second array's item being 16 bytes.
inline std::vector<uint8_t> ZCTZBytes() {
    ByteBuilder b;
    b.header(1, 7, 24, 31);
    b.at(11).u32(5).u32(20070930).f64(98765.5).f64(-123.25).u16(2);
    size_t w = b.pos();
    Junk(b, w, 48);
    b.at(w + 0).i32(20070930).at(w + 8).f64(98765.5).at(w + 16).f64(5500.5);
    b.at(w + 24).i32(20070630).at(w + 32).f64(90000.25).at(w + 40).f64(3800.75);
    b.at(w + 48).u16(2);
    b.text(50, "\xB9\xC9\xC6\xB1")  // 股票
        .f64(50000.5).f32(60.5f).text(20, "").f32(2.5f).f64(1000.5);
    b.u16(1).i32(20070930).f32(60.5f);
    b.u16(1);
    size_t t = b.pos();
    Junk(b, t, 16);
    b.at(t + 0).i32(20070930).at(t + 4).f32(60.5f).at(t + 8).f64(5500.5);
    // The second row ends with two zero counts, so both of its arrays are empty.
    b.at(t + 16).text(50, "cash").f64(10.5).f32(1.5f).text(20, "down").f32(-0.5f).f64(-2.5).u16(0).u16(0);
    return b.take();
}

// One stock row, then two 88-byte entries (a width-50 text with junk up to 56, floats at 64 and 80
// each followed by four junk bytes), then one 16-byte item: a date, junk, a double.
inline std::vector<uint8_t> GSCCBytes() {
    ByteBuilder b;
    b.header(1, 7, 29, 39);
    b.at(11).u32(6).u32(20070630).text(100, "company").u16(1);
    b.text(50, "stock").f64(5000.5).f32(3.25f).f64(-100.5).f32(-2.5f).u16(2);
    size_t d = b.pos();
    Junk(b, d, 176);
    for (int k = 0; k < 2; ++k) {
        size_t e = d + 88 * k;
        b.at(e + 0).text(50, k ? kJiJin : "fundA");
        b.at(e + 56).f64(2500.25 + k);
        b.at(e + 64).f32(1.5f + k);
        b.at(e + 72).f64(-50.5 + k);
        b.at(e + 80).f32(-1.25f + k);
    }
    // d + 176 is just past the two 88-byte entries.
    b.at(d + 176).u16(1);
    size_t l = b.pos();
    Junk(b, l, 16);
    b.at(l + 0).i32(20061231).at(l + 8).f64(5101.0);
    return b.take();
}

// RecordSize counts from byte 11. The u32 and the date take offsets 0 and 4, then a double goes
// every 8 bytes: offset 8 lands at byte 19 and holds 1008.25.
inline std::vector<uint8_t> StatementBytes(uint8_t Group, uint8_t Kind, size_t RecordSize) {
    ByteBuilder b;
    b.header(1, 7, Group, Kind);
    b.at(11).u32(0x0A0B0C0D).u32(20071231);
    for (size_t off = 8; off < RecordSize; off += 8) b.at(11 + off).f64(ValueFor(off));
    return b.take();
}

}  // namespace golden
