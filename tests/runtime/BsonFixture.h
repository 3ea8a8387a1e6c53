#pragma once
// A small saved tree for the encoding tests: a save entity with one field of every element kind, a saved
// child of a derived class and a saved component; each records its Deserialize system in one trace.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/entity/Entity.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/serialize/BsonClassMap.h"
#include "runtime/serialize/BsonHelper.h"

namespace forge::test {

inline std::vector<std::string>& BtTrace() {
    static std::vector<std::string> trace;
    return trace;
}

enum class BtQuality : int32_t { Common = 0, Rare = 3 };

struct BtSlot {
    int32_t configId = 0;
    std::string label = "none";
    FORGE_RECORD(BtSlot, configId, label)
};

class BtLine : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(BtLine, Entity)
    int32_t configId = 0;
    FORGE_FIELDS(configId)
};

class BtForgeLine : public BtLine, public IDeserialize {
    FORGE_ENTITY(BtForgeLine, BtLine)
    bool busy = false;
    FORGE_FIELDS(busy)
};

class BtWallet : public Entity, public ISerializeToEntity, public IDeserialize {
    FORGE_ENTITY(BtWallet, Entity)
    double money = 0;
    FORGE_FIELDS(money)
};

class BtSave : public Entity, public IDeserialize {
    FORGE_ENTITY(BtSave, Entity)
    int32_t level = 1;
    int64_t lastLoginTime = 0;
    float speed = 0;
    double income = 0;
    bool isFirst = false;
    std::string name;
    BtQuality quality = BtQuality::Common;
    std::vector<int32_t> unlocked;
    BtSlot slot;
    Ref<Entity> pinned;
    int32_t notSaved = 7;  // not listed: never written, and a read save keeps the constructor's value
    FORGE_FIELDS(level, lastLoginTime, speed, income, isFirst, name, quality, unlocked, slot, pinned)
};

FORGE_SYSTEM(BtSaveDeserializeSystem, DeserializeSystem<BtSave>)
    void Deserialize(BtSave*) override { BtTrace().push_back("save"); }
};
FORGE_SYSTEM(BtForgeLineDeserializeSystem, DeserializeSystem<BtForgeLine>)
    void Deserialize(BtForgeLine*) override { BtTrace().push_back("line"); }
};
FORGE_SYSTEM(BtWalletDeserializeSystem, DeserializeSystem<BtWallet>)
    void Deserialize(BtWallet*) override { BtTrace().push_back("wallet"); }
};

// The document BsonHelper2::Serialize<BtSave> writes for MakeSave's tree, element by element.
inline constexpr char kSaveDocument[] =
    "\x4f\x01\x00\x00"                                               // document length 335
    "\x12" "_id\0" "\x07\x00\x00\x00\x00\x00\x00\x00"                // "_id": int64 7
    "\x04" "Children\0" "\x43\x00\x00\x00"                           // "Children": array (67 bytes)
    "\x03" "0\0" "\x3b\x00\x00\x00"                                  //   "0": document (59 bytes)
    "\x02" "_t\0" "\x0c\x00\x00\x00" "BtForgeLine\0"                 //     "_t": "BtForgeLine"
    "\x12" "_id\0" "\x08\x00\x00\x00\x00\x00\x00\x00"                //     "_id": int64 8
    "\x10" "configId\0" "\x65\x00\x00\x00"                           //     "configId": int32 101, base class first
    "\x08" "busy\0" "\x01"                                           //     "busy": true
    "\x00\x00"                                                       //   end of the line, end of "Children"
    "\x04" "C\0" "\x3a\x00\x00\x00"                                  // "C": array (58 bytes)
    "\x03" "0\0" "\x32\x00\x00\x00"                                  //   "0": document (50 bytes)
    "\x02" "_t\0" "\x09\x00\x00\x00" "BtWallet\0"                    //     "_t": "BtWallet"
    "\x12" "_id\0" "\x07\x00\x00\x00\x00\x00\x00\x00"                //     "_id": int64 7, the parent's Id
    "\x01" "money\0" "\x00\x00\x00\x00\x00\x00\xf8\x3f"              //     "money": double 1.5
    "\x00\x00"                                                       //   end of the wallet, end of "C"
    "\x10" "level\0" "\x03\x00\x00\x00"                              // "level": int32 3
    "\x12" "lastLoginTime\0" "\xc0\x07\xb0\x69\x00\x00\x00\x00"      // "lastLoginTime": int64, though it fits 32 bits
    "\x01" "speed\0" "\x00\x00\x00\x00\x00\x00\xe0\x3f"              // "speed": the float 0.5 widened to double
    "\x01" "income\0" "\x00\x00\x00\x00\x00\x00\x02\x40"             // "income": double 2.25
    "\x08" "isFirst\0" "\x01"                                        // "isFirst": true
    "\x02" "name\0" "\x06\x00\x00\x00" "forge\0"                     // "name": "forge"
    "\x10" "quality\0" "\x03\x00\x00\x00"                            // "quality": the enumeration as int32 3
    "\x04" "unlocked\0" "\x13\x00\x00\x00"                           // "unlocked": array (19 bytes)
    "\x10" "0\0" "\x01\x00\x00\x00"                                  //   "0": int32 1
    "\x10" "1\0" "\x02\x00\x00\x00"                                  //   "1": int32 2
    "\x00"                                                           //   end of "unlocked"
    "\x03" "slot\0" "\x20\x00\x00\x00"                               // "slot": record document (32 bytes)
    "\x10" "configId\0" "\x04\x00\x00\x00"                           //   "configId": int32 4
    "\x02" "label\0" "\x02\x00\x00\x00" "a\0"                        //   "label": "a"
    "\x00"                                                           //   end of "slot"
    "\x0a" "pinned\0"                                                // "pinned": null
    "\x00";                                                          // end of the save

inline std::vector<uint8_t> SaveDocument() {
    return std::vector<uint8_t>(kSaveDocument, kSaveDocument + sizeof kSaveDocument - 1);
}

class BsonTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        BsonHelper::Init();
        BtTrace().clear();
    }

    // The tree of kSaveDocument, attached under the process scene.
    Ref<BtSave> MakeSave() {
        Ref<BtSave> save = ProcessScene()->AddChildWithId<BtSave>(7);
        save->level = 3;
        save->lastLoginTime = 1773144000;
        save->speed = 0.5f;
        save->income = 2.25;
        save->isFirst = true;
        save->name = "forge";
        save->quality = BtQuality::Rare;
        save->unlocked = {1, 2};
        save->slot = {4, "a"};
        Ref<BtForgeLine> line = save->AddChildWithId<BtForgeLine>(8);
        line->configId = 101;
        line->busy = true;
        save->AddComponent<BtWallet>()->money = 1.5;
        return save;
    }
};

}  // namespace forge::test
