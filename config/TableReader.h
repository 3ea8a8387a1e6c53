#pragma once
// The read cursor over one table file. Every read checks its bytes before it takes them; a read that fails
// throws and leaves the read index where it was, so a damaged file gives an error and never a crash.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/FloatVectors.h"
#include "runtime/core/Exception.h"

namespace forge {

// A table file that ends early, or a single-row file whose row count is not 1. Reads past the end carry
// no message; the row-count check carries "table mode=one, but size != 1". The log text of a read past the
// end says so, and the table adds the file, row and field (Where).
class TableFormatError : public Exception {
public:
    explicit TableFormatError(const std::string& message = {}) : Exception(message) {}
    const char* TypeName() const override { return "TableFormatError"; }
    std::string Message() const override {
        return *what() ? std::string(what()) : std::string("the file ends inside a value");
    }
};

class TableReader {
public:
    // Reads `bytes`, which must outlive the reader unless `owner` keeps them alive.
    explicit TableReader(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner = nullptr);

    // The number of bytes not yet read.
    std::int32_t Size() const { return writerIndex_ - readerIndex_; }
    std::int32_t ReaderIndex() const { return readerIndex_; }
    std::int32_t WriterIndex() const { return writerIndex_; }

    std::int32_t ReadInt();
    // Counts and lengths: the same encoding as ReadInt.
    std::int32_t ReadSize() { return ReadInt(); }
    std::int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    bool ReadBool();
    // Malformed UTF-8 is replaced by U+FFFD, so texts reaching the renderer are always valid.
    std::string ReadString();
    float2 ReadFloat2();
    float3 ReadFloat3();

    // A list or map count: negative fails as an invalid argument; larger than the bytes left is cut to them,
    // since every element takes at least one byte.
    std::int32_t ReadCount();

    // Moves the read index back to an earlier position: a compound read (a list, a record) that fails part
    // way rewinds to where it started.
    void Rewind(std::int32_t readerIndex);

private:
    const std::uint8_t* Take(std::int32_t width);

    std::span<const std::uint8_t> bytes_;
    std::shared_ptr<const void> owner_;
    std::int32_t readerIndex_ = 0;
    std::int32_t writerIndex_ = 0;
};

// Replaces every malformed UTF-8 sequence of `bytes` by U+FFFD.
std::string SanitizeUtf8(std::span<const std::uint8_t> bytes);

}  // namespace forge
