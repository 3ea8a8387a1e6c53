#pragma once
// The data side of the recycling lists: one scroll item entity per list entry, kept in a map from index to
// item and bound to whatever cell shows that index. A window's renderer looks the item up and binds it:
//
//     list->SetRenderCellAction([id = self->InstanceId()](int index, eng::Node* cell) {
//         auto* window = dynamic_cast<UIResearch*>(Root::Instance()->Get(id));
//         if (auto* item = window ? ScrollViewHelper::ItemAt(window->scrollItemResearchInfos, index) :
//         nullptr)
//             Scroll_Item_ResearchInfoSystem::RefreshInScrollView(item->BindTrans(cell), index);
//     });
//     list->ClearCells();                                                // to show or refresh
//     ScrollViewHelper::AddUIScrollItems(window, window->scrollItemResearchInfos, count);
//     ScrollViewHelper::SetVisible(list, true, count);
//     ScrollViewHelper::RemoveUIScrollItems(window->scrollItemResearchInfos);  // when hidden, with
//     ClearCells

#include <memory>

#include "platform/engine/core/Node.h"
#include "runtime/core/Ref.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "ui/scroll/IScrollView.h"
#include "ui/view/ViewBinding.h"

namespace forge {

// The base of scroll items (entities named Scroll_Item_...): a view binding whose root is the cell that
// shows the item now, with element getters by the usual convention.
template <class Item>
class IUIScrollItem : public ViewBinding {
public:
    // Takes `cell` as the item's root and returns the item. Elements found under an earlier cell are
    // forgotten, so every getter reads the new cell.
    Item* BindTrans(eng::Node* cell) {
        if (uiTransform.Get() != cell) {
            DestroyWidget();
            uiTransform = cell;
        }
        return static_cast<Item*>(this);
    }
};

// A map of scroll items; absent until AddUIScrollItems makes it.
template <class Item>
using ScrollItemMap = std::unique_ptr<CsDictionary<int, Ref<Item>>>;

class ScrollViewHelper {
public:
    // Shows or hides the list, sets its count and lays its cells out from entry 0.
    static void SetVisible(IScrollView* list, bool visible, int count) {
        if (!list) return;
        list->SetActive(visible);
        list->SetCount(count);
        list->RefillCells();
    }

    // Makes the map when absent. A count below 1 stops there, the items already in the map staying; else
    // every item in the map is disposed and exactly `count` new ones (from the object pool, children of
    // `owner`) are keyed 0 to count - 1.
    template <class Owner, class Item>
    static void AddUIScrollItems(Owner* owner, ScrollItemMap<Item>& map, int count) {
        if (!map) map = std::make_unique<CsDictionary<int, Ref<Item>>>();
        if (count < 1) return;
        DisposeAll(*map);
        for (int i = 0; i < count; ++i) map->Add(i, owner->template AddChild<Item>(true));
    }

    // Disposes every item and makes the map absent again; an absent map is left alone.
    template <class Item>
    static void RemoveUIScrollItems(ScrollItemMap<Item>& map) {
        if (!map) return;
        DisposeAll(*map);
        map.reset();
    }

    // The item of an index, or null.
    template <class Item>
    static Item* ItemAt(const ScrollItemMap<Item>& map, int index) {
        if (!map) return nullptr;
        const Ref<Item>* item = map->Find(index);
        return item && *item && !(*item)->IsDisposed() ? item->get() : nullptr;
    }

private:
    template <class Item>
    static void DisposeAll(CsDictionary<int, Ref<Item>>& map) {
        for (auto& [index, item] : map)
            if (item) item->Dispose();
        map.Clear();
    }
};

}  // namespace forge
