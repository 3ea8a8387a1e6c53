#pragma once
// The game reward window: every announced list of granted rewards (RewardsEvent) opens it with one line
// per reward, a picture and the configured count, and one confirm button that hides it. It only shows: it
// grants nothing, flies nothing and signals no wait.
//
//     UIGameRewardHelper::ShowUI(scene, rewards);   // what the RewardsEvent handler does
//
// A list announced while the window is open (or still loading) waits, and shows when the window has been
// confirmed, one list per showing in the order they came.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "config/records/SharedRecords.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "runtime/tasks/ObjectWait.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class Scene;

struct GameRewardItemInfo {
    std::string imagePath;  // sprite address of the line's picture; empty: the template's own
    int32_t count = 0;      // the reward's Count as configured, no unit and no power of ten
};

// The display record of one showing; a child of the client scene until the group takes it.
class GameRewardInfo final : public Entity, public IAwake<> {
    FORGE_ENTITY(GameRewardInfo, Entity)

    std::vector<GameRewardItemInfo> infoList;
};

class GameRewardInfoSystem {
public:
    static void Add(GameRewardInfo* self, std::string imagePath, int32_t count);
};

class ESGameRewardItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESGameRewardItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BgImage, "E_Bg")
    FORGE_VIEW_ELEMENT(eng::Image, E_ImageImage, "E_Bg/E_Image")
    FORGE_VIEW_ELEMENT(eng::Text, E_CountLabel, "E_Bg/E_Count")
};

// One line, made through the widget cache; its destroy step releases its picture.
class ESGameRewardItem final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ESGameRewardItem, Entity)

    GameRewardItemInfo data;
    ESGameRewardItemViewComponent* View() { return GetComponent<ESGameRewardItemViewComponent>(); }
};

class ESGameRewardGroupViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESGameRewardGroupViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, EG_GroupRectTransform, "EG_Group")
};

// The list of lines; the battle mode's stage reward window fills its own copy.
class ESGameRewardGroup final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESGameRewardGroup, Entity)

    Ref<GameRewardInfo> data;  // none while hidden
    std::vector<Ref<ESGameRewardItem>> childList;
    ESGameRewardGroupViewComponent* View() { return GetComponent<ESGameRewardGroupViewComponent>(); }
};

class UIGameRewardViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIGameRewardViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BgImage, "E_Bg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleLabel, "E_Bg/E_Title")
    FORGE_VIEW_WIDGET(ESGameRewardGroup, ESGameRewardGroupViewComponent, ESGameRewardGroup, "E_Bg/ES_GameRewardGroup")
    FORGE_VIEW_ELEMENT(eng::Button, E_YesButtonButton, "E_Bg/E_YesButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_YesButtonImage, "E_Bg/E_YesButton")
};

class UIGameReward final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIGameReward, Entity)
    UIGameRewardViewComponent* View() { return GetComponent<UIGameRewardViewComponent>(); }
};

// Declared with the window; nothing waits on it and hiding the window does not signal it.
struct Wait_UIGameRewardHide : IWaitType {};

class UIGameRewardSystem {
public:
    static void RegisterUIEvent(UIGameReward* self);
    static void ShowWindow(UIGameReward* self, Entity* contextData);
    static void HideWindow(UIGameReward* self);
    static void OnYes(UIGameReward* self) { OnClose(self); }
    static void OnClose(UIGameReward* self);
};

class ESGameRewardGroupSystem {
public:
    static void RegisterUIEvent(ESGameRewardGroup*) {}
    // Takes a GameRewardInfo context and makes its lines one after the other, in reward order; a line
    // whose template gives no object is left out. A hide before the lines are all made ends the filling.
    static CoTask<> ShowWindow(ESGameRewardGroup* self, Entity* contextData);
    // Gives every line back to the widget cache and disposes the display record.
    static void HideWindow(ESGameRewardGroup* self);
};

class ESGameRewardItemSystem {
public:
    static void RegisterUIEvent(ESGameRewardItem*) {}
    static void ShowWindow(ESGameRewardItem*, Entity*) {}
    // Shows the picture (loaded for the line) and the count; nothing is touched once the line is gone.
    static CoTask<> Refresh(ESGameRewardItem* self, GameRewardItemInfo info);
};

class ESGameRewardHelper {
public:
    // One line per reward (Image, Count), in list order, as a child of the client scene; none for an
    // empty list.
    static Ref<GameRewardInfo> CreateData(Scene* scene, const std::vector<DocReward>& dataList);
};

// The lists announced while the window was busy (a component of the client scene, made on demand).
class UIGameRewardQueue final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIGameRewardQueue, Entity)

    std::deque<Ref<GameRewardInfo>> waiting;  // a none entry is an empty list
};

class UIGameRewardHelper {
public:
    // Builds the display record and shows the window with it, or queues it while the window is busy.
    static void ShowUI(Scene* scene, const std::vector<DocReward>& dataList);

    // After the window was hidden: the next waiting list, if any.
    static void ShowNext(Scene* scene);

private:
    static void Show(Scene* scene, Ref<GameRewardInfo> data);
};

}  // namespace forge
