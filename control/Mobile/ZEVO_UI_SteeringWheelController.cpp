/*
 * Turns a finger circling an on-screen wheel into a steering value. The pointer callbacks only
 * record the touch point and the pressed flag; OnLateFrame does the turning, the spring back to
 * centre, the drawing and the final value. The wheel angle is built up from per-frame changes
 * rather than read from the finger's position, so it can exceed half a turn if the maximum allows.
 * PointerDown must set the centre and the starting angle before the first change is measured.
 */
#include "control/Mobile/ZEVO_UI_SteeringWheelController.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/core/Engine.hpp"

RW_REGISTER(ZEVO_UI_SteeringWheelController, t) {
    t.Field("steeringWheelMaximumsteerAngle", &ZEVO_UI_SteeringWheelController::steeringWheelMaximumsteerAngle);
    t.Field("steeringWheelResetPosSpeed", &ZEVO_UI_SteeringWheelController::steeringWheelResetPosSpeed);
    t.Field("steeringWheelCenterDeadZoneRadius", &ZEVO_UI_SteeringWheelController::steeringWheelCenterDeadZoneRadius);
}

// The result is unsigned, 0 to 180 degrees: (3, 0) and (-3, 0) both give 90, so the caller has to
// work out the side. A zero or non-finite offset gives 0, and the clamp keeps rounding errors from
// pushing acos out of its domain.
float ZEVO_UI_SteeringWheelController::AngleFromUp(glm::vec2 d) {
    const float len = glm::length(d);
    if (!(len > 0.0f) || !std::isfinite(len)) return 0.0f;
    const float c = std::clamp(d.y / len, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

// Rounds the ratio to two decimals: 100 of 270 degrees is 37.04 percent and becomes 0.37. An exact
// half such as 33.75 of 270, 12.5 percent, becomes 0.12. A zero maximum gives 0 instead of a
// division by zero.
float ZEVO_UI_SteeringWheelController::InputForAngle(float angle, float maximumAngle) {
    if (!(std::abs(maximumAngle) > 0.0f) || !std::isfinite(angle)) return 0.0f;
    const double v = static_cast<double>(angle) / static_cast<double>(maximumAngle) * 100.0;
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);  // halves go to the even neighbour
    const double r = std::nearbyint(v);
    // The rounding mode affects the whole thread, so the caller's mode is put back.
    std::fesetround(old);
    return static_cast<float>(r / 100.0);
}

void ZEVO_UI_SteeringWheelController::FindCentre() {
    if (rw::RectTransform* r = steeringWheelRect.Get()) {
        r->Refresh();
        steeringWheelCenter = rw::RectTransformUtility::WorldToScreenPoint(r->transform().position());
    }
}

void ZEVO_UI_SteeringWheelController::OnCreated() {
    steeringWheelTexture = GetComponent<rw::Image>();
    if (steeringWheelRect.Get() && !steeringWheelTexture.Get()) return;
    rw::Image* image = steeringWheelTexture.Get();
    if (!image) return;
    steeringWheelRect = image->rectTransform();
    steeringWheelCanvasGroup = image->GetComponent<rw::CanvasGroup>();
    FindCentre();
    rw::EventTrigger* trigger = GetComponent<rw::EventTrigger>();
    if (!trigger) trigger = object().AddComponent<rw::EventTrigger>();
    eventTrigger = trigger;
    trigger->AddListener(rw::EventTriggerType::PointerDown, [this](rw::PointerEventData& e) { PointerDown(e); });
    trigger->AddListener(rw::EventTriggerType::Drag, [this](rw::PointerEventData& e) { Drag(e); });
    trigger->AddListener(rw::EventTriggerType::EndDrag, [this](rw::PointerEventData&) { Release(); });
    // A tap that never became a drag lets go of the wheel too.
    trigger->AddListener(rw::EventTriggerType::PointerUp, [this](rw::PointerEventData&) { Release(); });
}

void ZEVO_UI_SteeringWheelController::PointerDown(const rw::PointerEventData& e) {
    // The canvas may have been laid out anew since creation.
    FindCentre();
    steeringWheelPressed = true;
    steeringWheelTouchPos = e.position;
    // Measuring from the press point means that touching the wheel anywhere does not make it jump.
    steeringWheelTempAngle = AngleFromUp(steeringWheelTouchPos - steeringWheelCenter);
}

void ZEVO_UI_SteeringWheelController::Drag(const rw::PointerEventData& e) { steeringWheelTouchPos = e.position; }

void ZEVO_UI_SteeringWheelController::Release() { steeringWheelPressed = false; }

// Only the press and the output are cleared; a wheel left turned keeps its angle and springs back
// in OnLateFrame.
void ZEVO_UI_SteeringWheelController::OnEnabled() {
    Release();
    input = 0.0f;
}

void ZEVO_UI_SteeringWheelController::OnDisabled() {
    Release();
    input = 0.0f;
}

void ZEVO_UI_SteeringWheelController::OnLateFrame() {
    rw::RectTransform* rect = steeringWheelRect.Get();
    rw::SceneObject* imageObject = steeringWheelTexture.Get() ? &steeringWheelTexture.Get()->object() : &object();
    if (!steeringWheelCanvasGroup.Get() || !rect) {
        if (imageObject->activeSelf()) imageObject->SetActive(false);
        return;
    }
    if (!imageObject->activeSelf()) imageObject->SetActive(true);

    bool rotate = true;
    if (steeringWheelPressed) {
        const glm::vec2 d = steeringWheelTouchPos - steeringWheelCenter;
        steeringWheelNewAngle = AngleFromUp(d);
        // Close to the centre a tiny move swings the angle widely, so changes there are ignored.
        // The reference angle is still updated below, which avoids a jump when the finger leaves
        // the zone.
        if (glm::length(d) > steeringWheelCenterDeadZoneRadius) {
            const float change = steeringWheelNewAngle - steeringWheelTempAngle;
            // Clockwise motion increases the angle from up on the right half and decreases it on
            // the left. Going from 30 to 50 on the right adds 20, and going from 50 to 30 on the
            // left adds 20 as well.
            if (steeringWheelTouchPos.x > steeringWheelCenter.x) steeringWheelAngle += change;
            else steeringWheelAngle -= change;
        }
        steeringWheelAngle =
            std::clamp(steeringWheelAngle, -steeringWheelMaximumsteerAngle, steeringWheelMaximumsteerAngle);
        steeringWheelTempAngle = steeringWheelNewAngle;
    } else {
        const float size = std::abs(steeringWheelAngle);
        if (size <= std::numeric_limits<float>::epsilon() * 8.0f) {
            // centred
        } else if (size < steeringWheelResetPosSpeed) {
            // Within one reset speed of the centre the wheel snaps to 0. The input is 0 in this
            // frame already, while the picture is turned in the next one through the centred
            // branch.
            steeringWheelAngle = 0.0f;
            rotate = false;
        } else {
            // A reset speed of 5 and a 0.02 s frame give a step of 10 degrees, so 100 becomes 90.
            // The max and min stop the wheel from overshooting the centre.
            const float step = steeringWheelResetPosSpeed * 100.0f * rw::Time::deltaTime();
            steeringWheelAngle = steeringWheelAngle > 0.0f ? std::max(0.0f, steeringWheelAngle - step)
                                                           : std::min(0.0f, steeringWheelAngle + step);
        }
    }
    if (rotate) rect->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -steeringWheelAngle));
    input = InputForAngle(steeringWheelAngle, steeringWheelMaximumsteerAngle);
}
