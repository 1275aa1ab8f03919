// The placeholder scene at build index 2: it loads cleanly and its button fires the sparks.
#include <gtest/gtest.h>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UISystem.hpp"

// Loads the scene with rendering, physics and UI running, then clicks the button by its place on
// the screen and expects particles, so layout, hit testing and the button's wiring are tested
// together.
TEST(PlaceholderScene, LoadsWithoutWarningsAndTheButtonFiresTheSparks) {
    rw::Engine engine;
    // The subsystems go in before the scene is loaded, so its components find them.
    engine.AddSubsystem(std::make_unique<rw::RenderSystem>());
    engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    engine.AddSubsystem(std::make_unique<rw::UISystem>());
    // Capturing starts before the load, so messages from loading count too.
    rw::LogCapture log;
    ASSERT_TRUE(rw::SceneManager::LoadScene(2));
    engine.RunFrames(2);
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);

    rw::SceneObject* fountainObject = engine.world().FindByName("Fountain");
    rw::SceneObject* buttonObject = engine.world().FindByName("Sparks Button");
    ASSERT_TRUE(fountainObject && buttonObject);
    auto* fountain = fountainObject->GetComponent<rw::ParticleSystem>();
    auto* button = buttonObject->GetComponent<rw::RectTransform>();
    ASSERT_TRUE(fountain && button);
    // No particles before the click, so those found later come from it.
    EXPECT_EQ(fountain->particleCount(), 0);
    const rw::Rect r = button->screenRect();
    const glm::vec2 centre = r.center();
    // Down and up at the same point make a click.
    rw::EventSystem::PointerDown(rw::EventSystem::kMouse, centre);
    rw::EventSystem::PointerUp(rw::EventSystem::kMouse, centre);
    engine.RunFrames(1);
    EXPECT_GT(fountain->particleCount(), 0);
    // The event system is used through static calls, so its pointer state is cleared here and not
    // left for the next test.
    rw::EventSystem::Reset();
}
