/*
 * Finds the files of a fixed fallback chain of fonts on disk, then opens them on demand and picks
 * one for each character. The search result keeps the chain's order, and the index into that list
 * is the font number used everywhere else. Opened fonts and the choice made for each character are
 * both cached for the library's lifetime, and the coverage probe goes through the same font cache
 * as drawing.
 */
#include "platform/sdl/Fonts.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <system_error>

namespace forge::sdl {
namespace {

// One link of the chain: the first of its names found on disk fills it, and the package is what
// gets reported when none is.
struct ChainMember {
    std::vector<const char*> names;  // file names in order of preference
    const char* script;
    const char* package;
};

const std::vector<ChainMember>& Chain() {
    static const std::vector<ChainMember> chain = {
        {{"DejaVuSans.ttf"}, "", "fonts-dejavu-core"},
        {{"wqy-microhei.ttc", "wqy-zenhei.ttc"}, "", "fonts-wqy-microhei"},
        {{"Loma.ttf", "Garuda.ttf", "Waree.ttf", "Umpush.ttf", "Kinnari.ttf"}, "Thai", "fonts-thai-tlwg"},
    };
    return chain;
}

// The size at which the coverage probe opens each font; which glyphs a font has does not depend on size.
constexpr int kProbeSize = 16;

}  // namespace

FontSearch FindFontFiles(const std::string& root) {
    std::unordered_map<std::string, std::string> found;  // file name -> first path
    std::error_code ec;
    // The error_code forms keep a missing or unreadable root from throwing; the walk just ends,
    // and whatever was found so far still counts.
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // emplace keeps the first path when the same file name turns up in several folders.
        found.emplace(it->path().filename().string(), it->path().string());
    }
    FontSearch search;
    for (const ChainMember& member : Chain()) {
        bool have = false;
        for (const char* name : member.names) {
            auto f = found.find(name);
            if (f == found.end()) continue;
            search.files.push_back({f->second, member.script});
            have = true;
            break;
        }
        if (!have) search.missing.push_back(member.package);
    }
    // A partly filled chain is still usable; only an empty one sets the error.
    if (search.files.empty()) {
        search.error = "no text font found under " + root +
                       " (install fonts-dejavu-core, fonts-wqy-microhei and fonts-thai-tlwg)";
    }
    return search;
}

FontLibrary::FontLibrary(std::vector<FontFile> files) : files_(std::move(files)) {}

// Closes each font that opened, so the library has to go before TTF_Quit. Callers must not close
// what Get returned.
FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_) {
        if (font) TTF_CloseFont(font);
    }
}

TTF_Font* FontLibrary::Get(int font, int px, int outline) {
    if (font < 0 || static_cast<size_t>(font) >= files_.size() || px <= 0) return nullptr;
    // The outline is part of the key because it is set on the font object itself; sharing one
    // object would change text already using it.
    const auto key = std::make_tuple(font, px, outline);
    auto found = open_.find(key);
    if (found != open_.end()) return found->second;
    // Collections (.ttc) hold several faces; the first is the regular one of both fonts we use.
    TTF_Font* f = TTF_OpenFontIndex(files_[font].path.c_str(), px, 0);
    if (f) {
        if (outline > 0) TTF_SetFontOutline(f, outline);
        if (!files_[font].script.empty()) TTF_SetFontScriptName(f, files_[font].script.c_str());
    }
    // A failed open is stored as null too, so a broken file is tried once per size and outline,
    // not on each call.
    open_.emplace(key, f);
    return f;
}

int FontLibrary::FontFor(char32_t cp) {
    auto found = coverage_.find(cp);
    if (found != coverage_.end()) return found->second;
    int chosen = -1;
    int firstUsable = -1;
    for (size_t i = 0; i < files_.size() && chosen < 0; ++i) {
        TTF_Font* f = Get(static_cast<int>(i), kProbeSize, 0);
        if (!f) continue;
        if (firstUsable < 0) firstUsable = static_cast<int>(i);
        if (TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) chosen = static_cast<int>(i);
    }
    // With no glyph anywhere, the first font that opens is chosen. If none opens the answer is 0,
    // for which Get returns null, so callers still check it.
    if (chosen < 0) chosen = firstUsable < 0 ? 0 : firstUsable;
    coverage_.emplace(cp, chosen);
    return chosen;
}

bool FontLibrary::AnyUsable() {
    for (size_t i = 0; i < files_.size(); ++i) {
        if (Get(static_cast<int>(i), kProbeSize, 0)) return true;
    }
    return false;
}

}  // namespace forge::sdl
