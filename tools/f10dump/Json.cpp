/*
 * Builds JSON values in memory and writes them out, with push keeping the output caps. The caps
 * are shared by the whole process: GKeptBytes sums the footprint of every item kept by any array
 * and GOmitted counts every item left out, until ResetCaps clears both. dumpTo recurses through
 * arrays and objects, writing a capped array's count as one trailing {"omitted": N} item.
 */
#include "Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// Setting on a value that is not an object first turns it into an empty object, dropping what it
// held; a key already present keeps its position.
Json& Json::set(const std::string& key, Json value) {
    if (type_ != Type::Object) { *this = object(); }
    for (auto& m : members_)
        if (m.first == key) { m.second = std::move(value); return *this; }
    members_.emplace_back(key, std::move(value));
    return *this;
}

namespace {
// Shared by all arrays, so the byte cap bounds the whole dump rather than each array.
size_t GKeptBytes = 0;
size_t GOmitted = 0;
}  // namespace

size_t Json::OmittedItems() { return GOmitted; }

void Json::ResetCaps() {
    GKeptBytes = 0;
    GOmitted = 0;
}

size_t Json::footprint() const {
    // Capacity rather than size is counted, as that is the memory the strings hold.
    size_t n = sizeof(Json) + s_.capacity();
    for (const auto& m : members_) n += m.first.capacity() + m.second.footprint() + sizeof(m);
    return n;
}

Json& Json::push(Json value) {
    if (type_ != Type::Array) { *this = array(); }
    const size_t bytes = value.footprint();
    // Example with the defaults: the first 16 items of any array are kept while MaxArrayItems
    // allows, and the 17th and later are left out once the kept total would pass 8 MiB.
    if (items_.size() >= MaxArrayItems || (items_.size() >= MinHeadItems && GKeptBytes + bytes > MaxKeptBytes)) {
        // Both counts grow, so the array can report its own omissions and OmittedItems all of
        // them.
        ++omitted_;
        ++GOmitted;
        return *this;
    }
    GKeptBytes += bytes;
    items_.push_back(std::move(value));
    return *this;
}

const Json* Json::find(const std::string& key) const {
    for (const auto& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}

static void EscapeTo(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

static void Newline(std::string& out, int indent, int level) {
    if (indent < 0) return;
    out += '\n';
    // Compact output (indent < 0) gets no newlines at all.
    out.append(size_t(indent * level), ' ');
}

void Json::dumpTo(std::string& out, int indent, int level) const {
    switch (type_) {
    case Type::Null: out += "null"; break;
    case Type::Bool: out += b_ ? "true" : "false"; break;
    case Type::Int: out += std::to_string(i_); break;
    case Type::UInt: out += std::to_string(u_); break;
    case Type::Double: {
        // NaN and infinities have no JSON form, so they print as null.
        if (!std::isfinite(d_)) { out += "null"; break; }
        char buf[64];
        // to_chars without a format gives the shortest text that reads back as the same double.
        auto r = std::to_chars(buf, buf + sizeof buf, d_);
        out.append(buf, r.ptr);
        break;
    }
    case Type::String: EscapeTo(out, s_); break;
    case Type::Array:
        out += '[';
        for (size_t i = 0; i < items_.size(); ++i) {
            if (i) out += ',';
            Newline(out, indent, level + 1);
            items_[i].dumpTo(out, indent, level + 1);
        }
        if (omitted_ > 0) {
            if (!items_.empty()) out += ',';
            Newline(out, indent, level + 1);
            // The omission count is written as a temporary one-member object at the items' level.
            object().set("omitted", omitted_).dumpTo(out, indent, level + 1);
        }
        // An empty array with nothing left out prints as [] with no newline inside.
        if (!items_.empty() || omitted_ > 0) Newline(out, indent, level);
        out += ']';
        break;
    case Type::Object:
        out += '{';
        for (size_t i = 0; i < members_.size(); ++i) {
            if (i) out += ',';
            Newline(out, indent, level + 1);
            EscapeTo(out, members_[i].first);
            out += indent < 0 ? ":" : ": ";
            members_[i].second.dumpTo(out, indent, level + 1);
        }
        if (!members_.empty()) Newline(out, indent, level);
        out += '}';
        break;
    }
}

std::string Json::dump(int indent) const {
    std::string out;
    dumpTo(out, indent, 0);
    return out;
}
