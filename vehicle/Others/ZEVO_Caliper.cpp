/*
 * On creation a pivot is placed under the wheel collider and the caliper under the pivot; each
 * late frame then poses only the pivot, so the caliper keeps its authored offset from it.
 */
#include "vehicle/Others/ZEVO_Caliper.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_Caliper, t) { t.Field("wheelCollider", &ZEVO_Caliper::wheelCollider); }

ZEVO_Caliper::ZEVO_Caliper() = default;
ZEVO_Caliper::~ZEVO_Caliper() = default;

void ZEVO_Caliper::OnCreated() {
    ZEVO_WheelCollider* wheel = wheelCollider.Get();
    if (!wheel) {
        rw::Log::Error("Wheel of the caliper " + name() + " is not selected, disabling this caliper!");
        SetEnabled(false);
        return;
    }
    rw::SceneObject* pivot = rw::SceneObject::Create("Pivot_" + name());
    // The pivot keeps its local pose and so lands in the wheel's frame, while the caliper keeps
    // its world pose and stays where it was placed.
    pivot->transform().SetParent(&wheel->transform(), false);
    transform().SetParent(&pivot->transform(), true);
    defLocalRotation = pivot->transform().localRotation();
    newPivot = pivot;
}

void ZEVO_Caliper::OnLateFrame() {
    ZEVO_WheelCollider* wheel = wheelCollider.Get();
    rw::SceneObject* pivot = newPivot.Get();
    if (!wheel || !pivot) return;
    rw::SceneObject* model = wheel->wheelModel.Get();
    rw::WheelCollider* wc = wheel->WheelCollider();
    if (!model || !wc) return;
    const float side = wheel->transform().localPosition().x >= 0.0f ? 1.0f : -1.0f;
    rw::Transform& p = pivot->transform();
    p.SetPosition(model->transform().position());
    // This does not add up over frames, because SetPosition has just reset the pivot: a
    // suspensionDistance of 0.2 puts it 0.1 above the model.
    p.SetLocalPosition(p.localPosition() + glm::vec3(0.0f, wc->suspensionDistance * 0.5f, 0.0f));
    p.SetLocalRotation(defLocalRotation * rw::Mathf::Euler(side * wheel->caster, wc->steerAngle, side * wheel->camber));
}
