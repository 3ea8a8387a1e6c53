#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/entity/Entity.h"
#include "runtime/events/EventSystem.h"
#include "tests/runtime/UnlistedTypes.h"

namespace forge {
namespace {

std::vector<std::string>& EsTrace() {
    static std::vector<std::string> trace;
    return trace;
}

// An entity whose update system can be told to spawn, dispose another ticker or fail.
class EsTicker : public Entity, public IAwake<std::string>, public IUpdate, public ILateUpdate {
    FORGE_ENTITY(EsTicker, Entity)
    enum class Act { None, Spawn, DisposeTarget, Throw, Sleep, WakeTarget, ReplaceTarget };
    std::string name;
    Act act = Act::None;
    Ref<EsTicker> target;
};

// Derived from a class with an update system: has no systems of its own, so it never runs.
class EsTickerDerived : public EsTicker {
    FORGE_ENTITY(EsTickerDerived, EsTicker)
};

FORGE_AWAKE_SYSTEM(EsTickerAwakeSystem, EsTicker, std::string name) {
    self->name = name;
}

// Declares no attribute itself: the one of its base registers it.
FORGE_UPDATE_SYSTEM(EsTickerUpdateSystem, EsTicker) {
    EsTrace().push_back("update " + self->name);
    switch (self->act) {
        case EsTicker::Act::Spawn:
            self->act = EsTicker::Act::None;
            self->Parent()->AddChild<EsTicker>(std::string("spawned"));
            break;
        case EsTicker::Act::DisposeTarget:
            self->target->Dispose();
            break;
        case EsTicker::Act::Throw:
            throw InvalidOperationException("ticker failed");
        case EsTicker::Act::Sleep:
            EventSystem::Instance()->Sleep(self);
            break;
        case EsTicker::Act::WakeTarget:
            EventSystem::Instance()->Wake(self->target);
            break;
        case EsTicker::Act::ReplaceTarget:
            // The new ticker takes the registry slot the disposed one gave back.
            self->act = EsTicker::Act::None;
            self->target->Dispose();
            self->Parent()->AddChild<EsTicker>(std::string("replacement"));
            break;
        case EsTicker::Act::None:
            break;
    }
}

FORGE_LATE_UPDATE_SYSTEM(EsTickerLateUpdateSystem, EsTicker) {
    EsTrace().push_back("late " + self->name);
}

class EsAwakeLong : public Entity, public IAwake<int64_t> {
    FORGE_ENTITY(EsAwakeLong, Entity)
};

FORGE_AWAKE_SYSTEM(EsAwakeLongAwakeSystem, EsAwakeLong, int64_t value) {
    EsTrace().push_back("awake long " + std::to_string(value));
}

class EsParent : public Entity, public IAddComponent, public IGetComponent {
    FORGE_ENTITY(EsParent, Entity)
};

class EsPart : public Entity, public IAwake<> {
    FORGE_ENTITY(EsPart, Entity)
};

FORGE_AWAKE_SYSTEM(EsPartAwakeSystem, EsPart) {
    EsTrace().push_back("awake part");
}

FORGE_ADD_COMPONENT_SYSTEM(EsParentAddComponentSystem, EsParent) {
    EsTrace().push_back("parent got " + component->GetType().shortName);
}

FORGE_GET_COMPONENT_SYSTEM(EsParentGetComponentSystem, EsParent) {
    EsTrace().push_back("parent looked up " + component->GetType().shortName);
}

class EventSystemTest : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        EsTrace().clear();
    }
    Ref<EsTicker> Ticker(const std::string& name) { return ProcessScene()->AddChild<EsTicker>(name); }
};

TEST_F(EventSystemTest, UpdatePassesRunRegisteredEntitiesInOrder) {
    Ref<EsTicker> a = Ticker("a");
    Ref<EsTicker> b = Ticker("b");
    ProcessScene()->AddChild<EsTickerDerived>(std::string("derived"));
    Frame();
    EXPECT_EQ(EsTrace(), (std::vector<std::string>{"update a", "update b", "late a", "late b"}));

    // An entity registered during a pass runs from the next pass on; it was queued behind the entity that
    // was running, ahead of those still waiting their turn.
    EsTrace().clear();
    a->act = EsTicker::Act::Spawn;
    Frame();
    EXPECT_EQ(EsTrace(),
              (std::vector<std::string>{"update a", "update b", "late a", "late b", "late spawned"}));
    EsTrace().clear();
    Frame();
    EXPECT_EQ(EsTrace(), (std::vector<std::string>{"update a", "update spawned", "update b", "late a", "late b",
                                                 "late spawned"}));
}

TEST_F(EventSystemTest, TheOrderHoldsWhenAQueueGrowsInThePass) {
    // A full queue that grows in the middle of a pass, its front already moved on: the spawned entity
    // still stands right behind its spawner, and everyone else keeps their turn.
    constexpr int kTickers = 128;
    std::vector<Ref<EsTicker>> tickers;
    for (int i = 0; i < kTickers; ++i) tickers.push_back(Ticker("t" + std::to_string(i)));
    tickers[40]->act = EsTicker::Act::Spawn;
    Game::Update();
    tickers[40]->act = EsTicker::Act::None;
    EsTrace().clear();
    Game::Update();
    std::vector<std::string> expected;
    for (int i = 0; i < kTickers; ++i) {
        expected.push_back("update t" + std::to_string(i));
        if (i == 40) expected.push_back("update spawned");
    }
    EXPECT_EQ(EsTrace(), expected);
}

TEST_F(EventSystemTest, DisposedEntitiesLeaveAndFailuresAreLoggedEveryFrame) {
    Ref<EsTicker> a = Ticker("a");
    Ref<EsTicker> b = Ticker("b");
    Ref<EsTicker> c = Ticker("c");
    a->act = EsTicker::Act::DisposeTarget;
    a->target = b;
    c->act = EsTicker::Act::Throw;
    Ref<EsTicker> d = Ticker("d");

    for (int frame = 0; frame < 2; ++frame) {
        EsTrace().clear();
        Game::Update();
        // b, disposed by a in the same pass, is dropped without running; c fails and d still runs.
        EXPECT_EQ(EsTrace(), (std::vector<std::string>{"update a", "update c", "update d"}));
        EXPECT_EQ(log_.Errors().size(), static_cast<size_t>(frame + 1));
    }
    EXPECT_NE(log_.Errors()[0].find("System.InvalidOperationException: ticker failed"), std::string::npos);
    EXPECT_EQ(EventSystem::Instance()->QueueLength(InstanceQueueIndex::Update), 3u);
}

TEST_F(EventSystemTest, AStaleEntryNeverRunsTheEntityNowInItsSlot) {
    Ref<EsTicker> a = Ticker("a");
    Ref<EsTicker> b = Ticker("b");
    Ref<EsTicker> c = Ticker("c");
    a->act = EsTicker::Act::ReplaceTarget;
    a->target = b;
    EsTrace().clear();
    Game::Update();
    EXPECT_EQ(EsTrace(), (std::vector<std::string>{"update a", "update c"}));
    EsTrace().clear();
    Game::Update();
    EXPECT_EQ(EsTrace(), (std::vector<std::string>{"update a", "update replacement", "update c"}));
    EXPECT_EQ(EventSystem::Instance()->QueueLength(InstanceQueueIndex::Update), 3u);
}

TEST_F(EventSystemTest, SleepersLeaveTheQueueUntilWoken) {
    Ref<EsTicker> a = Ticker("a");
    Ref<EsTicker> b = Ticker("b");
    Ref<EsTicker> c = Ticker("c");
    auto pass = [] {
        EsTrace().clear();
        Game::Update();
        return EsTrace();
    };
    using Names = std::vector<std::string>;
    auto queued = [] { return EventSystem::Instance()->QueueLength(InstanceQueueIndex::Update); };

    // b asks to sleep in its update: it leaves at its next turn, without running; its late pass goes on.
    b->act = EsTicker::Act::Sleep;
    EXPECT_EQ(pass(), (Names{"update a", "update b", "update c"}));
    b->act = EsTicker::Act::None;
    EXPECT_EQ(pass(), (Names{"update a", "update c"}));
    EXPECT_EQ(queued(), 2u);
    EsTrace().clear();
    Game::LateUpdate();
    EXPECT_EQ(EsTrace(), (Names{"late a", "late b", "late c"}));

    // Woken between passes: at the end of the queue; a second wake adds nothing.
    EventSystem::Instance()->Wake(b);
    EventSystem::Instance()->Wake(b);
    EXPECT_EQ(pass(), (Names{"update a", "update c", "update b"}));
    EXPECT_EQ(queued(), 3u);

    // Woken before the turn at which it would have left: it keeps its place and runs once.
    b->act = EsTicker::Act::Sleep;
    EXPECT_EQ(pass(), (Names{"update a", "update c", "update b"}));
    b->act = EsTicker::Act::None;
    EventSystem::Instance()->Wake(b);
    EXPECT_EQ(pass(), (Names{"update a", "update c", "update b"}));
    EXPECT_EQ(queued(), 3u);

    // Woken by an entity of the pass: it runs next in that same pass.
    EventSystem::Instance()->Sleep(b);
    EXPECT_EQ(pass(), (Names{"update a", "update c"}));
    a->act = EsTicker::Act::WakeTarget;
    a->target = b;
    EXPECT_EQ(pass(), (Names{"update a", "update b", "update c"}));

    // A disposed sleeper cannot be woken; nothing of it is left in the queue.
    a->act = EsTicker::Act::None;
    EventSystem::Instance()->Sleep(b);
    pass();
    b->Dispose();
    EventSystem::Instance()->Wake(b);
    EXPECT_EQ(pass(), (Names{"update a", "update c"}));
    EXPECT_EQ(queued(), 2u);
}

TEST_F(EventSystemTest, DispatchFindsSystemsByStatedArgumentTypesAndParentClass) {
    Ref<EsAwakeLong> e = ProcessScene()->AddChild<EsAwakeLong>(int64_t{3});
    EXPECT_EQ(EsTrace(), (std::vector<std::string>{"awake long 3"}));
    EsTrace().clear();
    EventSystem::Instance()->Awake(e.get(), 5);  // an int: no awake system for one int
    EXPECT_TRUE(EsTrace().empty());
    EventSystem::Instance()->Awake(e.get(), int64_t{5});
    EXPECT_EQ(EsTrace(), (std::vector<std::string>{"awake long 5"}));

    // A parent's AddComponent systems run after the new component's Awake; its GetComponent systems run on
    // every successful lookup.
    Ref<EsParent> parent = ProcessScene()->AddChild<EsParent>();
    EsTrace().clear();
    parent->AddComponent<EsPart>();
    EXPECT_EQ(EsTrace(), (std::vector<std::string>{"awake part", "parent got EsPart"}));
    EsTrace().clear();
    EXPECT_NE(parent->GetComponent<EsPart>(), nullptr);
    EXPECT_EQ(parent->GetComponent<EsAwakeLong>(), nullptr);
    EXPECT_EQ(parent->GetComponent<EsPart>(), parent->GetComponent<EsPart>());
    EXPECT_EQ(EsTrace(), (std::vector<std::string>(3, "parent looked up EsPart")));
    // The systems are the parent's: adding an EsParent as a component of something else runs none.
    EsTrace().clear();
    e->AddComponent<EsParent>();
    EXPECT_TRUE(EsTrace().empty());
}

// --- the registry's view of the class table ---

class EsUnusedAttribute final : public BaseAttribute {};
class EsMarkAttribute final : public BaseAttribute {};

class EsAbstractMarked : public TypedObject {
    FORGE_TYPE_MEMBERS_(EsAbstractMarked,
                        (::forge::MakeTypeInfo<EsAbstractMarked, void>("EsAbstractMarked",
                                                                       MakeAttributeList(EsMarkAttribute()),
                                                                       0, true)))
};

class EsConcreteMarked : public EsAbstractMarked {
    FORGE_TYPE_MEMBERS_(EsConcreteMarked,
                        (::forge::MakeTypeInfo<EsConcreteMarked, EsAbstractMarked>("EsConcreteMarked", {},
                                                                                   0)))
};

TEST_F(EventSystemTest, GetTypesFilesConcreteClassesUnderTheirExactAttributeClasses) {
    EventSystem* es = EventSystem::Instance();
    EXPECT_EQ(es->GetTypes<EsUnusedAttribute>().Count(), 0u);
    EXPECT_EQ(es->GetTypes<BaseAttribute>().Count(), 0u);
    const auto& marked = es->GetTypes<EsMarkAttribute>();
    ASSERT_EQ(marked.Count(), 1u);
    EXPECT_EQ(*marked.begin(), &EsConcreteMarked::StaticType());
    EXPECT_TRUE(es->GetTypes<ObjectSystemAttribute>().Contains(&EsTickerUpdateSystem::StaticType()));
    EXPECT_EQ(&es->GetType("Forge.EsConcreteMarked"), &EsConcreteMarked::StaticType());
    EXPECT_THROW(es->GetType("Forge.NoSuchClass"), KeyNotFoundException);
}

// Hand-made tables for the refusals of Add: these classes stay out of the program's class table.
struct EsArgs {};
struct EsRecord {};

#define ES_UNLISTED_(Name, Base, TypeBody)                                    \
    class Name : public Base {                                                \
    public:                                                                   \
        const TypeInfo& GetType() const override { return Unlisted<Name>(); } \
        TypeBody                                                              \
    };

ES_UNLISTED_(
    EsInvokeA, IInvoke, const std::type_info& Type() const override { return typeid(EsArgs); })
ES_UNLISTED_(
    EsInvokeB, IInvoke, const std::type_info& Type() const override { return typeid(EsArgs); })
ES_UNLISTED_(
    EsEventA, IEvent, const std::type_info& Type() const override { return typeid(EsRecord); })
ES_UNLISTED_(
    EsEventTwoScenes, IEvent, const std::type_info& Type() const override { return typeid(EsRecord); })
ES_UNLISTED_(EsNotAnEvent, TypedObject, )
#undef ES_UNLISTED_

TEST_F(EventSystemTest, AddRefusesBadHandlerTables) {
    {
        EventSystem es;
        TypeTable table = {
            {"Forge.EsInvokeA", Describe<EsInvokeA>("EsInvokeA", MakeAttributeList(InvokeAttribute(7)))},
            {"Forge.EsInvokeB", Describe<EsInvokeB>("EsInvokeB", MakeAttributeList(InvokeAttribute(7)))},
        };
        try {
            es.Add(table);
            FAIL() << "two handlers of one kind were accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "action type duplicate: EsArgs 7");
            ASSERT_TRUE(e.InnerException());
            EXPECT_THROW(std::rethrow_exception(e.InnerException()), ArgumentException);
        }
        EXPECT_EQ(es.AllInvokes().At(typeid(EsArgs)).Count(), 1u);
    }
    {
        EventSystem es;
        TypeTable table = {
            {"Forge.EsEventA",
             Describe<EsEventA>("EsEventA", MakeAttributeList(EventAttribute(SceneType::Client)))},
            {"Forge.EsNotAnEvent",
             Describe<EsNotAnEvent>("EsNotAnEvent", MakeAttributeList(EventAttribute(SceneType::Client)))},
        };
        try {
            es.Add(table);
            FAIL() << "a class that is no event handler was accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "type not is AEvent: EsNotAnEvent");
        }
        // The handler met before the failure stays registered.
        EXPECT_EQ(es.AllEvents().At(typeid(EsRecord)).size(), 1u);
    }
    {
        EventSystem es;
        TypeTable table = {
            {"Forge.EsEventTwoScenes",
             Describe<EsEventTwoScenes>(
                 "EsEventTwoScenes",
                 MakeAttributeList(EventAttribute(SceneType::Client), EventAttribute(SceneType::Process)))},
        };
        es.Add(table);
        const std::vector<EventInfo>& list = es.AllEvents().At(typeid(EsRecord));
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].SceneType(), SceneType::Client);
        EXPECT_EQ(list[1].SceneType(), SceneType::Process);
        EXPECT_EQ(list[0].IEvent(), list[1].IEvent());
    }
}

}  // namespace
}  // namespace forge
