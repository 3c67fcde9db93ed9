#pragma once
// A temporary program folder per test with System/config.ini pointing at a loopback data server,
// recorders for message boxes, URLs and spreadsheets, and hand-laid data files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "ExcelExport.h"
#include "LoopbackServer.h"
#include "WaitUntil.h"
#include "ServiceRecorders.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"

class RecordingExcelExport : public ExcelExport {
public:
    bool exportSheet(const TExcelSheet& Sheet) override {
        sheets.append(Sheet);
        return result;
    }
    QList<TExcelSheet> sheets;
    bool result = true;
};

class QuendalTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        home_ = std::filesystem::temp_directory_path() /
                ("tirrowan_quendal_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / "Data" / "Account");
        std::filesystem::create_directories(home_ / "System");
        SetProgramFolder(home_.string());
        WriteText("System/config.ini", "[Server]\nHost=" + server_.BaseUrl() + "\n");
        MessageService::setCurrent(&messages_);
        UrlOpener::setCurrent(&urls_);
        ExcelExport::setCurrent(&excel_);
    }
    void TearDown() override {
        MessageService::setCurrent(nullptr);
        UrlOpener::setCurrent(nullptr);
        ExcelExport::setCurrent(nullptr);
        SetProgramFolder("");
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    std::string Path(const std::string& rel) const { return (home_ / rel).string(); }
    void WriteText(const std::string& rel, const std::string& text) {
        ASSERT_TRUE(WriteFileAtomic(Path(rel), std::vector<uint8_t>(text.begin(), text.end())));
    }
    void WritePacked(const std::string& rel, const std::vector<uint8_t>& payload) {
        std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
        ASSERT_TRUE(WriteFileAtomic(Path(rel), PackContainer(payload.data(), payload.size())));
    }
    QStringList MessageTexts() const {
        QStringList l;
        for (const auto& e : messages_.entries) l << e.text;
        return l;
    }

    std::filesystem::path home_;
    LoopbackServer server_;
    RecordingMessageService messages_;
    RecordingUrlOpener urls_;
    RecordingExcelExport excel_;
};

// Payloads laid out by hand from the layouts' offset tables.
namespace hand {

// A net-value history year (group 32 kind 43): lead, a byte, the year, a text of 20, the count,
// then 20-byte entries (date, unit value, accumulated value, change, growth).
inline std::vector<uint8_t> Year(uint16_t year, const std::vector<std::pair<int32_t, float>>& entries, uint8_t kind = 43) {
    ByteBuilder b;
    b.header(1, 7, 32, kind).at(11).u32(1).u8(0).u16(year).text(20, "x").u16(uint16_t(entries.size()));
    for (auto [date, value] : entries) b.i32(date).f32(value).f32(value + 1).f32(0).f32(0);
    return b.take();
}

inline std::vector<uint8_t> HeaderOnly(uint8_t group, uint8_t kind) {
    ByteBuilder b;
    b.header(1, 7, group, kind).at(11).u32(0);
    return b.take();
}

// The latest net-value table (group 31 kind 41) of two funds, as Data/Account/101010_7000.F10.
inline std::vector<uint8_t> LatestTable() {
    ByteBuilder b;
    b.header(1, 7, 31, 41).at(11).u32(1).u32(7000).u32(20070330).u32(20070329).text(20, "2007-3-30 18:00").u16(2);
    const size_t e = b.pos();
    b.at(e).text(10, "000001").at(e + 11).text(30, "A").at(e + 42).f32(1.25f).f32(3.5f).f32(1.2f).f32(3.4f)
        .f32(0.05f).f32(4.17f);
    b.at(e + 66).text(10, "000002").at(e + 77).text(30, "B").at(e + 108).f32(2.5f).f32(2.75f).f32(2.6f)
        .f32(2.65f).f32(-0.1f).f32(-4.0f);
    return b.take();
}

}  // namespace hand
