#pragma once
// Programmer art: how a sprite without a file is drawn. The colour comes from the sprite's name, so the same
// sprite looks the same on every screen and in every run.

#include <string>
#include <string_view>

#include "platform/sdl/DrawTypes.h"

namespace forge::sdl {

// An opaque, mid-bright colour from a stable hash of `name`; dark text stays readable on it.
Color PlaceholderColor(std::string_view name);

// The label written on a placeholder: the name without folders and without an image file extension.
std::string ShortSpriteName(std::string_view name);

}  // namespace forge::sdl
