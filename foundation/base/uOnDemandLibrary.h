#pragma once
// A library opened when one of its functions is first needed rather than when the program starts:
// the functions a program calls are resolved once, by name, into a table of function pointers.
#include <dlfcn.h>

#include <mutex>

// Looks Name up in the opened library Lib into Fn; false when the library has no such function.
template <class F>
bool ResolveSymbol(void* Lib, const char* Name, F& Fn) {
    Fn = reinterpret_cast<F>(dlsym(Lib, Name));
    return Fn != nullptr;
}

// The table of the library Soname (a TApi with a bool Loaded), opened on the first call and filled
// by Fill(Lib, Table), which says whether every function was found. Later calls return the same
// table; its Loaded stays false when the library or one of its functions is missing.
template <class TApi, class TFill>
const TApi& OnDemandLibrary(const char* Soname, TFill Fill) {
    static TApi api;
    static std::once_flag once;
    std::call_once(once, [&] {
        void* lib = dlopen(Soname, RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        TApi table;
        table.Loaded = Fill(lib, table);
        if (table.Loaded) api = table;
    });
    return api;
}
