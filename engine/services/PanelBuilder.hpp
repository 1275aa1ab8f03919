// Small builders for the full-screen panels the local services show (the
// advertisement and the daily-reward calendar), made of engine/ui widgets.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/UI.hpp"

namespace rw::panels {

// A root object with a screen-space canvas drawn above the game's own canvases.
RectTransform* ScreenCanvas(const std::string& name, int sortingOrder, Transform* parent = nullptr);
// A rectangle placed by anchors (fractions of the parent) and an inset in reference pixels.
RectTransform* Area(RectTransform* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 inset = glm::vec2(0.0f));
// A filled rectangle; it blocks pointers when raycastTarget.
Image* Fill(RectTransform* rt, glm::vec4 color, bool raycastTarget = true);
// A centred label filling the rectangle.
Text* Label(RectTransform* parent, const std::string& name, const std::string& text, int fontSize,
            glm::vec4 color = glm::vec4(1.0f), TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with a background and a centred caption (the caption is its child "Text").
Button* MakeButton(RectTransform* parent, const std::string& name, const std::string& caption, glm::vec2 anchorMin,
                   glm::vec2 anchorMax, glm::vec4 color, int fontSize = 24);
// The caption of a button made by MakeButton.
Text* CaptionOf(Button* button);

}  // namespace rw::panels
