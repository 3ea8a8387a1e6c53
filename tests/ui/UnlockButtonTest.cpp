/*
 * Checks the unlock sign of a production line or table: how it loads under a marker, which look it
 * shows, and what it gives back on disposal. Each test starts with an entity that owns the sign
 * component and a marker node, loads a layout through it, then asks for looks with two flags,
 * forbidden and affordable. Sprites load over frames, so the tests step the engine between asking
 * for a look and checking it. Use counts of the assets show whether the sign holds a sprite once,
 * twice or not at all.
 */
#include <gtest/gtest.h>

#include "tests/common/UiFixture.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/l10n/L10NHelper.h"
#include "ui/widgets/UIUnlockButtonTemplate.h"

namespace forge {
namespace {

using Sign = UIUnlockButtonTemplateSystem;

class UnlockButtonTest : public test::UiTest {
protected:
    void SetUp() override {
        // The base set-up must come first: it makes the client scene that the owner is added to
        // and the configuration that the rows go into.
        test::UiTest::SetUp();
        UseL10N({Row(kUnlockDescriptionKey, "Unlock a new line"), Row(kFreeUnlockKey, "Free")});
        owner_ = Client()->AddChild<Entity>();
        marker_ = eng::Node::Create("marker");
        sign_ = owner_->AddComponent<UIUnlockButtonTemplate>().get();
    }
    void Load(const char* lockInfo) {
        Await(Sign::Load(sign_, nullptr, lockInfo, marker_, kUnlockSpriteAffordable, kUnlockSpriteLocked));
    }
    std::string SpriteName() {
        // The image can have no sprite before a look has loaded, and an empty name stands for
        // that.
        auto& sprite = sign_->_unlockBtnImg->sprite;
        return sprite ? sprite->Name() : "";
    }
    bool PadlockShown() { return sign_->_forbidUnlockImg->GetNode().ActiveSelf(); }
    bool PriceShown() { return sign_->_unlockCostText->GetNode().ActiveSelf(); }

    Ref<Entity> owner_;
    eng::Node* marker_ = nullptr;
    UIUnlockButtonTemplate* sign_ = nullptr;
};

TEST_F(UnlockButtonTest, LoadsTheSignUnderItsMarkerAndLocalisesTheOptionalDescription) {
    Load(kProductionLineLockInfo);
    ASSERT_TRUE(sign_->_unlockInfoObj);
    EXPECT_EQ(sign_->_unlockInfoObj->Parent(), marker_);
    EXPECT_NE(sign_->UnlockBtn(), nullptr);
    EXPECT_EQ(sign_->_unlockInfoObj->Find("3DCanvas/解锁描述")->Get<eng::Text>()->text, "Unlock a new line");
    Sign::SetUnlockCostTest(sign_, L10NHelper::GetValue(kFreeUnlockKey));
    EXPECT_EQ(sign_->_unlockCostText->text, "Free");
}

TEST_F(UnlockButtonTest, ForbiddenWinsAndTheLatestLookIsTheOneShown) {
    Load(kForgingTableLockInfo);
    Sign::RefreshView(sign_, true, true);
    Step(2);
    EXPECT_TRUE(PadlockShown());
    EXPECT_FALSE(PriceShown());
    EXPECT_EQ(SpriteName(), kUnlockSpriteLocked) << "forbidden wins over affordable";

    // The green sprite is not loaded yet while the grey one is: a grey look asked for later still wins
    // when the green load finishes, and so does a late green load asked for after the grey.
    Sign::RefreshView(sign_, false, true);
    // The grey sprite is held since the first look, so this call can set it at once; the next
    // check runs before any frame. The green load from the line above is still under way.
    Sign::RefreshView(sign_, false, false);
    EXPECT_EQ(SpriteName(), kUnlockSpriteLocked);
    Step(2);
    EXPECT_EQ(SpriteName(), kUnlockSpriteLocked) << "the earlier green load came in late";
    // Letting the green sprite go makes the next affordable look load it afresh, so this time the
    // late load is the one asked for last and must be shown.
    AddressableContainerComponentSystem::Release(ClientAssets(), sign_->spriteOwner, kUnlockSpriteAffordable);
    Sign::RefreshView(sign_, false, false);
    Sign::RefreshView(sign_, false, true);
    Step(2);
    EXPECT_FALSE(PadlockShown());
    EXPECT_TRUE(PriceShown());
    EXPECT_EQ(SpriteName(), kUnlockSpriteAffordable);
    // Both sprites are held by now, so neither call depends on a load, and the second one decides.
    Sign::RefreshView(sign_, false, true);
    Sign::RefreshView(sign_, false, false);
    Step(2);
    EXPECT_EQ(SpriteName(), kUnlockSpriteLocked);
}

TEST_F(UnlockButtonTest, ALookAskedForAgainIsShownAgainWhereSomethingUndidIt) {
    Load(kForgingTableLockInfo);
    Sign::RefreshView(sign_, false, false);
    Step(2);
    Sign::RefreshView(sign_, false, false);
    // Two requests for the same look leave one use, not two; otherwise the single release below
    // would not bring the count to zero.
    ASSERT_EQ(Assets().UseCount(kUnlockSpriteLocked), 1);
    // The grey sprite let go: the same look loads it again.
    AddressableContainerComponentSystem::Release(ClientAssets(), sign_->spriteOwner, kUnlockSpriteLocked);
    ASSERT_EQ(Assets().UseCount(kUnlockSpriteLocked), 0);
    Sign::RefreshView(sign_, false, false);
    Step(2);
    EXPECT_EQ(Assets().UseCount(kUnlockSpriteLocked), 1);
    EXPECT_EQ(SpriteName(), kUnlockSpriteLocked);
    // The switches turned by hand, or the sprite swapped by hand: the same look sets them back.
    Sign::RefreshView(sign_, false, false);
    Sign::ShowAsForbid(sign_);
    Sign::RefreshView(sign_, false, false);
    EXPECT_FALSE(PadlockShown());
    EXPECT_TRUE(PriceShown());
    Sign::SetUnlockImg(sign_);
    Step(2);
    EXPECT_EQ(SpriteName(), kUnlockSpriteAffordable);
    // The grey sprite is still loaded, so it is back before any frame runs.
    Sign::RefreshView(sign_, false, false);
    EXPECT_EQ(SpriteName(), kUnlockSpriteLocked);
}

TEST_F(UnlockButtonTest, DisposingTheComponentReleasesTheSignAndItsSprites) {
    Load(kForgingTableLockInfo);
    Sign::RefreshView(sign_, false, true);
    // Asking for both looks makes the sign take both sprites, so the disposal has two to release.
    Sign::RefreshView(sign_, false, false);
    Step(2);
    eng::Ref<eng::Node> obj = sign_->_unlockInfoObj;
    owner_->Dispose();
    EXPECT_FALSE(obj);
    EXPECT_EQ(Assets().UseCount(kUnlockSpriteAffordable), 0);
    EXPECT_EQ(Assets().UseCount(kUnlockSpriteLocked), 0);
}

TEST_F(UnlockButtonTest, ASignWithoutItsButtonFailsToLoad) {
    EXPECT_THROW(Await(Sign::Load(sign_, nullptr, "Test_Cell", marker_, kUnlockSpriteAffordable, kUnlockSpriteLocked)),
                 InvalidOperationException);
}

}  // namespace
}  // namespace forge
