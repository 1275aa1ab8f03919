// Authored data: field tables, templates with internal references, assets by
// name, malformed files, clones and scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace {

// The number of each value is its index in the EnumNames table further down, so both must keep the
// same order and length: Slow is 0 and Fast is 1. The range test depends on 2 being the first
// number without a name.
enum class Mode { Slow, Fast };

// A plain struct, not a component, that appears as the element type of Part::gears. Its static
// Reflect supplies the field table, so the keys "ratio" and "label" are resolved inside each array
// element. The second gear in kCar leaves out "label".
struct Gear {
    float ratio = 1;  // input turns per output turn
    std::string label;
    static void Reflect(rw::TypeBuilder<Gear>& t) {
        t.Field("ratio", &Gear::ratio);
        t.Field("label", &Gear::label);
    }
};

// Holds one field for each kind of value the loader tests feed in: floats, integers, a bool, an
// enum, a vector, nested structs, a curve and two sorts of reference. The initial values matter,
// because the rejection tests compare against them after a bad value was refused.
class Part : public rw::Component {
    RW_TYPE(Part, rw::Component)
public:
    float mass = 10;  // kg
    int count = 1;
    // The default is neither 0 nor 255, so a bad value that was narrowed instead of refused would
    // show: 256 cut to eight bits is 0, and -1 is 255.
    std::uint8_t level = 7;
    bool shiny = false;
    Mode mode = Mode::Slow;
    glm::vec3 offset{0};
    std::vector<Gear> gears;
    rw::AnimationCurve curve;
    rw::Ref<rw::SceneObject> buddy;
    rw::Ref<Part> peer;
    // Not in the registered field table, so no JSON key sets it. Only OnCreated writes it.
    bool createdWithPeer = false;
    // Records whether the reference was already resolved when the callback ran. In kCar the peer
    // sits on a grandchild of the object that owns this component, so a callback made before the
    // children were built would store false.
    void OnCreated() override { createdWithPeer = static_cast<bool>(peer); }
};

// An asset fetched by name rather than built into a scene. The default list has two entries and
// the file in the folder test has three, so a size of 3 shows that loading replaces the list;
// appending would give 5.
class Tuning : public rw::Asset {
    RW_TYPE(Tuning, rw::Asset)
public:
    float grip = 1;
    std::vector<float> ratios{3.0f, 2.0f};
};

}  // namespace

// An explicit specialization must stand in a namespace that encloses the template, so it cannot go
// into the unnamed namespace above. It also has to come before the registration of Part, which is
// where the field of type Mode is used.
template <>
struct rw::EnumNames<Mode> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 2> names{"Slow", "Fast"};
};

// The strings are the JSON keys, and they are also the names quoted in warnings, so renaming one
// breaks both kCar and the expected messages.
RW_REGISTER(Part, t) {
    t.Field("mass", &Part::mass);
    t.Field("count", &Part::count);
    t.Field("level", &Part::level);
    t.Field("shiny", &Part::shiny);
    t.Field("mode", &Part::mode);
    t.Field("offset", &Part::offset);
    t.Field("gears", &Part::gears);
    t.Field("curve", &Part::curve);
    t.Field("buddy", &Part::buddy);
    t.Field("peer", &Part::peer);
}
RW_REGISTER(Tuning, t) {
    t.Field("grip", &Tuning::grip);
    t.Field("ratios", &Tuning::ratios);
}

namespace {

// Reference strings are paths that start at the template's root, whichever object holds them.
// "Body/Wheel" names an object, ":Part" after a path picks the component on it, and "." is the
// root itself, so the wheel's buddy is the car and not the wheel.
const char* kCar = R"({
  "type": "ObjectTemplate",
  "root": {
    "name": "Car",
    "components": [{"type": "Part", "mass": 1200, "mode": "Fast", "offset": [0, 0.5, 0],
                    "gears": [{"ratio": 3.5, "label": "1"}, {"ratio": 2.1}],
                    "curve": [[0, 0], [1, 10]],
                    "buddy": "Body/Wheel", "peer": "Body/Wheel:Part"}],
    "children": [
      {"name": "Body", "children": [
        {"name": "Wheel", "position": [1, 0, 1.3], "components": [{"type": "Part", "buddy": "."}]}
      ]}
    ]
  }
})";

struct AssetTest : ::testing::Test {
    // The asset store and the set of once-only log keys are static and outlive a test. Clearing
    // both means a template of the same name from an earlier test cannot be found, and a warning
    // already given once can appear again.
    void SetUp() override {
        rw::Assets::Clear();
        rw::Log::ResetOnce();
    }
    // GoogleTest runs this before it destroys the fixture, so the assets are dropped while the
    // engine member still exists.
    void TearDown() override { rw::Assets::Clear(); }
    // Each test gets a new fixture object and with it a new engine, built before SetUp runs.
    rw::Engine engine;
};

// Two instances are made from one template, since a reference that wrongly pointed at the template
// or at the first copy could look right with a single instance.
TEST_F(AssetTest, TemplateFieldsLoadAndInternalReferencesRemapPerInstance) {
    // The cast gives null both when loading failed and when the JSON produced another asset type,
    // so the one assertion below covers both.
    auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson("car", kCar));
    ASSERT_TRUE(tmpl);
    // Opened after the template was added, so the warning count covers only the two Instantiate
    // calls.
    rw::LogCapture log;
    // The glm constructor takes w first, so this is the identity rotation.
    auto* a = rw::Instantiate(*tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* b = rw::Instantiate(*tmpl, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0);
    auto* pa = a->GetComponent<Part>();
    auto* pb = b->GetComponent<Part>();
    ASSERT_TRUE(pa && pb);
    EXPECT_FLOAT_EQ(pa->mass, 1200);
    EXPECT_EQ(pa->mode, Mode::Fast);
    EXPECT_FLOAT_EQ(pa->offset.y, 0.5f);
    ASSERT_EQ(pa->gears.size(), 2u);
    EXPECT_FLOAT_EQ(pa->gears[0].ratio, 3.5f);
    EXPECT_EQ(pa->gears[0].label, "1");
    EXPECT_FLOAT_EQ(pa->curve.Evaluate(2), 10) << "held at the end value";

    rw::SceneObject* wheelA = &a->transform().Find("Body/Wheel")->object();
    rw::SceneObject* wheelB = &b->transform().Find("Body/Wheel")->object();
    EXPECT_EQ(pa->buddy.Get(), wheelA);
    EXPECT_EQ(pb->buddy.Get(), wheelB) << "each copy points into itself";
    EXPECT_EQ(pa->peer.Get(), wheelA->GetComponent<Part>());
    EXPECT_EQ(wheelA->GetComponent<Part>()->buddy.Get(), a) << "\".\" is the template's root";
    EXPECT_TRUE(pa->createdWithPeer) << "OnCreated runs after the whole template is built";
    // The second copy stands at x = 10 and the wheel has a local x of 1 under unrotated parents,
    // which gives a world x of 11.
    EXPECT_NEAR(wheelB->transform().position().x, 11, 1e-5);
}

// Copies an object that was changed after it was built, so the values must come from the live
// object and not from its template.
TEST_F(AssetTest, CloneOfLiveObjectCopiesFieldsAndRemapsReferences) {
    auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson("car", kCar));
    auto* a = rw::Instantiate(*tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* outside = rw::SceneObject::Create("Outside");
    // The template says 1200, so finding 900 in the clone proves where the value was read.
    a->GetComponent<Part>()->mass = 900;
    // This reference used to point at the car's root. It now leaves the hierarchy, while the
    // root's own buddy still points inside it, so one clone exercises both rules.
    a->transform().Find("Body/Wheel")->object().GetComponent<Part>()->buddy = outside;
    auto* c = rw::Instantiate(*a);
    auto* pc = c->GetComponent<Part>();
    EXPECT_FLOAT_EQ(pc->mass, 900);
    EXPECT_EQ(pc->buddy.Get(), &c->transform().Find("Body/Wheel")->object());
    EXPECT_EQ(c->transform().Find("Body/Wheel")->object().GetComponent<Part>()->buddy.Get(), outside)
        << "references outside the original keep their target";
}

// One component carries several mistakes at once, which shows that a bad key does not stop the
// remaining keys from being checked, and that an unknown component type does not prevent the
// object and its Part from being built.
TEST_F(AssetTest, MalformedValuesAreReportedWithFileAndKeyAndDefaultsKept) {
    // The text is well-formed JSON, so adding the template succeeds. The field errors only surface
    // when it is instantiated, which is why the capture starts after the load.
    const char* bad = R"({"type": "ObjectTemplate", "root": {"name": "X", "components": [
        {"type": "Part", "mass": "heavy", "count": 2.5, "offset": [1, 2], "mode": "Sideways", "colour": 3,
         "peer": "Nowhere:Part"},
        {"type": "NoSuchComponent"}]}})";
    auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson("bad", bad));
    ASSERT_TRUE(tmpl);
    rw::LogCapture log;
    auto* x = rw::Instantiate(*tmpl);
    ASSERT_TRUE(x);
    auto* p = x->GetComponent<Part>();
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->mass, 10);
    EXPECT_EQ(p->count, 1);
    EXPECT_EQ(p->mode, Mode::Slow);
    // These are fragments of the logged lines. The index in a key such as components[0].mass is
    // the position in the authored array, so moving Part within the JSON changes the expected
    // text.
    for (const char* expected :
         {"key 'components[0].mass': expected a number, got \"heavy\"",
          "key 'components[0].count': expected an integer",
          "key 'components[0].offset': expected an array of 3 numbers",
          "key 'components[0].mode': expected one of \"Slow\" \"Fast\"",
          "'components[0].colour': unknown field of Part", "reference \"Nowhere:Part\" names nothing",
          "\"NoSuchComponent\" is not a known component type"})
        EXPECT_TRUE(log.Contains(expected, rw::LogLevel::Warning)) << expected;
}

// Every case spoils a single key and then checks all the fields of Part and the rotation, so
// neither a wrong conversion nor damage to a neighbouring field can pass.
TEST_F(AssetTest, NumbersOutsideTheFieldsRangeAndZeroQuaternionsAreRejected) {
    struct Case {
        const char* fields;  // extra keys of the object and its Part
        const char* warning;
    };
    // The numbers are picked so that a silent conversion would give a believable value. 4294967297
    // is 2^32 + 1 and would be cut to 1 in 32 bits, which reads as true. 1e39 is a normal double
    // but lies above the float maximum of about 3.4e38, so it would become infinity.
    const Case cases[] = {
        {R"("components": [{"type": "Part", "count": 5000000000}])",
         "'components[0].count': expected an integer from -2147483648 to 2147483647"},
        {R"("components": [{"type": "Part", "count": -3000000000}])",
         "'components[0].count': expected an integer from"},
        {R"("components": [{"type": "Part", "count": 1e30}])", "'components[0].count': expected an integer from"},
        {R"("components": [{"type": "Part", "level": 256}])",
         "'components[0].level': expected an integer from 0 to 255"},
        {R"("components": [{"type": "Part", "level": -1}])",
         "'components[0].level': expected an integer from 0 to 255"},
        {R"("components": [{"type": "Part", "shiny": 4294967297}])", "'components[0].shiny': expected true or false"},
        {R"("rotation": [0, 0, 0, 0], "components": [{"type": "Part"}])", "key 'rotation': expected a rotation"},
        {R"("rotation": {"x": 0, "y": 0, "z": 0, "w": 0}, "components": [{"type": "Part"}])",
         "key 'rotation': expected a rotation"},
        // Named enums take only the numbers of their names: anything past them would be written back out of bounds.
        {R"("components": [{"type": "Part", "mode": 2}])", "'components[0].mode': expected one of \"Slow\" \"Fast\""},
        {R"("components": [{"type": "Part", "mode": -1}])", "'components[0].mode': expected one of"},
        // A float field never turns a double beyond its range into an infinity.
        {R"("components": [{"type": "Part", "mass": 1e300}])",
         "'components[0].mass': expected a number within the field's range"},
        {R"("components": [{"type": "Part", "mass": -1e39}])", "'components[0].mass': expected a number within"},
        {R"("components": [{"type": "Part", "offset": [0, 1e39, 0]}])",
         "'components[0].offset': expected an array of 3 numbers"},
        {R"("components": [{"type": "Part", "curve": [[0, 0], [1, 1e300]]}])",
         "'components[0].curve': expected numbers in a curve key"},
    };
    for (const Case& c : cases) {
        // The two closing braces end the root object and the template, so a case supplies only
        // keys of the root. All cases share one asset name, and each pass uses the template
        // returned here rather than looking it up.
        const std::string text = std::string(R"({"type": "ObjectTemplate", "root": {"name": "X", )") + c.fields + "}}";
        auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson("range", text));
        ASSERT_TRUE(tmpl) << c.fields;
        // A new capture per case keeps a warning from an earlier case from satisfying this one.
        rw::LogCapture log;
        auto* x = rw::Instantiate(*tmpl);
        ASSERT_TRUE(x) << c.fields;
        auto* p = x->GetComponent<Part>();
        ASSERT_TRUE(p) << c.fields;
        EXPECT_TRUE(log.Contains(c.warning, rw::LogLevel::Warning)) << c.fields;
        EXPECT_EQ(p->count, 1) << c.fields;
        EXPECT_EQ(p->level, 7) << c.fields;
        EXPECT_FALSE(p->shiny) << c.fields;
        EXPECT_EQ(p->mode, Mode::Slow) << c.fields;
        EXPECT_FLOAT_EQ(p->mass, 10) << c.fields;
        EXPECT_EQ(p->offset, glm::vec3(0)) << c.fields;
        EXPECT_TRUE(p->curve.keys.empty()) << c.fields;
        // Comparing for equality also catches NaN, because NaN is unequal to everything, itself
        // included.
        const glm::quat q = x->transform().localRotation();
        EXPECT_EQ(q, glm::quat(1, 0, 0, 0)) << c.fields << ": the default rotation stays, never NaN";
    }

    // Quaternion parts near the float limit are a rotation, not an overflow to NaN.
    auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson(
        "huge", R"({"type": "ObjectTemplate", "root": {"rotation": {"x": 3e38, "y": 0, "z": 0, "w": 3e38}}})"));
    ASSERT_TRUE(tmpl);
    // Squaring 3e38 gives 9e76, which a float cannot hold, so a plain float length would be
    // infinite. With x and w equal, the unit quaternion has sqrt(0.5), about 0.7071, in both.
    const glm::quat q = rw::Instantiate(*tmpl)->transform().localRotation();
    EXPECT_NEAR(q.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-6f);
}

// Feeds the same broken text through each way in: adding from memory, checking a scene, loading it
// by index, fetching it by name, and reading the build list. All of them have to fail with a
// message.
TEST_F(AssetTest, UnusableJsonIsAnErrorOfEveryLoaderNotACrash) {
    struct Case {
        std::string value;  // where an object's position belongs
        const char* error;
    };
    // The cases fail for different reasons: 1e400 is beyond the range of a double, 100000 brackets
    // would exhaust a recursive parser's stack, and "[1, 2" is followed by a brace where a bracket
    // is due.
    const Case cases[] = {
        {"[1e400, 0, 0]", "a number out of range"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested more than 200 deep"},
        {"[1, 2", "not valid JSON"},
    };
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("rw_bad_assets_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string scene = R"({"type": "Scene", "objects": [{"name": "X", "position": )" + c.value + "}]}";
        rw::LogCapture log;
        EXPECT_FALSE(rw::Assets::AddFromJson("bad", scene));
        EXPECT_TRUE(log.Contains("<memory:bad>: not valid JSON", rw::LogLevel::Error));
        EXPECT_TRUE(log.Contains(c.error, rw::LogLevel::Error));

        // The same text as a scene file: the scene check and loading by name report it.
        std::filesystem::remove_all(dir);
        // The folder is emptied and rebuilt for every case, so no file from the previous one is
        // left.
        std::filesystem::create_directories(dir);
        // The stream is a temporary that is destroyed at the end of the statement, which flushes
        // and closes the file before the engine reads it.
        std::ofstream(dir / "build.json") << R"({"scenes": ["bad_scene"]})";
        std::ofstream(dir / "bad_scene.json") << scene;
        rw::Assets::SetRoot(dir);
        // An empty result means the scene is fine; otherwise it holds the message.
        const auto err = rw::SceneManager::CheckScene(0);
        ASSERT_TRUE(err);
        EXPECT_NE(err->find("bad_scene.json: "), std::string::npos) << *err;
        EXPECT_NE(err->find(c.error), std::string::npos) << *err;
        EXPECT_LT(err->size(), 400u) << "the message quotes at most the start of the text";
        EXPECT_FALSE(rw::SceneManager::LoadScene(0));
        EXPECT_FALSE(rw::Assets::Get<rw::SceneAsset>("bad_scene"));

        // The scene entry itself is unchanged and only the extra "note" value is broken, yet the
        // whole list counts as unreadable and the scene count falls to 0. The root is not set
        // again here, so the check depends on the changed file being read anew.
        std::ofstream(dir / "build.json") << R"({"scenes": ["bad_scene"], "note": )" << c.value << "}";
        const auto listErr = rw::SceneManager::CheckScene(0);
        ASSERT_TRUE(listErr) << "a bad build list is reported too";
        EXPECT_NE(listErr->find(c.error), std::string::npos) << *listErr;
        EXPECT_EQ(rw::SceneManager::sceneCountInBuildSettings(), 0);
    }
    std::filesystem::remove_all(dir);
    // The root is static state, so it is put back for the tests that run later in this process.
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
}

TEST_F(AssetTest, ATemplateThatIncludesItselfIsBuiltOnce) {
    // Twice per level: without a stop this would be 2^64 objects, not a stack overflow.
    auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson(
        "loop",
        R"({"type": "ObjectTemplate", "root": {"name": "Loop", "children": [{"template": "loop"}, {"template": "loop"}]}})"));
    ASSERT_TRUE(tmpl);
    rw::LogCapture log;
    rw::SceneObject* root = rw::Instantiate(*tmpl);
    ASSERT_TRUE(root);
    // The outer object is built in full and each nested use of the template becomes a childless
    // object, so three objects exist in total.
    EXPECT_EQ(root->transform().childCount(), 2u);
    EXPECT_EQ(root->transform().GetChild(0)->childCount(), 0u) << "the inner copies stand in empty";
    EXPECT_TRUE(log.Contains("template \"loop\" includes itself", rw::LogLevel::Warning));
}

TEST_F(AssetTest, WarningsQuoteOnlyTheStartOfAValue) {
    // A megabyte of text and a value nested 150 deep where a number belongs.
    const std::string big(1 << 20, 'x');
    // 150 brackets plus the few levels around them stay below the limit of 200, so the text parses
    // and the value reaches the field check.
    const std::string nested = std::string(150, '[') + "1" + std::string(150, ']');
    auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson(
        "long", R"({"type": "ObjectTemplate", "root": {"components": [{"type": "Part", "mass": ")" + big +
                    R"(", "count": )" + nested + "}]}}"));
    ASSERT_TRUE(tmpl);
    rw::LogCapture log;
    ASSERT_TRUE(rw::Instantiate(*tmpl));
    // One warning per bad field. An exact count also shows that the nested value is reported once
    // and not once per level.
    ASSERT_EQ(log.Count(rw::LogLevel::Warning), 2);
    for (const auto& line : log.Lines()) EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 200);
    EXPECT_TRUE(log.Contains("got \"xxxxxxxxxxxxxxxx"));
    EXPECT_TRUE(log.Contains("xxx...; using the default"));
    EXPECT_TRUE(log.Contains("got [[[[[[[[[[[[[[[["));
    EXPECT_TRUE(log.Contains("[[[...; using the default"));
}

// Follows an asset through the lookup by name: found, served from the cache, asked for as another
// type, unreadable, and missing until its file is written.
TEST_F(AssetTest, AssetsByNameFromTheFolderMissingAndWrongTypeAreLookedUpAgain) {
    const auto dir = std::filesystem::temp_directory_path() / ("rw_assets_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The file goes into a subfolder but is requested as plain "tuning", so the name carries
    // neither folder nor extension.
    std::filesystem::create_directories(dir / "settings");
    rw::Assets::SetRoot(dir);
    {
        std::ofstream(dir / "settings" / "tuning.json") << R"({"type": "Tuning", "grip": 1.5, "ratios": [4, 3, 2]})";
        std::ofstream(dir / "broken.json") << R"({"type": "Tuning", "grip": )";
    }
    auto t = rw::Assets::Get<Tuning>("tuning");
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->grip, 1.5f);
    EXPECT_EQ(t->ratios.size(), 3u);
    // Equality here means the same object, not equal contents, so a second load of the file would
    // fail this line.
    EXPECT_EQ(rw::Assets::Get<Tuning>("tuning"), t) << "cached";
    EXPECT_EQ(rw::Assets::Get<rw::ObjectTemplate>("tuning"), nullptr) << "wrong type yields none";

    rw::LogCapture log;
    EXPECT_EQ(rw::Assets::Get<Tuning>("broken"), nullptr);
    EXPECT_TRUE(log.Contains("broken.json: not valid JSON", rw::LogLevel::Error));
    // Asked for before the file exists, so that the request after the write can show the miss left
    // nothing behind.
    EXPECT_EQ(rw::Assets::Get<Tuning>("later"), nullptr);
    std::ofstream(dir / "later.json") << R"({"type": "Tuning"})";
    rw::Assets::Clear();  // the folder index is read again
    EXPECT_TRUE(rw::Assets::Get<Tuning>("later")) << "a miss is not cached";
    std::filesystem::remove_all(dir);
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
}

// Depends on the project's own assets: build index 2 must be a scene that contains an object named
// "Ground".
TEST_F(AssetTest, ScenesLoadByBuildIndexAndReportProblems) {
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    std::vector<std::pair<std::string, std::string>> changes;
    // The handler holds a reference to the local vector while the event is static, so it has to be
    // unsubscribed before this test returns.
    auto id = rw::SceneManager::activeSceneChanged().Subscribe(
        [&](std::string a, std::string b) { changes.emplace_back(a, b); });
    auto* keeper = rw::SceneObject::Create("Keeper");
    keeper->DontDestroyOnLoad();
    auto* loose = rw::SceneObject::Create("Loose");
    // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle and
    // could not be tested after the load.
    rw::Ref<rw::SceneObject> looseRef(loose);
    ASSERT_TRUE(rw::SceneManager::LoadScene(2));
    EXPECT_EQ(rw::SceneManager::activeSceneIndex(), 2);
    EXPECT_FALSE(looseRef);
    EXPECT_TRUE(engine.world().FindByName("Keeper"));
    EXPECT_TRUE(engine.world().FindByName("Ground"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, rw::SceneManager::SceneNameAt(2));

    // The request only queues the load, so isDone stays false until frames have run. Loading the
    // scene that is already active still raises the change event, which brings the count to 2.
    auto op = rw::SceneManager::LoadSceneAsync(2);
    EXPECT_FALSE(op->isDone);
    engine.RunFrames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(changes.size(), 2u);

    rw::LogCapture log;
    EXPECT_FALSE(rw::SceneManager::LoadScene(99));
    EXPECT_TRUE(log.Contains("no scene at build index 99", rw::LogLevel::Error));
    rw::SceneManager::activeSceneChanged().Unsubscribe(id);
    rw::SceneManager::Reset();
}

}  // namespace
