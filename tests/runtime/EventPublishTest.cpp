/*
 * Registers small handlers at namespace scope, publishes records to them through an EventSystem,
 * and compares what they left behind with what is expected: trace lines, logged errors, scene
 * reference counts and thrown exceptions. The published records carry raw pointers to the test's
 * own trace or script, so those objects must outlive a handler that is still waiting. Probe
 * handlers take their behaviour from the script when they are called, so a test fills in the modes
 * before it publishes. A handler told to wait leaves a gate in the script, and the test then opens
 * that gate to resume it or drops it to abandon it. Tests that need a different set of handlers
 * give their own table to a local EventSystem and leave the shared instance alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "tests/runtime/UnlistedTypes.h"

namespace forge {
namespace {

// What each probe handler does with a publication, by handler name.
enum class Mode { Finish, Throw, WaitThenFinish, WaitThenThrow, NoTask, ChangeRecord };

// The state shared by a test and its probe handlers. A handler name missing from modes means
// Finish, and gates holds one wait per name, so a second waiting publication would replace the
// first one's gate. Assigning an empty Script resets all three between rounds.
struct Script {
    std::map<std::string, Mode> modes;
    std::map<std::string, CoTask<>> gates;
    std::vector<std::string> trace;

    // Ends the wait of the named handler. The rest of its body runs inside SetResult, which is why
    // tests can read the trace right after this call. The gate leaves the map first, so the
    // resumed code finds no spent entry there. A name with no gate makes at() throw
    // std::out_of_range.
    void Open(const std::string& name) {
        CoTask<> gate = std::move(gates.at(name));
        gates.erase(name);
        gate.SetResult();
    }
};

struct PubProbe {
    Script* script = nullptr;
    // Traced by the handlers and changed by one of them, to show whether they share a record.
    int value = 1;
};

// Name and record are taken by value because they must live in the coroutine frame: ProbeRun's
// name refers to a temporary string that is gone once the call returns, while a waiting body still
// needs it for its last trace line.
CoTask<> ProbeBody(std::string name, Mode mode, PubProbe p) {
    Script* s = p.script;
    s->trace.push_back(name + " saw " + std::to_string(p.value));
    // Touches only this handler's copy; a later handler that saw 99 would reveal a shared record.
    if (mode == Mode::ChangeRecord) p.value = 99;
    if (mode == Mode::WaitThenFinish || mode == Mode::WaitThenThrow) {
        CoTask<> gate = CoTask<>::Create();
        // Stored before the await, since once the body is suspended it can no longer hand out the
        // gate. Both copies refer to one task, so completing the stored one resumes this body.
        s->gates[name] = gate;
        co_await gate;
        if (mode == Mode::WaitThenThrow) throw InvalidOperationException(name + " failed after a wait");
    }
    // Reached only by a body that neither failed nor was abandoned, so a missing "end" line tells
    // those outcomes apart.
    s->trace.push_back(name + " end");
}

// Deliberately not a coroutine. A throw here leaves the handler call itself, before any task
// exists, and NoTask can return an empty task; inside a coroutine the exception would be stored in
// the returned task instead.
CoTask<> ProbeRun(const std::string& name, PubProbe p) {
    auto it = p.script->modes.find(name);
    Mode mode = it == p.script->modes.end() ? Mode::Finish : it->second;
    if (mode == Mode::Throw) throw InvalidOperationException(name + " failed at once");
    if (mode == Mode::NoTask) return CoTask<>();
    return ProbeBody(name, mode, p);
}

// Registry order is full-name order: A, B, C.
#define PUB_PROBE_HANDLER_(Name)                               \
    FORGE_EVENT(PubProbe##Name, SceneType::Client, PubProbe) { \
        return ProbeRun(#Name, a);                             \
    }
// PubProbeA passes "A" as its script name, and likewise for B and C. All three are registered for
// Client scenes only.
PUB_PROBE_HANDLER_(A)
PUB_PROBE_HANDLER_(B)
PUB_PROBE_HANDLER_(C)
#undef PUB_PROBE_HANDLER_

// One handler per scene kind filter.
struct PubScene {
    std::vector<std::string>* trace = nullptr;
};

#define PUB_SCENE_HANDLER_(Name, Kind)                       \
    FORGE_EVENT(PubScene##Name, SceneType::Kind, PubScene) { \
        a.trace->push_back(#Name);                           \
        co_return;                                           \
    }
// The names sort as Client, Current, Every, Process, which is the order the expected traces below
// rely on. Every is registered with SceneType::None and so runs for all scene kinds tried here.
PUB_SCENE_HANDLER_(Client, Client)
PUB_SCENE_HANDLER_(Current, Current)
PUB_SCENE_HANDLER_(Every, None)
PUB_SCENE_HANDLER_(Process, Process)
#undef PUB_SCENE_HANDLER_

// A record nobody handles.
struct PubNobody {};

class EventPublishTest : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The scene is a child of the process scene, so the base fixture has to be set up first.
        client = EntitySceneFactory::CreateScene(1, SceneType::Client, "Game", ProcessScene());
    }
    void TearDown() override {
        // Leftover waits go first, because a suspended handler holds its scene. Then the fixture
        // drops its own reference, and only then does the base tear down the runtime.
        script.gates.clear();
        client.reset();
        RuntimeTest::TearDown();
    }
    Ref<Scene> client;
    Script script;
};

// Looks for the text anywhere within an entry, so a log line may carry more around it. An empty
// list gives false.
bool Has(const std::vector<std::string>& errors, const std::string& text) {
    for (const std::string& e : errors) {
        if (e.find(text) != std::string::npos) return true;
    }
    return false;
}

// B is the one that fails because it sits in the middle: A shows that earlier handlers are
// unaffected, and C that the publication goes on after the failure.
TEST_F(EventPublishTest, AFailingHandlerIsLoggedOnceAndTheOthersStillRun) {
    struct Case {
        const char* name;
        Mode mode;
        const char* logged;
    };
    const Case cases[] = {
        {"throws before returning", Mode::Throw, "B failed at once"},
        {"fails after a wait", Mode::WaitThenThrow, "B failed after a wait"},
        {"returns no task", Mode::NoTask, "event handler returned no task: PubProbeB"},
    };
    for (bool async : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (async ? " (PublishAsync)" : " (Publish)"));
            script = {};
            log_.Clear();
            script.modes["B"] = c.mode;
            EventSystem* es = EventSystem::Instance();
            CoTask<> task;
            if (async) {
                task = es->PublishAsync(client, PubProbe{&script});
            } else {
                es->Publish(client, PubProbe{&script});
            }
            if (c.mode == Mode::WaitThenThrow) {
                // The body is only suspended at this point, so there is no failure to log until
                // its gate opens.
                EXPECT_TRUE(log_.Errors().empty());
                if (async) {
                    EXPECT_FALSE(task.IsCompleted());
                }
                script.Open("B");
            }
            EXPECT_EQ(script.trace.front(), "A saw 1");
            EXPECT_EQ(script.trace.back(), "C end");
            // B's own trace lines come only from a body that started.
            EXPECT_EQ(script.trace.size(), c.mode == Mode::WaitThenThrow ? 5u : 4u);
            std::vector<std::string> errors = log_.Errors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(Has(errors, c.logged)) << errors[0];
            if (async) {
                ASSERT_TRUE(task.IsCompleted());
                // A handler's failure goes to the log and does not become the failure of the
                // publication's task.
                EXPECT_EQ(task.Status(), AwaiterStatus::Succeeded);
                task.GetResult();
            }
        }
    }
}

TEST_F(EventPublishTest, PublishAsyncCompletesWhenTheLastHandlerHasFinished) {
    script.modes = {{"A", Mode::WaitThenFinish}, {"B", Mode::ChangeRecord}, {"C", Mode::WaitThenFinish}};
    CoTask<> task = EventSystem::Instance()->PublishAsync(client, PubProbe{&script, 7});
    // Every handler ran to its first wait, in registry order, each with its own copy of the record.
    EXPECT_EQ(script.trace, (std::vector<std::string>{"A saw 7", "B saw 7", "B end", "C saw 7"}));
    EXPECT_FALSE(task.IsCompleted());
    // C is opened before A, the reverse of registry order, so completion has to depend on all
    // waits having ended and not on the last registered handler.
    script.Open("C");
    EXPECT_FALSE(task.IsCompleted());
    script.Open("A");
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
    EXPECT_EQ(script.trace.back(), "A end");
    EXPECT_TRUE(log_.Errors().empty());

    // Publish returns before the second halves; they run when their waits end.
    script = {};
    script.modes = {{"A", Mode::WaitThenFinish}};
    EventSystem::Instance()->Publish(client, PubProbe{&script});
    // A stops at its gate, yet B and C run to their ends within the same call: a wait does not
    // hold up later handlers.
    EXPECT_EQ(script.trace, (std::vector<std::string>{"A saw 1", "B saw 1", "B end", "C saw 1", "C end"}));
    script.Open("A");
    EXPECT_EQ(script.trace.back(), "A end");
}

// A handler that waits keeps its scene's memory until its body has ended; one that ends at once keeps
// nothing after the publication.
TEST_F(EventPublishTest, AWaitingHandlerHoldsItsSceneUntilItEnds) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "PublishAsync" : "Publish");
        script = {};
        // Counts are compared with this starting value, since the fixture and others already hold
        // the scene.
        const uint32_t holders = client->RefCount();
        CoTask<> task;
        auto publish = [&] {
            if (async) {
                task = EventSystem::Instance()->PublishAsync(client, PubProbe{&script});
            } else {
                EventSystem::Instance()->Publish(client, PubProbe{&script});
            }
        };
        publish();
        // With no modes set, all three handlers finish at once, so the count is back even while
        // the PublishAsync task is still held.
        EXPECT_EQ(client->RefCount(), holders);

        script.modes = {{"A", Mode::WaitThenFinish}, {"C", Mode::WaitThenThrow}};
        publish();
        // A and C wait and hold one reference each; B has already finished and holds none.
        EXPECT_EQ(client->RefCount(), holders + 2);
        script.Open("A");
        EXPECT_EQ(client->RefCount(), holders + 1);
        // C ends by throwing, which must release the scene just as a normal end does, and accounts
        // for the single error below.
        script.Open("C");
        EXPECT_EQ(client->RefCount(), holders);
        EXPECT_EQ(log_.Errors().size(), 1u);
        // Without this, the second round would count the first round's error too.
        log_.Clear();
        if (async) {
            ASSERT_TRUE(task.IsCompleted());
            task.GetResult();
        }
    }
}

// A waiting handler whose wait is dropped unfinished unwinds: its scene is let go and nothing is logged,
// however the publication was made.
TEST_F(EventPublishTest, AnAbandonedHandlerLetsItsSceneGo) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "PublishAsync" : "Publish");
        script = {};
        const uint32_t holders = client->RefCount();
        script.modes = {{"B", Mode::WaitThenFinish}};
        CoTask<> task;
        if (async) {
            task = EventSystem::Instance()->PublishAsync(client, PubProbe{&script});
        } else {
            EventSystem::Instance()->Publish(client, PubProbe{&script});
        }
        ASSERT_EQ(client->RefCount(), holders + 1);
        script.gates.clear();  // nobody will ever end B's wait
        // The publication's task is dropped as well; in the Publish round it is already empty.
        task = {};
        EXPECT_EQ(client->RefCount(), holders);
        // "B end" is missing because the abandoned body never resumes past its await.
        EXPECT_EQ(script.trace,
                  (std::vector<std::string>{"A saw 1", "A end", "B saw 1", "C saw 1", "C end"}));
        EXPECT_TRUE(log_.Errors().empty());
    }
}

// A failure of the logging itself goes to the task failure handler once the handler has let its scene go,
// whether the handler failed at once or after a wait.
TEST_F(EventPublishTest, AFailingLogReachesTheFailureHandlerAfterTheSceneIsLetGo) {
    // Refuses the first error it is given, then passes the rest on.
    struct RefusingSink : eng::ILogSink {
        std::shared_ptr<eng::ILogSink> next;
        bool refused = false;
        void Write(eng::LogLevel level, const std::string& text) override {
            if (level == eng::LogLevel::Error && !refused) {
                refused = true;
                throw std::runtime_error("log full");
            }
            next->Write(level, text);
        }
    };
    // The failure handler is static state shared beyond this test, so it is kept here and put back
    // in each round.
    const CoTaskExceptionHandler saved = CoTaskBase::ExceptionHandler;
    for (Mode mode : {Mode::Throw, Mode::WaitThenThrow}) {
        SCOPED_TRACE(mode == Mode::Throw ? "at once" : "after a wait");
        script = {};
        script.modes = {{"B", mode}};
        const uint32_t holders = client->RefCount();
        std::vector<std::pair<std::string, uint32_t>> reported;
        CoTaskBase::ExceptionHandler.Clear();
        CoTaskBase::ExceptionHandler += [&](const std::exception_ptr& e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                // The count is taken at the moment of the report. Finding it equal to the starting
                // value proves that the scene was released before the handler was told, not merely
                // by the end of the round.
                reported.emplace_back(x.what(), client->RefCount());
            }
        };
        auto sink = std::make_shared<RefusingSink>();
        // SetLogSink returns the sink it replaces, which serves both as the target for passed-on
        // entries and as the one to reinstall.
        sink->next = eng::SetLogSink(sink);
        EventSystem::Instance()->Publish(client, PubProbe{&script});
        // Must happen while the refusing sink is installed, because a failure after a wait is
        // logged only when the body resumes.
        if (mode == Mode::WaitThenThrow) script.Open("B");
        eng::SetLogSink(sink->next);
        CoTaskBase::ExceptionHandler = saved;
        EXPECT_EQ(reported, (std::vector<std::pair<std::string, uint32_t>>{{"log full", holders}}));
        EXPECT_EQ(script.trace.back(), "C end");
        EXPECT_EQ(client->RefCount(), holders);
    }
}

TEST_F(EventPublishTest, HandlersServeTheirSceneKindAndNoneServesEvery) {
    Ref<Scene> current = EntitySceneFactory::CreateScene(2, SceneType::Current, "Current", client);
    // A kind that none of the PubScene handlers names, leaving only the one registered for None.
    Ref<Scene> other = EntitySceneFactory::CreateScene(3, static_cast<SceneType>(5), "Other", client);
    struct Case {
        Scene* scene;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {ProcessScene(), {"Every", "Process"}},
        {client.get(), {"Client", "Every"}},
        {current.get(), {"Current", "Every"}},
        {other.get(), {"Every"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene->ViewName());
        std::vector<std::string> trace;
        EventSystem::Instance()->Publish(c.scene, PubScene{&trace});
        EXPECT_EQ(trace, c.ran);
        trace.clear();
        CoTask<> task = EventSystem::Instance()->PublishAsync(c.scene, PubScene{&trace});
        // None of these handlers waits, so the task is already complete on return.
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(trace, c.ran);
    }

    // No handler of the record, or none of the scene's kind: nothing runs, nothing is logged.
    EventSystem::Instance()->Publish(client, PubNobody{});
    CoTask<> none = EventSystem::Instance()->PublishAsync(client, PubNobody{});
    EXPECT_TRUE(none.IsCompleted());
    // The probes serve Client scenes only, so publishing on the process scene leaves the script
    // untouched.
    CoTask<> clientOnly = EventSystem::Instance()->PublishAsync(ProcessScene(), PubProbe{&script});
    EXPECT_TRUE(clientOnly.IsCompleted());
    EXPECT_TRUE(script.trace.empty());
    EXPECT_TRUE(log_.Errors().empty());
    // A null scene is the caller's error and is thrown, unlike handler failures, which are logged.
    // The record's null trace is never used.
    EXPECT_THROW(EventSystem::Instance()->Publish(nullptr, PubScene{}), ArgumentNullException);
}

// Each event system, and each handler table it is given, finds the handlers of its own table, however the
// publications on them interleave and wherever a new event system comes to lie.
TEST_F(EventPublishTest, EachEventSystemPublishesToTheHandlersOfItsCurrentTable) {
    using Names = std::vector<std::string>;
    // The local trace can be returned straight away because PubScene handlers finish within
    // Publish.
    auto publish = [&](EventSystem& es) {
        Names trace;
        es.Publish(client, PubScene{&trace});
        return trace;
    };
    const TypeTable every = {{"Forge.PubSceneEvery", &PubSceneEvery::StaticType()}};
    const TypeTable clientOnly = {{"Forge.PubSceneClient", &PubSceneClient::StaticType()}};
    EventSystem& main = *EventSystem::Instance();
    EXPECT_EQ(publish(main), (Names{"Client", "Every"}));
    {
        EventSystem own;
        EXPECT_EQ(publish(own), Names{});
        own.Add(every);
        EXPECT_EQ(publish(own), Names{"Every"});
        // Publishing on the main system between two uses of the other one shows that neither
        // disturbs the handlers found for the other.
        EXPECT_EQ(publish(main), (Names{"Client", "Every"}));
        EXPECT_EQ(publish(own), Names{"Every"});
        // Add replaces the table and does not merge: after this call Every no longer runs, and an
        // empty table leaves no handlers at all.
        own.Add(clientOnly);
        EXPECT_EQ(publish(own), Names{"Client"});
        own.Add({});
        EXPECT_EQ(publish(own), Names{});
    }
    // Each pass destroys its system before the next is built, possibly at the same address.
    // Alternating the tables makes handlers remembered from an earlier system show up as a wrong
    // name.
    for (const TypeTable* table : {&every, &clientOnly, &every}) {
        EventSystem fresh;
        fresh.Add(*table);
        EXPECT_EQ(publish(fresh), table == &every ? Names{"Every"} : Names{"Client"});
    }
    EXPECT_EQ(publish(main), (Names{"Client", "Every"}));
    EXPECT_TRUE(log_.Errors().empty());
}

// --- invoke, and registrations of the wrong class ---------------------------------------------------------

struct PubArgs {
    std::vector<std::string>* trace = nullptr;
    bool fail = false;
};
struct PubUnserved {};

// Serves PubArgs under kind 1. It records its line before failing, so a failed call still
// lengthens the trace.
FORGE_INVOKE(PubArgsHandler, 1, PubArgs) {
    a.trace->push_back("handled");
    if (a.fail) throw ArgumentException("handler failed");
}

// Hand-made classes for a registry of their own; they stay out of the program's class table.
class PubWrongEvent : public IEvent {
public:
    const TypeInfo& GetType() const override { return Unlisted<PubWrongEvent>(); }
    // Claims the PubScene record, so publications of it reach this class, although it does not
    // derive from AEvent<PubScene>.
    const std::type_info& Type() const override { return typeid(PubScene); }
};

class PubWrongInvoke : public IInvoke {
public:
    const TypeInfo& GetType() const override { return Unlisted<PubWrongInvoke>(); }
    // The same mismatch for invoke: it is found for PubArgs, but is not an AInvokeHandler.
    const std::type_info& Type() const override { return typeid(PubArgs); }
};

TEST_F(EventPublishTest, InvokeRunsTheOneHandlerOfAKindOrSaysWhyNot) {
    std::vector<std::string> trace;
    EventSystem* es = EventSystem::Instance();
    es->Invoke(1, PubArgs{&trace});
    EXPECT_EQ(trace, (std::vector<std::string>{"handled"}));
    // The handler's failure passes through unchanged, after what it did.
    EXPECT_THROW(es->Invoke(1, PubArgs{&trace, true}), ArgumentException);
    EXPECT_EQ(trace.size(), 2u);

    EventSystem own;
    own.Add({
        {"Forge.PubWrongEvent",
         Describe<PubWrongEvent>("PubWrongEvent", MakeAttributeList(EventAttribute(SceneType::None)))},
        {"Forge.PubWrongInvoke",
         Describe<PubWrongInvoke>("PubWrongInvoke", MakeAttributeList(InvokeAttribute(7)))},
        {"Forge.PubSceneEvery", &PubSceneEvery::StaticType()},
    });
    struct Case {
        const char* expected;
        void (*call)(EventSystem&);
    };
    // Three separate failures: a record type with no handler at all, a known record asked for
    // under the unregistered kind 8, and kind 7, which is found but has the wrong class. Only the
    // last two messages include the kind.
    const Case cases[] = {
        {"Invoke error: PubUnserved", [](EventSystem& e) { e.Invoke(1, PubUnserved{}); }},
        {"Invoke error: PubArgs 8", [](EventSystem& e) { e.Invoke(8, PubArgs{}); }},
        {"Invoke error, not AInvokeHandler: PubArgs 7", [](EventSystem& e) { e.Invoke(7, PubArgs{}); }},
    };
    for (const Case& c : cases) {
        try {
            c.call(own);
            ADD_FAILURE() << "no error for " << c.expected;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.expected);
            // The catch also accepts derived exceptions, so the type name is checked to pin down
            // the exact one.
            EXPECT_STREQ(e.TypeName(), "System.Exception");
        }
    }

    // A registration of the wrong class is logged on every publish; the right one still runs.
    for (int i = 1; i <= 2; ++i) {
        trace.clear();
        own.Publish(client, PubScene{&trace});
        EXPECT_EQ(trace, (std::vector<std::string>{"Every"}));
        std::vector<std::string> errors = log_.Errors();
        // The log is not cleared between passes, so the total is one after the first publish and
        // two after the second.
        ASSERT_EQ(errors.size(), static_cast<size_t>(i));
        // Searching backwards from position 0 can match only at the start, so this checks a prefix
        // and leaves the rest of the message open.
        EXPECT_EQ(errors.back().rfind("event error: PubWrongEvent", 0), 0u) << errors.back();
    }
}

// A handler class whose declaration lost its attribute: refused when the classes are registered.
class PubUnmarked final : public AEvent<PubNobody> {
public:
    const TypeInfo& GetType() const override { return Unlisted<PubUnmarked>(); }

protected:
    CoTask<> Run(Scene*, PubNobody) override { co_return; }
};

TEST_F(EventPublishTest, AHandlerClassWithoutItsAttributeIsRefused) {
    // Fills the slot that GetType returns, with an empty attribute list, and has to run before Add
    // reads it.
    Unlisted<PubUnmarked>() = MakeTypeInfo<PubUnmarked, AEvent<PubNobody>>("PubUnmarked", {}, 0);
    EventSystem own;
    try {
        // The refusal comes from Add itself and names the class, so no publication is needed to
        // reveal it.
        own.Add({{"Forge.PubUnmarked", &Unlisted<PubUnmarked>()}});
        FAIL() << "an unregistered handler class was accepted";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "handler class without EventAttribute or InvokeAttribute: PubUnmarked");
    }
}

}  // namespace
}  // namespace forge
