#pragma once
// Which column widths a window keeps and which the fitting of columns to their figures widened,
// for a person to read (no test asserts on it). With TIRROWAN_WIDTHS_FILE set, a watcher starts
// with the tests: it follows every table header that is made and remembers, per column, the
// last width the window's own code gave it (setColumnWidth, resizeSection, resizeColumnToContents);
// the widenings of FitColumnsToFigures are told apart by the call stack. ExpectFiguresWhole then
// appends one line per shown column of the window it checks:
//
//     test <TAB> window class <TAB> view <TAB> column <TAB> title <TAB> set width <TAB> shown width <TAB> note
//
// A set width of -1: the code never changed that column from Qt's default size (in the note);
// "stretch" notes the last column of a header that stretches it over the rest of the view.
// tools/column_widths.sh runs the picture tests this way and prints the table.
#include <execinfo.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QStandardItemModel>
#include <QStringList>
#include <QTextStream>
#include <QTreeView>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "uColumnFit.h"

class TColumnWidthLog : public QObject {
public:
    TColumnWidthLog() : QObject(qApp) {
        LearnTheFit();
        qApp->installEventFilter(this);
    }
    static TColumnWidthLog*& Current() {
        static TColumnWidthLog* log = nullptr;
        return log;
    }

    void Write(QWidget* Window) {
        QApplication::processEvents();
        QFile f(qEnvironmentVariable("TIRROWAN_WIDTHS_FILE"));
        if (!f.open(QIODevice::Append | QIODevice::Text)) return;
        QTextStream out(&f);
        QString test;
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            test = QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name());
        QList<QAbstractItemView*> views = Window->findChildren<QAbstractItemView*>();
        if (auto* self = qobject_cast<QAbstractItemView*>(Window)) views.prepend(self);
        for (QAbstractItemView* v : views) {
            if (qobject_cast<QHeaderView*>(v)) continue;
            QHeaderView* h = nullptr;
            if (auto* t = qobject_cast<QTreeView*>(v)) h = t->header();
            else h = v->findChild<QHeaderView*>();
            if (!h || !h->model() || h->orientation() != Qt::Horizontal) continue;
            const QHash<int, int> set = FSet.value(h);
            int last = h->count() - 1;
            while (last >= 0 && h->isSectionHidden(h->logicalIndex(last))) --last;
            last = last >= 0 ? h->logicalIndex(last) : -1;
            for (int c = 0; c < h->count(); ++c) {
                if (h->isSectionHidden(c)) continue;
                QStringList note;
                if (!set.contains(c)) note << QStringLiteral("default %1").arg(h->defaultSectionSize());
                if (c == last && h->stretchLastSection()) note << QStringLiteral("stretch");
                QString title = h->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                title.replace(QLatin1Char('\n'), QLatin1Char(' '));
                out << test << '\t' << Window->metaObject()->className() << '\t' << v->objectName() << '\t' << c << '\t'
                    << title << '\t' << set.value(c, -1) << '\t' << h->sectionSize(c) << '\t' << note.join(QLatin1Char(' '))
                    << '\n';
            }
        }
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // A header gets its first events while its view is being made (the header is whole by
        // then), before any code can set a width.
        (void)Event;
        if (auto* h = qobject_cast<QHeaderView*>(Watched); h && !FWatched.contains(h)) Watch(h);
        return false;
    }

private:
    void Watch(QHeaderView* h) {
        FWatched.insert(h);
        connect(h, &QHeaderView::sectionResized, this, [this, h](int Section, int, int NewSize) {
            const TSource s = Source();
            if (FLearning && s.Section) FFitCallers.insert(s.Caller);
            else if (s.Section && !FFitCallers.contains(s.Caller)) {
                FSet[h][Section] = NewSize;
            }
        });
        connect(h, &QObject::destroyed, this, [this, h] {
            FWatched.remove(h);
            FSet.remove(h);
        });
    }
    struct TSource {
        bool Section = false;     // through QHeaderView::resizeSection
        void* Caller = nullptr;   // the return address into resizeSection's caller
    };
    static TSource Source() {
        void* frames[64];
        const int n = backtrace(frames, 64);
        char** names = backtrace_symbols(frames, n);
        TSource s;
        if (!names) return s;
        for (int i = 0; i + 1 < n; ++i)
            if (std::strstr(names[i], "_ZN11QHeaderView13resizeSectionEii")) {
                s.Section = true;
                s.Caller = frames[i + 1];
                break;
            }
        std::free(names);
        return s;
    }
    // The fitting's calls of resizeSection (the compiler may copy the fitting into its callers),
    // found by letting it widen a column each way it runs: directly, when a view starts to keep
    // its columns fitted, and after a change of the model.
    void LearnTheFit() {
        QTreeView view;
        QStandardItemModel model(1, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("一二三四五六"), QString()});
        Watch(view.header());
        view.setModel(&model);
        view.header()->setStretchLastSection(false);
        const auto learn = [this](const std::function<void()>& Fit) {
            FLearning = true;
            Fit();
            FLearning = false;
        };
        view.header()->resizeSection(0, 1);
        learn([&] { FitColumnsToFigures(&view); });
        view.header()->resizeSection(0, 1);
        learn([&] { KeepColumnsFitted(&view); });
        view.header()->resizeSection(0, 1);
        learn([&] {
            model.setHorizontalHeaderLabels({QStringLiteral("一二三四五六七"), QString()});
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        });
    }
    QSet<QHeaderView*> FWatched;
    QHash<QHeaderView*, QHash<int, int>> FSet;
    bool FLearning = false;
    QSet<void*> FFitCallers;
};

// Appends the widths of Window's tables when TIRROWAN_WIDTHS_FILE is set.
inline void LogColumnWidths(QWidget* Window) {
    if (TColumnWidthLog* log = TColumnWidthLog::Current()) log->Write(Window);
}

// Starts the watcher before the first test makes a window.
class TColumnWidthLogStart : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariable("TIRROWAN_WIDTHS_FILE").isEmpty() && !TColumnWidthLog::Current() &&
            qobject_cast<QApplication*>(QCoreApplication::instance()))
            TColumnWidthLog::Current() = new TColumnWidthLog;
    }
};
inline ::testing::Environment* const kColumnWidthLogStart = ::testing::AddGlobalTestEnvironment(new TColumnWidthLogStart);
