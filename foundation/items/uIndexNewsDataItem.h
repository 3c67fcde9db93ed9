#pragma once
// TIndexNewsDataItem: the news and comment columns. A news category names a folder of the data
// server; in it "FileList.F10" lists the time sections, "Titles_<key>.F10" the titles of one
// section and "<id>_Content.F10" one article (HTML text). Downloads are keyed "000001" and saved
// in the category's folder. OnFileListChanged, OnTitlesChanged and OnContentChanged fire when
// the list, the titles or the article was cleared or filled. Texts from the server are shown as
// plain text or inert HTML only.
//
// Categories 1 to 53 are Index/<column>; 54 and 55 Stock/News and Stock/Comment of the code;
// 56 Fund/News; 57, 58, 61 Debt/GZ|QZ|HG/News; 59 and 60 Debt/ZZ/News|Comment of the code. Any
// other category has no folder and loads nothing; a category of the code needs a six-digit code.
#include <cstdint>
#include <string>
#include <vector>

#include "items/uF10DataItem.h"
#include "records/uFundNewsFiles.h"

class TIndexNewsDataItem : public TF10DataItem {
public:
    explicit TIndexNewsDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter());

    TNotifyEvent OnContentChanged;
    TNotifyEvent OnTitlesChanged;
    TNotifyEvent OnFileListChanged;
    TNewsContent Content;
    TTitlesData Titles;
    TNewsFileListData FileList;
    int32_t TitlesKey = 0;
    int32_t ContentId = 0;
    int32_t FileContentId = 0;
    int32_t FileTitlesKey = 0;

    // The folder parts of a category (empty: none); CodeText fills the parts of the code.
    static std::vector<std::string> CategoryFolders(int32_t Category, const std::string& CodeText);

    void SetCodeAndCategory(int32_t Category, int32_t ACode);
    void LoadFileList();
    void LoadTitles(int32_t Key);
    void LoadContent(int32_t Id, bool Force);
    void SetTitlesKey(int32_t Key);
    void SetContentId(int32_t Id);
    // The category's folder (where the article is written for the browser); "" without one.
    std::string GetFolder();

    void Clear() override;
    void ParseData(TMemoryStream& Stream) override;
    void Refresh() override;

private:
    enum class TWanted { FileList, Titles, Content };
    // Downloads one file of the category; the completion parses it while the item still wants
    // it (same folder, and for titles and articles the same key or id) and saves it under the
    // name its own contents give.
    void Download(const std::string& FileName, TWanted What, int32_t Which);
};
