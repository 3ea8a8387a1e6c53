#pragma once
// Draws the engine's current world with the painter, once a frame (the frame loop's draw phase):
//   1. the main camera's background, when there is a main camera;
//   2. world sprites (SpriteRenderer) through the main camera, by sorting order, then farther first, then
//      in tree order;
//   3. every graphic below an enabled canvas, in the canvases' order (world-space canvases, then
//      screen-space camera canvases, then overlays; each by sorting order, then tree order; within a canvas
//      depth first in sibling order), clipped by the masks above it.
// Only what is active in the hierarchy and enabled is drawn. The screen (eng::Screen) must be the painter's
// logical frame.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/sdl/Painter.h"

namespace forge::eng {
struct GraphicEntry;
class Camera;
}  // namespace forge::eng

namespace forge::sdl {

// The picture of a sprite asset: its file when the catalogue gave it one (else a placeholder) and its
// atlas rectangle as a part of the texture.
SpriteLook LookOf(const eng::Sprite& sprite);

// The transform from world space to screen pixels through an orthographic camera (null: world units are
// screen pixels, as for an overlay canvas).
Affine ScreenFromWorld(const eng::Camera* camera);

class SceneRenderer {
public:
    // `painter` must outlive the renderer. Inline sprite tags of texts are resolved through the current
    // asset system's catalogue from now on.
    explicit SceneRenderer(Painter& painter);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw();

    // Counts of the last Draw, for tests and diagnostics.
    struct Stats {
        int sprites = 0;
        int images = 0;
        int texts = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    void DrawWorldSprites(const eng::Camera& camera, const std::vector<eng::GraphicEntry>& graphics);
    void DrawGraphic(const eng::GraphicEntry& entry);
    SpriteLook InlineSprite(std::string_view name);

    Painter& painter_;
    Stats stats_;
    std::unordered_map<std::string, SpriteLook> inline_;  // by name; an empty file: no picture
};

}  // namespace forge::sdl
