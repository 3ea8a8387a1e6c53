#include <gtest/gtest.h>

#include <bson/bson.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BsonFixture.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/serialize/JsonHelper.h"

namespace forge::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The names of a document's top-level elements, in order (read through the JSON text).
std::string Json(const Bytes& bytes) { return bson::DocumentToJson(bytes, false); }

class BtPlain : public Entity {
    FORGE_ENTITY(BtPlain, Entity)
    int32_t a = 5;
    std::string b = "start";
    FORGE_FIELDS(a, b)
};

// A record that leads back to itself through an entity reference.
class BtLoop : public Entity {
    FORGE_ENTITY(BtLoop, Entity)
    Ref<Entity> next;
    FORGE_FIELDS(next)
};

// Forgot its declaration: it answers BtPlain's class record.
class BtUndeclared : public BtPlain {};

struct BtVectors {
    eng::Vec2 v2;
    eng::Vec3 v3;
    eng::Quat q;
    std::vector<std::optional<int64_t>> maybe;
    std::unique_ptr<BtSlot> slot;
    FORGE_RECORD(BtVectors, v2, v3, q, maybe, slot)
};

TEST_F(BsonTest, SaveTreeIsWrittenToTheGoldenBytesAndReadBackWhole) {
    Ref<BtSave> save = MakeSave();
    EXPECT_EQ(BsonHelper2::Serialize(*save), SaveDocument());

    // Declared as any object, the same document starts with "_t".
    Bytes any = BsonHelper::Serialize(*save);
    Bytes t = {0x02, '_', 't', 0, 7, 0, 0, 0, 'B', 't', 'S', 'a', 'v', 'e', 0};
    ASSERT_GT(any.size(), 4 + t.size());
    EXPECT_EQ(Bytes(any.begin() + 4, any.begin() + 4 + t.size()), t);
    EXPECT_EQ(any.size(), SaveDocument().size() + t.size());

    Ref<BtSave> loaded = BsonHelper2::Deserialize<BtSave>(SaveDocument());
    EXPECT_EQ(loaded->Id, 7);
    EXPECT_EQ(loaded->level, 3);
    EXPECT_EQ(loaded->lastLoginTime, 1773144000);
    EXPECT_EQ(loaded->speed, 0.5f);
    EXPECT_EQ(loaded->income, 2.25);
    EXPECT_TRUE(loaded->isFirst);
    EXPECT_EQ(loaded->name, "forge");
    EXPECT_EQ(loaded->quality, BtQuality::Rare);
    EXPECT_EQ(loaded->unlocked, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(loaded->slot.configId, 4);
    EXPECT_EQ(loaded->slot.label, "a");
    EXPECT_EQ(loaded->pinned, nullptr);
    EXPECT_EQ(loaded->notSaved, 7);
    // A read entity is bare until attached, and reading ran no system.
    EXPECT_EQ(loaded->InstanceId(), 0);
    EXPECT_EQ(loaded->Parent(), nullptr);
    EXPECT_EQ(loaded->Status(), EntityStatus::None);
    EXPECT_TRUE(BtTrace().empty());
    EXPECT_EQ(BsonHelper2::Serialize(*loaded), SaveDocument());
    EXPECT_EQ(BsonHelper::Deserialize<BtSave>(any)->lastLoginTime, 1773144000);
    save->Dispose();  // its Id is the loaded one's

    // Attaching rebuilds the maps from the saved sets and runs the Deserialize systems once, those of the
    // children and components before the entity's own.
    ProcessScene()->AddChild(loaded);
    EXPECT_EQ(BtTrace(), (std::vector<std::string>{"line", "wallet", "save"}));
    BtForgeLine* line = loaded->GetChild<BtForgeLine>(8);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->configId, 101);
    EXPECT_TRUE(line->busy);
    ASSERT_NE(loaded->GetComponent<BtWallet>(), nullptr);
    EXPECT_EQ(loaded->GetComponent<BtWallet>()->money, 1.5);
    EXPECT_NE(line->InstanceId(), 0);
}

TEST_F(BsonTest, IdsReadFromASaveAreNeverIssuedAgain) {
    // A save written on a clock ahead of this run's (a sped-up run, a device clock set back since) holds Ids
    // of seconds this run has yet to reach. Here the loaded line has the very Id the generator would issue
    // next: a new sibling must not get it.
    IdGenerater* ids = IdGenerater::Instance();
    ASSERT_NE(ids, nullptr);
    const uint32_t second = ids->LastIdTime();
    const int64_t next = IdStruct(second, 1, static_cast<uint16_t>(ids->IdValue() + 1)).ToLong();
    Ref<BtSave> written = ProcessScene()->AddChildWithId<BtSave>(7);
    written->AddChildWithId<BtForgeLine>(next);
    Bytes doc = BsonHelper2::Serialize(*written);
    written->Dispose();

    Ref<BtSave> loaded = BsonHelper2::Deserialize<BtSave>(doc);
    ProcessScene()->AddChild(loaded);
    Ref<BtForgeLine> added = loaded->AddChild<BtForgeLine>();
    EXPECT_GT(added->Id, next);
    EXPECT_NE(loaded->GetChild<BtForgeLine>(next), nullptr);

    // An Id of a later second moves the generator into it; an older one, and what is no Id of ours (a
    // negative number, another process field, a counter the generator never issues), change nothing that
    // would repeat.
    struct Case {
        int64_t read;
        int64_t atLeast;
    };
    const Case cases[] = {
        {IdStruct(second + 600, 1, 3).ToLong(), IdStruct(second + 600, 1, 4).ToLong()},
        {IdStruct(second - 600, 1, 9).ToLong(), IdStruct(second + 600, 1, 5).ToLong()},
        {-5, IdStruct(second + 600, 1, 6).ToLong()},
        {IdStruct(second + 900, 7, 1).ToLong(), IdStruct(second + 600, 1, 7).ToLong()},
        {IdStruct(second + 700, 1, 0xFFFF).ToLong(), IdStruct(second + 701, 1, 1).ToLong()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(IdStruct(c.read).ToString());
        ids->KeepAbove(c.read);
        EXPECT_EQ(ids->GenerateId(), c.atLeast);
    }
}

TEST_F(BsonTest, IdAndSavedSetsAreLeftOutOnlyWhenAbsent) {
    Ref<BtSave> bare = ProcessScene()->AddChildWithId<BtSave>(0);
    std::string json = Json(BsonHelper2::Serialize(*bare));
    EXPECT_EQ(json.find("\"_id\""), std::string::npos);
    EXPECT_EQ(json.find("\"Children\""), std::string::npos);
    EXPECT_EQ(json.find("\"C\""), std::string::npos);
    EXPECT_EQ(BsonHelper2::Deserialize<BtSave>(BsonHelper2::Serialize(*bare))->Id, 0);

    // A set that exists but is empty (a read entity keeps its emptied set) is written as [] and comes back
    // empty, not absent.
    Ref<BtSave> loaded = BsonHelper2::Deserialize<BtSave>(SaveDocument());
    ProcessScene()->AddChild(loaded);
    loaded->RemoveChild(8);
    loaded->RemoveComponent<BtWallet>();
    Bytes emptied = BsonHelper2::Serialize(*loaded);
    json = Json(emptied);
    EXPECT_NE(json.find("\"Children\" : [  ]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"C\" : [  ]"), std::string::npos) << json;
    Ref<BtSave> again = BsonHelper2::Deserialize<BtSave>(emptied);
    ASSERT_NE(again->ChildrenDB(), nullptr);
    EXPECT_TRUE(again->ChildrenDB()->Empty());
    ASSERT_NE(again->ComponentsDB(), nullptr);
    EXPECT_TRUE(again->ComponentsDB()->Empty());
}

TEST_F(BsonTest, ReadingSkipsUnknownElementsAndKeepsConstructorValues) {
    // An element of a field that no longer exists, of a type the class never uses, and a number of another
    // numeric type that converts exactly.
    Ref<BtPlain> p = BsonHelper2::DeserializeFromJson<BtPlain>(
        R"({"gone": {"$oid": "0123456789abcdef01234567"}, "a": 9.0, "x": [1, {"y": null}], "_id": 12})");
    EXPECT_EQ(p->a, 9);
    EXPECT_EQ(p->b, "start");
    EXPECT_EQ(p->Id, 12);

    // "_t" may stand anywhere; the class comes from the subtypes of the declared one.
    Ref<Entity> e = BsonHelper::FromJson<Entity>(R"({"a": 1, "_t": "BtPlain"})");
    ASSERT_NE(dynamic_cast<BtPlain*>(e.get()), nullptr);
    EXPECT_EQ(static_cast<BtPlain*>(e.get())->a, 1);
    Ref<Object> o = JsonHelper::FromJson(BtPlain::StaticType(), R"({"b": "x"})");
    EXPECT_EQ(static_cast<BtPlain*>(o.get())->b, "x");
}

TEST_F(BsonTest, CloneCopiesMappedMembersIntoNewObjects) {
    Ref<BtSave> save = MakeSave();
    save->notSaved = 99;
    save->pinned = save->GetComponent<BtWallet>();
    Ref<BtSave> copy = BsonHelper::Clone(*save);
    EXPECT_NE(copy.get(), save.get());
    EXPECT_EQ(copy->Id, save->Id);
    EXPECT_EQ(copy->InstanceId(), 0);
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->notSaved, 7);
    ASSERT_NE(copy->ChildrenDB(), nullptr);
    ASSERT_EQ(copy->ChildrenDB()->Count(), 1u);
    Entity* line = copy->ChildrenDB()->begin()->get();
    EXPECT_NE(line, save->GetChild<BtForgeLine>(8));
    EXPECT_EQ(line->GetType().shortName, "BtForgeLine");
    // A reference member is a copy of its own, written with its class.
    ASSERT_NE(dynamic_cast<BtWallet*>(copy->pinned.get()), nullptr);
    EXPECT_NE(copy->pinned.get(), save->GetComponent<BtWallet>());
}

TEST_F(BsonTest, WritingFailsLoudlyForLoopsUndeclaredClassesAndBadText) {
    // An object that leads back to itself stops at the depth limit instead of exhausting the stack.
    Ref<BtLoop> loop = ProcessScene()->AddChild<BtLoop>();
    loop->next = loop;
    EXPECT_THROW(BsonHelper::Serialize(*loop), BsonSerializationException);
    EXPECT_THROW(loop->ToString(), BsonSerializationException);

    // A class without its own declaration would be written as its base; it is refused instead (a direct call
    // with such a class does not compile).
    loop->next = Ref<Entity>(new BtUndeclared);
    EXPECT_THROW(BsonHelper::Serialize(*loop), BsonSerializationException);
    loop->next = nullptr;

    // The reader refuses text that is not UTF-8, so the writer refuses to produce it.
    Ref<BtPlain> plain = ProcessScene()->AddChild<BtPlain>();
    plain->b = "cut \xe4\xb8";
    log_.Clear();
    EXPECT_THROW(BsonHelper2::Serialize(*plain), BsonSerializationException);
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(log_.Errors()[0].rfind("BsonHelper2.Serialize Forge.BsonSerializationException: ", 0), 0u)
        << log_.Errors()[0];
}

// A document never grows past 2^30 bytes, the closing bytes of the documents still open included: a larger
// one would be refused by the reader, or lose its length.
TEST(BsonLimit, ADocumentStopsWhereItsClosingBytesStillFit) {
    constexpr size_t max = bson::kMaxDocumentBytes;
    const struct {
        size_t written, appended, open;
        bool fits;
    } cases[] = {
        {4, 12, 1, true},
        {max - 11, 10, 1, true},       // the top document's closing byte is the last one
        {max - 11, 10, 2, false},      // one level down, the nested closing byte no longer fits
        {max - 10, 10, 1, false},
        {max - 100, 90, 10, true},
        {max - 100, 91, 10, false},
        {max, 0, 1, false},
        {max + 1, 0, 0, false},
        {8, SIZE_MAX - 4, 1, false},   // no wrap-around
        {8, 16, SIZE_MAX, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bson::FitsInDocument(c.written, c.appended, c.open), c.fits)
            << c.written << " + " << c.appended << " + " << c.open;
    }
}

// The writer lays its documents out by hand; libbson's own appends are the reference. The document outgrows
// the writer's first 4 KiB several times, and holds every kind of element, nested documents and arrays, and
// text that is empty, holds a NUL or is not ASCII.
TEST(BsonWriterLayout, EveryKindOfElementIsLaidOutAsLibbsonLaysItOut) {
    const std::string longText(5000, 'x');
    const std::vector<std::string> texts = {"", "plain", std::string("a\0b", 3), "金币 é", longText};

    const Bytes ours = bson::WriteDocument([&](bson::BsonWriter& w) {
        w.Int32("i", -7);
        w.Int64("l", INT64_MIN);
        w.Double("d", -0.0);
        w.Bool("t", true);
        w.Bool("f", false);
        w.Null("");
        for (size_t k = 0; k < texts.size(); ++k) w.String("s" + std::to_string(k), texts[k]);
        w.Document("empty", [](bson::BsonWriter&) {});
        w.Array("list", [&](bson::BsonWriter& a) {
            for (const std::string& t : texts) a.String(a.NextKey(), t);
            a.Document(a.NextKey(), [](bson::BsonWriter& d) {
                d.Array("deep", [](bson::BsonWriter& e) { e.Int32(e.NextKey(), 1); });
            });
        });
        w.String("last", longText);
    });

    bson_t doc = BSON_INITIALIZER;
    bson_append_int32(&doc, "i", -1, -7);
    bson_append_int64(&doc, "l", -1, INT64_MIN);
    bson_append_double(&doc, "d", -1, -0.0);
    bson_append_bool(&doc, "t", -1, true);
    bson_append_bool(&doc, "f", -1, false);
    bson_append_null(&doc, "", 0);
    for (size_t k = 0; k < texts.size(); ++k) {
        bson_append_utf8(&doc, ("s" + std::to_string(k)).c_str(), -1, texts[k].data(),
                         static_cast<int>(texts[k].size()));
    }
    bson_t empty;
    bson_append_document_begin(&doc, "empty", -1, &empty);
    bson_append_document_end(&doc, &empty);
    bson_t list;
    bson_append_array_begin(&doc, "list", -1, &list);
    for (size_t k = 0; k < texts.size(); ++k) {
        bson_append_utf8(&list, std::to_string(k).c_str(), -1, texts[k].data(),
                         static_cast<int>(texts[k].size()));
    }
    bson_t inner, deep;
    bson_append_document_begin(&list, std::to_string(texts.size()).c_str(), -1, &inner);
    bson_append_array_begin(&inner, "deep", -1, &deep);
    bson_append_int32(&deep, "0", -1, 1);
    bson_append_array_end(&inner, &deep);
    bson_append_document_end(&list, &inner);
    bson_append_array_end(&doc, &list);
    bson_append_utf8(&doc, "last", -1, longText.data(), static_cast<int>(longText.size()));
    const Bytes theirs(bson_get_data(&doc), bson_get_data(&doc) + doc.len);
    bson_destroy(&doc);

    ASSERT_GT(ours.size(), size_t{3} << 12);
    EXPECT_EQ(ours, theirs);
}

// A key with a NUL, or text that is not UTF-8 (wherever its first byte past ASCII stands), is refused with
// the place it would have gone.
TEST(BsonWriterLayout, BadKeysAndTextAreRefusedWithTheirPlace) {
    const struct {
        std::string key, text, message;
    } cases[] = {
        {std::string("k\0y", 3), "fine", "grows past the BSON size limit at outer."},
        {"k", "abc\xff", "the text at outer.k is not valid UTF-8"},
        {"k", "\x80", "the text at outer.k is not valid UTF-8"},
        {"k", std::string("ok\0\xc3", 4), "the text at outer.k is not valid UTF-8"},
        {"k", std::string(5000, 'x') + "\xe4\xb8", "the text at outer.k is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            bson::WriteDocument([&](bson::BsonWriter& w) {
                w.Document("outer", [&](bson::BsonWriter& o) { o.String(c.key, c.text); });
            });
            ADD_FAILURE() << "written";
        } catch (const BsonSerializationException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(BsonTest, JsonTextIsRelaxedExtendedJsonWithTheClassAtTheTop) {
    Ref<BtPlain> plain = ProcessScene()->AddChildWithId<BtPlain>(3);
    plain->b = "é";
    const std::string expected = R"({ "_t" : "BtPlain", "_id" : 3, "a" : 5, "b" : "é" })";
    EXPECT_EQ(BsonHelper::ToJson(*plain), expected);
    EXPECT_EQ(JsonHelper::ToJson(*plain), expected);
    EXPECT_EQ(plain->ToString(), expected);
    EXPECT_EQ(BsonHelper::ToJson(*plain, {JsonOutputMode::CanonicalExtendedJson}),
              R"({ "_t" : "BtPlain", "_id" : { "$numberLong" : "3" }, "a" : { "$numberInt" : "5" }, "b" : "é" })");
    Ref<BtPlain> back = BsonHelper::FromJson<BtPlain>(expected);
    EXPECT_EQ(back->Id, 3);
    EXPECT_EQ(back->b, "é");
}

TEST_F(BsonTest, EntryPointsWrapOrLogFailuresAsEachPromises) {
    Bytes truncated = SaveDocument();
    truncated.resize(100);

    try {
        BsonHelper::Deserialize<BtSave>(truncated);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "from bson error: BtSave");
        EXPECT_STREQ(e.TypeName(), "System.Exception");
        ASSERT_TRUE(e.InnerException());
        EXPECT_THROW(std::rethrow_exception(e.InnerException()), EndOfStreamException);
    }
    try {
        BsonHelper::Deserialize(BtSave::StaticType(), SaveDocument(), 0, 400);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "from bson error: BtSave");
        EXPECT_THROW(std::rethrow_exception(e.InnerException()), ArgumentOutOfRangeException);
    }
    Bytes framed = {1, 2, 3};
    BsonHelper::Serialize(*MakeSave(), framed);
    EXPECT_EQ(BsonHelper::Deserialize<BtSave>(framed, 3, static_cast<int>(framed.size()) - 3)->level, 3);

    const std::string bad = R"({"level": "three"})";
    try {
        BsonHelper::FromJson<BtSave>(bad);
        FAIL();
    } catch (const Exception& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind(bad + "\nForge.BsonFormatException: level: expected int32 but found string", 0), 0u)
            << what;
        EXPECT_FALSE(e.InnerException());
    }
    EXPECT_THROW(BsonHelper2::DeserializeFromJson<BtSave>(bad), BsonFormatException);
    EXPECT_THROW(BsonHelper::FromJson(BtSave::StaticType(), "{"), BsonFormatException);
}

TEST_F(BsonTest, StructEncoderReadsFieldsInAnyOrder) {
    BtVectors v;
    v.v2 = {1.5f, -2};
    v.v3 = {1, 2, 3};
    v.q = {0, 0, 0.5f, 1};
    v.maybe = {std::nullopt, 4};
    EXPECT_EQ(BsonHelper2::Serialize(v), BsonHelper2::Serialize(BsonHelper::Clone(v)));
    EXPECT_EQ(BsonHelper::ToJson(v),
              R"({ "_t" : "BtVectors", "v2" : { "x" : 1.5, "y" : -2.0 }, "v3" : { "x" : 1.0, "y" : 2.0, "z" : 3.0 }, )"
              R"("q" : { "value" : { "x" : 0.0, "y" : 0.0, "z" : 0.5, "w" : 1.0 } }, "maybe" : [ null, 4 ], "slot" : null })");

    BtVectors read = BsonHelper::FromJson<BtVectors>(
        R"({"v2": {"y": 2.0, "x": 1.0, "extra": true}, "v3": {"x": 7}, "q": {"value": {"w": 1}}, "slot": {"configId": 2}})");
    EXPECT_EQ(read.v2, (eng::Vec2{1, 2}));
    EXPECT_EQ(read.v3, (eng::Vec3{7, 0, 0}));
    EXPECT_EQ(read.q, (eng::Quat{0, 0, 0, 1}));
    ASSERT_NE(read.slot, nullptr);
    EXPECT_EQ(read.slot->configId, 2);
    EXPECT_EQ(read.slot->label, "none");

    EXPECT_EQ(BsonHelper::FromJson<eng::Vec2>(R"({"x": 3})"), (eng::Vec2{3, 0}));
    EXPECT_THROW(BsonHelper::RegisterStruct<eng::Vec2>(), BsonSerializationException);
}

}  // namespace
}  // namespace forge::test
