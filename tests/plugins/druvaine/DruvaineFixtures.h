#pragma once
// Shared by the Druvaine tests: payloads of the net-value and sales-agency files laid out by hand
// from their offset tables, a temporary program folder whose System/config.ini points at a
// loopback server, and waiting on the window thread.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "LoopbackServer.h"
#include "WaitUntil.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"

namespace druvtest {

// GBK bytes written out by hand, independent of the codec.
inline const std::string kGongShang = "\xB9\xA4\xC9\xCC";   // 工商
inline const std::string kYinHang = "\xD2\xF8\xD0\xD0";     // 银行
inline const std::string kWangWu = "\xCD\xF5\xCE\xE5";      // 王五

struct Agency {
    std::string NameGbk, TypeGbk, ContactGbk, TelGbk;
};

// Sales-agency payload from its offset table (header '#', '.').
inline std::vector<uint8_t> XszgPayload(int32_t found, int32_t sharesDate, double shares, uint32_t count,
                                        const std::vector<Agency>& agencies, uint8_t group = '#', uint8_t kind = '.') {
    ByteBuilder b;
    b.header(1, 8, group, kind);
    b.at(11).text(8, "000001");
    b.at(20).text(20, gbk::kHuaXia);
    b.at(41).i32(found);
    b.at(45).i32(sharesDate);
    b.at(49).f64(shares);
    b.at(57).u32(count);
    for (size_t i = 0; i < agencies.size(); ++i) {
        const size_t e = 61 + 228 * i;
        b.at(e).u32(0xDEADBEEF);
        b.at(e + 4).text(50, agencies[i].NameGbk);
        b.at(e + 55).text(20, agencies[i].TypeGbk);
        b.at(e + 76).text(50, agencies[i].ContactGbk);
        b.at(e + 127).text(100, agencies[i].TelGbk);
    }
    return b.take();
}

inline std::vector<uint8_t> DateListPayload(const std::vector<uint32_t>& years) {
    ByteBuilder b;
    b.header(1, 8, 32, 13);
    b.at(11).u32(1);
    b.at(15).u16(uint16_t(years.size()));
    for (size_t i = 0; i < years.size(); ++i) b.at(17 + 4 * i).u32(years[i]);
    return b.take();
}

struct Day {
    int32_t Date;
    float Unit, Total, Change, Rate;
};

inline std::vector<uint8_t> YearPayload(uint16_t year, const std::vector<Day>& days) {
    ByteBuilder b;
    b.header(1, 8, 32, 43);
    b.at(11).u32(1);
    b.at(15).u8(0);
    b.at(16).u16(year);
    b.at(18).text(20, "");
    b.at(39).u16(uint16_t(days.size()));
    for (size_t i = 0; i < days.size(); ++i) {
        const size_t e = 41 + 20 * i;
        b.at(e).i32(days[i].Date).f32(days[i].Unit).f32(days[i].Total).f32(days[i].Change).f32(days[i].Rate);
    }
    return b.take();
}

struct Point {
    int32_t Date;
    float Total;
    double Close;
};

inline void TrendSeries(ByteBuilder& b, const std::vector<Point>& pts) {
    b.u16(uint16_t(pts.size()));
    for (const Point& p : pts) b.i32(p.Date).f32(p.Total).f64(p.Close);
}

// Trend payload: flag byte, then the daily, weekly and monthly series.
inline std::vector<uint8_t> TrendPayload(uint8_t hasDaily, const std::vector<Point>& daily, const std::vector<Point>& weekly,
                                         const std::vector<Point>& monthly) {
    ByteBuilder b;
    b.header(1, 8, 32, 42);
    b.at(11).u32(1);
    b.at(15).u8(hasDaily);
    b.at(16).u32(0);
    b.at(20);
    TrendSeries(b, daily);
    TrendSeries(b, weekly);
    TrendSeries(b, monthly);
    return b.take();
}

inline std::vector<uint8_t> Packed(const std::vector<uint8_t>& payload) { return PackContainer(payload.data(), payload.size()); }

// A temporary program folder for this process and for the plug-in loaded into it (which reads
// TIRROWAN_HOME), with System/config.ini naming the server.
class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(const std::string& host) {
        SetProgramFolder(folder.Path());
        setenv("TIRROWAN_HOME", folder.Path().c_str(), 1);
        const std::string ini = "[Server]\nHost=" + host + "\n";
        WriteFileAtomic(folder.Path() + "System/config.ini", std::vector<uint8_t>(ini.begin(), ini.end()));
    }
    ~ProgramFolderFixture() {
        unsetenv("TIRROWAN_HOME");
        SetProgramFolder(std::string());
    }
    const std::string& Root() const { return folder.Path(); }
    void Save(const std::string& rel, const std::vector<uint8_t>& payload) {
        EnsureDirectory(folder.Path() + rel.substr(0, rel.rfind('/')));
        WriteFileAtomic(folder.Path() + rel, Packed(payload));
    }

private:
    TempFolder folder;
};

// Threads of this process, less the idle threads of Qt's global thread pool, which Qt starts
// for its own image work and ends on its own after a while.
inline int ThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::vector<uint8_t> comm;
            ReadWholeFile(std::string("/proc/self/task/") + e->d_name + "/comm", comm);
            if (std::string(comm.begin(), comm.end()).rfind("Thread (pooled)", 0) == 0) continue;
            ++n;
        }
        closedir(d);
    }
    return n;
}

// Names of the threads of this process, for the messages of failed thread counts.
inline std::string ThreadNames() {
    std::string names;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::vector<uint8_t> comm;
            ReadWholeFile(std::string("/proc/self/task/") + e->d_name + "/comm", comm);
            names += std::string(comm.begin(), comm.end());
        }
        closedir(d);
    }
    return names;
}

}  // namespace druvtest
