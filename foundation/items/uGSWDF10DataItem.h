#pragma once
// TStockGSWDDataItem: the documents of one fund or company for the announcement and report pages.
// The titles file "<code>_Titles.F10" lists the catalogue and the documents; the content file
// "<code>_<id>_Content.F10" holds one document's text. Both load by rule B (the saved file, then
// a download when logged in). OnTitlesChanged fires when the title data was cleared or filled,
// OnContentChanged when the content was. The texts come from the server and are shown as plain
// text only.
//
// Document types: 1 to 4 are the listed-company folders Stock/RCGG, DQBG, RZBG, GSZC; 5 is
// Fund/JJGG (announcements), 6 Fund/YJBG (results reports). Any other type has no folder: the
// item then has no paths and loads nothing.
#include <cstdint>
#include <string>

#include "items/uF10DataItem.h"
#include "records/uFundNewsFiles.h"

class TStockGSWDDataItem : public TF10DataItem {
public:
    explicit TStockGSWDDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter());

    TNotifyEvent OnContentChanged;
    TNotifyEvent OnTitlesChanged;
    TStockGSWDContent Content;
    TStockGSWDTitleData TitleData;
    int32_t DocId = 0;
    int32_t FileDocId = 0;

    // The group and page folders of a document type ("" for an unknown type).
    static std::pair<std::string, std::string> TypeFolders(int32_t DocType);

    void SetCodeAndType(int32_t DocType, int32_t ACode);
    void SetDoc(int32_t ADocId);
    void LoadTitles(int32_t ACode);
    void LoadContent(int32_t ACode, int32_t ADocId);
    // The name of the first catalogue entry whose number is the category's low byte; "" when none.
    std::string GetCatalogName(uint32_t CategoryId);

    void Clear() override;
    void ParseData(TMemoryStream& Stream) override;
    void Refresh() override;
};
