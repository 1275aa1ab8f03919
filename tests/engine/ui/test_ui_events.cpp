// Pointer events on widgets: clicks (code and authored listeners), interactable
// and canvas-group gating, several touches at once, drags, hover colours and
// world-space canvases.
#include "UiTestSupport.hpp"

namespace {

// Receives the calls that authored button listeners make by name, so the tests can count what a
// click really triggered. Most tests feed presses, moves and releases straight into EventSystem,
// which finds the widget under the point, and then check counters, event logs or drawn quads. No
// frames are run: pointer calls act at once, and MakeButton sets the colour fade to 0 so that
// tints do too. EventSystem and the ray function are shared by all tests, so state set there must
// not leak into the next one.
struct UiReceiver : rw::Component {
    RW_TYPE(UiReceiver, rw::Component)
public:
    int hits = 0;
    int total = 0;
    // Names instead of pointers, so a log can be compared as text and a missing object shows up as
    // "<null>".
    std::vector<std::string> objects;
    void Hit() { ++hits; }
    void Add(int n) { total += n; }
    void TakeObject(rw::SceneObject* o) { objects.push_back(o ? o->name() : "<null>"); }
};

}  // namespace

// The JSON below finds the methods by these strings, so renaming one here breaks the authored
// listeners.
RW_REGISTER(UiReceiver, t) {
    t.Method("Hit", &UiReceiver::Hit);
    t.Method("Add", &UiReceiver::Add);
    t.Method("TakeObject", &UiReceiver::TakeObject);
}

namespace {

using uitest::UiTest;

// Play is 200 x 60 around (640, 360), so it covers x 540 to 740 and y 330 to 390. Its label fills
// the same area, and a click there still has to reach the button. The three listeners cover a call
// without argument, one with a number and a named component, and one with an object. Sorting order
// 5 puts the menu above the fixture's own canvas.
constexpr const char* kMenu = R"({"type": "ObjectTemplate", "root": {
  "name": "Menu",
  "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 5}],
  "children": [
    {"name": "Receiver", "components": [{"type": "UiReceiver"}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 360], "sizeDelta": [200, 60]},
      {"type": "Image", "color": [0.2, 0.4, 0.8, 1]},
      {"type": "Button", "colors": {"fadeDuration": 0, "pressedColor": [0.5, 0.5, 0.5, 1]}, "onClick": [
        {"target": "Receiver", "method": "Hit"},
        {"target": "Receiver", "component": "UiReceiver", "method": "Add", "argument": 5},
        {"target": "Receiver", "method": "TakeObject", "objectArgument": "Play"}]}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "Play", "fontSize": 24, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]}]}})";

TEST_F(UiTest, AuthoredAndCodeClickListenersRunOncePerClick) {
    rw::LogCapture log;
    auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson("menu", kMenu));
    ASSERT_TRUE(tmpl);
    rw::SceneObject* menu = rw::Instantiate(*tmpl);
    // Prints the first captured line on failure, which usually tells which part of the template
    // was not understood.
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    auto* button = menu->transform().Find("Play")->object().GetComponent<rw::Button>();
    auto* receiver = menu->transform().Find("Receiver")->object().GetComponent<UiReceiver>();
    ASSERT_TRUE(button && receiver);
    // Counts the authored listeners only; the one added in code comes later.
    EXPECT_EQ(button->onClick.persistentCallCount(), 3);

    int codeCalls = 0;
    button->onClick.AddListener([&] { ++codeCalls; });
    Click(0, {640, 360});
    EXPECT_EQ(codeCalls, 1);
    EXPECT_EQ(receiver->hits, 1);
    EXPECT_EQ(receiver->total, 5);
    EXPECT_EQ(receiver->objects, std::vector<std::string>{"Play"});

    // Removing the code listeners keeps the authored ones.
    button->onClick.RemoveAllListeners();
    // A different pointer and a point off the centre, but still inside the button, must click it
    // just the same.
    Click(rw::EventSystem::kMouse, {700, 380});
    EXPECT_EQ(codeCalls, 1);
    EXPECT_EQ(receiver->hits, 2);

    // A click is a press and a release on the same button.
    rw::EventSystem::PointerDown(0, {640, 360});
    // First a press inside released outside, then a press outside released inside. Neither may
    // count.
    rw::EventSystem::PointerMove(0, {1000, 100});
    rw::EventSystem::PointerUp(0, {1000, 100});
    rw::EventSystem::PointerDown(1, {1000, 100});
    rw::EventSystem::PointerMove(1, {640, 360});
    rw::EventSystem::PointerUp(1, {640, 360});
    Click(0, {741, 360});  // just outside the right edge
    EXPECT_EQ(receiver->hits, 2);

    // The instantiated copy keeps working after a clone: authored targets are remapped.
    rw::SceneObject* copy = rw::Instantiate(*menu);
    // The copy lies exactly on top of the original, so the original is switched off to leave one
    // possible target. The copy's counter starts at 0 because `hits` is not a registered field, so
    // 1 here and an unchanged 2 there show that the copy calls its own receiver.
    menu->SetActive(false);
    auto* copyReceiver = copy->transform().Find("Receiver")->object().GetComponent<UiReceiver>();
    Click(0, {640, 360});
    EXPECT_EQ(copyReceiver->hits, 1);
    EXPECT_EQ(receiver->hits, 2);
}

TEST_F(UiTest, ButtonTintsItsGraphicByState) {
    auto* b = MakeButton("B", {200, 200});
    b->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    b->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b->colors.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
    auto* img = b->GetComponent<rw::Image>();
    // Pure red makes the tint easy to follow: the state colour is multiplied in, so 0.9 grey gives
    // (0.9, 0, 0, 1).
    img->color = {1, 0, 0, 1};
    // Draws the UI again at each call and takes the first quad. With nothing drawn it returns -1,
    // which no expected colour equals.
    auto colour = [&] {
        auto q = DrawnQuads();
        return q.empty() ? glm::vec4(-1) : q[0].color;
    };
    EXPECT_EQ(colour(), glm::vec4(1, 0, 0, 1));
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, {200, 200});
    EXPECT_EQ(b->currentState(), rw::SelectionState::Highlighted);
    EXPECT_EQ(colour(), glm::vec4(0.9f, 0, 0, 1));
    rw::EventSystem::PointerDown(rw::EventSystem::kMouse, {200, 200});
    EXPECT_EQ(colour(), glm::vec4(0.5f, 0, 0, 1));
    rw::EventSystem::PointerUp(rw::EventSystem::kMouse, {200, 200});
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, {600, 600});
    // Moving away ends the hover, and this drops any selection the press left behind, so that only
    // the normal tint remains.
    rw::EventSystem::SetSelected(nullptr);
    EXPECT_EQ(colour(), glm::vec4(1, 0, 0, 1));
    b->SetInteractable(false);
    // Alpha is multiplied as well: 1 x 0.5 = 0.5.
    EXPECT_EQ(colour(), glm::vec4(0.3f, 0, 0, 0.5f));
}

// A button in front of another; the front one is switched off in different ways.
struct GatingCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything and get the
    // widgets as arguments.
    void (*apply)(rw::Button& front, rw::CanvasGroup& group);
    bool backClicked;  // the pointer went through to the button behind
};

TEST_F(UiTest, NonInteractableOrNonBlockingWidgetsIgnorePointers) {
    // The first two cases disable the button but still stop the pointer. The third leaves it
    // enabled and lets the pointer through to the one behind.
    const GatingCase cases[] = {
        {"own flag", [](rw::Button& b, rw::CanvasGroup&) { b.interactable = false; }, false},
        {"group not interactable", [](rw::Button&, rw::CanvasGroup& g) { g.interactable = false; }, false},
        {"group does not block", [](rw::Button&, rw::CanvasGroup& g) { g.blocksRaycasts = false; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Larger than the front button and centred on the same point, so a click at (300, 300)
        // lands on it whenever the front one lets it pass.
        rw::Button* back = MakeButton("Back", {300, 300}, {200, 200});
        // The panel has no image of its own, so it adds no surface that could catch the click.
        auto* panel = Box(canvas, "Panel", {300, 300}, {200, 200});
        auto* group = panel->object().AddComponent<rw::CanvasGroup>();
        // Inside the panel the child is placed relative to the panel's bottom-left corner.
        rw::Button* front = MakeButton("Front", {100, 100}, {100, 40}, panel);
        int backClicks = 0, frontClicks = 0, frontDowns = 0;
        back->onClick.AddListener([&] { ++backClicks; });
        front->onClick.AddListener([&] { ++frontClicks; });
        // The trigger hears the raw press apart from the button's own logic, which shows whether
        // the pointer arrived even when no click follows.
        front->object().AddComponent<rw::EventTrigger>()->AddListener(rw::EventTriggerType::PointerDown,
                                                                      [&](rw::PointerEventData&) { ++frontDowns; });
        // Proves that the front button works and covers the back one before the case changes
        // anything; the counts below start from this click.
        Click(0, {300, 300});
        ASSERT_EQ(frontClicks, 1);
        c.apply(*front, *group);
        Click(0, {300, 300});
        EXPECT_EQ(frontClicks, 1);
        EXPECT_FALSE(front->IsPressed());
        EXPECT_EQ(backClicks, c.backClicked ? 1 : 0);
        // Only a switched-off button shows the disabled state. Not blocking pointers doesn't
        // change how it looks.
        EXPECT_EQ(front->currentState() == rw::SelectionState::Disabled, !c.backClicked);
        // Pointer handlers still hear a non-interactable widget (pedals read their own flag), not a non-blocking one.
        EXPECT_EQ(frontDowns, c.backClicked ? 1 : 2);
        // Every pass builds new widgets at the same place, so these must be hidden or they would
        // take part in the next one.
        back->object().SetActive(false);
        panel->object().SetActive(false);
    }
}

TEST_F(UiTest, TwoTouchesHoldTwoButtonsAtOnce) {
    rw::Button* gas = MakeButton("Gas", {1100, 100}, {120, 120});
    rw::Button* brake = MakeButton("Brake", {900, 100}, {120, 120});
    std::vector<std::string> events;
    for (rw::Button* b : {gas, brake}) {
        auto* trig = b->object().AddComponent<rw::EventTrigger>();
        // Copied into each listener by value, since the listeners run after this loop has ended.
        const std::string n = b->name();
        trig->AddListener(rw::EventTriggerType::PointerDown, [&events, n](rw::PointerEventData& e) {
            events.push_back(n + " down " + std::to_string(e.pointerId));
        });
        trig->AddListener(rw::EventTriggerType::PointerUp, [&events, n](rw::PointerEventData& e) {
            events.push_back(n + " up " + std::to_string(e.pointerId));
        });
        b->onClick.AddListener([&events, n] { events.push_back(n + " click"); });
    }
    rw::EventSystem::PointerDown(0, {1100, 100});
    // The second finger lands while the first is still down, and neither press may release the
    // other.
    rw::EventSystem::PointerDown(1, {900, 110});
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_TRUE(brake->IsPressed());
    // A finger sliding a little on its pedal keeps it held.
    rw::EventSystem::PointerMove(0, {1110, 120});
    EXPECT_TRUE(gas->IsPressed());
    rw::EventSystem::PointerUp(1, {900, 110});
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_FALSE(brake->IsPressed());
    rw::EventSystem::PointerUp(0, {1110, 120});
    EXPECT_FALSE(gas->IsPressed());
    // Each finger keeps its own id from press to release, and a button reports the release before
    // the click.
    const std::vector<std::string> expected{"Gas down 0",  "Brake down 1", "Brake up 1",
                                            "Brake click", "Gas up 0",     "Gas click"};
    EXPECT_EQ(events, expected);
    // Lifted touches leave their buttons (no lingering highlight).
    EXPECT_EQ(gas->currentState(), rw::SelectionState::Normal);
    // A lifted touch is forgotten altogether, so asking for it gives null.
    EXPECT_EQ(rw::EventSystem::Pointer(0), nullptr);
}

TEST_F(UiTest, DragsStartAfterTheThresholdAndEnterExitFollowThePointer) {
    // Covers 250 to 550 on both axes. The inner square is placed from the pad's bottom-left
    // corner, so (150, 150) becomes (400, 400) on the screen and it covers 375 to 425.
    auto* pad = Box(canvas, "Pad", {400, 400}, {300, 300});
    AddImage(pad);
    auto* inner = Box(pad, "Inner", {150, 150}, {50, 50});
    AddImage(inner);
    std::vector<std::string> log;
    auto record = [&log](rw::EventTrigger* t, const std::string& who) {
        // Spelling out std::pair in the first entry settles the element type, so the others can be
        // plain braces.
        for (auto [type, what] : {std::pair{rw::EventTriggerType::PointerEnter, "enter"},
                                  {rw::EventTriggerType::PointerExit, "exit"},
                                  {rw::EventTriggerType::BeginDrag, "begin"},
                                  {rw::EventTriggerType::Drag, "drag"},
                                  {rw::EventTriggerType::EndDrag, "end"},
                                  {rw::EventTriggerType::PointerClick, "click"}})
            t->AddListener(type,
                           [&log, who, w = std::string(what)](rw::PointerEventData&) { log.push_back(who + " " + w); });
    };
    record(pad->object().AddComponent<rw::EventTrigger>(), "pad");
    record(inner->object().AddComponent<rw::EventTrigger>(), "inner");

    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, {300, 300});  // over the pad only
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, {400, 400});  // into the inner square: the pad stays entered
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, {300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"pad enter", "inner enter", "inner exit"}));
    log.clear();

    rw::EventSystem::PointerDown(rw::EventSystem::kMouse, {300, 300});
    // The distance is measured from the press: the root of 36 + 25 is 7.8, below the threshold of
    // 10 from the set-up.
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, {306, 305});  // 7.8 px: still a press
    EXPECT_TRUE(log.empty());
    // Reaching the threshold exactly is enough. This move sends the begin and also the first drag.
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, {310, 300});  // 10 px: the drag begins
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, {330, 300});
    rw::EventSystem::PointerUp(rw::EventSystem::kMouse, {330, 300});
    // A drag that ends on the object where it began still counts as a click, which comes before
    // the end of the drag.
    EXPECT_EQ(log, (std::vector<std::string>{"pad begin", "pad drag", "pad drag", "pad click", "pad end"}));
    EXPECT_FALSE(rw::EventSystem::IsPointerDown(rw::EventSystem::kMouse));
}

TEST_F(UiTest, HigherSortingOrderCanvasIsHitFirst) {
    rw::Button* below = MakeButton("Below", {500, 500});
    // The fixture's canvas has order 0, so 10 places this one in front. Both buttons have the same
    // centre and size, and only the order decides which is hit.
    auto* top = MakeCanvas("Top", 10);
    rw::Button* above = nullptr;
    {
        auto* rt = Box(top, "Above", {500, 500}, {100, 40});
        AddImage(rt);
        above = rt->object().AddComponent<rw::Button>();
    }
    int b = 0, a = 0;
    below->onClick.AddListener([&] { ++b; });
    above->onClick.AddListener([&] { ++a; });
    Click(0, {500, 500});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    auto quads = DrawnQuads();
    // One quad per button image, as the canvases draw nothing themselves.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_LT(quads[0].order, quads[1].order) << "the top canvas draws last";
}

TEST_F(UiTest, WorldSpaceCanvasDrawsWorldQuadsAndTakesRays) {
    auto* sign = rw::SceneObject::Create("Sign");
    auto* rt = sign->AddComponent<rw::RectTransform>();
    sign->AddComponent<rw::Canvas>()->renderMode = rw::CanvasRenderMode::WorldSpace;
    // 200 x 100 units at a scale of 0.01 make a sign of 2 x 1 world units. Centred on (0, 2, 10),
    // it spans x -1 to 1 and y 1.5 to 2.5.
    rt->sizeDelta = {200, 100};
    sign->transform().SetPosition({0, 2, 10});
    sign->transform().SetLocalScale(glm::vec3(0.01f));
    // (100, 50) is the middle of the sign, so the button covers all of it.
    rw::Button* b = MakeButton("Board", {100, 50}, {200, 100}, rt);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    rw::Draw2D::Clear();
    rw::UISystem::DrawCanvases();
    // World-space canvases go into a list of their own and must add nothing to the screen quads.
    EXPECT_TRUE(rw::Draw2D::Queued().empty());
    ASSERT_EQ(rw::Draw2D::QueuedWorld().size(), 1u);
    // Starts inside out, so the first corner replaces both bounds and the loop ends with the
    // smallest and largest coordinates.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& c : rw::Draw2D::QueuedWorld()[0].corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    EXPECT_NEAR(lo.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 1.0f, 1e-4f);
    EXPECT_NEAR(lo.y, 1.5f, 1e-4f);
    EXPECT_NEAR(hi.y, 2.5f, 1e-4f);

    Click(0, {640, 360});  // no ray function: world canvases get no pointers
    EXPECT_EQ(clicks, 0);
    // A camera at the origin looking down +Z; screen x maps to world x at the sign's distance.
    rw::RectTransformUtility::SetScreenRayFunction([](glm::vec2 p, glm::vec3& o, glm::vec3& d) {
        o = glm::vec3(0, 2, 0);
        // The forward part is 10, the sign's distance, so the sideways part is the hit in world
        // units: 256 / 640 x 2 = 0.8 and 384 / 640 x 2 = 1.2. Normalising changes the length, not
        // the point that is hit.
        d = glm::normalize(glm::vec3((p.x - 640) / 640 * 2, (p.y - 360) / 360 * 2, 10));
        return true;
    });
    Click(0, {640 + 256, 360});  // world x = 0.8: on the board
    Click(0, {640 + 384, 360});  // world x = 1.2: beside it
    // The function is shared state, so it is removed before the check and later tests start
    // without a ray.
    rw::RectTransformUtility::SetScreenRayFunction(nullptr);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
