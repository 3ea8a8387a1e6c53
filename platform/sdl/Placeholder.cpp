#include "platform/sdl/Placeholder.h"

#include <cctype>
#include <cmath>
#include <cstdint>

namespace forge::sdl {

Color PlaceholderColor(std::string_view name) {
    // FNV-1a: fixed across runs and platforms, unlike std::hash.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    // Hue from the hash; saturation and lightness kept in a band where black text reads well.
    float hue = static_cast<float>(h % 360u);
    float sat = 0.45f + static_cast<float>((h >> 9) % 30u) / 100.0f;
    const float light = 0.62f + static_cast<float>((h >> 17) % 12u) / 100.0f;
    // A colour named in the sprite's name wins, so that a green (affordable) button reads green and its
    // grey twin grey.
    struct Named {
        std::string_view word;
        float hue;
    };
    static constexpr Named kNamed[] = {{"绿", 125.0f}, {"红", 2.0f}, {"黄", 52.0f}, {"金", 42.0f},
                                       {"蓝", 212.0f}, {"紫", 280.0f}, {"橙", 28.0f}};
    if (name.find("灰") != std::string_view::npos) {
        sat = 0.0f;
    } else {
        for (const Named& n : kNamed) {
            if (name.find(n.word) != std::string_view::npos) {
                hue = n.hue;
                sat = 0.62f;
                break;
            }
        }
    }
    const float chroma = (1.0f - std::fabs(2.0f * light - 1.0f)) * sat;
    const float hp = hue / 60.0f;
    const float x = chroma * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    const float m = light - chroma / 2.0f;
    return {r + m, g + m, b + m, 1.0f};
}

std::string ShortSpriteName(std::string_view name) {
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // Only an image extension is dropped: a dot may be part of a sprite's own name ("x1.5").
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        std::string ext(name.substr(dot + 1));
        for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (const char* known : {"png", "jpg", "jpeg", "bmp", "tga", "webp"}) {
            if (ext == known) return std::string(name.substr(0, dot));
        }
    }
    return std::string(name);
}

}  // namespace forge::sdl
