#pragma once
// Our stand-in for the outside code table library: TIstravel implements IIstravel over
// System/FundCodeTable.F10 (uFundCodeTable.h). Search matches code digits from their start, the
// pinyin initials of the names (ICU Han-Latin) from their start, or any other text within the
// name. CreateIstravelObject hands out a new table holding one reference.
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/uFundCodeTable.h"
#include "interfaces/uPublicInterface.h"

class TIstravel : public IIstravel {
public:
    TIstravel() = default;
    int32_t AddRef() override;
    int32_t Release() override;
    void LoadFromFile(const char* FileName) override;
    int32_t GetCodeType(int32_t Code) override;
    const char* GetCodeText(int32_t Code) override;
    int32_t IndexOfCode(int32_t Code) override;
    bool GetEntry(int32_t Index, TCodeTableEntry* Entry) override;
    const char* Search(const char* Text, int32_t Kind) override;
    int32_t GetCount() override;

private:
    ~TIstravel() override = default;
    std::atomic<int32_t> FRefs{1};
    std::vector<TCodeTableRec> FRecords;
    // Upper-case pinyin initials per record, built by the first search that needs them: the
    // transliterator is costly to create and most runs never search by initials.
    const std::vector<std::string>& Initials();
    std::vector<std::string> FInitials;
    bool FInitialsBuilt = false;
    std::mutex FInitialsLock;
    std::unordered_map<uint32_t, int32_t> FIndex;
};

// Upper-case initials of a UTF-8 name: the first letter of each Han character's pinyin, ASCII
// letters and digits as they stand (letters upper-cased), everything else left out.
std::string PinyinInitials(const std::string& Utf8Name);
