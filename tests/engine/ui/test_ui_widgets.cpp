// Widgets driven by pointers and the keyboard: slider, input field, dropdown, toggles.
#include "UiTestSupport.hpp"

namespace {

using uitest::UiTest;

// Hands a test the slider together with the two rectangles it drives, so one pointer event can be
// checked both in the value and in the anchors. The pointers are plain references to objects in
// the scene; the rig frees nothing.
struct SliderRig {
    rw::Slider* slider;
    rw::RectTransform* fill;
    rw::RectTransform* handle;
};

// A 200 x 20 slider centred at (300, 100): its track runs from x = 200 to 400.
SliderRig MakeSlider(rw::RectTransform* canvas, rw::SliderDirection dir = rw::SliderDirection::LeftToRight) {
    // Box takes the centre and the size, so the track covers x 200 to 400 and y 90 to 110. The
    // pointer positions in the slider tests are worked out from these edges and must change with
    // them.
    auto* root = UiTest::Box(canvas, "Slider", {300, 100}, {200, 20});
    UiTest::AddImage(root, {0.2f, 0.2f, 0.2f, 1});
    // The fill and the handle each get a parent stretched over the whole slider. An anchor
    // fraction inside it is then the same fraction of the track: 0.5 lies at x = 300.
    auto* fillArea = rw::CreateUIObject("Fill Area", &root->transform());
    fillArea->SetStretch();
    auto* fill = rw::CreateUIObject("Fill", &fillArea->transform());
    UiTest::AddImage(fill, {0, 1, 0, 1});
    auto* handleArea = rw::CreateUIObject("Handle Area", &root->transform());
    handleArea->SetStretch();
    auto* handle = rw::CreateUIObject("Handle", &handleArea->transform());
    // With a width of 20 the handle reaches 10 pixels to both sides of its value's position. At
    // 0.5 it covers x 290 to 310, which decides whether a press grabs it or lands on the bare
    // track.
    handle->sizeDelta = {20, 0};
    UiTest::AddImage(handle);
    auto* s = root->object().AddComponent<rw::Slider>();
    s->fillRect = fill;
    s->handleRect = handle;
    s->direction = dir;
    // Set last, once both rectangles and the direction are assigned, and without raising
    // onValueChanged.
    s->SetValueWithoutNotify(0);
    return {s, fill, handle};
}

TEST_F(UiTest, SliderFollowsPressAndDragAndDrivesFillAndHandle) {
    auto rig = MakeSlider(canvas);
    std::vector<float> changes;
    rig.slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    rw::EventSystem::PointerDown(0, {250, 100});  // a quarter along the track: jumps there
    EXPECT_NEAR(rig.slider->value, 0.25f, 1e-4f);
    // 352 is 152 pixels along the 200-pixel track, which gives 0.76.
    rw::EventSystem::PointerMove(0, {352, 130});  // dragging (off the track vertically still counts)
    EXPECT_NEAR(rig.slider->value, 0.76f, 1e-4f);
    rw::EventSystem::PointerMove(0, {900, 100});  // past the end: clamped
    EXPECT_FLOAT_EQ(rig.slider->value, 1.0f);
    rw::EventSystem::PointerUp(0, {900, 100});
    // One change each for the press, the move and the clamped move; the release at the same point
    // adds none.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(changes.back(), 1.0f);

    rig.slider->SetValue(0.5f);
    // The anchors are read after a frame has run, while the value itself is checked right after
    // each pointer event above.
    engine.Frame();
    EXPECT_FLOAT_EQ(rig.fill->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(rig.handle->anchorMin.x, 0.5f);
    EXPECT_NEAR(rig.handle->screenRect().center().x, 300.0f, 1e-3f);

    // Grabbing the handle off-centre does not make it jump.
    rw::EventSystem::PointerDown(0, {305, 100});
    EXPECT_FLOAT_EQ(rig.slider->value, 0.5f);
    // The press at 305 was 5 pixels right of the handle's centre, and the drag keeps that offset:
    // 325 - 5 = 320, or 120 of 200 pixels, gives 0.6.
    rw::EventSystem::PointerMove(0, {325, 100});
    EXPECT_NEAR(rig.slider->value, 0.6f, 1e-4f);
    rw::EventSystem::PointerUp(0, {325, 100});

    // Whole numbers round; a non-interactable slider ignores drags.
    rig.slider->minValue = 0;
    rig.slider->maxValue = 10;
    rig.slider->wholeNumbers = true;
    // The press misses the handle, so the value jumps: 63 / 200 of the range 0 to 10 is 3.15,
    // which rounds to 3.
    rw::EventSystem::PointerDown(0, {263, 100});  // 31.5 %
    EXPECT_FLOAT_EQ(rig.slider->value, 3.0f);
    rw::EventSystem::PointerUp(0, {263, 100});
    rig.slider->interactable = false;
    // On an interactable slider these positions would give values near 10, so a value still at 3
    // shows that both the press and the drag were ignored.
    rw::EventSystem::PointerDown(0, {390, 100});
    rw::EventSystem::PointerMove(0, {395, 100});
    rw::EventSystem::PointerUp(0, {395, 100});
    EXPECT_FLOAT_EQ(rig.slider->value, 3.0f);
}

// Presses a quarter of the way along the track, measured from the left or the bottom. The reversed
// directions must therefore give 1 - 0.25 = 0.75; vertically, y = 95 is 5 of 20 pixels above the
// lower edge.
TEST_F(UiTest, SliderDirectionsMapThePointer) {
    struct Case {
        rw::SliderDirection dir;
        glm::vec2 press;
        float value;
    };
    // The slider is 200 x 20: vertical directions use its 20-pixel height (y 90..110).
    const Case cases[] = {{rw::SliderDirection::LeftToRight, {250, 100}, 0.25f},
                          {rw::SliderDirection::RightToLeft, {250, 100}, 0.75f},
                          {rw::SliderDirection::BottomToTop, {300, 95}, 0.25f},
                          {rw::SliderDirection::TopToBottom, {300, 95}, 0.75f}};
    for (const auto& c : cases) {
        auto rig = MakeSlider(canvas, c.dir);
        // A press on the handle counts as a grab and keeps the value, so the handle loses its
        // extra size and the press position alone decides.
        rig.handle->sizeDelta = {0, 0};
        Click(0, c.press);
        EXPECT_NEAR(rig.slider->value, c.value, 1e-4f) << static_cast<int>(c.dir);
        // The next pass builds its slider on the same spot, so this one must be out of the way of
        // its press.
        rig.slider->object().SetActive(false);
    }
}

struct FieldRig {
    rw::InputField* field;
    rw::Text* label;
    std::vector<std::string> changed, ended;
};

TEST_F(UiTest, InputFieldTakesTypedTextAndEndsEditOnce) {
    auto* rt = Box(canvas, "Name", {400, 300}, {300, 40});
    AddImage(rt);
    auto* labelRt = rw::CreateUIObject("Text", &rt->transform());
    labelRt->SetStretch();
    auto* label = labelRt->object().AddComponent<rw::Text>();
    auto* placeholderRt = rw::CreateUIObject("Placeholder", &rt->transform());
    placeholderRt->SetStretch();
    auto* placeholder = placeholderRt->object().AddComponent<rw::Text>();
    placeholder->text = "Enter a name...";
    auto* field = rt->object().AddComponent<rw::InputField>();
    field->textComponent = label;
    field->placeholder = placeholder;
    field->characterLimit = 8;
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    rw::EventSystem::TypeText("ignored");  // nothing is focused yet
    Click(0, {400, 300});
    ASSERT_TRUE(field->isFocused());
    rw::EventSystem::TypeText("Hello");
    rw::EventSystem::KeyDown(rw::UIKey::Backspace);
    // "Hell" leaves room for four more characters: p, the space, ü and n. The limit counts
    // characters, not bytes, as the result is nine bytes long in UTF-8.
    rw::EventSystem::TypeText("p ünd more");  // the limit cuts it at 8 characters
    EXPECT_EQ(field->text, "Hellp ün");
    EXPECT_EQ(label->text, "Hellp ün");
    EXPECT_EQ(placeholder->alphaMultiplier, 0.0f);
    rw::EventSystem::KeyDown(rw::UIKey::Left);
    rw::EventSystem::KeyDown(rw::UIKey::Backspace);  // removes the two-byte ü
    EXPECT_EQ(field->text, "Hellp n");
    EXPECT_EQ(field->caretPosition(), 6);
    // One entry for each call that altered the text, not one per character. Moving the caret adds
    // nothing, nor does the text typed before the field had focus.
    EXPECT_EQ(changed, (std::vector<std::string>{"Hello", "Hell", "Hellp ün", "Hellp n"}));
    EXPECT_TRUE(ended.empty());
    // The caret is drawn while focused.
    EXPECT_GE(DrawnQuads().size(), 8u);

    rw::EventSystem::KeyDown(rw::UIKey::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Hellp n"});
    rw::EventSystem::TypeText("x");
    EXPECT_EQ(field->text, "Hellp n");

    // Escape restores the text from before the edit; pressing elsewhere also ends it.
    Click(0, {400, 300});
    // The text has seven characters and the limit is eight, so only one of the two marks can fit
    // before Escape takes it back.
    rw::EventSystem::TypeText("!!");
    rw::EventSystem::KeyDown(rw::UIKey::Escape);
    EXPECT_EQ(field->text, "Hellp n");
    Click(0, {400, 300});
    rw::EventSystem::TypeText("?");
    Click(0, {1000, 700});
    // Enter, Escape and the press elsewhere report one end of edit each. Escape reports too, with
    // the restored text.
    EXPECT_EQ(ended, (std::vector<std::string>{"Hellp n", "Hellp n", "Hellp n?"}));
    EXPECT_EQ(rw::EventSystem::selected(), nullptr);
}

TEST_F(UiTest, InputFieldContentTypesFilterCharacters) {
    struct Case {
        rw::InputContentType type;
        const char* typed;
        const char* result;
    };
    // A minus sign counts only at the front, so the second one is dropped, as is the point in an
    // integer. A decimal keeps its first point only, and the alphanumeric type drops the space,
    // the underscore and the accented letter.
    const Case cases[] = {{rw::InputContentType::IntegerNumber, "-12a-3.5", "-1235"},
                          {rw::InputContentType::DecimalNumber, "-1.2.5x", "-1.25"},
                          {rw::InputContentType::Alphanumeric, "a b_9é", "ab9"}};
    for (const auto& c : cases) {
        auto* rt = Box(canvas, "Field", {400, 300}, {300, 40});
        AddImage(rt);
        auto* f = rt->object().AddComponent<rw::InputField>();
        f->contentType = c.type;
        Click(0, {400, 300});
        rw::EventSystem::TypeText(c.typed);
        EXPECT_EQ(f->text, c.result) << c.typed;
        // All cases use the same place on the canvas, so the finished field is deactivated before
        // the next one is clicked.
        rt->object().SetActive(false);
    }
}

TEST_F(UiTest, DropdownOpensAListAndPicksAnOption) {
    auto* rt = Box(canvas, "Quality", {300, 500}, {160, 30});
    AddImage(rt);
    auto* captionRt = rw::CreateUIObject("Label", &rt->transform());
    captionRt->SetStretch();
    auto* caption = captionRt->object().AddComponent<rw::Text>();
    auto* dd = rt->object().AddComponent<rw::Dropdown>();
    dd->captionText = caption;
    dd->AddOptions({"Low", "Medium", "High"});
    std::vector<int> picks;
    dd->onValueChanged.AddListener([&](int v) { picks.push_back(v); });
    EXPECT_EQ(caption->text, "Low");

    Click(0, {300, 500});
    ASSERT_TRUE(dd->IsExpanded());
    ASSERT_EQ(dd->items().size(), 3u);
    // The list opens below the caption, one 30-pixel row per option.
    auto* third = dd->items()[2]->GetComponent<rw::RectTransform>();
    // From the caption's centre at 500: 15 down to its lower edge, 60 past the first two rows, and
    // 15 to the middle of the third, which is 410.
    EXPECT_NEAR(third->screenRect().center().y, 500 - 15 - 30 * 2 - 15, 1e-3f);
    Click(0, third->screenRect().center());
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value, 2);
    EXPECT_EQ(caption->text, "High");
    // Opening the list reports nothing; the pick reports its zero-based index once.
    EXPECT_EQ(picks, std::vector<int>{2});

    // A press outside the open list closes it without a change.
    Click(0, {300, 500});
    ASSERT_TRUE(dd->IsExpanded());
    Click(0, {1000, 100});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(picks, std::vector<int>{2});
    engine.Frame();  // the closed list's objects go at the end of the frame
    EXPECT_EQ(canvas->object().transform().Find("Dropdown List"), nullptr);
}

TEST_F(UiTest, TogglesInAGroupKeepOneOn) {
    auto* groupObj = Box(canvas, "Group", {640, 360}, {400, 100});
    auto* group = groupObj->object().AddComponent<rw::ToggleGroup>();
    std::vector<rw::Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* rt = Box(groupObj, "T" + std::to_string(i), {50.0f + 100.0f * i, 50}, {40, 40});
        AddImage(rt);
        auto* check = rw::CreateUIObject("Check", &rt->transform());
        check->sizeDelta = {30, 30};
        auto* mark = AddImage(check, {0, 0, 0, 1});
        auto* t = rt->object().AddComponent<rw::Toggle>();
        t->graphic = mark;
        t->SetGroup(group);
        // The index is captured by value because the listener runs after the loop variable is
        // gone. The list is captured by reference, so that all three toggles write to one sequence
        // and their order can be compared.
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    // Turns a toggle's place in the group into screen pixels. The group's lower left corner is at
    // (440, 310), so toggle 2 is centred at (690, 360).
    auto at = [](int i) { return glm::vec2(440.0f + 50.0f + 100.0f * i, 310 + 50); };
    Click(0, at(0));
    Click(0, at(2));
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_TRUE(toggles[2]->isOn);
    Click(0, at(2));  // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn);
    // The toggle that loses its place reports before the new one does, and the second click on
    // toggle 2 reports nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
    // The check marks are compared after a frame; they are hidden through alphaMultiplier, which
    // leaves their colour alone.
    engine.Frame();
    EXPECT_EQ(toggles[0]->graphic->alphaMultiplier, 0.0f);
    EXPECT_EQ(toggles[2]->graphic->alphaMultiplier, 1.0f);
    // With this set, the click that was refused above turns the last toggle off and leaves the
    // group with none on.
    group->allowSwitchOff = true;
    Click(0, at(2));
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
