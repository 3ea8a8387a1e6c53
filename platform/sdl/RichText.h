#pragma once
// The markup that the game's texts carry: inline sprites (`<sprite name=T_x>`, `<sprite name="T_x">`,
// `<sprite=0>`, `<sprite index=0>`), colour (`<color=#FFB000>` ... `</color>`), size (`<size=120%>`,
// `<size=40>`, `<size=+8>` ... `</size>`) and line breaks (`\n`, `<br>`). Anything else in angle brackets is
// ordinary text, so a stray "<" never eats the rest of a string.

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/DrawTypes.h"

namespace forge::sdl {

struct TextSpan {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;      // Text: UTF-8 characters; Sprite: the sprite's name (may be empty when indexed)
    int spriteIndex = -1;  // Sprite: the index of `<sprite=N>` / `<sprite index=N>`, else -1
    Color color;           // the colour in force: the base colour or the innermost `<color>`
    float size = 0.0f;     // the font size in force, in logical pixels
};

// Splits `text` into spans; neighbouring characters with the same colour and size share one span. Without
// `markup` only line breaks are read and every tag is ordinary text (a label that shows what a player typed).
std::vector<TextSpan> ParseRichText(std::string_view text, float baseSize, Color baseColor,
                                    bool markup = true);

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; false (and `out` untouched) for anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace forge::sdl
