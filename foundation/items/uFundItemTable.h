#pragma once
// The table of every fund page data item: its page folder below Data/F10/Fund/ (and below the
// server's base URL + "Fund/"), its header group, and for each of its files the name pattern,
// the header kind, the loading rule, the download priority, whether SetCode loads it, and the
// event that carries it. The page items take their folders, codes, rules and priorities from
// here, so the table is the one place where they are written down.
#include <cstdint>
#include <string>
#include <vector>

#include "items/uF10DataItem.h"

enum class TF10FileRole {
    DateList,  // "%s_DateList.F10": the periods the server holds
    Period,    // one file per period (report date, year or category number)
    Trend,     // "%s_Trend.F10"
    Single,    // the one file of a page without periods
    Titles,    // the titles of a page with content texts
    Content,   // one content text per title number
};

// Event slots of a page item: first (OnDateListChanged), second (OnDataChanged), third (trend).
enum class TF10EventSlot { First, Second, Third };

struct TF10ItemFile {
    TF10FileRole Role;
    const char* Pattern;   // "%s" is the code text, "%d" the period number
    uint8_t Kind;
    TLoadRule Rule;
    uint8_t Priority;
    bool LoadedBySetCode;
    TF10EventSlot Event;
};

struct TF10ItemDesc {
    const char* ItemClass;
    const char* Folder;
    uint8_t Group;
    std::vector<TF10ItemFile> Files;

    // The file of a role, or nullptr.
    const TF10ItemFile* File(TF10FileRole Role) const;
};

// Group folder of every item of the table.
constexpr const char* F10FundGroupFolder = "Fund";

const std::vector<TF10ItemDesc>& F10ItemTable();
// The row of an item class (e.g. "TFundTZMXDataItem"); throws std::out_of_range for an unknown one.
const TF10ItemDesc& F10ItemDesc(const std::string& ItemClass);

// Builds a file name from a pattern: "%s" becomes CodeText and "%d" the decimal Period. Nothing
// else of the pattern is interpreted.
std::string F10FileName(const char* Pattern, const std::string& CodeText, int64_t Period = 0);
// The load of one file of a page for one code (and period): its name, rule, priority and family.
TF10DataItem::TF10Load F10FileLoad(const TF10ItemDesc& Desc, const TF10ItemFile& File, const std::string& CodeText,
                                   int64_t Period = 0);
