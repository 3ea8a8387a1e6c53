#pragma once
// How the store names a product it sells for real money, for the platform store's own purchase sheet: the
// localised name its row carries, with the amount the row shows (a pack's diamonds, doubled while it was
// never bought), and the price as the row shows it ("$4.99").

#include <optional>
#include <string>

namespace forge {

class Scene;

struct StoreProductLabel {
    std::string title;
    std::string price;
};

class StoreProductLabelHelper {
public:
    // The label of the row that sells `productId` in `scene`'s store, the first of them when several do;
    // none for a product no row sells (or without a scene).
    static std::optional<StoreProductLabel> Of(Scene* scene, const std::string& productId);
};

}  // namespace forge
