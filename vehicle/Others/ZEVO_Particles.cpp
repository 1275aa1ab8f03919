/*
 * Drives pooled particle emitters from the vehicle's contacts and wheel state. OnStarted fills the
 * pools and needs the car controller for the wheel ones. OnFrame then switches the wheel emitters
 * from each wheel's current state, while the collision callbacks move idle body emitters to the
 * contact points and play them. Slip emitters are chosen by ground index, so their lists must stay
 * in the order of the ground materials.
 */
#include "vehicle/Others/ZEVO_Particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Others/ZEVO_WheelSlipParticles.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_Particles, t) {
    t.Field("contactSparkleTemplate", &ZEVO_Particles::contactSparkleTemplate);
    t.Field("scratchSparkleTemplate", &ZEVO_Particles::scratchSparkleTemplate);
    t.Field("wheelSparkleTemplate", &ZEVO_Particles::wheelSparkleTemplate);
    t.Field("collisionFilter", &ZEVO_Particles::collisionFilter);
    t.Field("maximumContactSparkle", &ZEVO_Particles::maximumContactSparkle);
}

ZEVO_Particles::ZEVO_Particles() = default;
ZEVO_Particles::~ZEVO_Particles() = default;

namespace {

const glm::quat kIdentity(1, 0, 0, 0);

// A copy of the template at pos under parent; its first emitter with emission off.
rw::ParticleSystem* SpawnEmitter(const rw::ObjectTemplate& tmpl, const glm::vec3& pos, rw::Transform* parent) {
    rw::SceneObject* copy = rw::Instantiate(tmpl, pos, kIdentity, parent);
    if (!copy) return nullptr;
    rw::ParticleSystem* p = copy->GetComponentInChildren<rw::ParticleSystem>(true);
    // Emission starts off so that a fresh copy shows nothing until a contact or a wheel's state
    // switches it on.
    if (p) p->emissionEnabled = false;
    return p;
}

void SetEmission(rw::ParticleSystem* p, bool on) {
    // Accepts null, so callers can pass an unresolved reference straight in, and writes the flag
    // only when it changes.
    if (p && p->emissionEnabled != on) p->emissionEnabled = on;
}

}  // namespace

void ZEVO_Particles::OnStarted() {
    ZEVO_Component::OnStarted();
    const glm::vec3 here = transform().position();
    // A list that already holds emitters is left as it is. Copies without an emitter are not
    // added, so the pool can end up smaller than maximumContactSparkle.
    if (contactSparkleTemplate && contactSparkeList.empty())
        for (int i = 0; i < maximumContactSparkle; ++i)
            if (rw::ParticleSystem* p = SpawnEmitter(*contactSparkleTemplate, here, &transform()))
                contactSparkeList.emplace_back(p);
    if (scratchSparkleTemplate && scratchSparkeList.empty())
        for (int i = 0; i < maximumContactSparkle; ++i)
            if (rw::ParticleSystem* p = SpawnEmitter(*scratchSparkleTemplate, here, &transform()))
                scratchSparkeList.emplace_back(p);

    ZEVO_CarController* root = CarController();
    if (!root) return;
    const auto& wheels = root->AllWheelColliders();
    // These emitters are parented to their wheel and travel with it, unlike the two body pools,
    // which hang on this object and are moved to a contact point when used.
    if (wheelSparkleTemplate && wheelSparkleList.empty())
        for (const auto& ref : wheels)
            if (ZEVO_WheelCollider* w = ref.Get())
                wheelSparkleList.emplace_back(
                    SpawnEmitter(*wheelSparkleTemplate, w->transform().position(), &w->transform()));

    wheelParticles.clear();
    ZEVO_GroundMaterials* gm = ZEVOGroundMaterials();
    // An entry is added even for a missing wheel or without ground materials. Its emitter list is
    // then empty and both of its methods do nothing.
    for (const auto& ref : wheels) {
        ZEVO_WheelCollider* w = ref.Get();
        WheelParticles entry;
        entry.wheelCollider = w;
        if (w && gm) {
            for (const auto& ground : gm->frictions) {
                auto tmpl = ground.groundParticles.empty()
                                ? nullptr
                                : rw::Assets::Get<rw::ObjectTemplate>(ground.groundParticles);
                rw::SceneObject* copy = tmpl ? rw::Instantiate(*tmpl, here, transform().rotation()) : nullptr;
                if (!copy) {
                    entry.allWheelParticles.emplace_back(nullptr);  // keeps the ground indices aligned
                    continue;
                }
                if (auto* p = copy->GetComponentInChildren<rw::ParticleSystem>(true)) p->emissionEnabled = false;
                copy->transform().SetParent(&w->transform(), true);
                // Clearing the local pose after parenting puts the emitter at the wheel's origin,
                // whatever pose it was created with.
                copy->transform().SetLocalPosition(glm::vec3(0.0f));
                copy->transform().SetLocalRotation(kIdentity);
                auto* slip = copy->GetComponentInChildren<ZEVO_WheelSlipParticles>(true);
                // A template may lack the slip component. It is added here because the wheel
                // entries drive their emitters only through its Emit.
                if (!slip) slip = copy->AddComponent<ZEVO_WheelSlipParticles>();
                entry.allWheelParticles.emplace_back(slip);
            }
        }
        wheelParticles.push_back(std::move(entry));
    }
}

void ZEVO_Particles::OnFrame() {
    ZEVO_CarController* root = CarController();
    if (root && !wheelSparkleList.empty()) {
        const auto& wheels = root->AllWheelColliders();
        for (size_t i = 0; i < wheels.size() && i < wheelSparkleList.size(); ++i) {
            ZEVO_WheelCollider* w = wheels[i].Get();
            rw::ParticleSystem* sparks = wheelSparkleList[i].Get();
            if (!w || !sparks) continue;
            rw::WheelCollider* wc = w->WheelCollider();
            const bool attached = wc && wc->enabled();
            // Sparks need a deflated tyre and at least 250 rpm. The absolute value makes reverse
            // count too: -300 rpm sparks, 200 rpm does not.
            SetEmission(sparks, attached && w->deflated && std::fabs(wc->rpm()) >= 250.0f);
        }
    }
    for (WheelParticles& entry : wheelParticles) {
        ZEVO_WheelCollider* w = entry.wheelCollider.Get();
        rw::WheelCollider* wc = w ? w->WheelCollider() : nullptr;
        // The state is evaluated anew each frame, so a wheel that stops skidding, is disabled or
        // no longer resolves has its emitters told to stop.
        if (wc && wc->enabled() && w->isSkidding)
            entry.EnableParticleByIndex(w->groundIndex, w->CurrentTotalSlip(), w->totalWheelTemp);
        else entry.DisableParticles();
    }
}

void ZEVO_Particles::WheelParticles::EnableParticleByIndex(int index, float slip, float temperature) {
    // Maps 20..125 degrees to 0..1. A slip of 0.8 at 72.5 degrees gives heat 0.5 and strength 0.4,
    // while a tyre at 20 or below emits with strength 0.
    const float heat = std::clamp((temperature - 20.0f) / 105.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < allWheelParticles.size(); ++i) {
        ZEVO_WheelSlipParticles* p = allWheelParticles[i].Get();
        if (!p) continue;
        // An index outside the list, such as -1, matches no emitter and so turns them all off.
        if (static_cast<int>(i) == index) p->Emit(true, slip * heat);
        else p->Emit(false, 0.0f);
    }
}

void ZEVO_Particles::WheelParticles::DisableParticles() {
    for (auto& ref : allWheelParticles)
        if (ZEVO_WheelSlipParticles* p = ref.Get()) p->Emit(false, 0.0f);
}

void ZEVO_Particles::SetRateMultiplier(rw::ParticleSystem& emitter, float multiplier) {
    // The rate is stored only on an emitter's first use, so multipliers never compound: an
    // authored rate of 10 with multiplier 2 and later 3 gives 20 and then 30, not 60.
    auto [it, fresh] = authoredRate_.try_emplace(&emitter, emitter.emissionRate);
    (void)fresh;
    emitter.emissionRate = it->second * multiplier;
}

void ZEVO_Particles::OnCollision(const rw::Contact& collision) {
    if (!enabled() || collision.contactCount() == 0 || glm::length(collision.relativeVelocity) < 5.0f) return;
    for (const auto& ref : contactSparkeList) {
        rw::ParticleSystem* p = ref.Get();
        // The first idle emitter takes the hit and the loop ends there. When all of them are still
        // playing, the hit gets no sparks.
        if (!p || p->isPlaying()) continue;
        p->transform().SetPosition(collision.GetContact(0).point);
        // Harder hits spark more densely: an impulse of 1000 doubles the authored rate and 250
        // halves it.
        SetRateMultiplier(*p, glm::length(collision.impulse) / 500.0f);
        p->emissionEnabled = true;
        p->Play();
        return;
    }
}

void ZEVO_Particles::OnContactStay(const rw::Contact& collision) {
    if (!enabled()) return;
    const float speed = glm::length(collision.relativeVelocity);
    if (collision.contactCount() == 0 || speed < 2.0f) {
        for (const auto& ref : scratchSparkeList) SetEmission(ref.Get(), false);
        return;
    }
    rw::SceneObject* other = collision.object();
    // The filter holds one bit per layer, so layer 3 tests the value 8. Masking with 31 keeps the
    // shift within 32 bits, and the default filter of -1 accepts every layer.
    if (!other || (static_cast<unsigned>(collisionFilter) & (1u << (other->layer() & 31))) == 0) return;
    // Contact point i belongs to emitter i. With 8 points and 5 emitters the last three points get
    // no sparks, and a point whose emitter is still playing is skipped for this step.
    for (int i = 0; i < collision.contactCount() && i < static_cast<int>(scratchSparkeList.size()); ++i) {
        rw::ParticleSystem* p = scratchSparkeList[static_cast<size_t>(i)].Get();
        if (!p || p->isPlaying()) continue;
        p->transform().SetPosition(collision.GetContact(i).point);
        p->emissionEnabled = true;
        SetRateMultiplier(*p, speed);
        p->Play();
    }
}

void ZEVO_Particles::OnContactEnd(const rw::Contact&) {
    if (!enabled()) return;
    // The ended contact isn't examined: the whole scratch pool stops, and a contact that still
    // lasts can restart its emitters through OnContactStay.
    for (const auto& ref : scratchSparkeList) {
        rw::ParticleSystem* p = ref.Get();
        if (!p) continue;
        // OnContactStay may have cleared this flag on a slow contact, so it is set again before
        // the emitter is stopped.
        p->emissionEnabled = true;
        p->Stop();
    }
}

void ZEVO_Particles::RegisterInto(ZEVO_CarController& root) { root.Particles(this); }
