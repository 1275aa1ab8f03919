// The UI subsystem: each frame (LateFrame, after every component's late
// update) it lays out the active canvases and submits their drawing to Draw2D.
// Screen-space canvases draw with Draw2D order UISystem::kOrderBase +
// sortingOrder; world-space canvases are submitted as world quads.
#pragma once

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/ui/EventSystem.hpp"

namespace rw {

class UISystem : public Subsystem {
public:
    static constexpr int kOrderBase = 1000;

    const char* Name() const override { return "ui"; }
    // Hands the touchscreen's fingers to the event system as pointers 0 to 9.
    void BeginFrame() override;
    void LateFrame() override;
    void SceneUnloading() override;

    // Lays out every active canvas (rectangles and layout groups) without drawing.
    static void UpdateLayouts();
    // Lays out and draws every active canvas; returns the number of quads submitted.
    static int DrawCanvases();
    // Every raycast target under the screen point, topmost first (lays out first).
    static std::vector<UIRaycastHit> RaycastAll(glm::vec2 screenPoint);
    // Quads submitted by the last DrawCanvases.
    static int lastQuadCount();
    // Feeds the current touches to the event system (BeginFrame does it; tests may call it).
    static void FeedTouches();
};

}  // namespace rw
