#pragma once
// Quendal's smaller data item base (Quendal::TF10DataItem): a download center reference and a
// lock, no paths and no outside interfaces. Its items build their folder and queue their
// download in Request; the completion saves what arrived under the folder the request named and
// then parses it under the lock (SaveAndParse). The center is shared by every item of the
// program and ends when the last item lets go of it.
#include <functional>
#include <string>

#include "items/uLeanDataItem.h"

namespace Quendal {

class TF10DataItem : public TLeanDataItem {
public:
    using TNotifyEvent = std::function<void(TF10DataItem& Sender)>;

    explicit TF10DataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter()) : TLeanDataItem(std::move(Center)) {}

    // Builds the item's folder and queues its download.
    virtual void Request(const std::string& Code, const std::string& URL, const std::string& FileName) = 0;

    // The working-set trim of the original has no counterpart here: it does nothing and, unlike
    // the original, pumps no window events.
    static void TrimWorkingSet() {}

protected:
    // Fires an event when assigned and the item is not detached (callers hold the lock).
    void Fire(const TNotifyEvent& Event) {
        if (Event && !Detached()) Event(*this);
    }
};

}  // namespace Quendal
