/*
 * Keeps the two character controllers, the two camera objects and the enter/exit player agreeing
 * on one view. SetThirdPerson makes the whole switch; it runs once at start with the authored
 * value and again through Toggle at each camera button event heard while enabled.
 */
#include "control/shared/QHX_CharacterView.hpp"

#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/render/Components.hpp"

RW_REGISTER(QHX_CharacterView, t) {
    t.Field("thirdPerson", &QHX_CharacterView::thirdPerson);
    t.Field("firstPersonCamera", &QHX_CharacterView::firstPersonCamera);
    t.Field("thirdPersonCamera", &QHX_CharacterView::thirdPersonCamera);
    t.Method("Toggle", &QHX_CharacterView::Toggle);
}

void QHX_CharacterView::SetThirdPerson(bool on) {
    thirdPerson = on;
    auto* fps = GetComponent<QHX_FPSCharacterController>();
    auto* tps = GetComponent<QHX_TPSCharacterController>();
    if (fps) fps->SetEnabled(!on);
    if (tps) tps->SetEnabled(on);
    rw::SceneObject* first = firstPersonCamera.Get();
    rw::SceneObject* third = thirdPersonCamera.Get();
    // The first-person camera should be active exactly when on is false, so equality means it is
    // in the wrong state. A camera already right is not switched again.
    if (first && first->activeSelf() == on) first->SetActive(!on);
    if (third) {
        if (auto* follow = third->GetComponent<QHX_TPSCameraController>()) follow->target = tps;
        if (third->activeSelf() != on) third->SetActive(on);
    }
    if (auto* player = GetComponent<QHX_EnterExitPlayer>()) {
        // The enter/exit player must learn of the switch too, or it would keep the camera of the
        // view just left.
        player->isTPSController = on;
        rw::SceneObject* cam = on ? third : first;
        player->characterCamera = cam ? cam->GetComponent<rw::Camera>() : nullptr;
    }
}

void QHX_CharacterView::OnStarted() { SetThirdPerson(thirdPerson); }

void QHX_CharacterView::OnEnabled() {
    // Only heard while on foot: in a car the character's object is inactive.
    ZEVO_InputManager::OnChangedCamera.Subscribe(this, [this] { Toggle(); });
}

void QHX_CharacterView::OnDisabled() { ZEVO_InputManager::OnChangedCamera.UnsubscribeOwner(this); }
