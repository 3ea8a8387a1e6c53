#include "runtime/serialize/BsonClassMap.h"

#include <optional>

#include "runtime/core/TypeName.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/IdGenerater.h"

namespace forge::bson {

// --- class maps ---------------------------------------------------------------------------------------------

void ClassMap::Seal() {
    members_.clear();
    byName_.clear();
    if (base) members_ = base->Members();
    for (const auto& m : own) members_.push_back(m.get());
    for (const MemberCodec* m : members_) {
        if (m->Name() == "_t") {
            throw BsonSerializationException(discriminator + " maps a member to \"_t\", the element of the class name");
        }
        if (!byName_.emplace(m->Name(), m).second) {
            throw BsonSerializationException(discriminator + " maps two members to the element \"" + m->Name() + "\"");
        }
    }
}

const MemberCodec* ClassMap::Find(std::string_view element) const {
    auto it = byName_.find(element);
    return it == byName_.end() ? nullptr : it->second;
}

namespace {

std::vector<OwnFieldList (*)()>& FieldLists() {
    static std::vector<OwnFieldList (*)()> lists;
    return lists;
}

Entity& AsEntity(const void* self) {
    return const_cast<Entity&>(static_cast<const Entity&>(*static_cast<const Object*>(self)));
}

// The persistent id: "_id", left out when 0.
class IdMember final : public MemberCodec {
public:
    IdMember() : MemberCodec("_id") {}
    void Write(const void* self, BsonWriter& doc) const override {
        int64_t id = AsEntity(self).Id;
        if (id != 0) doc.Int64(Name(), id);
    }
    void Read(void* self, const BsonValue& element) const override {
        int64_t id = element.Int64();
        AsEntity(self).Id = id;
        if (IdGenerater* ids = IdGenerater::Instance()) ids->KeepAbove(id);
    }
};

// One of the two saved sets, left out when the entity has none. Its elements are declared as Entity, so each
// carries "_t".
class SavedSetMember final : public MemberCodec {
public:
    using Access = std::unique_ptr<EntitySet>& (*)(Entity&);
    SavedSetMember(std::string name, Access access) : MemberCodec(std::move(name)), access_(access) {}
    void Write(const void* self, BsonWriter& doc) const override {
        const std::unique_ptr<EntitySet>& set = access_(AsEntity(self));
        if (!set) return;
        doc.Array(Name(), [&](BsonWriter& array) {
            for (const Ref<Entity>& e : *set) WriteObject(array, array.NextKey(), *e, &Entity::StaticType());
        });
    }
    void Read(void* self, const BsonValue& element) const override {
        std::unique_ptr<EntitySet> set;
        ReadValue(element, set);
        // What attaching relies on, checked while the bad file can still be refused as unreadable: only
        // classes saved with their parent, one component per class, one child per Id.
        if (set) {
            bool components = Name() == "C";
            std::unordered_map<int64_t, int> ids;
            std::unordered_map<const TypeInfo*, int> types;
            for (const Ref<Entity>& e : *set) {
                const TypeInfo& type = e->GetType();
                if (!type.HasMarkers(kSerializeToEntityMarker)) {
                    element.Fail(type.shortName + " is not saved with its parent and cannot stand in a saved set");
                }
                if (components ? ++types[&type] > 1 : ++ids[e->Id] > 1) {
                    element.Fail(components ? "two saved components of class " + type.shortName
                                            : "two saved children with Id " + std::to_string(e->Id));
                }
            }
        }
        access_(AsEntity(self)) = std::move(set);
    }

private:
    Access access_;
};

struct ObjectMaps {
    std::unordered_map<const TypeInfo*, std::unique_ptr<ClassMap>> byType;
    // Short class name to the classes that bear it; more than one only when namespaces differ.
    std::unordered_map<std::string, std::vector<const TypeInfo*>> byDiscriminator;
    bool built = false;
};

ObjectMaps& Maps() {
    static ObjectMaps maps;
    return maps;
}

using FieldListsByType = std::unordered_map<std::type_index, OwnFieldList>;

// The class map of `type` and of its bases, each built once. `lists` holds the field lists not yet taken;
// null when they are all taken (a class mapped at its first use declares none).
const ClassMap& Build(const TypeInfo& type, FieldListsByType* lists) {
    ObjectMaps& maps = Maps();
    if (auto it = maps.byType.find(&type); it != maps.byType.end()) return *it->second;
    auto map = std::make_unique<ClassMap>();
    map->discriminator = type.shortName;
    map->type = &type;
    if (type.base) map->base = &Build(*type.base, lists);
    if (&type == &Entity::StaticType()) {
        map->own.push_back(std::make_unique<IdMember>());
        map->own.push_back(std::make_unique<SavedSetMember>("Children", &EntitySerializeAccess::ChildrenDB));
        map->own.push_back(std::make_unique<SavedSetMember>("C", &EntitySerializeAccess::ComponentsDB));
    } else if (lists) {
        if (auto it = lists->find(type.typeIndex); it != lists->end()) {
            map->own = std::move(it->second.members);
            lists->erase(it);
        }
    }
    map->Seal();
    const ClassMap& built = *map;
    maps.byType.emplace(&type, std::move(map));
    return built;
}

void BuildAll() {
    ObjectMaps& maps = Maps();
    if (maps.built) return;
    FieldListsByType lists;
    for (auto* fields : FieldLists()) {
        OwnFieldList list = fields();
        const std::type_info& type = *list.type;
        if (!lists.emplace(type, std::move(list)).second) {
            throw BsonSerializationException("two field lists for " + DemangledTypeName(type));
        }
    }
    // Every Object class is known by its name at once, as a document may name any of them. The maps of the
    // classes that list fields (and of their bases) are built now, so that a bad list fails the set-up; a
    // class that lists none has exactly its base's members, which sealed already, and is mapped at its first
    // use: a start saves and loads some tens of the thousands of classes.
    for (const auto& [name, type] : ClassTable()) {
        if (type == &Object::StaticType() || !type->DerivesFrom(Object::StaticType())) continue;
        maps.byDiscriminator[type->shortName].push_back(type);
        if (type == &Entity::StaticType() || lists.contains(type->typeIndex)) Build(*type, &lists);
    }
    if (!lists.empty()) {
        throw BsonSerializationException("fields are listed for " + DemangledTypeName(*lists.begin()->second.type) +
                                         ", which is not an Object class of the class table");
    }
    maps.built = true;
}

const TypeInfo& Resolve(const BsonValue& doc, const std::string& name, const TypeInfo& declared) {
    const ObjectMaps& maps = Maps();
    const TypeInfo* found = nullptr;
    int matches = 0;
    if (auto it = maps.byDiscriminator.find(name); it != maps.byDiscriminator.end()) {
        for (const TypeInfo* type : it->second) {
            if (type->DerivesFrom(declared)) {
                found = type;
                ++matches;
            }
        }
    }
    if (matches == 0) doc.Fail("unknown discriminator \"" + name + "\" for " + declared.shortName);
    if (matches > 1) {
        doc.Fail("ambiguous discriminator \"" + name + "\": " + std::to_string(matches) +
                 " classes of that name can stand for " + declared.shortName);
    }
    return *found;
}

Ref<Object> NewObject(const BsonValue& doc, const TypeInfo& type) {
    // Entity is made only as a plain container, never saved: a document must name its entity's class.
    if (type.isAbstract || !type.create || &type == &Entity::StaticType()) {
        doc.Fail("cannot create an instance of " + type.shortName + ", which is abstract");
    }
    std::unique_ptr<TypedObject> made = type.CreateInstance();
    auto* obj = ClassCast<Object>(made.get(), type);
    if (!obj) doc.Fail(type.shortName + " is not an Object class");
    made.release();
    return Ref<Object>(obj);
}

}  // namespace

FieldsRegistrar::FieldsRegistrar(OwnFieldList (*fields)()) noexcept { FieldLists().push_back(fields); }

void BuildObjectClassMaps() { BuildAll(); }

const ClassMap& ObjectClassMap(const TypeInfo& type) {
    BuildAll();
    const ObjectMaps& maps = Maps();
    if (auto it = maps.byType.find(&type); it != maps.byType.end()) return *it->second;
    // Mapped at its first use only when the documents know it by its name: a class left out of the class
    // table could be written and never read back.
    const auto named = maps.byDiscriminator.find(type.shortName);
    if (!type.DerivesFrom(Object::StaticType()) || named == maps.byDiscriminator.end() ||
        std::find(named->second.begin(), named->second.end(), &type) == named->second.end()) {
        throw BsonSerializationException("no class map for " + type.fullName +
                                         ": it does not derive from Object through declared classes");
    }
    return Build(type, nullptr);
}

// --- object documents ---------------------------------------------------------------------------------------

void WriteObjectBody(BsonWriter& doc, const Object& obj, const TypeInfo* declared) {
    const TypeInfo& type = obj.GetType();
    // A class that forgot its declaration answers its base's record and would be written as the base.
    if (std::type_index(typeid(obj)) != type.typeIndex) {
        throw BsonSerializationException("the class " + DemangledTypeName(typeid(obj)) +
                                         " is not declared with FORGE_ENTITY and has no class map of its own");
    }
    const ClassMap& map = ObjectClassMap(type);
    if (&type != declared) doc.String("_t", map.discriminator);
    const void* self = static_cast<const Object*>(&obj);
    for (const MemberCodec* m : map.Members()) m->Write(self, doc);
}

void WriteObject(BsonWriter& w, std::string_view key, const Object& obj, const TypeInfo* declared) {
    w.Document(key, [&](BsonWriter& doc) { WriteObjectBody(doc, obj, declared); });
}

Ref<Object> ReadObject(const BsonValue& doc, const TypeInfo& declared) {
    if (doc.Type() != BsonType::Document) doc.Mismatch("document");
    // "_t" may stand anywhere in a document written elsewhere; the first one counts.
    std::optional<std::string> discriminator;
    doc.ForEach([&](const BsonValue& e) {
        if (discriminator || e.Key() != "_t") return;
        if (e.Type() != BsonType::String) e.Mismatch("string");
        discriminator = e.String();
    });
    const TypeInfo& type = discriminator ? Resolve(doc, *discriminator, declared) : declared;
    const ClassMap& map = ObjectClassMap(type);
    Ref<Object> obj = NewObject(doc, type);
    auto* init = ClassCast<DisposeObject>(obj.get(), type);
    if (init) init->BeginInit();
    void* self = static_cast<Object*>(obj.get());
    doc.ForEach([&](const BsonValue& e) {
        if (e.Key() == "_t") return;
        // Elements that match no member (a field that no longer exists) are dropped.
        if (const MemberCodec* m = map.Find(e.Key())) m->Read(self, e);
    });
    if (init) init->EndInit();
    return obj;
}

// --- record documents ---------------------------------------------------------------------------------------

void WriteRecordBody(BsonWriter& doc, const ClassMap& map, const void* record, bool withDiscriminator) {
    if (withDiscriminator) doc.String("_t", map.discriminator);
    for (const MemberCodec* m : map.Members()) m->Write(record, doc);
}

void ReadRecordBody(const BsonValue& doc, const ClassMap& map, void* record) {
    if (doc.Type() != BsonType::Document) doc.Mismatch("document");
    doc.ForEach([&](const BsonValue& e) {
        if (e.Key() == "_t") {
            // A record has no subclasses: "_t" may only name the record itself.
            if (e.Type() != BsonType::String) e.Mismatch("string");
            if (e.String() != map.discriminator) {
                doc.Fail("unknown discriminator \"" + e.String() + "\" for " + map.discriminator);
            }
            return;
        }
        if (const MemberCodec* m = map.Find(e.Key())) m->Read(record, e);
    });
}

}  // namespace forge::bson
