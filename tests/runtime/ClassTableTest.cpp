#include <gtest/gtest.h>

#include "tests/common/RuntimeFixture.h"
#include "runtime/core/Type.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"

namespace forge {
namespace {

using ClassTableTest = test::RuntimeTest;

class NumberAttribute final : public BaseAttribute {
public:
    explicit NumberAttribute(int n) : n(n) {}
    int n;
};

class NumberedBase : public TypedObject {
public:
    static const AttributeList& ForgeClassAttributes() {
        static const AttributeList attributes = MakeAttributeList(NumberAttribute(9));
        return attributes;
    }
};

class Numbered final : public NumberedBase {
public:
    const TypeInfo& GetType() const override { return Object::StaticType(); }
};

std::vector<int> Numbers(const std::vector<const NumberAttribute*>& attributes) {
    std::vector<int> out;
    for (const NumberAttribute* a : attributes) out.push_back(a->n);
    return out;
}

// A record lists the class's own attributes in their order, then its base's; its declared ones alone stay
// apart. Two records on one base each get the base's.
TEST(ClassRecordTest, AttributesAreTheDeclaredOnesThenTheBases) {
    for (int round = 0; round < 2; ++round) {
        const TypeInfo info = MakeTypeInfo<Numbered, NumberedBase>(
            "Numbered", MakeAttributeList(NumberAttribute(1), NumberAttribute(2)), 0);
        EXPECT_EQ(Numbers(info.GetAttributes<NumberAttribute>()), (std::vector<int>{1, 2, 9}));
        EXPECT_EQ(Numbers(info.GetAttributes<NumberAttribute>(false)), (std::vector<int>{1, 2}));
        EXPECT_EQ(info.fullName, "Forge.Numbered");
        EXPECT_NE(info.create, nullptr);
    }
}

// Every declared class can be found and made as what it says it is, and every system class is filed where
// the dispatch looks for it.
TEST_F(ClassTableTest, EveryDeclaredClassIsFindableAndFiled) {
    const TypeTable& table = ClassTable();
    ASSERT_FALSE(table.empty());
    EventSystem* es = EventSystem::Instance();
    EXPECT_EQ(es->GetTypes().size(), table.size());
    for (const auto& [name, type] : table) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name, type->fullName);
        EXPECT_EQ(type->fullName, kTypeNamespace + type->shortName);
        EXPECT_EQ(&es->GetType(name), type);
        if (type->create) {
            std::unique_ptr<TypedObject> instance = type->CreateInstance();
            EXPECT_EQ(&instance->GetType(), type);
            EXPECT_EQ(std::type_index(typeid(*instance)), type->typeIndex);
            // A handler class is filed under its record or argument type: declared means registered.
            if (auto* handler = dynamic_cast<IEvent*>(instance.get())) {
                const std::vector<EventInfo>* filed = es->AllEvents().Find(handler->Type());
                ASSERT_NE(filed, nullptr);
                bool found = false;
                for (const EventInfo& info : *filed) found = found || &info.IEvent()->GetType() == type;
                EXPECT_TRUE(found);
            }
            if (auto* handler = dynamic_cast<IInvoke*>(instance.get())) {
                const auto* kinds = es->AllInvokes().Find(handler->Type());
                ASSERT_NE(kinds, nullptr);
                bool found = false;
                for (const auto& [kind, filed] : *kinds) found = found || &filed->GetType() == type;
                EXPECT_TRUE(found);
            }
            if (auto* entity = dynamic_cast<Entity*>(instance.get())) {
                // Entities are reference counted: hand the instance to a Ref so that it is freed that way.
                instance.release();
                Ref<Entity> held(entity);
                EXPECT_TRUE(type->DerivesFrom(Entity::StaticType()));
            }
        } else {
            EXPECT_TRUE(type->isAbstract || type == &Scene::StaticType())
                << "a concrete class without a factory";
        }
        if (!type->isAbstract && !type->GetAttributes<ObjectSystemAttribute>().empty()) {
            std::unique_ptr<TypedObject> made = type->CreateInstance();
            auto* system = dynamic_cast<ISystemType*>(made.get());
            ASSERT_NE(system, nullptr);
            const std::vector<ISystemType*>* filed =
                es->GetTypeSystems().GetSystems(system->Type(), system->SystemType());
            ASSERT_NE(filed, nullptr);
            bool found = false;
            for (ISystemType* s : *filed) found = found || &s->GetType() == type;
            EXPECT_TRUE(found);
        }
    }
    // The runtime's own classes are among them, with their chain up to Object.
    EXPECT_TRUE(Scene::StaticType().DerivesFrom(Object::StaticType()));
    EXPECT_TRUE(table.count("Forge.Entity"));
    EXPECT_TRUE(table.at("Forge.Object")->isAbstract);
}

}  // namespace
}  // namespace forge
