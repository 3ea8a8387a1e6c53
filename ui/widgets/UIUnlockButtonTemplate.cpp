/*
 * Puts a lock sign in the scene, finds its parts and switches it between looks. Load fills the
 * part references and the sprite paths, and the other methods do nothing to parts it has not found
 * yet. RefreshView picks a look and skips the work when Shows confirms it; otherwise it sets the
 * switches and asks ShowSprite for the sprite, from the memo or by a detached LoadSprite. Each
 * sprite request raises spriteRequest, which tells a late load that it is outdated and a refresh
 * that its recorded look may no longer hold.
 */
#include "ui/widgets/UIUnlockButtonTemplate.h"

#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/assets/LoadedSpriteMemo.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/view/UIFindHelper.h"

namespace forge {
namespace {

template <class T>
T* Require(eng::Node* root, const char* path, const std::string& sign) {
    T* found = UIFindHelper::FindDeepChild<T>(root, path);
    if (!found) throw InvalidOperationException("the lock sign " + sign + " has no " + path);
    return found;
}

// Nobody awaits this task, so it holds the component by Ref and its own copy of the path. With
// request 1 still loading when request 2 starts, the counter stands at 2, and request 1 drops its
// sprite whenever it returns. An empty path loads nothing but still counts as a request.
CoTask<> LoadSprite(Ref<UIUnlockButtonTemplate> self, std::string path) {
    const uint64_t request = ++self->spriteRequest;
    AddressableContainerComponent* assets = AddressableContainerComponentSystem::OfScene(self.get());
    if (!assets || path.empty()) co_return;
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAsset<eng::Sprite>(assets, self->spriteOwner, path);
    // A later request decides the look; a failed load keeps the current sprite.
    if (self->IsDisposed() || request != self->spriteRequest || !sprite) co_return;
    // Looked up only after the wait, because the sign may have gone in the meantime.
    if (eng::Image* image = self->_unlockBtnImg.Get()) image->sprite = std::move(sprite);
}

// The load above, done inside the call when the sprite has finished loading already (every refresh after the
// first asks for one of the same two sprites). True when the sprite is shown now.
bool ShowSprite(UIUnlockButtonTemplate* self, const std::string& path, LoadedSpriteMemo& memo) {
    AddressableContainerComponent* assets = AddressableContainerComponentSystem::OfScene(self);
    std::shared_ptr<eng::Sprite> sprite;
    if (!assets || path.empty() || !memo.TryGet(assets, self->spriteOwner, path, sprite)) {
        LoadSprite(self, path).StartDetached();
        // False keeps RefreshView from recording the look, so the next refresh asks the memo
        // again.
        return false;
    }
    // Counting this as a request outdates a load still under way, which would otherwise finish
    // later and cover this sprite.
    ++self->spriteRequest;
    if (self->IsDisposed() || !sprite) return false;
    eng::Image* image = self->_unlockBtnImg.Get();
    if (!image) return false;
    image->sprite = std::move(sprite);
    return true;
}

// The sign shows `look` already and would show it again the same way: the switches stand as that look set
// them, no sprite load was asked for since, and the sprite on the button is the one the look would give.
bool Shows(UIUnlockButtonTemplate* self, UIUnlockButtonTemplate::Look look) {
    // If a refresh recorded request 5 and SetLockImg then raises the counter to 6, the recorded
    // look no longer counts and the next refresh runs in full.
    if (look != self->shownLook || self->shownRequest != self->spriteRequest) return false;
    const eng::Image* image = self->_unlockBtnImg.Get();
    // Forbid and Locked share the lock sprite and differ only in the padlock and price switches.
    const LoadedSpriteMemo& memo =
        look == UIUnlockButtonTemplate::Look::Affordable ? self->unlockSprite : self->lockSprite;
    return image && memo.StillGives(image->sprite);
}

}  // namespace

// Loads and the Release calls at destroy must name the same owner, so the id is stored once here.
FORGE_AWAKE_SYSTEM(UIUnlockButtonTemplateAwakeSystem, UIUnlockButtonTemplate) { self->spriteOwner = self->InstanceId(); }

// The sign goes back before the sprites its button shows are released.
FORGE_DESTROY_SYSTEM(UIUnlockButtonTemplateDestroySystem, UIUnlockButtonTemplate) {
    UIUnlockButtonTemplateSystem::Destroy(self);
    self->unlockSprite.Forget();
    self->lockSprite.Forget();
    if (AddressableContainerComponent* assets = AddressableContainerComponentSystem::OfScene(self)) {
        // Both paths stay empty until Load has found every part, and empty ones are skipped.
        for (const std::string& path : {self->_unlockImgPath, self->_lockImgPath})
            if (!path.empty()) AddressableContainerComponentSystem::Release(assets, self->spriteOwner, path);
    }
}

CoTask<> UIUnlockButtonTemplateSystem::Load(UIUnlockButtonTemplate* self, eng::Camera* camera,
                                            std::string lockObjTemplatePath, eng::Node* parentTransform,
                                            std::string unlockImgPath, std::string lockImgPath) {
    // The component and the camera may both be disposed while the sign loads, so neither is held
    // by raw pointer across the wait.
    Ref<UIUnlockButtonTemplate> keep = self;
    eng::Ref<eng::Camera> cameraRef = camera;
    AddressableContainerComponent* assets = AddressableContainerComponentSystem::RequireOfScene(self);
    eng::Ref<eng::Node> obj =
        co_await AddressableContainerComponentSystem::InstantiateAsync(assets, lockObjTemplatePath, parentTransform, false);
    // The destroy system has already run by now and found no instance to release, so this one is
    // handed back here.
    if (keep->IsDisposed()) {
        AddressableContainerComponentSystem::ReleaseInstance(AddressableContainerComponentSystem::OfScene(keep.get()), obj.Get());
        co_return;
    }
    // Stored before the lookups below, so that disposing the component still releases the sign
    // when a missing part makes Require throw.
    keep->_unlockInfoObj = obj;
    eng::Node* root = obj.Get();
    if (!root) throw InvalidOperationException("the lock sign " + lockObjTemplatePath + " gave no object");
    if (auto* description = UIFindHelper::FindDeepChild<eng::Text>(root, "3DCanvas/解锁描述")) {
        TextFieldHelper::SetTextL10N(description, kUnlockDescriptionKey);
    }
    eng::Canvas* canvas = Require<eng::Canvas>(root, "3DCanvas", lockObjTemplatePath);
    keep->_3dCanvas = canvas;
    canvas->worldCamera = cameraRef;
    eng::Node& canvasNode = canvas->GetNode();
    // The node, its button and its image all sit on the same object; the node then serves as the
    // root for finding the price label and the padlock.
    eng::Node* button = Require<eng::Node>(&canvasNode, "解锁按钮", lockObjTemplatePath);
    keep->_unlockBtn = Require<eng::Button>(&canvasNode, "解锁按钮", lockObjTemplatePath);
    keep->_unlockBtnImg = Require<eng::Image>(&canvasNode, "解锁按钮", lockObjTemplatePath);
    keep->_unlockCostText = Require<eng::Text>(button, "解锁费用", lockObjTemplatePath);
    keep->_forbidUnlockImg = Require<eng::Image>(button, "锁图标", lockObjTemplatePath);
    keep->_unlockImgPath = std::move(unlockImgPath);
    keep->_lockImgPath = std::move(lockImgPath);
    // A new instance has its own initial switches, so no earlier look may count as shown.
    // RefreshView never picks None, which makes the next refresh run in full.
    keep->shownLook = UIUnlockButtonTemplate::Look::None;
}

// A price written before Load has found the label is not kept, so owners write it after Load.
void UIUnlockButtonTemplateSystem::SetUnlockCostTest(UIUnlockButtonTemplate* self, const std::string& unlockCost) {
    if (eng::Text* label = self ? self->_unlockCostText.Get() : nullptr) label->SetText(unlockCost);
}

void UIUnlockButtonTemplateSystem::RefreshView(UIUnlockButtonTemplate* self, bool isForbid, bool canUnlock) {
    using Look = UIUnlockButtonTemplate::Look;
    if (!self) return;
    // For example, forbidden and affordable together give Forbid, only affordable gives
    // Affordable, and neither gives Locked.
    const Look look = isForbid ? Look::Forbid : canUnlock ? Look::Affordable : Look::Locked;
    if (Shows(self, look)) return;
    bool shown = false;
    if (isForbid) {
        ShowAsForbid(self);
        shown = self->_unlockBtnImg && ShowSprite(self, self->_lockImgPath, self->lockSprite);
    } else {
        ShowAsCanUnlock(self);
        shown = canUnlock ? self->_unlockBtnImg && ShowSprite(self, self->_unlockImgPath, self->unlockSprite)
                          : self->_unlockBtnImg && ShowSprite(self, self->_lockImgPath, self->lockSprite);
    }
    // The ShowAs call above left shownLook at None, so a sprite that is still loading makes the
    // next refresh try again.
    if (!shown) return;
    self->shownLook = look;
    // Read after ShowSprite, which has raised the counter; an earlier value would never match in
    // Shows.
    self->shownRequest = self->spriteRequest;
}

// Clears the recorded look because the switches change without the sprite; RefreshView records it
// again once the sprite is in place.
void UIUnlockButtonTemplateSystem::ShowAsForbid(UIUnlockButtonTemplate* self) {
    self->shownLook = UIUnlockButtonTemplate::Look::None;
    ViewBehaviourExtension::SetActive(self->_forbidUnlockImg.Get(), true);
    ViewBehaviourExtension::SetActive(self->_unlockCostText.Get(), false);
}

// Serves both the Affordable and the Locked look, which differ only in the sprite that RefreshView
// chooses afterwards.
void UIUnlockButtonTemplateSystem::ShowAsCanUnlock(UIUnlockButtonTemplate* self) {
    self->shownLook = UIUnlockButtonTemplate::Look::None;
    ViewBehaviourExtension::SetActive(self->_forbidUnlockImg.Get(), false);
    ViewBehaviourExtension::SetActive(self->_unlockCostText.Get(), true);
}

// Leaves the padlock and the price as they are.
void UIUnlockButtonTemplateSystem::SetUnlockImg(UIUnlockButtonTemplate* self) {
    if (self && self->_unlockBtnImg) ShowSprite(self, self->_unlockImgPath, self->unlockSprite);
}

void UIUnlockButtonTemplateSystem::SetLockImg(UIUnlockButtonTemplate* self) {
    if (self && self->_unlockBtnImg) ShowSprite(self, self->_lockImgPath, self->lockSprite);
}

// Resetting the reference makes a second call do nothing.
void UIUnlockButtonTemplateSystem::Destroy(UIUnlockButtonTemplate* self) {
    eng::Node* obj = self->_unlockInfoObj.Get();
    if (!obj) return;
    AddressableContainerComponentSystem::ReleaseInstance(AddressableContainerComponentSystem::OfScene(self), obj);
    self->_unlockInfoObj.Reset();
}

}  // namespace forge
