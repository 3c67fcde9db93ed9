#pragma once
// Fixtures of the market-table tests: a temporary program folder, recorded message boxes and
// spreadsheet exports, row actions recorded in place of the plug-ins, and helpers that put a
// table record into a frame's item and fill the frame as its data message would.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ExcelExport.h"
#include "PagesFixture.h"
#include "ServiceRecorders.h"
#include "items/uFundMarketDataItems.h"
#include "kit/uBandedHeader.h"
#include "market/uMarketFrame.h"

class RecordingExcel : public ExcelExport {
public:
    bool exportSheet(const TExcelSheet& Sheet) override {
        Sheets.push_back(Sheet);
        return Result;
    }
    std::vector<TExcelSheet> Sheets;
    bool Result = true;
};

struct TRecordedAction {
    std::string Kind, Code, Name;
};

class MarketTest : public ::testing::Test {
protected:
    TempProgramFolder Folder;
    RecordingMessageService Messages;
    ScopedService<MessageService> MessagesGuard{&Messages};
    RecordingExcel Excel;
    ScopedService<ExcelExport> ExcelGuard{&Excel};
    std::vector<TRecordedAction> Actions;

    // Records the row actions of a frame and runs its model under the model tester.
    void Watch(TMarketFrame& Frame) {
        Frame.SalesForm = [this](const std::string& c, const std::string& n) { Actions.push_back({"sales", c, n}); };
        Frame.NetValueForm = [this](const std::string& c, const std::string& n) { Actions.push_back({"netvalue", c, n}); };
        Frame.WebSearch = [this](const std::string& n) { Actions.push_back({"web", "", n}); };
        Testers.push_back(std::make_unique<QAbstractItemModelTester>(Frame.Model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }

    // Puts a record (and the lists loaded with a category) into the item, then fills the frame.
    template <class TFrame, class TRec>
    void Fill(TFrame& Frame, const TRec& Rec, int32_t Period, const TFundSsgkData& Ssgk = {},
              const TFundHighLightData& Attention = {}) {
        QCoreApplication::sendPostedEvents();   // what the item posted before
        {
            auto* item = Frame.Item();
            std::lock_guard<std::recursive_mutex> lock(item->Lock());
            item->Data = std::make_shared<const TRec>(Rec);
            item->Period = Period;
            item->Ssgk = Ssgk;
            item->Attention = Attention;
        }
        Frame.FillData();
    }

    std::vector<std::unique_ptr<QAbstractItemModelTester>> Testers;
};

// "" when the table's panel shows its parts whole and the no-data notice leaves its hint line
// readable: the panel at least Least pixels high, the table's header whole inside the table and
// the panel, the hint line whole inside the panel, and the notice (when shown) over no part of
// the hint line; else what is wrong. Shows the frame and its window (their layouts place the parts).
inline std::string PanelFault(TMarketFrame& F, int Least) {
    F.show();
    F.window()->show();
    for (int i = 0; i < 3; ++i) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto text = [](const QRect& R) {
        return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" + std::to_string(R.height());
    };
    QWidget* panel = F.pnlInfo;
    if (panel->height() < Least) return "panel " + std::to_string(panel->height()) + " high, less than " + std::to_string(Least);
    const auto inPanel = [panel](QWidget* W) { return QRect(W->mapTo(panel, QPoint(0, 0)), W->size()); };
    const QRect header = inPanel(F.TLInfo->Bands()), table = inPanel(F.TLInfo), hint = inPanel(F.Label1);
    if (!table.contains(header) || !panel->rect().contains(header))
        return "header at " + text(header) + " cut by the table " + text(table) + " or the panel " + text(panel->rect());
    if (!panel->rect().contains(hint) || !inPanel(F.pnlBottom).contains(hint))
        return "hint line at " + text(hint) + " cut by the panel " + text(panel->rect());
    const QRect hintInPage(F.Label1->mapTo(&F, QPoint(0, 0)), F.Label1->size());
    if (!F.pnlNoData->isHidden() && F.pnlNoData->geometry().intersects(hintInPage))
        return "notice at " + text(F.pnlNoData->geometry()) + " over the hint line at " + text(hintInPage);
    return {};
}

inline TFundSSJJJZ_Fund NetFund(const std::string& Code, const std::string& Name, float Unit, float Growth, float Rate) {
    TFundSSJJJZ_Fund f;
    f.Code = Code;
    f.Name = Name;
    f.UnitValue = Unit;
    f.TotalValue = Unit + 1;
    f.PrevUnitValue = Unit - Growth;
    f.PrevTotalValue = Unit + 1 - Growth;
    f.GrowthValue = Growth;
    f.GrowthRate = Rate;
    return f;
}

inline TFundHighLightData Watched(const std::vector<std::string>& Codes) {
    TFundHighLightData a;
    for (const std::string& c : Codes) a.Funds.push_back({AttentionMark, c, "x"});
    a.Count = uint16_t(a.Funds.size());
    return a;
}

inline TFundSsgkData Statuses(const std::vector<TFundSsgk_Fund>& Funds) {
    TFundSsgkData s;
    s.Funds = Funds;
    s.Count = int32_t(Funds.size());
    return s;
}

// The lines a frame would put on the clipboard, split at CR LF.
inline QStringList ClipboardLines(const QString& Text) {
    QStringList l = Text.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
    return l;
}
