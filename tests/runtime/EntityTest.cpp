#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/entity/Scene.h"

namespace forge {
namespace {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// What a destroy system saw of its entity.
struct DestroySeen {
    std::string name;
    bool disposed;
    bool hasParent;
    bool hasDomain;
    size_t children;
    size_t components;
};
std::vector<DestroySeen>& Destroyed() {
    static std::vector<DestroySeen> seen;
    return seen;
}

template <typename T>
void RecordDestroy(T* self) {
    Destroyed().push_back({self->name, self->IsDisposed(), self->Parent() != nullptr,
                           self->Domain() != nullptr, self->Children().Count(), self->Components().Count()});
}

class EtNode : public Entity,
               public IAwake<>,
               public IAwake<std::string>,
               public IDestroy,
               public ISerializeToEntity {
    FORGE_ENTITY(EtNode, Entity)
    std::string name;
};

class EtPartA : public Entity, public IAwake<std::string>, public IDestroy {
    FORGE_ENTITY(EtPartA, Entity)
    std::string name;
};

class EtPartB : public Entity, public IAwake<std::string>, public IDestroy, public ISerializeToEntity {
    FORGE_ENTITY(EtPartB, Entity)
    std::string name;
};

// A component class derived from another: never found under its base.
class EtPartDerived : public EtPartA {
    FORGE_ENTITY(EtPartDerived, EtPartA)
};

FORGE_AWAKE_SYSTEM(EtNodeAwakeSystem, EtNode) {
    Trace().push_back("awake node");
    self->name = "unnamed";
}

FORGE_AWAKE_SYSTEM(EtNodeNameAwakeSystem, EtNode, std::string name) {
    Trace().push_back("awake " + name);
    self->name = name;
}

FORGE_DESTROY_SYSTEM(EtNodeDestroySystem, EtNode) {
    RecordDestroy(self);
}

FORGE_AWAKE_SYSTEM(EtPartAAwakeSystem, EtPartA, std::string name) {
    Trace().push_back("awake " + name);
    self->name = name;
}

FORGE_DESTROY_SYSTEM(EtPartADestroySystem, EtPartA) {
    RecordDestroy(self);
}

FORGE_AWAKE_SYSTEM(EtPartBAwakeSystem, EtPartB, std::string name) {
    Trace().push_back("awake " + name);
    self->name = name;
}

FORGE_DESTROY_SYSTEM(EtPartBDestroySystem, EtPartB) {
    RecordDestroy(self);
}

// An owner that notes, as its memory goes, whether an entity still points at it as its parent.
class EtOwner : public Entity {
    FORGE_ENTITY(EtOwner, Entity)
    ~EtOwner() override;
    static inline Entity* watched = nullptr;
    static inline bool freedUnderWatched = false;
};
EtOwner::~EtOwner() {
    if (watched && watched->Parent() == this) freedUnderWatched = true;
}

// A part whose destroy system takes its owner down with it, in either of the two ways game code can: by
// disposing the owner, or by having the owner's own parent remove it.
class EtOwnerBreaker : public Entity, public IAwake<int32_t>, public IDestroy {
    FORGE_ENTITY(EtOwnerBreaker, Entity)
    bool throughGrandparent = false;
};

FORGE_AWAKE_SYSTEM(EtOwnerBreakerAwakeSystem, EtOwnerBreaker, int32_t throughGrandparent) {
    self->throughGrandparent = throughGrandparent != 0;
}

FORGE_DESTROY_SYSTEM(EtOwnerBreakerDestroySystem, EtOwnerBreaker) {
    Entity* owner = self->Parent();
    if (self->throughGrandparent) {
        owner->Parent()->RemoveChild(owner->Id);
    } else {
        owner->Dispose();
    }
}

class EntityTest : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Trace().clear();
        Destroyed().clear();
    }
};

std::vector<std::string> DestroyedNames() {
    std::vector<std::string> out;
    for (const auto& d : Destroyed()) out.push_back(d.name);
    return out;
}

TEST_F(EntityTest, CreatedEntitiesAreAttachedRegisteredAndAwake) {
    Ref<EtNode> node = ProcessScene()->AddChild<EtNode>(std::string("n"));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"awake n"}));
    EXPECT_EQ(node->Parent(), ProcessScene());
    EXPECT_EQ(node->Domain(), ProcessScene());
    EXPECT_NE(node->InstanceId(), 0);
    EXPECT_EQ(Root::Instance()->Get(node->InstanceId()), node.get());
    EXPECT_EQ(ProcessScene()->GetChild<EtNode>(node->Id), node.get());

    // A component shares its parent's Id; a string literal reaches the std::string awake system.
    Ref<EtPartA> part = node->AddComponent<EtPartA>("p");
    EXPECT_EQ(part->Id, node->Id);
    EXPECT_EQ(node->GetComponent<EtPartA>(), part.get());
    EXPECT_NE(part->InstanceId(), node->InstanceId());
    EXPECT_EQ(static_cast<int>(part->Status()) & static_cast<int>(EntityStatus::IsComponent),
              static_cast<int>(EntityStatus::IsComponent));

    // Only classes that carry ISerializeToEntity enter the saved sets.
    ASSERT_NE(ProcessScene()->ChildrenDB(), nullptr);
    EXPECT_TRUE(ProcessScene()->ChildrenDB()->Contains(Ref<Entity>(node.get())));
    EXPECT_EQ(node->ComponentsDB(), nullptr);
    node->AddComponent<EtPartB>("b");
    ASSERT_NE(node->ComponentsDB(), nullptr);
    EXPECT_EQ(node->ComponentsDB()->Count(), 1u);
}

TEST_F(EntityTest, SecondComponentOfOneClassIsRefusedAndAddOrGetAwakesOnce) {
    Ref<EtNode> node = ProcessScene()->AddChild<EtNode>();
    Ref<EtPartA> first = node->AddComponent<EtPartA>("first");
    Trace().clear();
    try {
        node->AddComponent<EtPartA>("second");
        FAIL() << "a second component of one class was added";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "entity already has component: Forge.EtPartA");
    }
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(node->GetComponent<EtPartA>(), first.get());
    EXPECT_EQ(node->Components().Count(), 1u);

    Ref<EtNode> other = ProcessScene()->AddChild<EtNode>();
    Trace().clear();
    EtNode* a = other->AddOrGetComponent<EtNode>();
    EtNode* b = other->AddOrGetComponent<EtNode>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"awake node"}));
}

TEST_F(EntityTest, LookupsOnEmptyEntitiesAndExactClasses) {
    Ref<EtNode> node = ProcessScene()->AddChild<EtNode>();
    EXPECT_EQ(node->GetComponent<EtPartA>(), nullptr);
    EXPECT_EQ(node->GetChild<EtNode>(12345), nullptr);
    ObjectPool* pool = ObjectPool::Instance();
    size_t pooledMaps = pool->CountOf<ChildMap>();
    EXPECT_EQ(node->Children().Count(), 0u);  // reading attaches an empty map taken from the pool
    EXPECT_EQ(pool->CountOf<ChildMap>(), pooledMaps == 0 ? 0 : pooledMaps - 1);

    // A component of a derived class is held under its own class only.
    node->AddComponent<EtPartDerived>();
    EXPECT_EQ(node->GetComponent<EtPartA>(), nullptr);
    EXPECT_NE(node->GetComponent<EtPartDerived>(), nullptr);

    // A child or parent is found only when it is of the asked class or of one derived from it.
    Ref<EtNode> child = node->AddChild<EtNode>();
    EXPECT_EQ(node->GetChild<EtPartA>(child->Id), nullptr);
    EXPECT_EQ(node->GetChild<EtNode>(child->Id), child.get());
    EXPECT_EQ(child->GetParent<EtNode>(), node.get());
    EXPECT_EQ(child->GetParent<Scene>(), nullptr);
    Ref<EtPartDerived> derived = node->AddChild<EtPartDerived>();
    Ref<EtNode> below = derived->AddChild<EtNode>();
    EXPECT_EQ(node->GetChild<EtPartA>(derived->Id), derived.get());
    EXPECT_EQ(below->GetParent<EtPartA>(), derived.get());
    EXPECT_EQ(below->GetParent<EtPartB>(), nullptr);
}

TEST_F(EntityTest, ClassCastsAskTheLanguageWhereTheDeclaredBasesEndBeforeObject) {
    // A record whose base is not declared ends the walk up the bases early: the walk cannot tell, and the
    // answer is the language's (a walk that took the early end for a miss would find nothing here).
    TypeInfo cut;
    cut.shortName = "Cut";
    Ref<EtPartDerived> made = ProcessScene()->AddChild<EtPartDerived>();
    Entity* derived = made.get();
    EXPECT_EQ(ClassCast<EtPartA>(derived, cut), derived);
    EXPECT_EQ(ClassCast<EtPartDerived>(derived, cut), derived);
    EXPECT_EQ(ClassCast<EtPartB>(derived, cut), nullptr);
    // Through the whole line up to Object, the records answer: a class on the line, or none.
    EXPECT_EQ(ClassCast<EtPartA>(derived, derived->GetType()), derived);
    Object* object = derived;
    EXPECT_EQ(ClassCast<DisposeObject>(object, derived->GetType()), static_cast<DisposeObject*>(derived));
    EXPECT_EQ(ClassCast<EtPartA>(object, cut), derived);
    EXPECT_EQ(ClassCast<EtNode>(derived, derived->GetType()), nullptr);
    EXPECT_EQ(ClassCast<EtNode>(static_cast<Entity*>(nullptr), EtNode::StaticType()), nullptr);
}

// Component classes that fill an entity's map past the slots searched in place.
#define ET_FILLER(N)                      \
    class EtFiller##N : public Entity {   \
        FORGE_ENTITY(EtFiller##N, Entity) \
    };
ET_FILLER(0)
ET_FILLER(1)
ET_FILLER(2)
ET_FILLER(3)
ET_FILLER(4)
ET_FILLER(5)
ET_FILLER(6)
ET_FILLER(7)
ET_FILLER(8)
#undef ET_FILLER

// A lookup starts in the slot where its class was found last, on whatever entity: entities holding their
// components in other slots, or lacking the class, still get their own answer.
TEST_F(EntityTest, ComponentLookupsAnswerEveryLayoutInTurn) {
    Ref<EtNode> ab = ProcessScene()->AddChild<EtNode>();
    Ref<EtPartA> a1 = ab->AddComponent<EtPartA>("a1");  // slot 0
    Ref<EtPartB> b1 = ab->AddComponent<EtPartB>("b1");  // slot 1
    Ref<EtNode> ba = ProcessScene()->AddChild<EtNode>();
    Ref<EtPartB> b2 = ba->AddComponent<EtPartB>("b2");
    Ref<EtPartA> a2 = ba->AddComponent<EtPartA>("a2");
    Ref<EtNode> onlyB = ProcessScene()->AddChild<EtNode>();
    Ref<EtPartB> b3 = onlyB->AddComponent<EtPartB>("b3");
    // Past the searched slots, behind nine others.
    Ref<EtNode> wide = ProcessScene()->AddChild<EtNode>();
    wide->AddComponent<EtFiller0>();
    wide->AddComponent<EtFiller1>();
    wide->AddComponent<EtFiller2>();
    wide->AddComponent<EtFiller3>();
    wide->AddComponent<EtFiller4>();
    wide->AddComponent<EtFiller5>();
    wide->AddComponent<EtFiller6>();
    wide->AddComponent<EtFiller7>();
    wide->AddComponent<EtFiller8>();
    Ref<EtPartA> a4 = wide->AddComponent<EtPartA>("a4");

    auto check = [&] {
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(ab->GetComponent<EtPartA>(), a1.get());
            EXPECT_EQ(onlyB->GetComponent<EtPartA>(), nullptr);  // its slot 0 holds another class
            EXPECT_EQ(ba->GetComponent<EtPartA>(), a2.get());
            EXPECT_EQ(wide->GetComponent<EtPartA>(), a4.get());
            EXPECT_EQ(ab->GetComponent<EtPartA>(), a1.get());
            EXPECT_EQ(onlyB->GetComponent<EtPartA>(), nullptr);  // its map is shorter than the slot
            EXPECT_EQ(onlyB->GetComponent<EtPartB>(), b3.get());
            EXPECT_EQ(ab->GetComponent<EtPartB>(), b1.get());
            EXPECT_EQ(ba->GetComponent<EtPartB>(), b2.get());
        }
    };
    check();

    // A removed component leaves its slot empty, and the next of its class may take another one.
    ab->RemoveComponent<EtPartA>();
    EXPECT_EQ(ab->GetComponent<EtPartA>(), nullptr);
    ab->RemoveComponent<EtPartB>();
    a1 = ab->AddComponent<EtPartA>("a1 again");  // slot 1, freed last
    b1 = ab->AddComponent<EtPartB>("b1 again");  // slot 0
    EXPECT_EQ(a1->name, "a1 again");
    check();
}

// An owner without systems of its own: nothing it runs on dispose reads its maps again.
class EtBareOwner : public Entity {
    FORGE_ENTITY(EtBareOwner, Entity)
};

// The lookups read an entity's own view of its map's slots: it must follow the map as it grows, as it
// goes back to the pool (when the last component leaves, and on dispose) and as another entity reuses it.
TEST_F(EntityTest, ComponentLookupsFollowTheMapThroughGrowthAndReuse) {
    Ref<EtBareOwner> node = ProcessScene()->AddChild<EtBareOwner>();
    Ref<EtPartA> a = node->AddComponent<EtPartA>("a");
    node->AddComponent<EtPartB>("b");
    node->RemoveComponent<EtPartB>();
    EXPECT_EQ(node->GetComponent<EtPartA>(), a.get());  // class A now looked up first in slot 0
    // Growing past the searched slots moves the slots to new memory.
    node->AddComponent<EtFiller0>();
    node->AddComponent<EtFiller1>();
    node->AddComponent<EtFiller2>();
    node->AddComponent<EtFiller3>();
    node->AddComponent<EtFiller4>();
    node->AddComponent<EtFiller5>();
    node->AddComponent<EtFiller6>();
    node->AddComponent<EtFiller7>();
    node->AddComponent<EtFiller8>();
    EXPECT_EQ(node->GetComponent<EtPartA>(), a.get());
    EXPECT_NE(node->GetComponent<EtFiller8>(), nullptr);

    // The last component leaving gives the map back to the pool; the next owner of that map must not be
    // answered through the entity that left it, nor that entity through it.
    Ref<EtBareOwner> alone = ProcessScene()->AddChild<EtBareOwner>();
    Ref<EtPartA> lone = alone->AddComponent<EtPartA>("lone");
    EXPECT_EQ(alone->GetComponent<EtPartA>(), lone.get());
    alone->RemoveComponent<EtPartA>();
    EXPECT_EQ(alone->GetComponent<EtPartA>(), nullptr);
    Ref<EtBareOwner> next = ProcessScene()->AddChild<EtBareOwner>();
    Ref<EtPartA> taken = next->AddComponent<EtPartA>("taken");
    EXPECT_EQ(alone->GetComponent<EtPartA>(), nullptr);
    EXPECT_EQ(next->GetComponent<EtPartA>(), taken.get());

    // So does disposing: a kept Ref to a disposed entity finds nothing, whoever holds its map now.
    node->Dispose();
    EXPECT_EQ(node->GetComponent<EtPartA>(), nullptr);
    EXPECT_EQ(node->GetComponent<EtFiller8>(), nullptr);
    Ref<EtBareOwner> heir = ProcessScene()->AddChild<EtBareOwner>();
    Ref<EtPartA> heirA = heir->AddComponent<EtPartA>("heir");
    EXPECT_EQ(node->GetComponent<EtPartA>(), nullptr);
    EXPECT_EQ(heir->GetComponent<EtPartA>(), heirA.get());

    // A removed component in the middle leaves its slot empty; one of another class may take it.
    Ref<EtPartB> b = heir->AddComponent<EtPartB>("b");
    heir->RemoveComponent<EtPartA>();
    EXPECT_EQ(heir->GetComponent<EtPartA>(), nullptr);
    Ref<EtFiller0> filler = heir->AddComponent<EtFiller0>();  // into slot 0, where class A was found
    EXPECT_EQ(heir->GetComponent<EtPartA>(), nullptr);
    EXPECT_EQ(heir->GetComponent<EtFiller0>(), filler.get());
    EXPECT_EQ(heir->GetComponent<EtPartB>(), b.get());
}

TEST_F(EntityTest, MisuseIsRefusedWithFixedMessagesBeforeAnyChange) {
    Ref<EtNode> node = ProcessScene()->AddChild<EtNode>();
    Ref<EtNode> detached(new EtNode());  // made but never attached: in no tree
    struct Case {
        const char* name;
        Entity* parent;
        bool asComponent;
        std::string message;
    };
    const Case cases[] = {
        {"self as child", node.get(), false, "cant set parent self: EtNode"},
        {"self as component", node.get(), true, "cant set parent self: EtNode"},
        {"child of a parent in no tree", detached.get(), false,
         "cant set parent because parent domain is null: EtNode EtNode"},
        {"component of a parent in no tree", detached.get(), true,
         "cant set parent because parent domain is null: EtNode EtNode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            if (c.asComponent) {
                c.parent->AddComponent(node.get());
            } else {
                c.parent->AddChild(node.get());
            }
            FAIL() << "not refused";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(node->Parent(), ProcessScene());
        EXPECT_EQ(ProcessScene()->GetChild<EtNode>(node->Id), node.get());
    }

    // Attaching to the parent it already has is logged, and the parent still holds the child once.
    size_t children = ProcessScene()->Children().Count();
    ProcessScene()->AddChild(node.get());
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(log_.Errors()[0].rfind("重复设置了Parent: EtNode parent: Scene\n", 0), 0u);
    EXPECT_EQ(ProcessScene()->Children().Count(), children);

    // A taken child Id throws the map's error and leaves both entities where they were.
    Ref<EtNode> holder = ProcessScene()->AddChild<EtNode>();
    Ref<EtNode> first = holder->AddChildWithId<EtNode>(7);
    EXPECT_THROW(holder->AddChildWithId<EtNode>(7), ArgumentException);
    EXPECT_EQ(holder->GetChild<EtNode>(7), first.get());
    Ref<EtNode> mover = ProcessScene()->AddChildWithId<EtNode>(7);
    EXPECT_THROW(holder->AddChild(mover.get()), ArgumentException);
    EXPECT_EQ(mover->Parent(), ProcessScene());
    EXPECT_EQ(ProcessScene()->GetChild<EtNode>(7), mover.get());
}

TEST_F(EntityTest, DisposeTakesDownComponentsThenChildrenThenItself) {
    Ref<EtNode> top = ProcessScene()->AddChild<EtNode>(std::string("top"));
    top->AddComponent<EtPartA>("top.a");
    top->AddComponent<EtPartB>("top.b");
    Ref<EtNode> c1 = top->AddChild<EtNode>(std::string("c1"));
    c1->AddComponent<EtPartA>("c1.a");
    Ref<EtNode> c2 = top->AddChild<EtNode>(std::string("c2"));
    std::vector<int64_t> ids;
    for (Entity* e : {static_cast<Entity*>(top.get()), static_cast<Entity*>(c1.get()),
                      static_cast<Entity*>(c2.get()), static_cast<Entity*>(c1->GetComponent<EtPartA>())}) {
        ids.push_back(e->InstanceId());
    }
    int64_t topId = top->Id;

    top->Dispose();
    EXPECT_EQ(DestroyedNames(), (std::vector<std::string>{"top.a", "top.b", "c1.a", "c1", "c2", "top"}));
    // Destroy systems see their entity disposed and emptied, with Parent and Domain still readable.
    for (const DestroySeen& d : Destroyed()) {
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(d.disposed);
        EXPECT_TRUE(d.hasParent);
        EXPECT_TRUE(d.hasDomain);
        EXPECT_EQ(d.children, 0u);
        EXPECT_EQ(d.components, 0u);
    }
    for (int64_t id : ids) EXPECT_EQ(Root::Instance()->Get(id), nullptr);
    EXPECT_EQ(ProcessScene()->GetChild<EtNode>(topId), nullptr);
    // Held objects stay readable after disposal.
    EXPECT_TRUE(c1->IsDisposed());
    EXPECT_EQ(c1->InstanceId(), 0);
    EXPECT_EQ(c1->Parent(), nullptr);
    EXPECT_EQ(c1->Status(), EntityStatus::None);
    EXPECT_EQ(top->Id, topId);

    Destroyed().clear();
    top->Dispose();
    EXPECT_TRUE(Destroyed().empty());
}

TEST_F(EntityTest, ADestroySystemThatTakesDownItsOwnerLeavesNoDanglingParent) {
    struct Case {
        const char* name;
        int32_t throughGrandparent;
        bool asComponent;
    };
    for (const Case& c :
         {Case{"child, owner disposed", 0, false}, Case{"child, owner removed", 1, false},
          Case{"component, owner disposed", 0, true}, Case{"component, owner removed", 1, true}}) {
        SCOPED_TRACE(c.name);
        // Only the tree holds the owner, as it holds any entity the game reaches by lookup.
        EtOwner* owner = ProcessScene()->AddChild<EtOwner>().get();
        int64_t ownerInstance = owner->InstanceId();
        Ref<EtOwnerBreaker> part = c.asComponent ? owner->AddComponent<EtOwnerBreaker>(c.throughGrandparent)
                                                 : owner->AddChild<EtOwnerBreaker>(c.throughGrandparent);
        EtOwner::watched = part.get();
        EtOwner::freedUnderWatched = false;

        part->Dispose();
        EXPECT_FALSE(EtOwner::freedUnderWatched);
        EXPECT_TRUE(part->IsDisposed());
        EXPECT_EQ(part->Parent(), nullptr);
        EXPECT_EQ(Root::Instance()->Get(ownerInstance), nullptr);
        EtOwner::watched = nullptr;
    }
}

TEST_F(EntityTest, RemovingComponentsAndChildren) {
    Ref<EtNode> node = ProcessScene()->AddChild<EtNode>();
    Ref<EtPartA> part = node->AddComponent<EtPartA>("held");

    // Another live object of the same class is not the held component.
    Ref<EtNode> elsewhere = ProcessScene()->AddChild<EtNode>();
    Ref<EtPartA> other = elsewhere->AddComponent<EtPartA>("other");
    node->RemoveComponent(other.get());
    EXPECT_FALSE(part->IsDisposed());
    EXPECT_FALSE(other->IsDisposed());

    node->RemoveComponent<EtPartA>();
    EXPECT_TRUE(part->IsDisposed());
    EXPECT_EQ(node->GetComponent<EtPartA>(), nullptr);

    // The last child removed releases the map; the next read gives a fresh empty one.
    Ref<EtNode> child = node->AddChild<EtNode>();
    ChildMap* before = &node->Children();
    node->RemoveChild(child->Id);
    EXPECT_TRUE(child->IsDisposed());
    EXPECT_EQ(node->ChildrenDB(), nullptr);
    EXPECT_EQ(node->Children().Count(), 0u);
    (void)before;

    // On a disposed entity removal does nothing.
    Ref<EtPartB> b = elsewhere->AddComponent<EtPartB>("b");
    Ref<EtNode> gone = ProcessScene()->AddChild<EtNode>();
    gone->Dispose();
    gone->RemoveComponent<EtPartB>();
    EXPECT_FALSE(b->IsDisposed());
}

TEST_F(EntityTest, MovingKeepsTheInstanceIdAndLeavesTheOldParent) {
    Ref<EtNode> a = ProcessScene()->AddChild<EtNode>();
    Ref<EtNode> b = ProcessScene()->AddChild<EtNode>();
    Ref<EtNode> item = a->AddChild<EtNode>();
    int64_t instanceId = item->InstanceId();

    b->AddChild(item.get());
    EXPECT_EQ(item->Parent(), b.get());
    EXPECT_EQ(a->GetChild<EtNode>(item->Id), nullptr);
    EXPECT_EQ(a->ChildrenDB(), nullptr);
    EXPECT_EQ(b->GetChild<EtNode>(item->Id), item.get());
    EXPECT_EQ(item->InstanceId(), instanceId);

    // From child to component: the entity leaves the old parent's children too, so it has one owner.
    a->AddComponent(item.get());
    EXPECT_EQ(b->GetChild<EtNode>(item->Id), nullptr);
    EXPECT_EQ(a->GetComponent<EtNode>(), item.get());
    // And back from component to child.
    b->AddChild(item.get());
    EXPECT_EQ(a->GetComponent<EtNode>(), nullptr);
    EXPECT_EQ(b->GetChild<EtNode>(item->Id), item.get());

    a->Dispose();
    EXPECT_FALSE(item->IsDisposed());
}

TEST_F(EntityTest, PooledEntitiesComeBackWithANewInstanceId) {
    Ref<EtNode> node = ProcessScene()->AddChild<EtNode>(true);
    EtNode* object = node.get();
    int64_t oldId = node->InstanceId();
    node->name = "left over";
    node->Dispose();
    node.reset();
    EXPECT_EQ(ObjectPool::Instance()->CountOf<EtNode>(), 1u);

    Ref<EtNode> again = ProcessScene()->AddChild<EtNode>(std::string("again"), true);
    EXPECT_EQ(again.get(), object);
    EXPECT_NE(again->InstanceId(), oldId);
    EXPECT_EQ(Root::Instance()->Get(oldId), nullptr);
    EXPECT_EQ(Root::Instance()->Get(again->InstanceId()), again.get());
}

// An entity as the save reader gives it: made by its factory, with its saved sets filled.
Ref<Entity> ReadEntity(const TypeInfo& type, int64_t id) {
    Ref<Entity> e(static_cast<Entity*>(type.CreateInstance().release()));
    e->Id = id;
    return e;
}

void AddSaved(std::unique_ptr<EntitySet>& set, Entity* e) {
    if (!set) set = std::make_unique<EntitySet>();
    set->Add(Ref<Entity>(e));
}

class EtLoaded : public Entity, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(EtLoaded, Entity)
    std::string name;
};
class EtLoadedPart : public Entity, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(EtLoadedPart, Entity)
    std::string name;
};
FORGE_DESERIALIZE_SYSTEM(EtLoadedDeserializeSystem, EtLoaded) {
    Trace().push_back("deserialize " + self->name);
}
FORGE_DESERIALIZE_SYSTEM(EtLoadedPartDeserializeSystem, EtLoadedPart) {
    Trace().push_back("deserialize " + self->name);
}

TEST_F(EntityTest, ALoadedSubtreeIsRebuiltOnceWhenAttached) {
    Ref<Entity> root = ReadEntity(EtLoaded::StaticType(), 10);
    static_cast<EtLoaded*>(root.get())->name = "root";
    Ref<Entity> child = ReadEntity(EtLoaded::StaticType(), 11);
    static_cast<EtLoaded*>(child.get())->name = "child";
    Ref<Entity> part = ReadEntity(EtLoadedPart::StaticType(), 10);
    static_cast<EtLoadedPart*>(part.get())->name = "part";
    Ref<Entity> grandPart = ReadEntity(EtLoadedPart::StaticType(), 11);
    static_cast<EtLoadedPart*>(grandPart.get())->name = "child.part";
    AddSaved(EntitySerializeAccess::ChildrenDB(*root), child);
    AddSaved(EntitySerializeAccess::ComponentsDB(*root), part);
    AddSaved(EntitySerializeAccess::ComponentsDB(*child), grandPart);

    Ref<EtNode> holder = ProcessScene()->AddChild<EtNode>();
    Trace().clear();
    holder->AddComponent(root.get());

    // Children's (and their components') systems first, then the components', then the entity's own.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"deserialize child.part", "deserialize child",
                                                 "deserialize part", "deserialize root"}));
    EXPECT_EQ(root->GetChild<EtLoaded>(11), child.get());
    EXPECT_EQ(root->GetComponent<EtLoadedPart>(), part.get());
    EXPECT_EQ(child->GetComponent<EtLoadedPart>(), grandPart.get());
    EXPECT_EQ(part->Parent(), root.get());
    EXPECT_EQ(static_cast<int>(part->Status()) & static_cast<int>(EntityStatus::IsComponent),
              static_cast<int>(EntityStatus::IsComponent));
    EXPECT_EQ(static_cast<int>(child->Status()) & static_cast<int>(EntityStatus::IsComponent), 0);
    std::vector<int64_t> ids = {root->InstanceId(), child->InstanceId(), part->InstanceId(),
                                grandPart->InstanceId()};
    for (int64_t id : ids) EXPECT_NE(id, 0);
    EXPECT_EQ(std::set<int64_t>(ids.begin(), ids.end()).size(), 4u);

    // Moving it within the scene rebuilds nothing and runs no system again.
    Ref<EtNode> other = ProcessScene()->AddChild<EtNode>();
    Trace().clear();
    other->AddComponent(root.get());
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(root->InstanceId(), ids[0]);
}

// A map or saved set emptied one child at a time must hand out its next children in the order they are
// added, as a new one does: the children's map and the set the save writes must not come back reversed,
// whether the map went back to the pool or the entity, read from a save, keeps its set.
TEST_F(EntityTest, ChildrenAddedAfterTheLastOneLeftKeepTheirOrder) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "an entity read from a save" : "a new entity");
        Ref<EtNode> holder = ProcessScene()->AddChild<EtNode>();
        Ref<Entity> owner;
        std::vector<int64_t> old;
        if (loaded) {
            owner = ReadEntity(EtLoaded::StaticType(), 20);
            for (int64_t id : {21, 22}) {
                Ref<Entity> child = ReadEntity(EtLoaded::StaticType(), id);
                AddSaved(EntitySerializeAccess::ChildrenDB(*owner), child.get());
                old.push_back(id);
            }
            holder->AddComponent(owner.get());
        } else {
            owner = holder->AddChild<EtNode>();
            for (int i = 0; i < 2; ++i) old.push_back(owner->AddChild<EtNode>()->Id);
        }
        for (int64_t id : old) owner->RemoveChild(id);
        // The map the last removal gave back is the one the next child gets.
        ASSERT_EQ(ObjectPool::Instance()->CountOf<ChildMap>(), 1u);

        std::vector<int64_t> added, children, saved;
        for (const char* name : {"a", "b", "c"}) added.push_back(owner->AddChild<EtNode>(std::string(name))->Id);
        for (auto& [id, child] : owner->Children()) children.push_back(id);
        for (const Ref<Entity>& child : *owner->ChildrenDB()) saved.push_back(child->Id);
        EXPECT_EQ(children, added);
        EXPECT_EQ(saved, added);
        holder->Dispose();
    }
}

// Parts that dispose their owner while it is still adding them: from their awake system, or, read from a
// save, from their deserialize system.
class EtAwakeBreaker : public Entity, public IAwake<> {
    FORGE_ENTITY(EtAwakeBreaker, Entity)
};
class EtLoadBreaker : public Entity, public IDeserialize {
    FORGE_ENTITY(EtLoadBreaker, Entity)
};
FORGE_AWAKE_SYSTEM(EtAwakeBreakerAwakeSystem, EtAwakeBreaker) {
    self->Parent()->Dispose();
}
FORGE_DESERIALIZE_SYSTEM(EtLoadBreakerDeserializeSystem, EtLoadBreaker) {
    self->Parent()->Dispose();
}

// An owner whose AddComponent systems note each run that finds it disposed.
class EtNotingOwner : public Entity, public IAddComponent {
    FORGE_ENTITY(EtNotingOwner, Entity)
public:
    static inline int runsWhenDisposed = 0;
};
FORGE_ADD_COMPONENT_SYSTEM(EtNotingOwnerAddComponentSystem, EtNotingOwner) {
    if (self->IsDisposed()) ++EtNotingOwner::runsWhenDisposed;
}

TEST_F(EntityTest, APartThatDisposesItsOwnerWhileAddedEndsTheAddSafely) {
    enum class Add { ByClass, ByClassRecord, Loaded };
    for (Add how : {Add::ByClass, Add::ByClassRecord, Add::Loaded}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Only the tree holds the owner, as it holds any entity the game reaches by lookup.
        EtNotingOwner* owner = ProcessScene()->AddChild<EtNotingOwner>().get();
        int64_t ownerInstance = owner->InstanceId();
        EtNotingOwner::runsWhenDisposed = 0;
        Ref<Entity> part;
        switch (how) {
            case Add::ByClass:
                part = owner->AddComponent<EtAwakeBreaker>();
                break;
            case Add::ByClassRecord:
                part = owner->AddComponent(EtAwakeBreaker::StaticType());
                break;
            case Add::Loaded:
                part = ReadEntity(EtLoadBreaker::StaticType(), 30);
                owner->AddComponent(part.get());
                break;
        }
        EXPECT_TRUE(part->IsDisposed());
        EXPECT_EQ(part->Parent(), nullptr);
        EXPECT_EQ(Root::Instance()->Get(ownerInstance), nullptr);
        EXPECT_EQ(EtNotingOwner::runsWhenDisposed, 0) << "the disposed owner's AddComponent systems ran";
    }
}

}  // namespace
}  // namespace forge
