// Every page of the F10 window shown from the local cache, inside the real window, through the
// exported page command: the sample data tree is laid out as saved downloads below a program
// folder of its own (the latest net-value table holds 10,000 funds, or TIRROWAN_BENCH_FUNDS), no
// server is configured, so every page reads only saved files. A show is timed from the page
// command until the window's posted messages have all been handled and the window has been
// painted once.
//   first: the page's frame is built (the navigation page was shown before);
//   later: the same page shown again, its frame kept;
//   process-cold: the first page a fresh process shows after its navigation page, no warm-up
//            having run (fonts, glyph caches and chart classes met for the first time: a user who
//            asks for a page before the warm-up is through), one new process per iteration;
//   process-warm: the same after the window's warm-up has run to its end.
// Each reports the minimum and the median of its iterations (ms_min, ms_median).
//   warm-up: a fresh process builds the window, whose warm-up readies the pages in steps, one
//            step per turn of the event loop; a key typed meanwhile waits behind the whole turn
//            its step runs in (the step and whatever else that turn handles). Reports the longest
//            turn (the iteration's time, turn_ms), the longest step alone (step_ms) and the whole
//            warm-up (total_ms); the label names the step of the turn that was longest most often.
//   code lookup: a fresh process's first search of its freshly loaded code table by a letter, as
//            the code wizard's first typed key asks it (BM_CodeLookupFirstKey); and the whole
//            lookup, from a letter key sent to the window to the first paint of the wizard's list
//            of matches (BM_CodeLookupKey/cold and /warm: before and after the warm-up).
//   instructions: each of these counted by callgrind (valgrind) in one fresh process
//            (BM_PageInstructions: Minstr), a figure a loaded machine does not move: every page
//            as a process's first page before and after the warm-up, the market pages' later
//            show (the page shown, then shown again), the lookup before and after the warm-up and
//            its first search alone. Skipped when valgrind is missing.
//
// Anchors. Each first page and each lookup is set against an anchor that does the same kind of
// work with bare Qt, in a fresh process of the same kind, before or after the same warm-up, in
// the same run (vs_anchor_*: the figure over the anchor's):
//   a page's anchor: a QTreeView with uniform rows over a plain model of the market table's shape
//            (the funds of the wide tables, the thirteen columns of codes, Chinese names and
//            figures, formatted as the view asks), its data at hand, shown where the pages show
//            and painted once: what showing such a table costs at the least;
//   the lookup's anchor: from a letter key sent to a bare widget, a dialog with a line edit and a
//            list of the same lines the wizard lists, shown, to the list's first paint.
// The time benchmarks start the figure's process and the anchor's in turns (anchor_ms_*), the
// instruction benchmarks count the anchor once per run and kind (anchor_Minstr).
//
// The figures, a command each: build-bench/bench/bench_pages --benchmark_filter='FILTER', FILTER:
//   market pages as a process's first page, time and instructions:
//       '(process-|Instructions/)(cold|warm)/(26|28|29|31|32)/'
//   every other page, the same:   '(process-|Instructions/)(cold|warm)/([1-9]|1[0-9]|2[0-47])/'
//   the table at 65,000 funds, the same (its anchor at 65,000 rows): with TIRROWAN_BENCH_FUNDS=65000,
//       '(process-|Instructions/)(cold|warm)/26/'
//   the lookup, key to the list, the same:   'CodeLookupKey|Instructions/lookup'
//   the warm-up's longest turn:   'WarmUpSteps'
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "base/ByteReader.h"
#include "BenchCallgrind.h"
#include "BenchProgramFolder.h"
#include "BenchTimes.h"
#include "window/FrmF10.h"
#include "window/frmFund.h"
#include "base/uCommonFuncs.h"
#include "window/uControlCenter.h"
#include "container/uF10DataTypes.h"
#include "window/uF10Exports.h"
#include "records/uFundMarketFiles.h"
#include "kit/uPageRegistry.h"
#include "window/uPageWarmUp.h"
#include "interfaces/uPublicInterface.h"
#include "container/uZLibCompress.h"
#include "base/AtomicFile.h"
#include "base/MemoryReuse.h"


namespace fs = std::filesystem;

namespace {

TF10Frm* Window() { return TControlCenterFactory::GetControlCenter()->FundForm; }

void Show(int32_t Code, uint8_t Page) {
    F10ShowCodeNum(Code, Page);
    bench::Drain();
    // The paint the window asked for, if the last round left it waiting: what the user sees, once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

int32_t CodeOfPage(uint8_t Page) {
    switch (Page) {
    case 26: case 30: return 101010;
    case 28: return 101030;
    case 29: return 101040;
    case 31: return 202020;
    case 32: return 303030;
    default: return 1;
    }
}

// One timed show in seconds; a function of its own, so a profiler can collect only the timed shows
// (valgrind --tool=callgrind --toggle-collect='*TimeShow*' ... --benchmark_filter=...).
[[gnu::noinline]] double TimeShow(int32_t Code, uint8_t Page) {
    const auto t0 = std::chrono::steady_clock::now();
    Show(Code, Page);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PageShow(benchmark::State& State, uint8_t Page, bool First) {
    const int32_t code = CodeOfPage(Page);
    TIterationTimes times;
    for (auto _ : State) {
        if (First) {
            Show(1, 0);   // another page first: the page's frame is built anew
        } else {
            Show(code, Page);
        }
        const double seconds = TimeShow(code, Page);
        State.SetIterationTime(seconds);
        times.Add(seconds);
    }
    State.counters["page"] = Page;
    times.Report(State, "ms", 1e3);
}

// The fresh process's page show in milliseconds; a function of its own, so a profiler can collect
// only this show (valgrind --tool=callgrind --toggle-collect='*TimeFreshPage*').
[[gnu::noinline]] double TimeFreshPage(uint8_t Page) {
    bench::ProfilerWindow profiled;
    const auto t0 = std::chrono::steady_clock::now();
    Show(CodeOfPage(Page), Page);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A fresh process of BM_WarmUpSteps: builds the window and runs its warm-up to the end, timing
// every turn of the event loop (each processEvents pass: what a typed key waits behind) and every
// step; prints the longest turn's milliseconds, the longest step's, the whole warm-up's and the
// name of the step that ran in the longest turn.
int RunWarmUp(IIstravel* Table) {
    using Clock = std::chrono::steady_clock;
    double longestStep = 0, total = 0, longestTurn = 0;
    QString turnSteps, longestTurnSteps;
    bool done = false;
    SetWarmUpStepObserver([&](const QString& Step, double Ms) {
        if (Step.isEmpty()) done = true;
        total += Ms;
        longestStep = std::max(longestStep, Ms);
        if (!Step.isEmpty()) turnSteps += (turnSteps.isEmpty() ? QString() : QStringLiteral("+")) + Step;
    });
    QWidget host;
    host.resize(966, 744);
    host.show();
    F10Initialization(&host, &host, Table, nullptr);   // starts the window's warm-up
    while (!done) {
        turnSteps.clear();
        const auto t0 = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (ms > longestTurn) {
            longestTurn = ms;
            longestTurnSteps = turnSteps;
        }
    }
    if (longestTurnSteps.isEmpty()) longestTurnSteps = QStringLiteral("-");
    std::printf("%.3f %.3f %.3f %s\n", longestTurn, longestStep, total, longestTurnSteps.toUtf8().constData());
    std::fflush(stdout);
    SetWarmUpStepObserver({});
    DestroyF10();
    return 0;
}

// Holds back the window's warm-up (its steps are queued calls to the window) in a process that
// shows its first page before any warm-up step: counts what it held back.
class TNoWarmUp : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::MetaCall && Window() && Watched == Window()) {
            ++Held;
            return true;
        }
        return false;
    }
    int Held = 0;
};

// The code lookup's first typed key in a fresh process: the first search of a freshly loaded code
// table by a letter (the pinyin initials of every name are needed), in milliseconds; a function of
// its own for a profiler (--toggle-collect='*TimeFirstSearch*').
[[gnu::noinline]] double TimeFirstSearch(IIstravel* Table) {
    const auto t0 = std::chrono::steady_clock::now();
    const char* found = Table->Search("H", -1);
    benchmark::DoNotOptimize(found);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The anchor of a first page: a plain model of the market table's shape, each cell formatted when
// the view asks for it, over rows made before the timing (the data at hand).
class TBareTableModel : public QAbstractTableModel {
public:
    explicit TBareTableModel(int Rows, QObject* Parent = nullptr) : QAbstractTableModel(Parent) {
        std::mt19937 rng(26);
        FRows.resize(size_t(Rows));
        for (TRow& r : FRows) {
            r.Name = uint8_t(rng() % 192);
            for (float& v : r.Values) v = float(rng() % 40000) / 10000.0f;
        }
    }
    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : int(FRows.size()); }
    int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : int(std::size(kTitles)); }
    QVariant data(const QModelIndex& Index, int Role) const override {
        if (Role == Qt::TextAlignmentRole)
            return int(Index.column() >= 4 && Index.column() <= 9 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
        if (Role != Qt::DisplayRole) return {};
        const TRow& r = FRows[size_t(Index.row())];
        switch (Index.column()) {
        case 0: return Index.row() + 1;
        case 1: return QString();
        case 2: return QStringLiteral("%1").arg(100 + Index.row(), 6, 10, QLatin1Char('0'));
        case 3: return Piece(kHouses, r.Name % 8) + Piece(kStyles, r.Name / 8 % 6) + Piece(kKinds, r.Name / 48);
        case 10: return Piece(kKinds, r.Name / 48);
        case 11: return QStringLiteral("开放申购");
        case 12: return QStringLiteral("开放赎回");
        default: return QString::number(r.Values[size_t(Index.column() - 4)], 'f', 4);
        }
    }
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
        if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) return {};
        return QString::fromUtf8(kTitles[Section]);
    }

private:
    struct TRow {
        uint8_t Name;
        std::array<float, 6> Values;
    };
    static QString Piece(const char* const* Pieces, int I) { return QString::fromUtf8(Pieces[I]); }
    static constexpr const char* kTitles[] = {"序号", "雷达", "基金代码", "基金简称", "单位净值", "累计净值", "单位净值",
                                              "累计净值", "增长值", "增长率", "基金类型", "购买状态", "赎回状态"};
    static constexpr const char* kHouses[] = {"华夏", "嘉实", "南方", "博时", "易方达", "广发", "富国", "大成"};
    static constexpr const char* kStyles[] = {"成长", "价值", "精选", "优势", "稳健", "红利"};
    static constexpr const char* kKinds[] = {"混合", "股票", "债券", "指数增强"};
    std::vector<TRow> FRows;
};

// Counts the paints of the widget it watches.
class TPaintCount : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

// The anchor's show in milliseconds, from the view's making to its first paint, where a page
// shows and with the window settled as a page's show is; -1 when the view's rows did not paint. A
// function of its own for a profiler (--toggle-collect='*TimeFreshAnchor*').
[[gnu::noinline]] double TimeFreshAnchor(TBareTableModel* Model) {
    TPaintCount paints;
    const auto t0 = std::chrono::steady_clock::now();
    QWidget* place = Window()->ScrollViewport();
    auto* view = new QTreeView(place);
    view->viewport()->installEventFilter(&paints);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setModel(Model);
    view->setGeometry(place->rect());
    view->raise();
    view->show();
    bench::Drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    view->viewport()->removeEventFilter(&paints);
    return paints.Paints > 0 ? ms : -1;
}

// The lookup's anchor: a bare widget that, on a key, opens a dialog with a line edit holding the
// key's letter and a list of the lines the wizard would list for it.
class TBareLookup : public QWidget {
public:
    QStringList Lines;

protected:
    void keyPressEvent(QKeyEvent* Event) override {
        auto* dialog = new QDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->resize(260, 230);
        auto* edit = new QLineEdit(Event->text(), dialog);
        edit->setGeometry(8, 8, 244, 21);
        auto* list = new QListWidget(dialog);
        list->setObjectName(QStringLiteral("ListBox1"));
        list->setGeometry(8, 40, 244, 177);
        list->setUniformItemSizes(true);   // one-line rows: bare Qt's cheapest list
        list->addItems(Lines);
        list->setCurrentRow(0);
        dialog->show();
    }
};

// The lines the wizard lists for a search result: "[code]  [name]        ,code".
QStringList LookupLines(IIstravel* Table, const char* Text) {
    QStringList lines;
    for (const QString& piece : QString::fromUtf8(Table->Search(Text, -1)).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int code = piece.trimmed().toInt();
        TCodeTableEntry entry{};
        if (Table->GetEntry(Table->IndexOfCode(code), &entry)) entry.Name[sizeof(entry.Name) - 1] = 0;
        lines << QStringLiteral("[") + QString::fromUtf8(Table->GetCodeText(code)) + QStringLiteral("]  [") +
                     QString::fromUtf8(entry.Name) + QStringLiteral("]        ,") + piece;
    }
    return lines;
}

// Ends a lookup at the first paint of a list named ListBox1 (the wizard's, or the anchor's) that
// holds lines: posted from within that paint, handled after the paint and its flush, it takes the
// time, stops the instruction count and closes the list's window.
class TListPaintEnd : public QObject {
public:
    std::chrono::steady_clock::time_point End;
    bool Ended = false;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Paint || FPainted || !Watched->isWidgetType()) return false;
        auto* list = qobject_cast<QListWidget*>(static_cast<QWidget*>(Watched)->parentWidget());
        if (!list || list->viewport() != Watched || list->objectName() != QLatin1String("ListBox1") || list->count() == 0) return false;
        FPainted = true;
        FWindow = list->window();
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        return false;
    }
    bool event(QEvent* Event) override {
        if (Event->type() != QEvent::User) return QObject::event(Event);
        End = std::chrono::steady_clock::now();
        bench::ToggleCount();
        Ended = true;
        if (FWindow) FWindow->close();   // the wizard's run ends with its window
        return true;
    }

private:
    bool FPainted = false;
    QPointer<QWidget> FWindow;
};

// A lookup in milliseconds, from the letter key sent to Target (the window, whose key opens the
// wizard and runs it until it closes; or the anchor) to the first paint of its list; the
// instruction count (--collect-atstart=no) runs over the same span. -1 when no list painted
// within 20 s.
double TimeLookupKey(QWidget* Target) {
    TListPaintEnd end;
    qApp->installEventFilter(&end);
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        late = true;
        if (QWidget* w = QApplication::activeWindow(); w && w != Target->window()) w->close();
    });
    deadline.start(20000);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    const auto t0 = std::chrono::steady_clock::now();
    bench::ToggleCount();
    QCoreApplication::sendEvent(Target, &key);
    while (!end.Ended && !late) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(&end);
    return end.Ended ? std::chrono::duration<double, std::milli>(end.End - t0).count() : -1;
}

// The path of this program and its prepared program folder, for the fresh processes.
std::string gSelf, gRoot;

// The milliseconds a fresh process of this program reports for its timed show (Arguments: its
// mode), -1 when it reports none.
double FreshProcessMs(const std::string& Arguments) {
    const std::string cmd = gSelf + " " + Arguments + " --root=" + gRoot;
    double ms = -1;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%lf", &ms) != 1) ms = -1;
        if (::pclose(p) != 0) ms = -1;
    }
    return ms;
}

// Fresh processes in turns, one of the figure's (Arguments) and one of its anchor's
// (AnchorArguments) per iteration, so both meet the same load: reports each one's minimum and
// median (ms_*, anchor_ms_*) and their ratios (vs_anchor_*).
void FreshInTurns(benchmark::State& State, const std::string& Arguments, const std::string& AnchorArguments) {
    TIterationTimes times, anchor;
    const auto run = [](const std::string& Args) { return FreshProcessMs(Args) / 1e3; };
    if (!TimeInTurns(State, [&] { return run(Arguments); }, times, [&] { return run(AnchorArguments); }, anchor)) {
        State.SkipWithError("a fresh process (the figure's or its anchor's) did not report its show");
        return;
    }
    times.Report(State, "ms", 1e3);
    anchor.Report(State, "anchor_ms", 1e3);
    ReportRatios(State, "vs_anchor", times, anchor);
}

// One fresh process per iteration shows the navigation page, then Page, and prints the time of
// that show in milliseconds; Cold: no warm-up ran before, else the warm-up ran to its end. The
// anchor's process, in turns, shows the bare table instead.
void BM_ProcessFirstPage(benchmark::State& State, uint8_t Page, bool Cold) {
    const std::string mode = Cold ? " --cold" : "";
    FreshInTurns(State, "--fresh-page=" + std::to_string(Page) + mode, "--fresh-anchor" + mode);
    State.counters["page"] = Page;
    State.counters["funds"] = bench::WideFunds();
}

// One fresh process per iteration, before or after the warm-up: a letter key to the wizard's list;
// the anchor's process, in turns, to the bare dialog's list.
void BM_CodeLookupKey(benchmark::State& State, bool Cold) {
    const std::string mode = Cold ? " --cold" : "";
    FreshInTurns(State, "--fresh-lookup" + mode, "--fresh-lookup-anchor" + mode);
}

// One fresh process per iteration: the code table's first search.
void BM_CodeLookupFirstKey(benchmark::State& State) {
    TIterationTimes times;
    for (auto _ : State) {
        const double ms = FreshProcessMs("--first-search");
        if (ms < 0) {
            State.SkipWithError("the fresh process did not report its search");
            break;
        }
        State.SetIterationTime(ms / 1e3);
        times.Add(ms / 1e3);
    }
    times.Report(State, "ms", 1e3);
}

// One fresh process per iteration: the window's warm-up, turn by turn.
void BM_WarmUpSteps(benchmark::State& State) {
    TIterationTimes turns, steps, total;
    std::map<std::string, int> names;
    for (auto _ : State) {
        const std::string cmd = gSelf + " --warm-up --root=" + gRoot;
        double turn = -1, step = -1, all = -1;
        char name[128] = "";
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            if (std::fscanf(p, "%lf %lf %lf %127[^\n]", &turn, &step, &all, name) < 3) turn = -1;
            ::pclose(p);
        }
        if (turn < 0) {
            State.SkipWithError("the fresh process did not report its warm-up");
            break;
        }
        State.SetIterationTime(turn / 1e3);
        turns.Add(turn / 1e3);
        steps.Add(step / 1e3);
        total.Add(all / 1e3);
        ++names[name];
    }
    turns.Report(State, "turn_ms", 1e3);
    steps.Report(State, "step_ms", 1e3);
    total.Report(State, "total_ms", 1e3);
    std::string most;
    int count = 0;
    for (const auto& [n, c] : names)
        if (c > count) most = n, count = c;
    State.SetLabel("longest turn: " + most);
}

// The instructions of one fresh process's timed span, counted by callgrind; Collect: the option
// that confines the count to it (--toggle-collect='*TimeFreshPage*' for a timed call, or
// --collect-atstart=no where the process toggles the count itself). -1 on failure.
double CountFresh(const std::string& Arguments, const std::string& Collect) {
    return bench::CallgrindCount("valgrind --tool=callgrind --callgrind-out-file=/dev/null " + Collect + " '" + gSelf + "' " +
                                 Arguments + " --root='" + gRoot + "' >/dev/null");
}

// An anchor's count, made once per run and kind of process (Arguments) and kept.
double AnchorCount(const std::string& Arguments, const std::string& Collect) {
    static std::map<std::string, double> counts;
    auto it = counts.find(Arguments);
    if (it == counts.end() || it->second <= 0) it = counts.insert_or_assign(Arguments, CountFresh(Arguments, Collect)).first;
    return it->second;
}

// Mode: "cold", "warm" or "later" for a page's show, "lookup-cold" or "lookup-warm" for the whole
// lookup, "first-search" for the lookup's first search alone.
void BM_PageInstructions(benchmark::State& State, std::string Mode, uint8_t Page) {
    if (bench::NoValgrind(State)) return;
    const bool lookup = Mode.rfind("lookup-", 0) == 0, search = Mode == "first-search";
    const std::string cold = Mode == "cold" || Mode == "lookup-cold" ? " --cold" : "";
    const std::string timed = "--toggle-collect='*TimeFreshPage*'", spanned = "--collect-atstart=no";
    std::string args, collect = timed, anchorArgs, anchorCollect;
    if (search) {
        args = "--first-search";
        collect = "--toggle-collect='*TimeFirstSearch*'";
    } else if (lookup) {
        args = "--fresh-lookup" + cold;
        collect = spanned;
        anchorArgs = "--fresh-lookup-anchor" + cold;
        anchorCollect = spanned;
    } else {
        args = "--fresh-page=" + std::to_string(Page) + cold + (Mode == "later" ? " --later" : "");
        // A later show has no anchor: the anchor is a first show.
        if (Mode != "later") {
            anchorArgs = "--fresh-anchor" + cold;
            anchorCollect = "--toggle-collect='*TimeFreshAnchor*'";
        }
    }
    double count = -1, anchor = -1;
    for (auto _ : State) {
        count = CountFresh(args, collect);
        if (!anchorArgs.empty()) anchor = AnchorCount(anchorArgs, anchorCollect);
        if (count <= 0 || (!anchorArgs.empty() && anchor <= 0)) {
            State.SkipWithError("a process under callgrind did not report its count");
            return;
        }
        State.SetIterationTime(count / 1e9);
    }
    if (!search && !lookup) {
        State.counters["page"] = Page;
        State.counters["funds"] = bench::WideFunds();
    }
    State.counters["Minstr"] = count / 1e6;
    if (!anchorArgs.empty()) {
        State.counters["anchor_Minstr"] = anchor / 1e6;
        State.counters["vs_anchor"] = count / anchor;
    }
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();   // as the main program starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fresh process of BM_ProcessFirstPage: --fresh-page=N --root=DIR (the prepared folder); of
    // its anchor: --fresh-anchor; of the lookup and its anchor: --fresh-lookup, --fresh-lookup-anchor;
    // each with --cold to run before the warm-up. --prepare-root=DIR only lays out the program
    // folder in DIR and keeps it, so a profiler can run a fresh process over it.
    int freshPage = -1;
    bool warmUp = false, cold = false, firstSearch = false, later = false, anchor = false, lookup = false, lookupAnchor = false;
    std::string freshRoot, prepareRoot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--fresh-page=", 0) == 0) freshPage = std::atoi(a.c_str() + 13);
        if (a.rfind("--root=", 0) == 0) freshRoot = a.substr(7);
        if (a == "--warm-up") warmUp = true;
        if (a == "--cold") cold = true;
        if (a == "--later") later = true;
        if (a == "--first-search") firstSearch = true;
        if (a == "--fresh-anchor") anchor = true;
        if (a == "--fresh-lookup") lookup = true;
        if (a == "--fresh-lookup-anchor") lookupAnchor = true;
        if (a.rfind("--prepare-root=", 0) == 0) prepareRoot = a.substr(15);
    }
    if (!prepareRoot.empty()) return bench::PrepareProgramFolder(prepareRoot) ? 0 : 1;
    QApplication app(argc, argv);
    const bool fresh = freshPage >= 0 || warmUp || firstSearch || anchor || lookup || lookupAnchor;
    const fs::path root = fresh ? fs::path(freshRoot) : fs::temp_directory_path() / ("tirrowan_bench_pages_" + std::to_string(::getpid()));
    if (fresh) {
        SetProgramFolder((root / "program").string());
    } else if (!bench::PrepareProgramFolder(root)) {
        std::fprintf(stderr, "bench_pages: the sample data could not be prepared\n");
        return 1;
    }
    bench::WorkCounter counter;
    bench::gCounter = &counter;
    app.installEventFilter(&counter);

    IIstravel* table = CreateIstravelObject();
    table->LoadFromFile((root / "program" / "System" / "FundCodeTable.F10").string().c_str());
    if (firstSearch) {
        std::printf("%.3f\n", TimeFirstSearch(table));
        std::fflush(stdout);
        table->Release();
        return 0;
    }
    if (warmUp) return RunWarmUp(table);
    TNoWarmUp noWarmUp;
    if (fresh && cold) app.installEventFilter(&noWarmUp);
    int steps = 0;
    bool warmedUp = false;
    SetWarmUpStepObserver([&](const QString& Step, double) {
        if (Step.isEmpty()) warmedUp = true;
        else ++steps;
    });
    // The anchors' data, at hand before anything is timed.
    TBareTableModel* bareTable = anchor ? new TBareTableModel(bench::WideFunds()) : nullptr;
    const QStringList lookupLines = lookupAnchor ? LookupLines(table, "h") : QStringList();
    QWidget host;
    host.resize(966, 744);   // the F10 window takes the host's client area less 3 x 21
    host.show();
    F10Initialization(&host, &host, table, nullptr);
    Show(1, 0);
    // A warm process: the warm-up through to its end before the page.
    while (!cold && !warmedUp) QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (fresh) {
        // A later show: the page shown once untimed, then the same page again.
        if (later && freshPage >= 0) Show(CodeOfPage(uint8_t(freshPage)), uint8_t(freshPage));
        double ms = -1;
        if (anchor) {
            ms = TimeFreshAnchor(bareTable);
        } else if (lookup || lookupAnchor) {
            QWidget* target = Window();
            if (lookupAnchor) {
                auto* bare = new TBareLookup;
                bare->Lines = lookupLines;
                bare->setParent(Window());
                bare->show();
                target = bare;
            }
            ms = TimeLookupKey(target);
        } else {
            ms = TimeFreshPage(uint8_t(freshPage));
        }
        // Held back: the warm-up's first call alone (the page's own calls to the window went through).
        if (cold && (steps > 0 || noWarmUp.Held != 1)) {
            std::fprintf(stderr, "bench_pages: the warm-up was not held back alone (%d steps ran, %d calls held)\n", steps, noWarmUp.Held);
            return 1;
        }
        if (ms < 0) {
            std::fprintf(stderr, "bench_pages: %s\n", anchor ? "the anchor's rows did not paint" : "the lookup's list did not paint");
            return 1;
        }
        std::printf("%.3f\n", ms);
        std::fflush(stdout);
        DestroyF10();
        table->Release();
        return 0;
    }
    std::error_code selfError;
    gSelf = fs::read_symlink("/proc/self/exe", selfError).string();
    gRoot = root.string();

    for (int page = 0; page <= 32; ++page) {
        if (!FindPage(uint8_t(page))) continue;
        for (bool first : {true, false}) {
            if (page == 0 && first) continue;   // the navigation page is where every first show starts
            const std::string name = std::string("BM_PageShow/") + (first ? "first/" : "later/") + std::to_string(page);
            benchmark::RegisterBenchmark(name.c_str(), BM_PageShow, uint8_t(page), first)
                ->UseManualTime()
                ->Iterations(12)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Every page as a process's first page, before and after the warm-up, in time and in instructions.
    std::vector<int> pages;
    for (int page = 1; page <= 32; ++page)
        if (FindPage(uint8_t(page))) pages.push_back(page);
    for (int page : pages)
        for (bool cold : {true, false}) {
            const std::string name = std::string("BM_PageShow/") + (cold ? "process-cold/" : "process-warm/") + std::to_string(page);
            benchmark::RegisterBenchmark(name.c_str(), BM_ProcessFirstPage, uint8_t(page), cold)
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        }
    for (bool cold : {true, false})
        benchmark::RegisterBenchmark(cold ? "BM_CodeLookupKey/cold" : "BM_CodeLookupKey/warm", BM_CodeLookupKey, cold)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CodeLookupFirstKey", BM_CodeLookupFirstKey)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WarmUpSteps", BM_WarmUpSteps)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    const auto countOnce = [](const std::string& Mode, int Page) {
        const std::string name = "BM_PageInstructions/" + Mode + (Page > 0 ? "/" + std::to_string(Page) : std::string());
        benchmark::RegisterBenchmark(name.c_str(), BM_PageInstructions, Mode, uint8_t(Page))
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    };
    for (int page : pages)
        for (const char* mode : {"cold", "warm"}) countOnce(mode, page);
    for (int page : {26, 28, 29, 3, 4}) countOnce("later", page);
    for (const char* mode : {"lookup-cold", "lookup-warm", "first-search"}) countOnce(mode, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyF10();
    table->Release();
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
