// Shared set-up of the headless UI tests: an engine with the UI subsystem, a
// 1280x720 screen and a canvas at reference scale, so canvas units are screen
// pixels with the origin at the bottom-left.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/ui/UI.hpp"

namespace uitest {

struct UiTest : ::testing::Test {
    void SetUp() override {
        rw::Draw2D::SetHeadlessScreenSize({1280, 720});
        rw::Draw2D::Clear();
        rw::EventSystem::Reset();
        rw::EventSystem::SetDragThreshold(10);
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        canvas = MakeCanvas("Canvas");
    }
    void TearDown() override {
        // No EventSystem::Reset here: it would send exits to handlers of the finished test.
        rw::Draw2D::Clear();
        rw::Assets::Clear();
    }

    static rw::RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* o = rw::SceneObject::Create(name);
        auto* rt = o->AddComponent<rw::RectTransform>();
        auto* c = o->AddComponent<rw::Canvas>();
        c->sortingOrder = sortingOrder;
        return rt;
    }

    // A rectangle whose centre sits at `centre` (screen pixels) when its parent is the canvas.
    static rw::RectTransform* Box(rw::RectTransform* parent, const std::string& name, glm::vec2 centre,
                                  glm::vec2 size) {
        auto* rt = rw::CreateUIObject(name, &parent->transform());
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return rt;
    }

    static rw::Image* AddImage(rw::RectTransform* rt, glm::vec4 color = glm::vec4(1.0f)) {
        auto* img = rt->object().AddComponent<rw::Image>();
        img->color = color;
        return img;
    }

    rw::Button* MakeButton(const std::string& name, glm::vec2 centre, glm::vec2 size = {100, 40},
                           rw::RectTransform* parent = nullptr) {
        auto* rt = Box(parent ? parent : canvas, name, centre, size);
        AddImage(rt);
        auto* b = rt->object().AddComponent<rw::Button>();
        b->colors.fadeDuration = 0;
        return b;
    }

    // Draw2D quads of one frame's UI pass.
    std::vector<rw::Draw2DQuad> DrawnQuads() {
        rw::Draw2D::Clear();
        rw::UISystem::DrawCanvases();
        return rw::Draw2D::Queued();
    }

    static void Click(int pointer, glm::vec2 p) {
        rw::EventSystem::PointerDown(pointer, p);
        rw::EventSystem::PointerUp(pointer, p);
    }

    rw::Engine engine;
    rw::RectTransform* canvas = nullptr;
};

// Screen-space quad centre converted back to UI screen coordinates (bottom-left origin).
inline glm::vec2 QuadCentre(const rw::Draw2DQuad& q) {
    glm::vec2 c(0.0f);
    for (const auto& p : q.corners) c += p;
    c *= 0.25f;
    return rw::RectTransformUtility::FromTopLeft(c);
}

// Area of a quad's polygon (degenerate quads are triangles), pixels².
inline float QuadArea(const rw::Draw2DQuad& q) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = q.corners[i], n = q.corners[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::abs(a) * 0.5f;
}

}  // namespace uitest
