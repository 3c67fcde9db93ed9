// A stand-in plug-in whose ShowMainFrm leaves one thing of its own in the host's Qt when it
// returns, chosen when it is built (STUB_LEAVES). It appends "unload" to the file named by
// TIRROWAN_STUB_PLUGIN_LOG when the library is unloaded, and what its leftovers did while it was
// still there.
#include <QApplication>
#include <QClipboard>
#include <QMetaObject>
#include <QMetaType>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
void Log(const char* line) {
    const char* path = std::getenv("TIRROWAN_STUB_PLUGIN_LOG");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fputs(line, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

__attribute__((destructor)) void OnUnload() { Log("unload"); }

class TStubObject : public QObject {
public:
    ~TStubObject() override { Log("object deleted"); }
};

class TStubWindow : public QWidget {
public:
    using QWidget::QWidget;
};

struct TStubValue {
    int Value = 0;
};

bool Leaves(std::string_view What) { return What == STUB_LEAVES; }
}  // namespace

extern "C" __attribute__((visibility("default"))) int ShowMainFrm(void*, int, const char*, const char*) {
    if (Leaves("deferred")) {
        (new TStubObject())->deleteLater();
    } else if (Leaves("queued")) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { Log("queued call ran"); }, Qt::QueuedConnection);
    } else if (Leaves("window")) {
        auto* w = new TStubWindow();
        w->setObjectName(QStringLiteral("StubWindow"));
    } else if (Leaves("plainwindow")) {
        auto* w = new QWidget();
        w->setObjectName(QStringLiteral("StubPlainWindow"));
    } else if (Leaves("appchild")) {
        (new TStubObject())->setParent(QCoreApplication::instance());
    } else if (Leaves("metatype")) {
        (void)QMetaType::fromType<TStubValue>().id();
    } else if (Leaves("clipboard")) {
        QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板里的字"));
    }
    return 0;
}
