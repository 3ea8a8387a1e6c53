#pragma once
// MD5 of a byte string, for the A/B test's stable buckets (not for anything that must be secret).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace forge::kit {

std::array<uint8_t, 16> Md5(std::string_view bytes);
std::string Md5Hex(std::string_view bytes);

}  // namespace forge::kit
