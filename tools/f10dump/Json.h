#pragma once
// A small JSON value for the maintainers' dump tool: objects keep their key order, integers
// print as integers, doubles in their shortest round-trip form, texts are UTF-8.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Json {
public:
    enum class Type { Null, Bool, Int, UInt, Double, String, Array, Object };

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool v) : type_(Type::Bool), b_(v) {}
    Json(int v) : type_(Type::Int), i_(v) {}
    Json(long v) : type_(Type::Int), i_(v) {}
    Json(long long v) : type_(Type::Int), i_(v) {}
    Json(unsigned v) : type_(Type::UInt), u_(v) {}
    Json(unsigned long v) : type_(Type::UInt), u_(v) {}
    Json(unsigned long long v) : type_(Type::UInt), u_(v) {}
    Json(double v) : type_(Type::Double), d_(v) {}
    Json(float v) : type_(Type::Double), d_(double(v)) {}
    Json(const char* s) : type_(Type::String), s_(s) {}
    Json(std::string s) : type_(Type::String), s_(std::move(s)) {}

    static Json object() { Json j; j.type_ = Type::Object; return j; }
    static Json array() { Json j; j.type_ = Type::Array; return j; }

    // Object member (replaces an existing key); returns *this for chaining.
    Json& set(const std::string& key, Json value);
    // Array element; returns *this. The output is capped, so that a small hostile file whose counts
    // promise millions of records cannot make the dump take more than a few MB: an array keeps its
    // first items, at most MaxArrayItems, and past its first MinHeadItems only while all the items
    // kept so far take less than MaxKeptBytes of memory. A capped array says at its end how many
    // items it left out (a last item {"omitted": N}); OmittedItems() counts them all.
    Json& push(Json value);
    static inline size_t MaxArrayItems = 20000;
    static constexpr size_t MinHeadItems = 16;
    static inline size_t MaxKeptBytes = 8u << 20;
    // Smaller caps (the fuzz targets: a few hundred items and bytes are enough to reach every path).
    static void SetCaps(size_t MaxItems, size_t MaxBytes) {
        MaxArrayItems = MaxItems;
        MaxKeptBytes = MaxBytes;
    }
    static size_t OmittedItems();
    // Starts the caps afresh (for a process that dumps more than one file).
    static void ResetCaps();
    // Array of numbers or texts from a vector.
    template <typename T>
    static Json arrayOf(const std::vector<T>& v) {
        Json a = array();
        for (const auto& e : v) a.push(Json(e));
        return a;
    }

    Type type() const { return type_; }
    const Json* find(const std::string& key) const;
    size_t size() const { return type_ == Type::Object ? members_.size() : items_.size(); }

    // Compact when indent < 0, else pretty with that many spaces per level.
    std::string dump(int indent = -1) const;

private:
    void dumpTo(std::string& out, int indent, int level) const;
    // Memory this value holds, roughly, without its arrays' items (counted when they were pushed).
    size_t footprint() const;

    Type type_ = Type::Null;
    bool b_ = false;
    long long i_ = 0;
    unsigned long long u_ = 0;
    double d_ = 0;
    std::string s_;
    std::vector<Json> items_;
    size_t omitted_ = 0;      // items this array left out
    std::vector<std::pair<std::string, Json>> members_;
};
