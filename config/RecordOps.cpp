/*
 * Builds the field path of a failed read from the inside out, formats floating-point values as
 * text, and reads, writes and prints int-to-float maps. The path pieces arrive while the exception
 * unwinds, so each one goes in front of what is already there.
 */
#include "config/RecordOps.h"

#include <charconv>
#include <cmath>

namespace forge {
namespace {

template <class T>
std::string Shortest(T v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // The shortest form of a double takes at most 24 characters, so the buffer is large enough and
    // the result's error code needs no check.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

namespace detail {

void NoteFieldFailure(Exception& e, const char* field) {
    std::string& path = e.Data()["field"];
    if (path.empty()) {
        path = field;
    } else {
        // A failing Id in element 3 of Items grows as Id, [3].Id, Items[3].Id: a dot goes before a
        // name but not before an index.
        path = std::string(field) + (path.front() == '[' ? "" : ".") + path;
    }
}

void NoteElementFailure(Exception& e, std::int32_t index) {
    std::string& path = e.Data()["field"];
    const std::string element = "[" + std::to_string(index) + "]";
    if (path.empty()) {
        path = element;
    } else {
        path = element + (path.front() == '[' ? "" : ".") + path;
    }
}

}  // namespace detail

std::string FormatShortest(float v) { return Shortest(v); }
std::string FormatShortest(double v) { return Shortest(v); }

void FieldCodec<IntFloatMap>::Read(TableReader& r, IntFloatMap& v) {
    std::int32_t start = r.ReaderIndex();
    try {
        std::int32_t n = r.ReadCount();
        v = IntFloatMap();
        v.reserve(std::size_t(n));
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t key = r.ReadInt();
            float value = r.ReadFloat();
            if (!v.Insert(key, value)) {
                throw ArgumentException("An item with the same key has already been added. Key: " +
                                        std::to_string(key));
            }
        }
    } catch (...) {
        // Puts the reader back in front of the count, for a repeated key as well as a failed read;
        // v may keep the pairs added before.
        r.Rewind(start);
        throw;
    }
}

void FieldCodec<IntFloatMap>::Write(TableWriter& w, const IntFloatMap& v) {
    w.WriteSize(std::int32_t(v.size()));
    for (const auto& [key, value] : v) {
        w.WriteInt(key);
        w.WriteFloat(value);
    }
}

void FieldCodec<IntFloatMap>::Text(std::string& out, const IntFloatMap& v) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : v) {
        if (!first) out += ',';
        first = false;
        out += std::to_string(key);
        out += ':';
        out += FormatShortest(value);
    }
    out += '}';
}

}  // namespace forge
