#pragma once
// Shared helpers of the report-period page tests: saved files laid out by hand under the
// program folder, and a window that shows one page frame.
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QCoreApplication>
#include <QtTest/QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "ByteBuilder.h"
#include "base/GbkCodec.h"
#include "window/frmFund.h"
#include "container/uZLibCompress.h"

inline std::string G(const char* Utf8) { return Utf8ToGbk(Utf8); }

// Writes a packed data file under Data/F10/Fund/<Folder>/<code>/.
inline void SaveFundFile(const std::string& Root, const std::string& Folder, const std::string& Name,
                         const std::vector<uint8_t>& Payload) {
    const std::string dir = Root + "Data/F10/Fund/" + Folder + "/500001/";
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> packed = PackContainer(Payload.data(), Payload.size());
    FILE* f = std::fopen((dir + Name).c_str(), "wb");
    std::fwrite(packed.data(), 1, packed.size(), f);
    std::fclose(f);
}

// A date list of a page's group: uint32 First, uint16 count, the dates (newest first).
inline std::vector<uint8_t> DateListFile(uint8_t Group, const std::vector<uint32_t>& Dates) {
    ByteBuilder b;
    b.header(1, 7, Group, 13).at(11);
    b.u32(0).u16(uint16_t(Dates.size()));
    for (uint32_t d : Dates) b.u32(d);
    return b.take();
}

class PeriodPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Window.resize(963, 723);
        Window.show();
        ASSERT_TRUE(WaitShown(Window));
    }
    // Shows Frame in the window for fund 500001, waits until its loads are done and expects Ready
    // to hold then; the page's layouts are settled.
    template <class TFrame, class TReady>
    TFrame* Show(TFrame* Frame, TReady Ready) {
        Window.SetFrame(Frame);
        Frame->SetCode(500001);
        EXPECT_TRUE(WaitDownloadsDone("the page's loads", *GetDownCenter()));
        SettleLayouts();
        EXPECT_TRUE(Ready()) << "the page is not what the test expects once its loads are done";
        return Frame;
    }
    // After a step of the test (another period chosen): waits until the loads it started are done
    // and the page's layouts settled, so the test asserts what the page shows then.
    ::testing::AssertionResult LoadsDone(const std::string& What) {
        const ::testing::AssertionResult done = WaitDownloadsDone(What, *GetDownCenter());
        SettleLayouts();
        return done;
    }
    TempProgramFolder Folder;
    TFundFrm Window;
};
