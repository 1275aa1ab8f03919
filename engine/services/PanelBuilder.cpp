/*
 * Assembles user-interface objects in layers. Each builder starts from CreateUIObject and returns
 * the widget it added, so calls nest: MakeButton places an Area, paints it with Fill, adds the
 * Button and puts a Label inside. The scene objects hold all the state, and CaptionOf later finds
 * a caption again by its child name.
 */
#include "engine/services/PanelBuilder.hpp"

namespace rw::panels {

RectTransform* ScreenCanvas(const std::string& name, int sortingOrder, Transform* parent) {
    RectTransform* rt = CreateUIObject(name, parent);
    auto* canvas = rt->object().AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280.0f, 720.0f};
    // Weighs the width and height ratios equally: at 2560x1440 both are 2, so the canvas stays
    // 1280x720 units.
    canvas->matchWidthOrHeight = 0.5f;
    return rt;
}

RectTransform* Area(RectTransform* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 inset) {
    RectTransform* rt = CreateUIObject(name, &parent->transform());
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = glm::vec2(0.0f);
    // The inset applies to both sides: 10 gives a sizeDelta of -20.
    rt->sizeDelta = -2.0f * inset;
    return rt;
}

Image* Fill(RectTransform* rt, glm::vec4 color, bool raycastTarget) {
    auto* img = rt->object().AddComponent<Image>();
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

Text* Label(RectTransform* parent, const std::string& name, const std::string& text, int fontSize, glm::vec4 color,
            TextAnchor alignment) {
    RectTransform* rt = Area(parent, name, {0, 0}, {1, 1});
    auto* t = rt->object().AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    // Keeps the label from taking pointers meant for the button beneath.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(RectTransform* parent, const std::string& name, const std::string& caption, glm::vec2 anchorMin,
                   glm::vec2 anchorMax, glm::vec4 color, int fontSize) {
    RectTransform* rt = Area(parent, name, anchorMin, anchorMax);
    Fill(rt, color, true);
    auto* b = rt->object().AddComponent<Button>();
    // CaptionOf looks up this exact child name.
    Label(rt, "Text", caption, fontSize);
    return b;
}

Text* CaptionOf(Button* button) {
    if (!button) return nullptr;
    Transform* t = button->transform().Find("Text");
    return t ? t->object().GetComponent<Text>() : nullptr;
}

}  // namespace rw::panels
