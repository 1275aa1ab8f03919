/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Pointer input is turned into a fraction of the drag area, then into a value through
 * Set, which clamps, redraws and notifies. shown_ holds the value last drawn, so OnFrame can
 * notice writes made straight to the value field.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/Widgets.hpp"

namespace rw {

float Slider::ClampValue(float v) const {
    // The ends may be given in either order, while std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A range running from 10 down to 0 works: value 7 gives
    // -3 / -10 = 0.3.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { Set(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f), true); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    // An equal value still redraws if the field was written directly and not yet shown, but it
    // raises no event.
    if (v == value && shown_ == value) return;
    const bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

// Anchors are fractions of the parent: at 0.25 the fill spans 0 to 0.25 and the handle sits at
// 0.25; reversed, the fill spans 0.75 to 1 and the handle sits at 0.75.
void Slider::UpdateVisuals() {
    shown_ = value;
    const int ax = axis();
    const float n = normalizedValue();
    const bool rev = reversed();
    if (RectTransform* f = fillRect.Get()) {
        f->anchorMin = glm::vec2(0.0f);
        f->anchorMax = glm::vec2(1.0f);
        f->anchorMin[ax] = rev ? 1.0f - n : 0.0f;
        f->anchorMax[ax] = rev ? 1.0f : n;
    }
    if (RectTransform* h = handleRect.Get()) {
        h->anchorMin = glm::vec2(0.0f);
        h->anchorMax = glm::vec2(1.0f);
        h->anchorMin[ax] = h->anchorMax[ax] = rev ? 1.0f - n : n;
    }
}

// Prefers the parent of the handle, then of the fill, because their anchors are relative to it and
// pointer fractions must use the same rectangle.
RectTransform* Slider::DragArea() const {
    for (RectTransform* r : {handleRect.Get(), fillRect.Get()})
        if (r && r->object().parent())
            if (RectTransform* p = r->object().parent()->GetComponent<RectTransform>()) return p;
    return GetComponent<RectTransform>();
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = DragArea();
    if (!area) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return;
    const int ax = axis();
    const Rect r = area->cachedRect();
    if (r.size[ax] <= 0) return;
    // With an area from -100 to 100, a pointer at 20 and an offset of 10, the result is (20 - 10 +
    // 100) / 200 = 0.55.
    const float pos = std::clamp((local[ax] - offset_ - r.min[ax]) / r.size[ax], 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1.0f - pos : pos);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call records the press that OnDrag checks for, so it must come first.
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Clears the offset of an earlier grab, which would shift a press on the track.
    offset_ = 0;
    RectTransform* handle = handleRect.Get();
    RectTransform* area = DragArea();
    if (handle && area && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position)) {
        // Grabbing the handle keeps it under the pointer instead of jumping its centre there.
        glm::vec2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) {
            const Rect hr = handle->cachedRect();
            // The handle and the area have different local spaces, so the centre goes through
            // world space.
            const glm::vec3 centreWorld = handle->transform().TransformPoint(glm::vec3(hr.center(), 0.0f));
            const glm::vec3 centre = area->transform().InverseTransformPoint(centreWorld);
            offset_ = local[axis()] - centre[axis()];
        }
        // Grabbing the handle leaves the value as it is until a drag follows.
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || !IsPressedBy(e.pointerId)) return;
    UpdateDrag(e);
}

// Lets even small movements change the value.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    // Brings a loaded value into range without raising an event.
    value = ClampValue(value);
    UpdateVisuals();
}

void Slider::OnFrame() {
    Selectable::OnFrame();
    // Catches direct writes to the field: with a range of 0 to 10, writing 15 is corrected to 10
    // and drawn, with no event.
    if (value != shown_) {
        value = ClampValue(value);
        UpdateVisuals();
    }
}

RW_REGISTER(Slider, t) {
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::value);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValue);
}

}  // namespace rw
