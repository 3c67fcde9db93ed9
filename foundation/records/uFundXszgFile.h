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

class TMemoryStream;

constexpr uint8_t XszgGroup = '#';   // 35
constexpr uint8_t XszgKind = '.';    // 46

// Payload after the 11-byte header, offsets from the start of the payload:
//   11 text 8 (9 bytes)   fund code (not shown)
//   20 text 20 (21)       fund name (not shown)
//   41 int32              founding date yyyymmdd
//   45 int32              date of the latest total shares yyyymmdd
//   49 f64                latest total shares, hundreds of millions of units
//   57 uint32             Count
//   61 Count x 228        TGroupDetail entries
namespace XszgLayout {
constexpr size_t Code = 11, CodeWidth = 8;
constexpr size_t Name = 20, NameWidth = 20;
constexpr size_t FoundDate = 41, SharesDate = 45, Shares = 49, Count = 57, Entries = 61;
}  // namespace XszgLayout

// One sales agency, 228 bytes: 0 uint32 (not read); 4 text 50 name; 55 text 20 type;
// 76 text 50 contact person; 127 text 100 telephone.
namespace XszgEntryLayout {
constexpr size_t AgencyName = 4, AgencyNameWidth = 50;
constexpr size_t AgencyType = 55, AgencyTypeWidth = 20;
constexpr size_t Contact = 76, ContactWidth = 50;
constexpr size_t Telephone = 127, TelephoneWidth = 100;
constexpr size_t Size = 228;
}  // namespace XszgEntryLayout

struct TGroupDetail {
    std::string AgencyName;   // column 销售机构名称
    std::string AgencyType;   // column 销售机构类型
    std::string Contact;      // column 联系人
    std::string Telephone;    // column 联系电话
};

struct TFundBasicInfo {
    std::string Code;
    std::string Name;
    int32_t FoundDate = 0;    // yyyymmdd
    int32_t SharesDate = 0;   // yyyymmdd
    double Shares = 0;        // hundreds of millions of units
    uint32_t Count = 0;
    std::vector<TGroupDetail> List;   // Count entries; what a short file does not supply stays empty
};

class TFundXszgFile {
public:
    TFundXszgFile() = delete;
    // Reads an unpacked payload. False (record cleared) when the header is not of group '#' and
    // kind '.'; throws EF10DataError when the entries would pass the allocation cap.
    static bool ReadXszgData(TMemoryStream& Stream, TFundBasicInfo& Rec);
    static void ClearXszgData(TFundBasicInfo& Rec);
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
