/*
 * Keeps two lookup tables, by page number and by frame class name, as function-local statics, so
 * registrars running during other units' static initialization always find them built.
 */
#include "kit/uPageRegistry.h"

#include <map>

namespace {
std::map<int, TPageEntry>& Pages() {
    static std::map<int, TPageEntry> pages;
    return pages;
}
std::map<std::string, TPageEntry>& Named() {
    static std::map<std::string, TPageEntry> named;
    return named;
}
}

const TPageEntry* FindPage(uint8_t Page) {
    auto it = Pages().find(Page);
    return it == Pages().end() ? nullptr : &it->second;
}

const TPageEntry* FindNamedFrame(const std::string& ClassName) {
    auto it = Named().find(ClassName);
    return it == Named().end() ? nullptr : &it->second;
}

void RegisterPage(uint8_t Page, TPageEntry Entry) {
    // A second registration of the same key replaces the first.
    Pages()[Page] = std::move(Entry);
}

void RegisterNamedFrame(const std::string& ClassName, TPageEntry Entry) {
    Named()[ClassName] = std::move(Entry);
}
