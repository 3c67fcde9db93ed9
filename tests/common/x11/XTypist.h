#pragma once
// Typing as a person does on a real X server: xdotool sends X key events (through the XTEST
// extension) to whichever window has the focus at that moment, at a fixed pace, while the test's
// event loop goes on. The pace of a run comes from TIRROWAN_TYPING_DELAY_MS (60 when unset), so
// that each run of a test program can type at its own speed from a fresh start.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"
#include "records/uFundCodeTable.h"

inline int TypingDelayMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TIRROWAN_TYPING_DELAY_MS", &ok);
    return ok && ms > 0 ? ms : 60;
}

class TXTypist {
public:
    // Types Text, DelayMs between keys, then Enter one delay after the last key. (This xdotool
    // reads every word after "type" as text to type: the Enter is a second run of it.)
    void Type(const QString& Text, int DelayMs) {
        FProcess.start(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"),
                        QStringLiteral("xdotool type --delay \"$1\" -- \"$2\" && sleep \"$3\" && xdotool key Return"),
                        QStringLiteral("typist"), QString::number(DelayMs), Text, QString::number(DelayMs / 1000.0, 'f', 3)});
    }
    bool Started() { return FProcess.waitForStarted(30000); }
    bool Finished() const { return FProcess.state() == QProcess::NotRunning; }
    bool Succeeded() const { return Finished() && FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0; }
    QString Errors() { return QString::fromLocal8Bit(FProcess.readAllStandardError()); }

private:
    QProcess FProcess;
};

// A code table of the size users have (9,000 funds, codes 000001 to 009000, Chinese names), in
// which every code typed short of a digit matches other funds: a lost key shows as another fund.
inline bool WriteTypingCodeTable(const std::string& FileName) {
    std::vector<TCodeTableRec> recs;
    recs.reserve(9000);
    static const char* const words[] = {"成长", "价值", "稳健", "优选", "精选", "红利", "增利", "货币"};
    for (uint32_t code = 1; code <= 9000; ++code)
        recs.push_back({code, "示例" + std::string(words[code % 8]) + "混合" + std::to_string(code % 97), int32_t(1 + code % 3)});
    const std::vector<uint8_t> payload = WriteFundCodeTable(recs);
    return WriteFileAtomic(FileName, PackContainer(payload.data(), payload.size()));
}
