#pragma once
// The text fonts: a fallback chain of Debian's DejaVu Sans (Latin, Cyrillic, Greek, symbols), WenQuanYi
// Micro Hei (Chinese, Japanese, Korean) and a Thai TLWG face. Each character is drawn with the first font of
// the chain that has it.

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace forge::sdl {

struct FontFile {
    std::string path;
    std::string script;  // an ISO 15924 script given to the shaper ("Thai"), or empty
};

struct FontSearch {
    std::vector<FontFile> files;       // in fallback order
    std::vector<std::string> missing;  // the chain's members that were not found (their Debian package)
    std::string error;                 // set when no font at all was found
};

// Looks for the chain's files below `root`.
FontSearch FindFontFiles(const std::string& root = "/usr/share/fonts");

class FontLibrary {
public:
    explicit FontLibrary(std::vector<FontFile> files);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    size_t Count() const { return files_.size(); }
    const FontFile& File(size_t font) const { return files_[font]; }
    // The first font that has a glyph for `cp`; the first font of the chain when none has (it draws its
    // missing-glyph box).
    int FontFor(char32_t cp);
    // The font at a pixel size with an outline width (0: none), opened on first use; null when the file
    // cannot be opened.
    TTF_Font* Get(int font, int px, int outline);
    // True when at least one font of the chain opens.
    bool AnyUsable();

private:
    std::vector<FontFile> files_;
    std::map<std::tuple<int, int, int>, TTF_Font*> open_;
    std::unordered_map<char32_t, int> coverage_;
};

}  // namespace forge::sdl
