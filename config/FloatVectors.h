#pragma once
// The two- and three-component single-precision vectors that records hold.

namespace forge {

struct float2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const float2&, const float2&) = default;
};

struct float3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const float3&, const float3&) = default;
};

}  // namespace forge
