#pragma once
// TF10DataItem: the base of every page data item. It binds one page of one fund (or one
// market-wide table) to its files: the code, the local folder Data/F10/<group>/<page>/<code>/,
// the remote folder below the configuration center's base URL, the loading of a saved packed
// file, the download requests and the saving of what arrives, all under the item's lock.
//
// A page item declares its loads with TF10Load (file name, loading rule, priority, force) and
// calls LoadByRule; the base decides between the saved file and a download, queues the download
// with its own completion, and on arrival parses (only while the item still shows that code and
// the load is still wanted) and saves the file under the request's key. Events are std::function
// members of the page item, fired under the lock on the thread that completed the load.
//
// A period page item, in short:
//
//   void TFundXDataItem::SetCode(int32_t ACode) {
//       TF10DataItem::SetCode(ACode);          // Code, Clear (fires the events), CodeText
//       BuildPaths("Fund", "XXXX");            // PagePath, CodePath, CodeURL, the folder
//       LoadByRule({.FileName = CodeText + "_DateList.F10", .Rule = TLoadRule::B, .Priority = PriorityDateList});
//   }
//   void TFundXDataItem::LoadPeriod(int32_t APeriod, bool Force) {
//       { std::lock_guard<std::recursive_mutex> g(Lock()); ClearData(); Fire(OnDataChanged); }
//       LoadByRule({.FileName = CodeText + "_" + std::to_string(APeriod) + ".F10", .Rule = TLoadRule::B,
//                   .Force = Force, .SaveName = PeriodSaveName(Group, Kind),
//                   .StillWanted = [this, APeriod] { return Period == APeriod; }});
//   }
//   ParseData reads into a zeroed scratch record, swaps it in and calls Fire(OnDataChanged).
//
// Items are owned through std::shared_ptr (TF10DataItem::Create or std::make_shared): a queued
// or running download holds only a weak reference, so it never calls into a freed item. An owner
// that goes away calls Detach first; after it returns no event of the item fires any more.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "download/uDownCenter.h"
#include "interfaces/uPublicInterface.h"
#include "items/uLeanDataItem.h"

class TMemoryStream;

// Loading rules of the page items (see LoadByRule).
enum class TLoadRule {
    A,       // not forced and saved: local only; otherwise download only (logged in or not)
    APrime,  // not logged in and saved: local only; otherwise download only
    B,       // local when saved; then download as well when logged in (force not used)
    C,       // as A, but the date list's newest period is always downloaded
    D,       // local when not forced and saved; then download as well when logged in
};

// Priorities of the page items' downloads.
constexpr uint8_t PriorityDateList = 2;  // date lists, trends
constexpr uint8_t PriorityFile = 1;      // period files, single files, titles, contents

class TF10DataItem : public TLeanDataItem {
public:
    using TNotifyEvent = std::function<void(TF10DataItem& Sender)>;

    // One load of a page item.
    struct TF10Load {
        // File name below the code's folder (local) and below CodeURL (remote), built from
        // CodeText and the period: "000001_DateList.F10".
        std::string FileName;
        TLoadRule Rule = TLoadRule::B;
        uint8_t Priority = PriorityFile;
        bool Force = false;
        // Rule C: this period is the newest entry of the date list.
        bool Newest = false;
        // For period files: the name under which a download is saved, from the period read out of
        // that same download (Key is the request's code text). Returning "" (or leaving this
        // empty) saves it as FileName.
        std::function<std::string(const std::string& Key, TMemoryStream& Payload)> SaveName;
        // Asked under the item's lock when the download arrives: false when the page has moved
        // on (another period chosen), so that the stale file is saved but not parsed.
        std::function<bool()> StillWanted;
        // The family (header group and kind) the file must have. A download of another family
        // never replaces a good saved file. 0/0: not declared; then a download must have the
        // family of the file it replaces.
        uint8_t Group = 0;
        uint8_t Kind = 0;
    };

    explicit TF10DataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter());
    ~TF10DataItem() override;

    template <class T, class... Args>
    static std::shared_ptr<T> Create(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // Empties the item's records and fires their events.
    virtual void Clear() = 0;
    // Code := ACode; Clear; CodeText := GetFundCode(ACode). Page items call this first, then
    // BuildPaths and their first loads.
    virtual void SetCode(int32_t ACode);
    // ParseData, LoadFromFile (an out-of-date saved file starts Refresh, whose loads read no saved
    // file) and LoadFromStream are the data item base's.
    virtual void AddDownTaskByCode(int32_t ACode, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone);
    // Queues a download keyed by Key; the request holds a weak reference to the item, and either
    // way the transfer ends OnTransferEnded fires after OnDone or OnFail. Errors are swallowed.
    void AddDownTask(const std::string& Key, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone,
                     TDownErrorEvent OnFail = nullptr) override;
    // Reloads the page's current data, forced where the item honours force.
    virtual void Refresh() = 0;

    // Fired (under the lock, on the download worker) whenever one of the item's transfers ended,
    // whether it brought its file or failed: the page looks again at what it tells the user, since
    // the server's reachability (ServerUnreachable) may have changed with it.
    TNotifyEvent OnTransferEnded;

    std::string GetBaseURL();
    bool IsLoggedIn();
    // With a code table its text of the code; without one "500001".
    std::string GetFundCode(int32_t ACode);
    void SetCodeTable(IIstravel* Table);
    void SetConfigCenter(ICorvaneCenter* Center);

    // Snapshots for the frames and tests (taken under the lock).
    int32_t GetCode();
    std::string GetCodeText();
    std::string GetPagePath();
    std::string GetCodePath();
    std::string GetCodeURL();
    std::string GetDataPath() const { return DataPath; }
    TDownCenter* GetCenter() const { return DownCenter.get(); }

protected:
    // PagePath := DataPath + Group/Page/; CodePath := PagePath + CodeText/; CodeURL := BaseURL +
    // Group/Page/CodeText/; the code's folder is created. A code text that is not six digits
    // leaves CodePath and CodeURL empty, so nothing is loaded, saved or created.
    void BuildPaths(const std::string& GroupFolder, const std::string& PageFolder);
    // Decides by the load's rule between the saved file CodePath + FileName and a download of
    // CodeURL + FileName (see TLoadRule). The caller has cleared the record it fills and fired its event.
    void LoadByRule(const TF10Load& Load);
    // Fires an event when it is assigned and the item is not detached (callers hold the lock).
    void Fire(const TNotifyEvent& Event);
    void ReloadAfterOutdatedFile() override { Refresh(); }
    // The download completion of LoadByRule: parses when still current, then saves under Key.
    void CompleteDownload(const TF10Load& Load, const std::string& PagePathAtRequest, const std::string& Key,
                          TMemoryStream& Packed);

    // Period files: a SaveName that reads the period (a uint32, or a uint16 with Width 2) at
    // BodyOffset after the header of a payload of Group/Kind and names the file
    // Key + "_" + period + Suffix; a payload of another group or kind keeps the requested name.
    static std::function<std::string(const std::string&, TMemoryStream&)> PeriodSaveName(
        uint8_t Group, uint8_t Kind, size_t BodyOffset = 4, const std::string& Suffix = ".F10", size_t Width = 4);

    TIntfPtr<IIstravel> CodeTable;
    TIntfPtr<ICorvaneCenter> ConfigCenter;
    int32_t Code = 0;
    std::string DataPath;   // program folder + "Data/F10/"
    std::string CodePath;
    std::string PagePath;
    std::string BaseURL;
    std::string CodeURL;
    std::string CodeText;

private:
    void TransferEnded();
};

// Saves a downloaded packed file atomically, but only when it unpacks, and replaces a good saved
// file only when its header names the expected family (Group/Kind; when 0/0, the family of the
// saved file): a download that does not unpack, or that is of another family, never replaces a
// good saved file; where none is saved yet, it is saved all the same. The name must be a plain
// file name.
bool SaveDownloadedFile(const std::string& Folder, const std::string& FileName, const TMemoryStream& Packed,
                        uint8_t Group = 0, uint8_t Kind = 0);
// A plain file name: not empty, no '/', '\', "..", control characters.
bool IsPlainFileName(const std::string& Name);
