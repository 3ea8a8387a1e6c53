#pragma once
// Writes values in the table file encoding, each in its shortest form. The table tools use it; the game
// only reads.

#include <cstdint>
#include <string_view>
#include <vector>

#include "config/FloatVectors.h"

namespace forge {

class TableWriter {
public:
    void WriteInt(std::int32_t v);
    void WriteSize(std::int32_t n) { WriteInt(n); }
    void WriteLong(std::int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteBool(bool v);
    void WriteString(std::string_view s);
    void WriteFloat2(const float2& v);
    void WriteFloat3(const float3& v);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace forge
