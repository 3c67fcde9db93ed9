/*
 * Fetches a fund's yearly net-value files into a folder per code and reports each request's
 * outcome. Request checks the code and name, makes the folder and queues the download. The success
 * callback saves and parses under the item's lock, with ParseData setting FAnswered for a date
 * list or year file. Every path, refused, failed or saved, ends in FireEnded.
 */
#include "uLsjzF10DataItem.h"

#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "items/uF10DataItem.h"
#include "container/uF10DataTypes.h"

namespace {
constexpr uint8_t LsjzGroup = 32;
constexpr uint8_t LsjzYearKind = 43;
}  // namespace

std::string TLsjzF10DataItem::RootFolder() const { return F10DataFolder() + "Fund/LSJJJZ/"; }

void TLsjzF10DataItem::Request(const std::string& Code, const std::string& URL, const std::string& FileName) {
    TrimWorkingSet();
    const auto queuedNothing = [&] {
        FireFailed(FileName);
        FireEnded(FileName, false);
    };
    // A refused request still reports failure and its end, so the owner's wait finishes.
    if (!IsSixDigitCode(Code) || !IsPlainFileName(FileName)) return queuedNothing();
    // The folder comes from this request's own code, captured here: a year file requested for one
    // fund is never saved in the folder of a fund requested after it.
    const std::string folder = RootFolder() + Code + "/";
    try {
        EnsureDirectory(folder);
    } catch (...) {
        return queuedNothing();
    }
    // With SaveAfterRelease, both callbacks hold a shared_ptr that keeps the item alive until the
    // download completes; otherwise keep is null.
    std::shared_ptr<TLeanDataItem> keep = SaveAfterRelease ? shared_from_this() : nullptr;
    AddDownTask(
        FileName, URL, 1,
        [this, folder, keep](const std::string& Key, TMemoryStream& Stream) {
            // Held across the save and the parse, so the answer read below is this file's.
            std::lock_guard<std::recursive_mutex> g(Lock());
            FAnswered = false;
            Stream.Seek(0);
            SaveAndParse(folder, Key, Stream);
            if (!FAnswered) FireFailed(Key);
            FireEnded(Key, FAnswered);
        },
        [this, keep, FileName](const std::string&, const std::string&) {
            FireFailed(FileName);
            FireEnded(FileName, false);
        });
}

void TLsjzF10DataItem::FireFailed(const std::string& FileName) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (OnRequestFailed && !Detached()) OnRequestFailed(*this, FileName);
}

void TLsjzF10DataItem::FireEnded(const std::string& FileName, bool Brought) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (OnRequestEnded && !Detached()) OnRequestEnded(*this, FileName, Brought);
}

void TLsjzF10DataItem::ParseData(TMemoryStream& Stream) {
    TF10Header header;
    // A short header or another group leaves FAnswered false, and the download callback then
    // reports failure.
    if (ReadF10Header(Stream, header) < F10HeaderSize || header.Group != LsjzGroup) return;
    if (header.Kind == F10KindDateList) {
        FAnswered = true;
        Fire(OnDateListReady);
    } else if (header.Kind == LsjzYearKind) {
        FAnswered = true;
        Fire(OnYearReady);
    }
}

std::string TLsjzF10DataItem::YearPath(const std::string& Code, int Year) {
    return "/F10DATA/XFile/fund/LSJJJZ/" + Code + "/" + YearFileName(Code, Year);
}

// Code "123456" and year Y give "123456_Y.F10".
std::string TLsjzF10DataItem::YearFileName(const std::string& Code, int Year) {
    return Code + "_" + std::to_string(Year) + ".F10";
}
