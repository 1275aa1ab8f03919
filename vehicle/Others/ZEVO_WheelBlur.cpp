/*
 * Builds one entry per wheel at start and then, late in each frame, advances that wheel's spin
 * angle and blur and poses its disc. wheelBlurRenderers and blurIntensity run in parallel, so
 * index i means the same wheel in both and they must be rebuilt together. OnLateFrame and Reload
 * write the material through WriteBlur, and they and Toggle pose the disc through Place. Entries
 * whose disc or wheel has gone are skipped, not removed.
 */
#include "vehicle/Others/ZEVO_WheelBlur.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"

#include <cmath>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Base/ZEVO_GetBounds.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_WheelBlur, t) {
    t.Field("targetMaterial", &ZEVO_WheelBlur::targetMaterial);
    t.Field("offset", &ZEVO_WheelBlur::offset);
    t.Field("scale", &ZEVO_WheelBlur::scale);
    t.Field("rotationSpeed", &ZEVO_WheelBlur::rotationSpeed);
    t.Field("smoothness", &ZEVO_WheelBlur::smoothness);
    t.Method("CreateRenderers", &ZEVO_WheelBlur::CreateRenderers);
    t.Method("Reload", &ZEVO_WheelBlur::Reload);
    t.Method("Toggle", &ZEVO_WheelBlur::Toggle);
}

ZEVO_WheelBlur::ZEVO_WheelBlur() = default;
ZEVO_WheelBlur::~ZEVO_WheelBlur() = default;

void ZEVO_WheelBlur::OnStarted() {
    ZEVO_Component::OnStarted();
    CreateRenderers();
}

void ZEVO_WheelBlur::DestroyRenderers() {
    for (const auto& child : object().children()) rw::Object::Destroy(child.get());
}

void ZEVO_WheelBlur::CreateRenderers() {
    DestroyRenderers();
    // Both lists are emptied before the early returns, so with no car or no wheels there are no
    // entries left that refer to destroyed discs.
    wheelBlurRenderers.clear();
    blurIntensity.clear();
    ZEVO_CarController* root = CarController();
    if (!root) return;
    std::vector<ZEVO_WheelCollider*> wheels = root->GetComponentsInChildren<ZEVO_WheelCollider>(false);
    if (wheels.empty()) return;
    ZEVO_Settings* s = ZEVOSettings();
    const rw::ObjectTemplate* tmpl = s ? s->wheelBlur.get() : nullptr;
    wheelBlurRenderers.resize(wheels.size());
    blurIntensity.assign(wheels.size(), 0.0f);
    for (size_t i = 0; i < wheels.size(); ++i) {
        Wheel& entry = wheelBlurRenderers[i];
        entry.wheelCollider = wheels[i];
        // Without a template the entry keeps its wheel but has no renderer, and the other methods
        // pass over it.
        if (!tmpl) continue;
        rw::SceneObject* copy =
            rw::Instantiate(*tmpl, rw::SpawnOptions{.parent = &transform(), .worldPositionStays = false});
        if (!copy) continue;
        copy->transform().SetLocalPosition(glm::vec3(0.0f));
        copy->transform().SetLocalRotation(Mathf::Identity());
        rw::MeshRenderer* r = copy->GetComponentInChildren<rw::MeshRenderer>(true);
        entry.blurredWheel = r;
        if (r && targetMaterial) r->SetSharedMaterial(targetMaterial);
    }
}

void ZEVO_WheelBlur::Place(Wheel& entry, const glm::vec3& at, float spinDegrees) {
    rw::MeshRenderer* r = entry.blurredWheel.Get();
    ZEVO_WheelCollider* w = entry.wheelCollider.Get();
    // The renderer's parent is what gets moved, so the renderer has to sit directly under the root
    // of its copy.
    rw::Transform* copyRoot = r ? r->transform().parent() : nullptr;
    ZEVO_CarController* root = CarController();
    if (!r || !w || !copyRoot || !root) return;
    rw::WheelCollider* wc = w->WheelCollider();
    const float steer = wc ? wc->steerAngle : 0.0f;
    // The side comes from where the wheel sits in this module's space; the
    // offset is added there, so the pose is written once.
    rw::Transform& module = transform();
    const glm::vec3 local = module.InverseTransformPoint(at);
    const bool right = local.x > 0.0f;
    // The whole offset is negated on the left, not just x. With an x offset of 0.1, a wheel at 0.8
    // is placed at 0.9 and one at -0.8 at -0.9; x of exactly 0 counts as left.
    const glm::vec3 placed = module.TransformPoint(local + (right ? offset : -offset));
    copyRoot->SetPositionAndRotation(placed, root->transform().rotation() * Mathf::Euler(spinDegrees, steer, 0.0f));
    // Must follow the pose write above, which would overwrite the tilt. The pivot is the disc's
    // own position, so camber leans the disc without moving it, with opposite signs on the two
    // sides.
    if (w->camber != 0.0f) copyRoot->RotateAround(placed, root->transform().forward(), right ? w->camber : -w->camber);
    // The facing goes on the renderer, below the root that spins and steers, so the two rotations
    // stay separate.
    static const glm::quat kFacingRight = Mathf::Euler(0.0f, 180.0f, 90.0f);
    static const glm::quat kFacingLeft = Mathf::Euler(0.0f, 0.0f, 90.0f);
    const glm::quat& facing = right ? kFacingRight : kFacingLeft;
    if (r->transform().localRotation() != facing) r->transform().SetLocalRotation(facing);
    if (r->transform().localScale() != glm::vec3(scale)) r->transform().SetLocalScale(glm::vec3(scale));
}

void ZEVO_WheelBlur::WriteBlur(Wheel& entry, rw::Material& m, float intensity) {
    // A resting wheel keeps its blur value: the material is written again only when the value
    // changed or anything else wrote to the material since.
    if (entry.blurMaterialId == m.InstanceId() && entry.blurVersion == m.version() && entry.blurWritten == intensity) return;
    m.SetFloat("_BlurIntensity", intensity);
    entry.blurMaterialId = m.InstanceId();
    // Read after SetFloat, so that this write is not taken for someone else's on the next call.
    entry.blurVersion = m.version();
    entry.blurWritten = intensity;
}

void ZEVO_WheelBlur::OnLateFrame() {
    const float dt = rw::Time::deltaTime();
    for (size_t i = 0; i < wheelBlurRenderers.size(); ++i) {
        Wheel& entry = wheelBlurRenderers[i];
        rw::MeshRenderer* r = entry.blurredWheel.Get();
        ZEVO_WheelCollider* w = entry.wheelCollider.Get();
        if (!r || !w) continue;
        rw::WheelCollider* wc = w->WheelCollider();
        rw::SceneObject* model = w->wheelModel.Get();
        if (!wc || !model) continue;
        // Each rpm adds 1.2 degrees per second to the angle, a fifth of the true 6. At 500 rpm
        // that is 600 degrees per second, which a rotationSpeed of 0.25 turns into 150 on the
        // disc.
        const float rpm = wc->rpm();
        // Wrapped to one turn so the angle stays precise on a long drive.
        entry.wheelRPM += dt * (rpm * 6.0f / 5.0f);
        // The wrap point allows for the later multiplication: at 0.25 it is 1440, and 1440 × 0.25
        // is one full turn, so the disc does not jump. The test also keeps zero out of the
        // division.
        if (rotationSpeed > 0.0f) entry.wheelRPM = Mathf::Repeat(entry.wheelRPM, 360.0f / rotationSpeed);
        // The target is not capped: 1000 rpm aims at 0.5 and 3000 rpm at 1.5. The clamp stops a
        // long frame from overshooting; 0.1 s at a smoothness of 20 gives 2, which becomes 1 and
        // lands on the target.
        blurIntensity[i] += (std::fabs(rpm / 2000.0f) - blurIntensity[i]) * Mathf::Clamp(dt * smoothness, 0.0f, 1.0f);
        if (rw::Material* m = r->material()) WriteBlur(entry, *m, blurIntensity[i]);
        Place(entry, model->transform().position(), entry.wheelRPM * rotationSpeed);
    }
}

void ZEVO_WheelBlur::Reload() {
    for (size_t i = 0; i < wheelBlurRenderers.size(); ++i) {
        Wheel& entry = wheelBlurRenderers[i];
        rw::MeshRenderer* r = entry.blurredWheel.Get();
        ZEVO_WheelCollider* w = entry.wheelCollider.Get();
        if (!r || !w) continue;
        entry.wheelRPM = 0.0f;
        if (i < blurIntensity.size()) blurIntensity[i] = 0.0f;
        if (rw::Material* m = r->material()) WriteBlur(entry, *m, 0.0f);
        rw::SceneObject* model = w->wheelModel.Get();
        // A wheel without a model is still placed here, at its collider, whereas OnLateFrame skips
        // it.
        Place(entry, model ? model->transform().position() : w->transform().position(), 0.0f);
    }
}

void ZEVO_WheelBlur::Toggle() {
    for (Wheel& entry : wheelBlurRenderers) {
        ZEVO_WheelCollider* w = entry.wheelCollider.Get();
        rw::SceneObject* model = w ? w->wheelModel.Get() : nullptr;
        if (!model) continue;
        Place(entry, ZEVO_GetBounds::GetBoundsCenter(model->transform()), entry.wheelRPM);
    }
}

void ZEVO_WheelBlur::RegisterInto(ZEVO_CarController& root) {
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->WheelBlur(this);
}
