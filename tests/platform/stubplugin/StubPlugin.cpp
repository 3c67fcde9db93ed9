// A stand-in plug-in for the launcher tests: it appends what happens to it (loaded, called with
// which arguments, unloaded) to the file named by TIRROWAN_STUB_PLUGIN_LOG.
#include <cstdio>
#include <cstdlib>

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

__attribute__((constructor)) void OnLoad() { Log("load"); }
__attribute__((destructor)) void OnUnload() { Log("unload"); }
}  // namespace

#ifdef STUB_WITH_ENTRY
extern "C" __attribute__((visibility("default"))) int ShowMainFrm(void* owner, int kind, const char* code, const char* name) {
    char line[512];
    std::snprintf(line, sizeof line, "call owner=%s kind=%d code=%s name=%s", owner ? "set" : "null", kind,
                  code ? code : "(null)", name ? name : "(null)");
    Log(line);
    return 0;
}
#endif
