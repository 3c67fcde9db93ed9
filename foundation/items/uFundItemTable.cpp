/*
 * Builds the fund page item table once, on first use, and looks rows up by item class. Periodic
 * rows pair a date list, which SetCode loads, with one file per period. Single rows hold one file.
 * The SCFX and JJKM rows spell out a titles file and a content file. STSL and LSJJJZ then gain a
 * trend file. F10FileLoad turns one file of a row, plus a code text and a period, into a load
 * request whose name comes from F10FileName. Lookups return references into a table that is never
 * rebuilt, so callers may keep them.
 */
#include "items/uFundItemTable.h"

#include <stdexcept>

#include "container/uF10DataTypes.h"

namespace {

using R = TF10FileRole;
using E = TF10EventSlot;
using L = TLoadRule;

constexpr const char* DateListName = "%s_DateList.F10";
constexpr const char* PeriodName = "%s_%d.F10";
constexpr const char* TrendName = "%s_Trend.F10";
constexpr const char* TitlesName = "%s_Open.F10";
constexpr const char* ContentName = "%s_%d_Content.F10";

// A period item: date list and period files.
TF10ItemDesc Periodic(const char* Item, const char* Folder, uint8_t Group, uint8_t Kind, L DateListRule, L PeriodRule) {
    // The date list is loaded by SetCode on the first event with date-list priority; period files
    // are left to the chosen period and arrive on the second event.
    return {Item, Folder, Group,
            {{R::DateList, DateListName, F10KindDateList, DateListRule, PriorityDateList, true, E::First},
             {R::Period, PeriodName, Kind, PeriodRule, PriorityFile, false, E::Second}}};
}

// A page without periods: one file, rule B, priority 1, first event.
TF10ItemDesc Single(const char* Item, const char* Folder, uint8_t Group, const char* Name, uint8_t Kind) {
    return {Item, Folder, Group, {{R::Single, Name, Kind, L::B, PriorityFile, true, E::First}}};
}

std::vector<TF10ItemDesc> BuildTable() {
    // Group and Kind are the header numbers a downloaded file must carry to be parsed for the
    // item; FBSSJJJZ and HBSSJJJZ share the SSJJJZ folder but keep their own groups.
    std::vector<TF10ItemDesc> t = {
        Periodic("TfundFQRDataItem", "FQR", 19, 26, L::APrime, L::A),
        Periodic("TFundTZMXDataItem", "TZMX", 9, 14, L::B, L::B),
        Periodic("TFundCCTZDataItem", "CCTZ", 23, 30, L::B, L::B),
        Periodic("TFundHYTZDataItem", "HYTZ", 12, 19, L::B, L::B),
        Periodic("TFundZCTZDataItem", "ZCTZ", 24, 31, L::B, L::B),
        Periodic("TFundGSCCDataItem", "GSCC", 29, 39, L::B, L::B),
        Periodic("TFundCWZBDataItem", "CWZB", 18, 25, L::B, L::B),
        Periodic("TFundZCFZDataItem", "ZCFZ", 13, 20, L::B, L::A),
        Periodic("TFundLRFPDataItem", "LRFP", 14, 21, L::B, L::B),
        Periodic("TFundCPTJDataItem", "CPTJ", 15, 22, L::APrime, L::A),
        Periodic("TFundSTSLDataItem", "STSL", 11, 18, L::APrime, L::C),
        Periodic("TFundLSJJJZDataItem", "LSJJJZ", 32, 43, L::B, L::B),
        Periodic("TFundSSJJJZDataItem", "SSJJJZ", 31, 41, L::B, L::B),
        Periodic("TFundFBSSJJJZDataItem", "SSJJJZ", 40, 51, L::B, L::B),
        Periodic("TFundHBSSJJJZDataItem", "SSJJJZ", 41, 52, L::B, L::B),
        Periodic("TFundSSJJCPDataItem", "SSJJCP", 33, 44, L::B, L::B),
        Periodic("TFundSSJJPJDataItem", "SSJJPJ", 34, 45, L::B, L::B),
        Single("TFundGLRDataItem", "GLR", 21, "%s_Manage.F10", 28),
        Single("TFundGSYJDataItem", "GSYJ", 26, "%s_Manage.F10", 34),
        Single("TFundFEJGDataItem", "FEJG", 16, "%s_Struct.F10", 23),
        Single("TFundFHSPDataItem", "FHSP", 17, "%s_Bonus.F10", 24),
        Single("TFundJJGKDataItem", "JJGK", 30, "%s_General.F10", 40),
        Single("TFundJJJLDataItem", "JJJL", 22, "%s_Manager.F10", 29),
        Single("TFundTGRDataItem", "TGR", 20, "%s_owner.F10", 27),
        {"TFundSCFXDataItem", "SCFX", 27,
         {{R::Titles, TitlesName, 35, L::B, PriorityFile, true, E::First},
          {R::Content, ContentName, 36, L::B, PriorityFile, false, E::Second}}},
        {"TFundJJKMDataItem", "JJKM", 28,
         {{R::Titles, TitlesName, 37, L::D, PriorityFile, true, E::First},
          {R::Content, ContentName, 38, L::A, PriorityFile, false, E::Second}}},
    };
    // The two items with a trend load it on SetCode too and signal it on the third event.
    for (auto& d : t) {
        // ItemClass is a const char*, so it is copied into a string to compare text rather than
        // pointer addresses.
        std::string item = d.ItemClass;
        if (item == "TFundSTSLDataItem")
            d.Files.push_back({R::Trend, TrendName, 17, L::APrime, PriorityDateList, true, E::Third});
        else if (item == "TFundLSJJJZDataItem")
            d.Files.push_back({R::Trend, TrendName, 42, L::B, PriorityDateList, true, E::Third});
    }
    return t;
}

}  // namespace

// Linear scan that returns the first file of the role; callers such as the period items
// dereference the result unchecked, so a row used by them must hold the roles they ask for.
const TF10ItemFile* TF10ItemDesc::File(TF10FileRole Role) const {
    for (const auto& f : Files)
        if (f.Role == Role) return &f;
    return nullptr;
}

const std::vector<TF10ItemDesc>& F10ItemTable() {
    // A function-local static is built once, and that build is thread-safe; the vector is never
    // changed afterwards, so returned references stay valid.
    static const std::vector<TF10ItemDesc> table = BuildTable();
    return table;
}

// Linear search by text; an unknown class throws instead of returning a row, so a misnamed item
// fails at construction.
const TF10ItemDesc& F10ItemDesc(const std::string& ItemClass) {
    for (const auto& d : F10ItemTable())
        if (ItemClass == d.ItemClass) return d;
    throw std::out_of_range("no page item " + ItemClass);
}

TF10DataItem::TF10Load F10FileLoad(const TF10ItemDesc& Desc, const TF10ItemFile& File, const std::string& CodeText,
                                   int64_t Period) {
    TF10DataItem::TF10Load L;
    // The request copies the row's rule, priority and kinds; only the name depends on the code
    // text and period, and Period defaults to 0 for files without "%d".
    L.FileName = F10FileName(File.Pattern, CodeText, Period);
    L.Rule = File.Rule;
    L.Priority = File.Priority;
    L.Group = Desc.Group;
    L.Kind = File.Kind;
    return L;
}

std::string F10FileName(const char* Pattern, const std::string& CodeText, int64_t Period) {
    std::string out;
    // Example: "%s_%d_Content.F10" with "000001" and 3 gives "000001_3_Content.F10". A '%' before
    // any other character, including the terminator, is copied as is, so the scan never reads past
    // the end.
    for (const char* p = Pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += CodeText;
            // Skips the format letter here; the loop's own increment then moves past it.
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            // The period is written signed, so -1 becomes "-1".
            out += std::to_string(Period);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
