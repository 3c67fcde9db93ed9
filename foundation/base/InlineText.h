#pragma once
// A UTF-8 text of at most N bytes held inside the record it belongs to: it takes no storage of its
// own, so a table of ten thousand entries keeps all its texts in the one block of its entries,
// reads them without an allocation each and copies as plain bytes. A text assigned that is longer
// than N is cut on a character boundary. It reads as a std::string_view and converts to a
// std::string where one is needed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

template <size_t N>
class TInlineText {
    static_assert(N > 0 && N < 256, "the length is kept in one byte");

public:
    static constexpr size_t Capacity = N;

    TInlineText() {}
    // Only the text's own bytes are copied: the rest of the buffer is never read.
    TInlineText(const TInlineText& Other) : FSize(Other.FSize) { std::memcpy(FText, Other.FText, FSize); }
    TInlineText& operator=(const TInlineText& Other) {
        FSize = Other.FSize;
        std::memmove(FText, Other.FText, FSize);
        return *this;
    }
    TInlineText(std::string_view Text) { Assign(Text); }
    TInlineText(const std::string& Text) { Assign(Text); }
    TInlineText(const char* Text) { Assign(Text); }
    TInlineText& operator=(std::string_view Text) { Assign(Text); return *this; }
    TInlineText& operator=(const std::string& Text) { Assign(Text); return *this; }
    TInlineText& operator=(const char* Text) { Assign(Text); return *this; }

    void Assign(std::string_view Text) {
        size_t n = Text.size();
        if (n > N) {
            n = N;
            // Back to the start of the character the cut would split.
            while (n > 0 && (static_cast<unsigned char>(Text[n]) & 0xC0) == 0x80) --n;
        }
        std::memcpy(FText, Text.data(), n);
        FSize = uint8_t(n);
    }

    // For a decoder that writes the text in place: the buffer of N bytes, then the bytes written.
    char* Buffer() { return FText; }
    void SetSize(size_t Size) { FSize = uint8_t(Size < N ? Size : N); }

    std::string_view View() const { return {FText, FSize}; }
    operator std::string_view() const { return View(); }
    std::string Str() const { return std::string(View()); }
    operator std::string() const { return Str(); }
    const char* data() const { return FText; }
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }

    friend bool operator==(const TInlineText& A, const TInlineText& B) { return A.View() == B.View(); }
    friend bool operator==(const TInlineText& A, std::string_view B) { return A.View() == B; }
    friend bool operator==(const TInlineText& A, const std::string& B) { return A.View() == B; }
    friend bool operator==(const TInlineText& A, const char* B) { return A.View() == B; }
    friend std::ostream& operator<<(std::ostream& Out, const TInlineText& T) { return Out << T.View(); }

private:
    uint8_t FSize = 0;
    char FText[N];   // the first FSize bytes hold the text
};

template <class T> struct TIsInlineText : std::false_type {};
template <size_t N> struct TIsInlineText<TInlineText<N>> : std::true_type {};
