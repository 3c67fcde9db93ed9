/*
 * Page 5's frame: the shared profile layout with the management company's twelve rows, filled from
 * TFundGLRDataItem. Each change of the item's date list posts WM_F10_DATELIST. WMF10DateList
 * formats the record's fields under the item's lock and passes them to ShowValues after the lock
 * is released.
 */
#include "profile/uFrameFundGLR.h"

#include <mutex>

#include "kit/uF10Grid.h"
#include "items/uFundProfileDataItems.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"

namespace {
// The order of the rows must match the order of the values in WMF10DateList; the last row is the
// left-aligned profile.
const TCompanyProfileFrame::TDesign Design{
    QStringLiteral(" 基金管理公司概况 "),
    QStringLiteral("基金管理公司概况"),
    110,
    435,
    {QStringLiteral("基金管理公司名称"), QStringLiteral("法定代表人"), QStringLiteral("总经理"), QStringLiteral("设立日期"),
     QStringLiteral("注册资本(亿元)"), QStringLiteral("注册地址"), QStringLiteral("联系人"), QStringLiteral("邮编"),
     QStringLiteral("电话"), QStringLiteral("传真"), QStringLiteral("电子邮件"), QStringLiteral("简介")},
};
}

TFundGLRFrame::TFundGLRFrame(QWidget* Owner) : TCompanyProfileFrame(Owner, Design) {
    setObjectName(QStringLiteral("FundGLRFrame"));
    auto item = TF10DataItem::Create<TFundGLRDataItem>();
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    FItem = item.get();
    AdoptDataItem(std::move(item));
}

void TFundGLRFrame::WMF10DateList() {
    QStringList values;
    bool hasData;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundGLRData& d = FItem->Data;
        using namespace PageText;
        values = {Text(d.Name), Text(d.LegalRep), Text(d.GeneralManager), Date(d.FoundDate), N(d.Capital), Text(d.Address),
                  Text(d.Contact), Text(d.PostCode), Text(d.Phone), Text(d.Fax), Text(d.Email), Text(d.Intro)};
        // A zero leading field shows the no-data panel, even though the texts are still written.
        hasData = d.Lead != 0;
    }
    ShowValues(values, hasData);
}

[[maybe_unused]] static TPageRegistrar regGLR(uint8_t(5), MakePageEntry<TFundGLRFrame>());
