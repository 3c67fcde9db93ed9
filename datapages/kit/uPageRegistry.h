#pragma once
// Which frame class each page number shows. Every page unit registers its frame here with a
// static TPageRegistrar; the control center asks for the frame of a page number, and the F10
// window for the four frames that have no page number (by class name). A page without a
// registered frame shows the window and nothing else.
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>

class TChildBaseFrame;

struct TPageEntry {
    std::function<TChildBaseFrame*()> Create;
    // True when the shown frame already has this entry's class (typeid of the frame).
    std::function<bool(const TChildBaseFrame*)> IsClassOf;
    // Pages that keep a shown frame of their class without creating a new one first.
    bool ReuseShown = false;
    // Steps after the frame is shown (the document and news pages set their kind and caption).
    std::function<void(TChildBaseFrame* Shown, int32_t Code)> AfterShow;
};

// nullptr when the page has no frame.
const TPageEntry* FindPage(uint8_t Page);
const TPageEntry* FindNamedFrame(const std::string& ClassName);

void RegisterPage(uint8_t Page, TPageEntry Entry);
void RegisterNamedFrame(const std::string& ClassName, TPageEntry Entry);

template <class TFrame>
TPageEntry MakePageEntry(bool ReuseShown = false) {
    TPageEntry e;
    e.Create = [] { return static_cast<TChildBaseFrame*>(new TFrame(nullptr)); };
    e.IsClassOf = [](const TChildBaseFrame* f) { return f && typeid(*f) == typeid(TFrame); };
    e.ReuseShown = ReuseShown;
    return e;
}

struct TPageRegistrar {
    TPageRegistrar(uint8_t Page, TPageEntry Entry) { RegisterPage(Page, std::move(Entry)); }
    TPageRegistrar(const char* ClassName, TPageEntry Entry) { RegisterNamedFrame(ClassName, std::move(Entry)); }
};
