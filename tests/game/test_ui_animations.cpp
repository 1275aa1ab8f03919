// The UI animation widgets: the fader runs on real time (it finishes while the
// game is paused), list items pop in a wave, the text watchers pop on a
// change and stay popped while it keeps changing, the highlighters follow the
// pointer.
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/UI/Animations/KAMO_UI_CanvasGroupFader.hpp"
#include "game/UI/Animations/KAMO_UI_LayoutGroupElementPopper.hpp"
#include "game/UI/Animations/KAMO_UI_PanelEnablerOnTextChange.hpp"
#include "game/UI/Animations/KAMO_UI_SliderHighlighter.hpp"
#include "game/UI/Animations/KAMO_UI_TextHighlighter.hpp"
#include "game/UI/Animations/KAMO_UI_TextPopperOnTextChange.hpp"
#include "tests/game/GameTest.hpp"

namespace gametest {
namespace {

// Adds the UI system and a bare canvas to the base fixture. Each test builds its widgets under
// that canvas by hand.
class UIAnimations : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        canvas = rw::CreateUIObject("Canvas", nullptr);
        canvas->object().AddComponent<rw::Canvas>();
    }
    void TearDown() override {
        // The time scale is global and some tests leave it at 0. Resetting it here also covers a
        // test that a failed ASSERT ends early.
        rw::Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }
    rw::RectTransform* canvas = nullptr;
};

TEST_F(UIAnimations, TheFaderFinishesWithinASecondEvenWhilePaused) {
    rw::RectTransform* panel = rw::CreateUIObject("Panel", &canvas->transform());
    // Kept inactive while the components are added and the game is paused, so the activation below
    // is the one moment at which the fade starts.
    panel->object().SetActive(false);
    auto* group = panel->object().AddComponent<rw::CanvasGroup>();
    panel->object().AddComponent<KAMO_UI_CanvasGroupFader>();
    rw::Time::SetTimeScale(0.0f);
    panel->object().SetActive(true);
    EXPECT_LT(group->alpha, 0.2f);
    Seconds(0.5f);
    // The fade is faster at first: an even one-second fade would only have reached 0.5 here.
    EXPECT_GT(group->alpha, 0.8f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    panel->object().SetActive(false);
    // Switching the panel off clears the alpha at once, without waiting for a frame, so the next
    // opening starts from transparent.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(UIAnimations, ListItemsPopInAWaveAndTheWaitStandsStillWhilePaused) {
    rw::RectTransform* list = rw::CreateUIObject("List", &canvas->transform());
    list->object().SetActive(false);
    std::vector<rw::RectTransform*> items;
    for (int i = 0; i < 5; ++i) items.push_back(rw::CreateUIObject("Item", &list->transform()));
    auto* popper = list->object().AddComponent<KAMO_UI_LayoutGroupElementPopper>();
    list->object().SetActive(true);
    ASSERT_EQ(popper->elements.size(), 6u);  // the list itself first
    // The fifth item (index 4, element 5 after the list) waits 0.2 s: 5 / 25.
    Seconds(0.18f);
    EXPECT_FLOAT_EQ(items[4]->transform().localScale().x, 1.0f);
    // The first item is element 1 and waits only 1 / 25 = 0.04 s, so it is already popping while
    // the last one still rests.
    EXPECT_GT(items[0]->transform().localScale().x, 1.0f);
    // Brings the total to 0.22 s, just past the last item's 0.2 s wait.
    Seconds(0.04f);
    EXPECT_GT(items[4]->transform().localScale().x, 1.05f);
    Seconds(2.0f);
    for (auto* it : items) EXPECT_FLOAT_EQ(it->transform().localScale().x, 1.0f);
    // While paused the wave does not start.
    list->object().SetActive(false);
    // Set between switching off and on, so the new wave meets a stopped clock from its first
    // frame.
    rw::Time::SetTimeScale(0.0f);
    list->object().SetActive(true);
    Seconds(0.5f);
    // Half a second is well beyond the 0.2 s wait, so an unchanged scale means the wait counts
    // game time, unlike the fader.
    EXPECT_FLOAT_EQ(items[4]->transform().localScale().x, 1.0f);
}

TEST_F(UIAnimations, TextWatchersPopOnAChangeAndStayUpWhileItKeepsChanging) {
    rw::RectTransform* label = rw::CreateUIObject("Label", &canvas->transform());
    auto* text = label->object().AddComponent<rw::Text>();
    auto* popper = label->object().AddComponent<KAMO_UI_TextPopperOnTextChange>();
    // This frame lets the popper see the text as it stands, so the assignment below counts as a
    // change.
    Steps(1);
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 1.0f) << "an empty text does not pop at start";
    text->text = "$ 100";
    Steps(1);
    EXPECT_TRUE(popper->interacting);
    EXPECT_GT(label->transform().localScale().x, 1.1f);
    Seconds(1.5f);
    EXPECT_FALSE(popper->interacting);
    EXPECT_NEAR(label->transform().localScale().x, 1.0f, 1e-3f);

    rw::RectTransform* notice = rw::CreateUIObject("Notice", &canvas->transform());
    auto* group = notice->object().AddComponent<rw::CanvasGroup>();
    rw::RectTransform* line = rw::CreateUIObject("Line", &notice->transform());
    auto* noticeText = line->object().AddComponent<rw::Text>();
    auto* enabler = notice->object().AddComponent<KAMO_UI_PanelEnablerOnTextChange>();
    // Only the panel is assigned. The enabler finds the text on the child Line by itself.
    enabler->targetPanel = group;
    // Every frame brings a different number, and each change must renew the timer before it runs
    // out, or the panel would flicker during a fast count.
    for (int i = 0; i < 60; ++i) {
        noticeText->text = std::to_string(i);
        Steps(1);
        EXPECT_TRUE(enabler->interacting);
        EXPECT_GT(enabler->timer, 0.0f);
    }
    EXPECT_GT(group->alpha, 0.9f);
    // With the text at rest the timer runs out and the panel fades away.
    Seconds(2.0f);
    EXPECT_FALSE(enabler->interacting);
    EXPECT_LT(group->alpha, 0.05f);
}

TEST_F(UIAnimations, HighlightersFollowThePointer) {
    rw::RectTransform* button = rw::CreateUIObject("Button", &canvas->transform());
    button->object().AddComponent<rw::Image>();
    rw::RectTransform* bar = rw::CreateUIObject("Bar", &button->transform());
    auto* barImage = bar->object().AddComponent<rw::Image>();
    rw::RectTransform* caption = rw::CreateUIObject("Caption", &button->transform());
    auto* text = caption->object().AddComponent<rw::Text>();
    text->color = {1, 1, 1, 1};
    // The sweep checks for its image as soon as it becomes active, so the image must be assigned
    // while the button is still off. The last part of this test shows what happens otherwise.
    button->object().SetActive(false);
    auto* sweep = button->object().AddComponent<KAMO_UI_SliderHighlighter>();
    sweep->slider = barImage;
    auto* tint = button->object().AddComponent<KAMO_UI_TextHighlighter>();
    tint->text = text;
    button->object().SetActive(true);
    EXPECT_FALSE(bar->object().activeSelf());

    rw::PointerEventData e;
    // The handlers are called directly, so no pointer position or raycast is involved.
    sweep->OnPointerEnter(e);
    tint->OnPointerEnter(e);
    Steps(2);
    EXPECT_TRUE(bar->object().activeSelf());
    EXPECT_LT(text->color.r, 0.5f);
    Seconds(1.2f);
    // The pointer is still over the button here. The finished sweep hides its bar, and
    // animatedOnce keeps it from starting again until the pointer leaves.
    EXPECT_FALSE(bar->object().activeSelf()) << "one sweep per hover";
    EXPECT_TRUE(sweep->animatedOnce);
    sweep->OnPointerExit(e);
    tint->OnPointerExit(e);
    sweep->OnPointerEnter(e);
    Steps(2);
    EXPECT_TRUE(bar->object().activeSelf()) << "hovering again sweeps again";
    // The caption was left above and not entered since, so this is a second exit in a row. Its red
    // must still return to 1.
    tint->OnPointerExit(e);
    Seconds(0.5f);
    EXPECT_NEAR(text->color.r, 1.0f, 1e-3f);

    // Without an image the sweep reports it and switches itself off.
    rw::LogCapture log;
    rw::RectTransform* other = rw::CreateUIObject("Other", &canvas->transform());
    // The object is already active, so the check runs inside AddComponent and no frame is needed
    // before the error appears.
    auto* broken = other->object().AddComponent<KAMO_UI_SliderHighlighter>();
    EXPECT_TRUE(log.Contains("Image is not selected on this component named Other!", rw::LogLevel::Error));
    EXPECT_FALSE(broken->enabled());
}

}  // namespace
}  // namespace gametest
