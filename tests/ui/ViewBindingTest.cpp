/*
 * Checks how views find their elements in a layout, how widgets are made and removed through the
 * cache, and how a button runs an asynchronous action. Two small view classes declare their
 * elements by path, and getters generated from those declarations search below the view's node.
 * The finder is tested first on a hand-built tree, then through the getters on a panel layout.
 * Entities and nodes have separate lifetimes here: disposing a widget ends the entity, while its
 * node may go back to a pool.
 */
#include <gtest/gtest.h>

#include "tests/common/UiFixture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "ui/view/ESCacheComponent.h"
#include "ui/view/UIFindHelper.h"
#include "ui/view/UIWidgetHelper.h"
#include "ui/view/ViewBinding.h"

namespace forge {
namespace {

// The logic half of the sub-widget, which carries no data; the view half below is attached to it
// as a component.
class ESTestTitle final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESTestTitle, Entity)
};

class ESTestTitleViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESTestTitleViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleLabel, "E_Title")
};
FORGE_WIDGET_VIEW(ESTestTitleViewComponent);

// One element is missing from the layout on purpose, and one widget path leads nowhere, so both
// kinds of miss can be tested. The widget that does exist is bound to the same node as a plain
// element, "E_Bg".
class TestPanelViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(TestPanelViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_OkBtnButton, "E_Bg/E_OkBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_MissingLabel, "E_Missing")
    FORGE_VIEW_ELEMENT(eng::Node, EG_BgRectTransform, "E_Bg")
    FORGE_VIEW_WIDGET(ESTestTitle, ESTestTitleViewComponent, ESTestTitle, "E_Bg")
    FORGE_VIEW_WIDGET(ESTestTitle, ESTestTitleViewComponent, ESNowhere, "ES_Nowhere")
};
FORGE_WIDGET_VIEW(TestPanelViewComponent);

class ViewBindingTest : public test::UiTest {
protected:
    // With no latency, asset requests wait for no frames before they complete.
    int LatencyFrames() const override { return 0; }
    eng::Node* Panel() { return Assets().InstantiateNow("UI_TestA"); }
};

TEST_F(ViewBindingTest, FinderTriesThePathAtEveryLevelBeforeDescending) {
    eng::Node* root = eng::Node::Create("root");
    eng::Node* first = eng::Node::Create("first", root);
    eng::Node* deep = eng::Node::Create("X", eng::Node::Create("inner", first));
    eng::Node* second = eng::Node::Create("second", root);
    eng::Node* shallow = eng::Node::Create("X", second);
    eng::Node* direct = eng::Node::Create("B", eng::Node::Create("A", root));

    EXPECT_EQ(UIFindHelper::FindDeepChild(root, "A/B"), direct) << "a path walks down from the root";
    // The search goes depth first: "X" under first/inner lies three levels down, yet it is found
    // before second/X at two levels, because first is the earlier child.
    EXPECT_EQ(UIFindHelper::FindDeepChild(root, "X"), deep) << "the first child's subtree wins over later ones";
    eng::Node* atRoot = eng::Node::Create("X", root);
    EXPECT_EQ(UIFindHelper::FindDeepChild(root, "X"), atRoot) << "a direct child wins over any descendant";
    EXPECT_EQ(UIFindHelper::FindDeepChild(second, "X"), shallow);
    EXPECT_EQ(UIFindHelper::FindDeepChild(root, "nothing"), nullptr);
    // The match is now the direct child made above, which carries no component. The typed search
    // gives null for it and does not go on to another "X".
    EXPECT_EQ(UIFindHelper::FindDeepChild<eng::Text>(root, "X"), nullptr) << "found, but no text on it";
    EXPECT_EQ(UIFindHelper::FindDeepChild(nullptr, "X"), nullptr);
}

TEST_F(ViewBindingTest, GettersRememberWhatTheyFindAndSearchAgainForWhatIsMissing) {
    eng::Node* panel = Panel();
    Ref<Entity> owner = Client()->AddChild<Entity>();
    Ref<TestPanelViewComponent> view = owner->AddComponent<TestPanelViewComponent>(panel);

    eng::Button* ok = view->E_OkBtnButton();
    ASSERT_NE(ok, nullptr);
    // After the rename a new search along the path would find nothing, so getting the same button
    // back proves that the getter did not search.
    panel->Find("E_Bg/E_OkBtn")->SetName("renamed");
    EXPECT_EQ(view->E_OkBtnButton(), ok) << "found once, then remembered";
    EXPECT_EQ(view->EG_BgRectTransform(), panel->Find("E_Bg"));

    EXPECT_EQ(view->E_MissingLabel(), nullptr);
    eng::Node::Create("E_Missing", panel)->Add<eng::Text>();
    EXPECT_NE(view->E_MissingLabel(), nullptr) << "a miss is not remembered";

    ESTestTitle* title = view->ESTestTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Parent(), view.get()) << "the sub-widget is a child of its view";
    EXPECT_EQ(view->ESTestTitle(), title);
    auto* titleView = title->GetComponent<ESTestTitleViewComponent>();
    // The widget's own view starts at the node its path named, so the title label is searched for
    // below "E_Bg" and not from the panel.
    EXPECT_EQ(titleView->uiTransform.Get(), panel->Find("E_Bg"));
    EXPECT_EQ(titleView->E_TitleLabel()->text, "title");
    EXPECT_EQ(view->ESNowhere(), nullptr) << "no widget where the layout has no element";

    Ref<ESTestTitle> keep = title;
    // Cleared so that the error expected below can come only from the disposal or from the getter
    // called after it.
    ClearLog();
    owner->Dispose();
    EXPECT_TRUE(keep->IsDisposed()) << "sub-widgets go with their view";
    // Disposal takes the node from the view. The getter then drops even a remembered button, gives
    // null and logs one error.
    EXPECT_EQ(view->E_OkBtnButton(), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"uiTransform is null."});
}

TEST_F(ViewBindingTest, CacheMakesWidgetsFromPooledTemplatesAndRemovesThemById) {
    auto* cache = Client()->GetComponent<ESCacheComponent>();
    eng::Node* parent = eng::Node::Create("parent");
    Ref<ESTestTitle> made = Await(ESCacheComponentSystem::Create<ESTestTitle, ESTestTitleViewComponent>(
        cache, "UI_TestA", parent));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Parent(), cache);
    // This reference is taken before the removal because the widget is disposed there, while the
    // node lives on in the pool and is looked at again.
    eng::Ref<eng::Node> obj = made->GetComponent<ESTestTitleViewComponent>()->uiTransform;
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(obj->Parent(), parent);
    EXPECT_TRUE(cache->childDict.ContainsKey(made->Id));

    ESCacheComponentSystem::Remove(cache, 12345);  // never made: nothing happens
    EXPECT_EQ(cache->childDict.Count(), 1u);
    ESCacheComponentSystem::Remove(cache, made->Id);
    EXPECT_TRUE(made->IsDisposed());
    EXPECT_FALSE(obj->ActiveSelf()) << "its instance went back to the pool";
    EXPECT_EQ(cache->childDict.Count(), 0u);
    EXPECT_EQ(cache->childViewObjDict.Count(), 0u);

    // The count is taken before the failing call, since a widget entity made ahead of the fetch
    // would show up as one child more.
    const size_t children = cache->Children().Count();
    EXPECT_THROW(Await(ESCacheComponentSystem::Create<ESTestTitle, ESTestTitleViewComponent>(cache, "不存在", parent)),
                 std::exception);
    EXPECT_EQ(cache->Children().Count(), children) << "a failed fetch leaves no widget behind";
}

TEST_F(ViewBindingTest, AnAsyncListenerIgnoresClicksWhileItsActionRuns) {
    eng::Button* button = eng::Node::Create("button")->Add<eng::Button>();
    button->onClick.AddListener([] {});
    button->onClick.AddListener([] {});
    int runs = 0;
    CoTask<> gate;
    UIWidgetHelper::AddListenerAsync(button, [&]() -> CoTask<> {
        ++runs;
        gate = CoTask<>::Create();
        // The action waits on its own copy of the handle, which stands for the same task:
        // completing the gate from the test resumes it.
        CoTask<> wait = gate;
        co_await wait;
    });
    // Two listeners were added before, so a count of one means the asynchronous listener replaced
    // them.
    EXPECT_EQ(button->onClick.ListenerCount(), 1) << "the earlier listeners are gone";
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(runs, 1) << "a second click while the action runs does nothing";
    gate.SetResult();
    button->onClick.Invoke();
    EXPECT_EQ(runs, 2) << "after it finished a click runs it again";
    // The second run is waiting on a new gate, so it has to be finished as well before the
    // listener is replaced.
    gate.SetResult();

    // A failing action is reported and does not lock the button.
    UIWidgetHelper::AddListenerAsync(button, [&]() -> CoTask<> {
        ++runs;
        throw InvalidOperationException("claim failed");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call directly and not be carried by the task.
        co_return;
    });
    ClearLog();
    button->onClick.Invoke();
    button->onClick.Invoke();
    // Two runs from the first part and one for each click here; a button left locked by the first
    // failure would give three.
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(Errors().size(), 2u);
}

}  // namespace
}  // namespace forge
