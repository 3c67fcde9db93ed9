#pragma once
// Profile-page files of a fund laid out by hand (offsets from the layout tables of the readers),
// and helpers that save them packed where the pages look for them.
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "ByteBuilder.h"
#include "base/GbkCodec.h"
#include "container/uZLibCompress.h"

inline std::string G(const char* Utf8) { return Utf8ToGbk(Utf8); }

struct TrendPoint {
    int32_t Date;
    float Nav;
};
struct ListFund {
    uint8_t Kind;
    std::string Name, Code;
    double Size;
    int32_t Found;
    double Nav, R3, R1;
};

// Company results: leading field, company name (text 100), the closed-end and open-end trends
// (count u16, 12-byte points) and the fund list (count u16, 112-byte entries).
inline std::vector<uint8_t> GSYJFile(uint32_t Lead, const std::string& Company, const std::vector<TrendPoint>& Closed,
                                     const std::vector<TrendPoint>& Open, const std::vector<ListFund>& Funds) {
    ByteBuilder b;
    b.header(1, 7, 26, 34).at(11).u32(Lead).text(100, Company);
    for (const auto* trend : {&Closed, &Open}) {
        b.u16(uint16_t(trend->size()));
        for (const TrendPoint& p : *trend) b.i32(p.Date).f32(p.Nav).u32(0);
    }
    b.u16(uint16_t(Funds.size()));
    const size_t start = b.pos();
    if (!Funds.empty()) b.zeros(112 * Funds.size());
    for (size_t k = 0; k < Funds.size(); ++k) {
        const size_t e = start + 112 * k;
        const ListFund& f = Funds[k];
        b.at(e + 0).u8(f.Kind);
        b.at(e + 1).text(50, f.Name);
        b.at(e + 52).text(10, f.Code);
        b.at(e + 64).f64(f.Size);
        b.at(e + 72).f64(777.0);   // not shown
        b.at(e + 80).i32(f.Found);
        b.at(e + 88).f64(f.Nav);
        b.at(e + 96).f64(f.R3);
        b.at(e + 104).f64(f.R1);
    }
    return b.take();
}

struct Manager {
    std::string Name;
    int32_t Start, End;
    std::string Sex;
    int32_t Birth;
    std::string Education, Nationality, Resume;
};

// Fund managers: leading field, count u16, then each manager field by field.
inline std::vector<uint8_t> JJJLFile(uint32_t Lead, const std::vector<Manager>& Managers) {
    ByteBuilder b;
    b.header(1, 7, 22, 29).at(11).u32(Lead).u16(uint16_t(Managers.size()));
    for (const Manager& m : Managers)
        b.text(20, m.Name).i32(m.Start).i32(m.End).text(2, m.Sex).i32(m.Birth).text(10, m.Education).text(20, m.Nationality)
            .block(m.Resume);
    return b.take();
}

struct UnitChange {
    int32_t Date;
    double Units[7];
    std::string Reason;
};

// Unit structure: leading field, count u16, 168-byte changes.
inline std::vector<uint8_t> FEJGFile(uint32_t Lead, const std::vector<UnitChange>& Changes) {
    ByteBuilder b;
    b.header(1, 7, 16, 23).at(11).u32(Lead).u16(uint16_t(Changes.size()));
    const size_t start = b.pos();
    if (!Changes.empty()) b.zeros(168 * Changes.size());
    for (size_t k = 0; k < Changes.size(); ++k) {
        const size_t e = start + 168 * k;
        b.at(e).i32(Changes[k].Date);
        for (int j = 0; j < 7; ++j) b.at(e + 8 + 8 * size_t(j)).f64(Changes[k].Units[j]);
        b.at(e + 64).text(103, Changes[k].Reason);
    }
    return b.take();
}

struct Dividend {
    std::string Year;
    double Announced, Payout, Total;
    int32_t Record, Ex, Announce;
};

// Dividends: leading field, count u16, 64-byte entries.
inline std::vector<uint8_t> FHSPFile(uint32_t Lead, const std::vector<Dividend>& Dividends) {
    ByteBuilder b;
    b.header(1, 7, 17, 24).at(11).u32(Lead).u16(uint16_t(Dividends.size()));
    const size_t start = b.pos();
    if (!Dividends.empty()) b.zeros(64 * Dividends.size());
    for (size_t k = 0; k < Dividends.size(); ++k) {
        const size_t e = start + 64 * k;
        const Dividend& d = Dividends[k];
        b.at(e).text(23, d.Year);
        b.at(e + 24).f64(d.Announced).f64(d.Payout).f64(d.Total);
        b.at(e + 48).i32(d.Record).i32(d.Ex).i32(d.Announce).u32(0xCAFE);
    }
    return b.take();
}

// Saves a payload packed as Root + Relative (folders created).
inline void SavePacked(const std::string& Root, const std::string& Relative, const std::vector<uint8_t>& Payload) {
    const std::string name = Root + Relative;
    std::filesystem::create_directories(std::filesystem::path(name).parent_path());
    const std::vector<uint8_t> packed = PackContainer(Payload.data(), Payload.size());
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(packed.data(), 1, packed.size(), f);
    std::fclose(f);
}

// Initial issue "<code>_Open.F10": the issue facts field by field, then the issue documents
// (count u16, 108-byte entries: number u32, title text 103).
struct IssueFacts {
    uint32_t Lead = 1;
    std::string FundType;
    float Price = 0;
    double Units = 0;
    int32_t IssueDate = 0, ListDate = 0;
    std::string Underwriter, Sponsor, Method;
    float AllotRate = 0;
    double Subscribers = 0, SubscribedUnits = 0;
    std::vector<std::pair<uint32_t, std::string>> Documents;
};
inline std::vector<uint8_t> SCFXFile(const IssueFacts& F) {
    ByteBuilder b;
    b.header(1, 8, 27, 35).at(11).u32(F.Lead).text(20, F.FundType).f32(F.Price).f64(F.Units).i32(F.IssueDate)
        .i32(F.ListDate).text(100, F.Underwriter).text(100, F.Sponsor).text(40, F.Method).f32(F.AllotRate)
        .f64(F.Subscribers).f64(F.SubscribedUnits).u16(uint16_t(F.Documents.size()));
    const size_t start = b.pos();
    if (!F.Documents.empty()) b.zeros(108 * F.Documents.size());
    for (size_t k = 0; k < F.Documents.size(); ++k)
        b.at(start + 108 * k).u32(F.Documents[k].first).text(103, F.Documents[k].second);
    return b.take();
}

// A document text file of the issue (group 27 kind 36) or expansion (group 28 kind 38) pages:
// leading field, number, then the text as a length-prefixed block.
inline std::vector<uint8_t> DocumentContent(uint8_t Group, uint8_t Kind, uint32_t Number, const std::string& Text) {
    ByteBuilder b;
    b.header(1, 8, Group, Kind).at(11).u32(1).u32(Number).block(Text);
    return b.take();
}

// Expansions "<code>_Open.F10": count u16 of 296-byte expansions (a few fields set at their
// offsets), count u16 of 112-byte prospectuses (number, date, title text 103).
struct Expansion {
    int32_t Date;
    double PlacingTotal;
    float Ratio;
    int32_t RecordDate;
    std::string Underwriter;
    int32_t NoticeDate;
};
inline std::vector<uint8_t> JJKMFile(uint32_t Lead, const std::vector<Expansion>& Infos,
                                     const std::vector<std::tuple<uint32_t, int32_t, std::string>>& Titles) {
    ByteBuilder b;
    b.header(1, 8, 28, 37).at(11).u32(Lead).u16(uint16_t(Infos.size()));
    size_t start = b.pos();
    if (!Infos.empty()) b.zeros(296 * Infos.size());
    for (size_t k = 0; k < Infos.size(); ++k) {
        const size_t e = start + 296 * k;
        b.at(e + 0).i32(Infos[k].Date);
        b.at(e + 8).f32(Infos[k].Ratio);
        b.at(e + 12).i32(Infos[k].RecordDate);
        b.at(e + 56).text(100, Infos[k].Underwriter);
        b.at(e + 272).i32(Infos[k].NoticeDate);
        b.at(e + 280).f64(Infos[k].PlacingTotal);
    }
    b.at(start + 296 * Infos.size()).u16(uint16_t(Titles.size()));
    start = b.pos();
    if (!Titles.empty()) b.zeros(112 * Titles.size());
    for (size_t k = 0; k < Titles.size(); ++k)
        b.at(start + 112 * k).u32(std::get<0>(Titles[k])).i32(std::get<1>(Titles[k])).text(103, std::get<2>(Titles[k]));
    return b.take();
}

// Document titles "<code>_Titles.F10" (group 8 kind 11): leading field, a flag byte, the
// catalogue (u16 count, 28-byte entries: number, name text 23) and the documents (u16 count,
// 156-byte entries: id, category, title text 143 at 8, date at 152).
struct DocTitle {
    uint32_t Id, Category;
    std::string Title;
    int32_t Date;
};
inline std::vector<uint8_t> GSWDTitlesFile(uint32_t Lead, const std::vector<std::pair<uint32_t, std::string>>& Catalog,
                                           const std::vector<DocTitle>& Titles) {
    ByteBuilder b;
    b.header(1, 8, 8, 11).at(11).u32(Lead).u8(7).u16(uint16_t(Catalog.size()));
    size_t start = b.pos();
    if (!Catalog.empty()) b.zeros(28 * Catalog.size());
    for (size_t k = 0; k < Catalog.size(); ++k) b.at(start + 28 * k).u32(Catalog[k].first).text(23, Catalog[k].second);
    b.at(start + 28 * Catalog.size()).u16(uint16_t(Titles.size()));
    start = b.pos();
    if (!Titles.empty()) b.zeros(156 * Titles.size());
    for (size_t k = 0; k < Titles.size(); ++k) {
        const size_t e = start + 156 * k;
        b.at(e).u32(Titles[k].Id).u32(Titles[k].Category).text(143, Titles[k].Title);
        b.at(e + 152).i32(Titles[k].Date);
    }
    return b.take();
}

// News files of a category folder (group 1). File list: leading field, time kind, u32 count,
// 260-byte sections (key, text 255). Titles of a section: leading field, key, u32 count,
// 1040-byte titles (id, author at 4, title at 260, hidden at 516, note at 772, each text 255,
// date value at 1032). Article: leading field, id, text block, date-time value.
inline std::vector<uint8_t> NewsFileList(int32_t Kind, const std::vector<int32_t>& Keys) {
    ByteBuilder b;
    b.header(1, 8, 1, 2).at(11).u32(1).i32(Kind).u32(uint32_t(Keys.size()));
    const size_t start = b.pos();
    if (!Keys.empty()) b.zeros(260 * Keys.size());
    for (size_t k = 0; k < Keys.size(); ++k) b.at(start + 260 * k).i32(Keys[k]).text(255, "hidden");
    return b.take();
}
struct NewsTitle {
    uint32_t Id;
    std::string Author, Title, Note;
    double Date;
};
inline std::vector<uint8_t> NewsTitles(int32_t Key, const std::vector<NewsTitle>& Titles) {
    ByteBuilder b;
    b.header(1, 8, 1, 3).at(11).u32(1).i32(Key).u32(uint32_t(Titles.size()));
    const size_t start = b.pos();
    if (!Titles.empty()) b.zeros(1040 * Titles.size());
    for (size_t k = 0; k < Titles.size(); ++k) {
        const size_t e = start + 1040 * k;
        b.at(e).u32(Titles[k].Id);
        b.at(e + 4).text(255, Titles[k].Author);
        b.at(e + 260).text(255, Titles[k].Title);
        b.at(e + 516).text(255, "x");
        b.at(e + 772).text(255, Titles[k].Note);
        b.at(e + 1032).f64(Titles[k].Date);
    }
    return b.take();
}
inline std::vector<uint8_t> NewsArticle(int32_t Id, const std::string& Html) {
    ByteBuilder b;
    b.header(1, 8, 1, 4).at(11).u32(1).i32(Id).block(Html).f64(38000.5);
    return b.take();
}
