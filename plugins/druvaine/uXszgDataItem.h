#pragma once
// TFundF10DataItem: the sales-agency dialog's data item. It fetches one fund's sales-agency file
// from the data server, saves it under Data/F10/Fund/XSZG/ (only when it unpacks) and fires
// OnChanged on the download worker; it reads nothing itself, the dialog reads the saved file.
#include <string>

#include "items/uDruvaineDataItem.h"

namespace Druvaine {

class TFundF10DataItem : public TF10DataItem {
public:
    using TF10DataItem::TF10DataItem;

    // Fired on a download worker, under the item's lock, once a downloaded file unpacked.
    TNotifyEvent OnChanged;

    void Clear() override {}
    // Fires OnChanged; the record is read by the dialog.
    void ParseData(TMemoryStream& Stream) override;
    // The dialog asks for its file each time it opens; nothing is reloaded on its own.
    void Reload() override {}
    void SetCode(const std::string& Code) override;

    // Queues the download of URL, saved as FileName (a plain file name) below the XSZG folder.
    void Request(const std::string& URL, const std::string& FileName);
    void RequestFile(const std::string& URL, const std::string& FileName);
    // Completion, on a download worker: save as DataPath + "Fund/XSZG/" + Key and parse.
    void SaveXszgFile(const std::string& Key, TMemoryStream& Stream);

    TDownCenter* Center() const { return DownCenter.get(); }
    // DataPath + "Fund/XSZG/".
    std::string XszgFolder() const { return DataPath + "Fund/XSZG/"; }
};

}  // namespace Druvaine
