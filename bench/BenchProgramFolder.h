#pragma once
// The program folder the page benchmarks show their pages from: the sample generator's tree laid
// out as saved downloads below Data/F10/ (no server is configured, so every page reads only saved
// files), with the latest net-value tables of 10,000 funds; and the wait until a page's work is
// done (Drain: posted events handled round after round until a round handles no page work).
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/uCommonFuncs.h"
#include "container/uF10DataTypes.h"
#include "container/uZLibCompress.h"
#include "records/uFundMarketFiles.h"

#ifndef SAMPLEDATA_PATH
#define SAMPLEDATA_PATH "SampleData"
#endif

namespace bench {

// The funds of the wide tables: 10,000, or TIRROWAN_BENCH_FUNDS (1 to 65,535: the table's count is
// 16 bits) to see how a page grows with its table.
inline int WideFunds() {
    const char* e = std::getenv("TIRROWAN_BENCH_FUNDS");
    const int n = e ? std::atoi(e) : 10000;
    return n < 1 ? 10000 : std::min(n, 65535);
}

// A latest net-value table of WideFunds() funds for one category, as the server sends it.
inline std::vector<uint8_t> WideNetTable(uint32_t Category) {
    std::mt19937 rng(Category);
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 8, SSJJJZGroup, SSJJJZKind);
    TByteWriter w(out);
    w.U32(1);
    w.U32(Category);
    w.U32(20070615);
    w.U32(20070614);
    w.Text("2007-06-15 20:30:00", 20);
    const int funds = WideFunds();
    w.U16(uint16_t(funds));
    static const char* houses[] = {"华夏", "嘉实", "南方", "博时", "易方达", "广发", "富国", "大成"};
    static const char* styles[] = {"成长", "价值", "精选", "优势", "稳健", "红利"};
    static const char* kinds[] = {"混合", "股票", "债券", "指数增强"};
    for (int i = 0; i < funds; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 100 + i);
        w.Text(code, 10);
        w.Text(std::string(houses[rng() % 8]) + styles[rng() % 6] + kinds[rng() % 4], 30);
        const float unit = 0.5f + float(rng() % 25000) / 10000.0f;
        const float growth = (float(rng() % 2000) - 1000.0f) / 10000.0f;
        w.F32(unit);
        w.F32(unit + 1);
        w.F32(unit - growth);
        w.F32(unit + 1 - growth);
        w.F32(growth);
        w.F32(growth * 10);
    }
    return out;
}

// The sample data: the server tree's files become saved downloads below Data/F10/.
inline bool PrepareProgramFolder(const std::filesystem::path& Root) {
    const std::filesystem::path server = Root / "server", program = Root / "program";
    const std::string cmd = std::string(SAMPLEDATA_PATH) + " --server " + server.string() + " --program " +
                            program.string() + " >/dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
    std::error_code ec;
    std::filesystem::create_directories(program / "Data" / "F10", ec);
    std::filesystem::copy(server / "F10DATA" / "XFile", program / "Data" / "F10",
             std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return false;
    const std::filesystem::path net = program / "Data" / "F10" / "Fund" / "SSJJJZ" / "101010";
    for (const auto& e : std::filesystem::directory_iterator(net, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("101010_", 0) != 0 || name.find("DateList") != std::string::npos) continue;
        const uint32_t category = uint32_t(std::stoul(name.substr(7)));
        const std::vector<uint8_t> payload = WideNetTable(category);
        if (!WriteFileAtomic(e.path().string(), PackContainer(payload.data(), payload.size()))) return false;
    }
    SetProgramFolder(program.string());
    return true;
}

// Counts the deliveries that mean more page work may follow: the frames' messages and queued calls.
class WorkCounter : public QObject {
public:
    int Work = 0;
    bool SentinelArrived = false;
    static constexpr QEvent::Type Sentinel = QEvent::Type(QEvent::User + 777);

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override {
        const int t = int(e->type());
        if (t >= 1124 && t <= 1126) ++Work;
        if (t == QEvent::MetaCall || t == QEvent::DeferredDelete) ++Work;
        return QObject::eventFilter(Watched, e);
    }
    bool event(QEvent* e) override {
        if (e->type() == Sentinel) {
            SentinelArrived = true;
            return true;
        }
        return QObject::event(e);
    }
};

inline WorkCounter* gCounter = nullptr;

// Handles posted events round after round until a round handles no page work.
inline void Drain() {
    for (int round = 0; round < 100; ++round) {
        gCounter->Work = 0;
        gCounter->SentinelArrived = false;
        QCoreApplication::postEvent(gCounter, new QEvent(WorkCounter::Sentinel), Qt::LowEventPriority);
        while (!gCounter->SentinelArrived) QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (gCounter->Work == 0) return;
    }
}

}  // namespace bench
