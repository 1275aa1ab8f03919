// Scene graph, life cycle, searches, destruction, messages and invocations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"

namespace {

// Shared by the components below and checked by the tests. It is a global, so SetUp clears it to
// keep one test's calls out of the next.
std::vector<std::string> gCalls;

// Writes "label.hook" to gCalls for the hooks it overrides, so that the order across several
// objects can be compared as one list.
class Recorder : public rw::Component {
    RW_TYPE(Recorder, rw::Component)
public:
    std::string label = "r";
    void Rec(const char* what) { gCalls.push_back(label + "." + what); }
    void OnCreated() override { Rec("created"); }
    void OnEnabled() override { Rec("enabled"); }
    void OnDisabled() override { Rec("disabled"); }
    void OnStarted() override { Rec("started"); }
    void OnFrame() override { Rec("frame"); }
    void OnPhysicsStep() override { Rec("step"); }
    void OnLateFrame() override { Rec("late"); }
    void OnDestroyed() override { Rec("destroyed"); }
    void Ping() { Rec("ping"); }
    // Stores the value as well as recording the call, so a test can check the argument and not
    // just the arrival.
    void SetValue(float v) {
        value = v;
        Rec("set");
    }
    float value = 0;
};

// Runs before the default order.
class Early : public Recorder {
    RW_TYPE(Early, Recorder)
};
// Runs after the default order.
class Late : public Recorder {
    RW_TYPE(Late, Recorder)
};

// Overrides one hook only: the passes drop it from the others.
class LateOnly : public rw::Component {
    RW_TYPE(LateOnly, rw::Component)
public:
    std::string label = "lo";
    void OnLateFrame() override { gCalls.push_back(label + ".late"); }
};

}  // namespace

// Order 50 places it after a plain Recorder and before Late.
RW_REGISTER(LateOnly, t) { t.Order(50); }
// Ping and SetValue are registered by name because SendMessage and Invoke look them up that way.
RW_REGISTER(Recorder, t) {
    t.Field("label", &Recorder::label);
    t.Field("value", &Recorder::value);
    t.Method("Ping", &Recorder::Ping);
    t.Method("SetValue", &Recorder::SetValue);
}
// Only the order is given here; the methods registered for Recorder are found on this subclass
// too.
RW_REGISTER(Early, t) { t.Order(-100); }
RW_REGISTER(Late, t) { t.Order(100); }

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    rw::EngineConfig Config() {
        rw::EngineConfig c;
        c.frameLength = 0.02f;  // exactly one physics step per frame
        return c;
    }
    rw::Engine engine{Config()};
    // The label is set after AddComponent has already run the first hooks, so on an active object
    // those are recorded as "r.created" and "r.enabled". Tests clear gCalls after adding for this
    // reason.
    template <class T>
    T* Add(const std::string& objectName, const std::string& label, rw::Transform* parent = nullptr) {
        auto* o = rw::SceneObject::Create(objectName, parent);
        auto* c = o->AddComponent<T>();
        c->label = label;
        return c;
    }
};

// Keeps the calls that end in the suffix, in their original order. The size check comes first
// because the subtraction would wrap around for a shorter entry.
std::vector<std::string> Filter(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& c : gCalls)
        if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c);
    return out;
}

TEST_F(SceneTest, LifeCycleOrderFollowsExecutionOrderAndSkipsDisabled) {
    // Added in the reverse of their execution order, so an engine that ran hooks in creation order
    // would fail.
    auto* late = Add<Late>("L", "late");
    auto* normal = Add<Recorder>("N", "normal");
    auto* early = Add<Early>("E", "early");
    auto* off = Add<Recorder>("O", "off");
    off->SetEnabled(false);
    (void)late, (void)normal, (void)early;
    gCalls.clear();
    engine.Frame();
    // Starts come first, then the physics step, frame and late frame as separate passes over the
    // components. The "off" component does not appear in any of them.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.started", "normal.started",
                                                "early.started",  // starts run in enable order
                                                "early.step", "normal.step", "late.step", "early.frame", "normal.frame",
                                                "late.frame", "early.late", "normal.late", "late.late"}));
}

TEST_F(SceneTest, HooksKeepTheirOrderWhenSomeComponentsOverrideOnlySome) {
    Add<Late>("L", "late");
    Add<LateOnly>("LO", "lo");
    auto* normal = Add<Recorder>("N", "normal");
    engine.RunFrames(3);  // the passes have learnt who overrides what
    gCalls.clear();
    // Taking a component out and putting it back after the passes have settled must return it to
    // its place by order, not to the end.
    normal->SetEnabled(false);
    normal->SetEnabled(true);
    Add<Early>("E", "early");
    Add<LateOnly>("LO2", "lo2");
    gCalls.clear();
    engine.Frame();
    // "normal" does not start a second time when it is enabled again. The two at order 50 run in
    // the order they were added, between "normal" and "late".
    EXPECT_EQ(gCalls, (std::vector<std::string>{"early.started", "early.step", "normal.step", "late.step",
                                                "early.frame", "normal.frame", "late.frame", "early.late",
                                                "normal.late", "lo.late", "lo2.late", "late.late"}));
}

TEST_F(SceneTest, AddComponentOnActiveObjectCreatesThenEnablesAndStartsBeforeFirstFrame) {
    auto* o = rw::SceneObject::Create("A");
    auto* r = o->AddComponent<Recorder>();
    // Both hooks run inside AddComponent, before it returns, while the start waits for the next
    // frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.created", "r.enabled"}));
    EXPECT_FALSE(r->started());
    engine.Frame();
    ASSERT_GE(gCalls.size(), 3u);
    EXPECT_EQ(gCalls[2], "r.started");
}

TEST_F(SceneTest, InactiveObjectDefersCreationUntilActivated) {
    auto* o = rw::SceneObject::Create("A");
    // Deactivated before the component is added, so that not even the created hook may run.
    o->SetActive(false);
    o->AddComponent<Recorder>();
    EXPECT_TRUE(gCalls.empty());
    engine.Frame();
    EXPECT_TRUE(gCalls.empty());
    o->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.created", "r.enabled"}));
    o->SetActive(false);
    EXPECT_EQ(gCalls.back(), "r.disabled");
}

TEST_F(SceneTest, DestroyIsDeferredAndHandlesReadAsMissing) {
    auto* parent = rw::SceneObject::Create("P");
    auto* child = Add<Recorder>("C", "child", &parent->transform());
    // Refs are used because a raw pointer would dangle after destruction, while a Ref can be
    // tested and turns false.
    rw::Ref<Recorder> ref(child);
    rw::Ref<rw::SceneObject> objRef(parent);
    engine.Frame();
    gCalls.clear();
    rw::Object::Destroy(parent);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    // Only the parent was destroyed, yet the child is marked at once.
    EXPECT_TRUE(child->IsDestroyPending());
    engine.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    // No step or frame of the child shows up: a pending object is skipped for the rest of the
    // frame. Disabling comes before destruction.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.disabled", "child.destroyed"}));
    EXPECT_EQ(engine.world().FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(SceneTest, ChangesDuringAPassTakeEffectSafely) {
    // A component that, in its first frame, adds a sibling, disables a peer and destroys another.
    struct Mutator : Recorder {
        Recorder* victim = nullptr;
        Recorder* sleeper = nullptr;
        bool done = false;
        void OnFrame() override {
            Recorder::OnFrame();
            // Without this guard later frames would add more siblings and use the victim pointer
            // after its object is gone.
            if (done) return;
            done = true;
            auto* added = object().AddComponent<Recorder>();
            added->label = "added";
            sleeper->SetEnabled(false);
            rw::Object::Destroy(victim);
        }
    };
    auto* o = rw::SceneObject::Create("M");
    auto* m = o->AddComponent<Mutator>();
    m->label = "m";
    // Added after the mutator at the same order, so the mutator's frame runs first and its changes
    // hit components still waiting for their turn in this pass.
    m->victim = Add<Recorder>("V", "victim");
    m->sleeper = Add<Recorder>("S", "sleeper");
    engine.Frame();
    auto frames = Filter(".frame");
    EXPECT_EQ(frames, (std::vector<std::string>{"m.frame"}))
        << "the victim is pending destruction, the sleeper disabled and the new one not started";
    gCalls.clear();
    engine.Frame();
    // The new component starts and gets its first frame in the following frame, not in the pass
    // that added it.
    EXPECT_EQ(Filter(".frame"), (std::vector<std::string>{"m.frame", "added.frame"}));
    EXPECT_EQ(Filter(".started"), (std::vector<std::string>{"added.started"}));
}

TEST_F(SceneTest, SearchesMatchSubclassesInTheirOwnScope) {
    // root(Recorder) -> a(Early) -> a1(Late, inactive)
    //                -> b(none)  -> b1(Recorder)
    auto* root = rw::SceneObject::Create("root");
    auto* rRoot = root->AddComponent<Recorder>();
    auto* a = rw::SceneObject::Create("a", &root->transform());
    auto* rA = a->AddComponent<Early>();
    auto* a1 = rw::SceneObject::Create("a1", &a->transform());
    auto* rA1 = a1->AddComponent<Late>();
    // Deactivated after its component was added, so that the component exists and only the
    // searches which include inactive objects find it.
    a1->SetActive(false);
    auto* b = rw::SceneObject::Create("b", &root->transform());
    auto* b1 = rw::SceneObject::Create("b1", &b->transform());
    auto* rB1 = b1->AddComponent<Recorder>();

    struct Case {
        const char* name;
        std::vector<Recorder*> got;
        std::vector<Recorder*> want;
    };
    // With no arguments this gives an empty list, the expected result for a search that finds
    // nothing.
    auto v = [](auto... xs) { return std::vector<Recorder*>{xs...}; };
    // Turns a single result into a list, with null as an empty one, so that both kinds of search
    // fit one table.
    auto one = [](Recorder* r) { return r ? std::vector<Recorder*>{r} : std::vector<Recorder*>{}; };
    // Order matters in the results: children come in pre-order, so root, a, a1, then b1, and
    // parents run from the object upward.
    const std::vector<Case> cases = {
        {"on self", one(root->GetComponent<Recorder>()), v(rRoot)},
        {"subclass on self", one(a->GetComponent<Recorder>()), v(rA)},
        {"exact type misses base", one(root->GetComponent<Early>()), v()},
        {"children pre-order, active only", root->GetComponentsInChildren<Recorder>(), v(rRoot, rA, rB1)},
        {"children with inactive", root->GetComponentsInChildren<Recorder>(true), v(rRoot, rA, rA1, rB1)},
        {"first in children skips self's type", one(b->GetComponentInChildren<Recorder>()), v(rB1)},
        {"inactive object finds nothing without flag", one(a1->GetComponentInChildren<Recorder>()), v()},
        {"parents self first", a->GetComponentsInParent<Recorder>(), v(rA, rRoot)},
        {"parent of grandchild", one(b1->GetComponentInParent<Early>()), v()},
        {"direct children only", one(root->GetComponentInDirectChildren<Recorder>()), v(rA)},
        {"direct children not grandchildren", one(b->GetComponentInDirectChildren<Recorder>()), v(rB1)},
        {"scene first of type", one(engine.world().FindObjectOfType<Late>(true)), v(rA1)},
        {"scene all active", engine.world().FindObjectsOfType<Recorder>(), v(rRoot, rA, rB1)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(root->GetComponent("Early"), nullptr);
    // A search by name accepts subclasses as well: the component on a is an Early, found under its
    // base name.
    EXPECT_EQ(a->GetComponent("Recorder"), rA);
    EXPECT_EQ(engine.world().FindByName("b1"), b1);
}

TEST_F(SceneTest, TransformsComposeAndReparentKeepsWorldPose) {
    auto* p = rw::SceneObject::Create("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});  // +Z turns toward +X
    auto* c = rw::SceneObject::Create("c", &p->transform());
    c->transform().SetLocalPosition({0, 0, 1});
    const glm::vec3 w = c->transform().position();
    // The child's local (0, 0, 1) turns to (1, 0, 0), and the parent's 10 makes it 11.
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    // True keeps the world pose, so the local position becomes (11, 0, 0).
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(c->transform().position(), w), 0, 1e-5);
    // False keeps the local numbers instead. Under the turned parent the same (11, 0, 0) now lies
    // at world (10, 0, -11).
    c->transform().SetParent(&p->transform(), false);
    EXPECT_NEAR(glm::distance(c->transform().localPosition(), w), 0, 1e-5) << "local pose kept";
}

TEST_F(SceneTest, MessagesAndInvokesByName) {
    auto* r = Add<Recorder>("A", "a");
    auto* other = r->objectPtr()->AddComponent<Early>();
    other->label = "b";
    gCalls.clear();
    // The result is the number of components that took the message, here the Recorder and the
    // Early on the same object.
    EXPECT_EQ(r->objectPtr()->SendMessage("Ping"), 2);
    EXPECT_EQ(r->objectPtr()->SendMessage("SetValue", 2.5f), 2);
    EXPECT_FLOAT_EQ(r->value, 2.5f);
    EXPECT_EQ(r->objectPtr()->SendMessage("SetValue", 3), 2) << "int converts to float";
    EXPECT_FLOAT_EQ(r->value, 3.0f);
    EXPECT_EQ(r->objectPtr()->SendMessage("NoSuchMethod"), 0);

    gCalls.clear();
    // Only r gets timers, so the other component adds no pings to the counts below.
    r->Invoke("Ping", 0.05f);
    r->InvokeRepeating("Ping", 0.1f, 0.1f);
    engine.RunFrames(2);  // t = 0.04
    EXPECT_TRUE(Filter(".ping").empty());
    engine.RunFrames(1);  // t = 0.06
    EXPECT_EQ(Filter(".ping").size(), 1u);
    engine.RunFrames(14);  // t = 0.34: repeating at 0.1, 0.2, 0.3
    // One ping from the single call at 0.05 and three from the repeating one make 4.
    EXPECT_EQ(Filter(".ping").size(), 4u);
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    // Another 0.2 s, in which the repeating call would have fired at 0.4 and 0.5 had it not been
    // cancelled.
    engine.RunFrames(10);
    EXPECT_EQ(Filter(".ping").size(), 4u);

    rw::LogCapture log;
    r->Invoke("Missing", 0);
    engine.RunFrames(2);
    // An unknown name is reported once and then dropped, not tried again in the second frame.
    EXPECT_EQ(log.Count("couldn't be called"), 1);
}

TEST_F(SceneTest, AppPauseAndFocusReachEnabledComponents) {
    struct Listener : rw::Component {
        std::vector<std::string> seen;
        void OnAppPaused(bool p) override { seen.push_back(p ? "paused" : "resumed"); }
        void OnAppFocused(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    };
    auto* l = rw::SceneObject::Create("L")->AddComponent<Listener>();
    auto* off = rw::SceneObject::Create("Off")->AddComponent<Listener>();
    off->SetEnabled(false);
    // The first notice already counts as a change, since the app is taken to start with focus.
    engine.NotifyAppFocused(false);
    engine.NotifyAppPaused(true);
    engine.NotifyAppPaused(true);  // no change, no call
    engine.NotifyAppPaused(false);
    EXPECT_EQ(l->seen, (std::vector<std::string>{"blur", "paused", "resumed"}));
    EXPECT_TRUE(off->seen.empty());
}

}  // namespace

namespace {
// A component that still reaches for the world while the engine shuts down.
class Farewell : public rw::Component {
public:
    // Static, so the count can still be read after the engine and its objects are gone.
    static inline int goodbyes = 0;
    void OnDestroyed() override {
        // A lookup through the global world during shutdown; the count only rises if that still
        // works.
        if (rw::TheWorld().FindByName("Nobody") == nullptr) ++goodbyes;
    }
};

TEST(EngineShutdown, DestroysEveryObjectWhileTheWorldIsStillThere) {
    Farewell::goodbyes = 0;
    {
        // The inner scope ends the engine's life before the check, so its destructor is what runs
        // the hooks.
        rw::Engine engine;
        rw::SceneObject::Create("Plain")->AddComponent<Farewell>();
        auto* kept = rw::SceneObject::Create("Kept");
        kept->AddComponent<Farewell>();
        // Surviving a scene change must not mean surviving the engine: this object has to say
        // goodbye as well, hence 2.
        kept->DontDestroyOnLoad();
        engine.Frame();
    }
    EXPECT_EQ(Farewell::goodbyes, 2);
}
}  // namespace

namespace {
// Adds a child with a component to its own object while that object is being destroyed.
class LastWish : public rw::Component {
public:
    void OnDestroyed() override {
        auto* late = rw::SceneObject::Create("Late", &transform());
        // The child carries the same component, so running its hook would add yet another child;
        // destruction has to come to an end all the same.
        late->AddComponent<LastWish>();
    }
};

TEST(DestroyDuringDestroy, ObjectsAddedByADestroyHookGoWithTheTree) {
    rw::Engine engine;
    auto* dying = rw::SceneObject::Create("Dying");
    dying->AddComponent<LastWish>();
    engine.Frame();
    rw::Object::Destroy(dying);
    engine.RunFrames(3);  // a stale component left in the world would be run (and caught by ASan) here
    // The flag includes inactive objects, so a leftover cannot hide by being inactive.
    EXPECT_EQ(engine.world().FindObjectOfType<LastWish>(true), nullptr);
    EXPECT_EQ(engine.world().FindByName("Late"), nullptr);
}
}  // namespace
