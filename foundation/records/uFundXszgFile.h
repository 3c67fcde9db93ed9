#pragma once
// The sales-agency file of one fund (Data/F10/Fund/XSZG/<code>.F10, container; header group '#'
// and kind '.'): the fund's founding date, its latest total shares with their date, and the
// institutions that sell the fund. The net-value plug-in's sales-agency dialog reads it itself;
// LoadSalesAgencyFile carries out the dialog's whole read, including the deletion of a saved file
// that no longer unpacks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "container/uF10RecordDesc.h"
#include "container/uF10RecordFile.h"

class TMemoryStream;

constexpr uint8_t XszgGroup = '#';   // 35
constexpr uint8_t XszgKind = '.';    // 46

struct TGroupDetail {
    uint32_t Lead = 0;        // stored before the texts, not shown
    std::string AgencyName;   // column 销售机构名称
    std::string AgencyType;   // column 销售机构类型
    std::string Contact;      // column 联系人
    std::string Telephone;    // column 联系电话
};

struct TFundBasicInfo {
    std::string Code;         // not shown
    std::string Name;         // not shown
    int32_t FoundDate = 0;    // yyyymmdd
    int32_t SharesDate = 0;   // yyyymmdd of the latest total shares
    double Shares = 0;        // hundreds of millions of units
    uint32_t Count = 0;
    std::vector<TGroupDetail> List;   // Count entries; what a short file does not supply stays empty
};

// The layout, read by the reader below, written by the sample data and named by the dump tool.
// The file's record follows its 11-byte header field after field; an entry is a 228-byte block.
namespace f10rec {

template <> struct TRecordDesc<TGroupDetail> {
    using R = TGroupDetail;
    using enum TFieldType;
    static constexpr size_t Size = 228;
    static constexpr auto Fields = std::tuple{
        Field("lead", 0, U32, &R::Lead),
        Field("agencyName", 4, LenText, 50, &R::AgencyName),
        Field("agencyType", 55, LenText, 20, &R::AgencyType),
        Field("contact", 76, LenText, 50, &R::Contact),
        Field("telephone", 127, LenText, 100, &R::Telephone),
    };
};

template <> struct TRecordDesc<TFundBasicInfo> {
    using R = TFundBasicInfo;
    using enum TFieldType;
    static constexpr uint8_t Group = XszgGroup, Kind = XszgKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("code", Next, LenText, 8, &R::Code),
        Field("name", Next, LenText, 20, &R::Name),
        Field("foundDate", Next, I32, &R::FoundDate),
        Field("sharesDate", Next, I32, &R::SharesDate),
        Field("shares", Next, F64, &R::Shares),
        Field("count", Next, U32, &R::Count),
        Field("list", Next, Counted, &R::List),
    };
};

}  // namespace f10rec

class TFundXszgFile {
public:
    TFundXszgFile() = delete;
    // Reads an unpacked payload. False (record cleared) when the header is not of group '#' and
    // kind '.'; throws EF10DataError when the entries would pass the allocation cap (the record
    // then stays cleared).
    static bool ReadXszgData(TMemoryStream& Stream, TFundBasicInfo& Rec);
    static constexpr auto& ClearXszgData = f10rec::ClearRecord<TFundBasicInfo>;
};

enum class TXszgLoadResult {
    Missing,       // no such file
    Damaged,       // did not unpack; the file has been deleted
    Unreadable,    // could not be opened or read (EMFILE, EACCES, EIO, no memory): the file stays
    OtherHeader,   // unpacked, but of another group or kind; left in place
    Loaded,
};

// Reads the saved file FileName into Rec (cleared first). A file that does not unpack is deleted,
// so that the next opening downloads it again; one that merely could not be read is kept.
TXszgLoadResult LoadSalesAgencyFile(const std::string& FileName, TFundBasicInfo& Rec);
