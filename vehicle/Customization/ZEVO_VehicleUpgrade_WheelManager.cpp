/*
 * Swaps the car's wheels for rims from the wheel catalogue and can undo it. Change looks up an
 * index and hands the template to ChangeWheels, which hides the car's own meshes, mounts a rim
 * under each wheel model and fits the physics radius. What it altered is remembered in
 * switchedOff_ and originalRadius_, which pile up over several swaps until Restore plays them back
 * and empties them.
 */
#include "vehicle/Customization/ZEVO_VehicleUpgrade_WheelManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Base/ZEVO_GetBounds.hpp"
#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"
#include "vehicle/Settings/ZEVO_ChangableWheels.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_VehicleUpgrade_WheelManager, t) {
    t.Field("wheelIndex", &ZEVO_VehicleUpgrade_WheelManager::wheelIndex);
    t.Field("defaultWheelIndex", &ZEVO_VehicleUpgrade_WheelManager::defaultWheelIndex);
    t.Method("Restore", &ZEVO_VehicleUpgrade_WheelManager::Restore);
}

ZEVO_VehicleUpgrade_WheelManager::~ZEVO_VehicleUpgrade_WheelManager() = default;

namespace {

// Gathers descendants by their own active flag, even below an inactive parent, and leaves out the
// starting object. Parts that were already off are not listed, so a restore doesn't turn them on.
void CollectActiveBelow(rw::SceneObject& o, std::vector<rw::SceneObject*>& out) {
    for (const auto& c : o.children()) {
        if (!c) continue;
        if (c->activeSelf()) out.push_back(c.get());
        CollectActiveBelow(*c, out);
    }
}

}  // namespace

void ZEVO_VehicleUpgrade_WheelManager::Initialize() {
    ZEVO_CarController* car = CarController();
    // The hidden copy is made once, from the first wheel that has a model, and is reset to a
    // neutral pose under this manager's object.
    if (!defaultWheelObj && car) {
        for (auto& w : car->AllWheelColliders()) {
            if (!w || !w->wheelModel) continue;
            rw::SpawnOptions o;
            o.parent = &object().transform();
            o.worldPositionStays = false;
            if (rw::SceneObject* copy = rw::Instantiate(*w->wheelModel.Get(), o)) {
                copy->transform().SetLocalPosition(glm::vec3(0.0f));
                copy->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
                copy->transform().SetLocalScale(glm::vec3(1.0f));
                defaultWheelObj = rw::Ref<rw::SceneObject>(copy);
            }
            break;
        }
    }
    if (defaultWheelObj) defaultWheelObj->SetActive(false);
    defaultWheelIndex = -1;
    ZEVO_CustomizationLoadout* l = Loadout();
    if (!l) return;
    wheelIndex = l->wheel;
    if (wheelIndex == -1) {
        Restore();
        return;
    }
    // An index outside the catalogue shows the car's own wheels and is kept.
    const int kept = wheelIndex;
    // Restore resets wheelIndex, hence the saved copy: with 8 catalogue entries and a stored 12,
    // the car shows its own wheels while wheelIndex stays 12.
    if (!Change(wheelIndex)) {
        Restore();
        wheelIndex = kept;
    }
}

bool ZEVO_VehicleUpgrade_WheelManager::Change(int index) {
    ZEVO_ChangableWheels* catalogue = ZEVOChangableWheels();
    // Negative indices are refused as well, so -1 has to be handled by the caller before it gets
    // here.
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->wheels.size())) {
        rw::Log::Error("ZEVO_ChangableWheels doesn't have wheelIndex " + std::to_string(index));
        return false;
    }
    const auto& entry = catalogue->wheels[static_cast<size_t>(index)];
    if (!entry.wheel) {
        rw::Log::Error("ZEVO_ChangableWheels wheel at index " + std::to_string(index) + " is null");
        return false;
    }
    ChangeWheels(entry.wheel.get(), true);
    return true;
}

void ZEVO_VehicleUpgrade_WheelManager::UpdateWheel(int index) {
    wheelIndex = index;
    if (index == -1) {
        Restore();
        // Restore has just copied defaultWheelIndex into wheelIndex; this makes it -1 whatever
        // that field holds.
        wheelIndex = -1;
        // Picking the car's own wheels is stored like picking no spoiler.
        RefreshAndSave();
        return;
    }
    if (Change(index)) RefreshAndSave();
}

void ZEVO_VehicleUpgrade_WheelManager::UpdateWheelWithoutSave(int index) {
    wheelIndex = index;
    if (index == -1) {
        Restore();
        wheelIndex = -1;
        return;
    }
    Change(index);
}

void ZEVO_VehicleUpgrade_WheelManager::DestroyRims() {
    for (auto& r : instantiatedWheels) {
        if (!r) continue;
        // Takes the rim out of sight at once, whether or not Destroy removes it within this call.
        r->SetActive(false);
        rw::Object::Destroy(r.Get());
    }
    instantiatedWheels.clear();
}

void ZEVO_VehicleUpgrade_WheelManager::ChangeWheels(const rw::ObjectTemplate* wheel, bool applyRadius) {
    ZEVO_CarController* car = CarController();
    // Checked before DestroyRims, so the rims in place survive a call that could not mount new
    // ones.
    if (!wheel || !car || car->AllWheelColliders().empty()) return;
    DestroyRims();
    for (auto& w : car->AllWheelColliders()) {
        if (!w || !w->wheelModel) continue;
        rw::SceneObject& model = *w->wheelModel.Get();
        // The car's own rim and tyre meshes go dark; only these come back on restore.
        std::vector<rw::SceneObject*> active;
        // Must come before the new rim is created under the same model, or the rim would be
        // collected and switched off too. On a later swap the car's own meshes are already off and
        // are not listed twice.
        CollectActiveBelow(model, active);
        for (rw::SceneObject* o : active) {
            o->SetActive(false);
            switchedOff_.emplace_back(o);
        }
        rw::SceneObject* rim =
            rw::Instantiate(*wheel, model.transform().position(), model.transform().rotation(), &model.transform());
        if (!rim) continue;
        rim->transform().SetLocalPosition(glm::vec3(0.0f));
        rim->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        rim->SetActive(true);
        instantiatedWheels.emplace_back(rim);
        if (w->object().transform().localPosition().x > 0.0f) {  // a right-hand wheel: mirror the rim
            // Flipping the sign of x turns a scale of (1, 1, 1) into (-1, 1, 1).
            glm::vec3 s = rim->transform().localScale();
            s.x = -s.x;
            rim->transform().SetLocalScale(s);
        }
        if (applyRadius) {
            rw::WheelCollider* physics = w->WheelCollider();
            const float extent = ZEVO_GetBounds::MaxBoundsExtent(rim->transform());
            if (!physics || extent <= 0.0f) continue;  // a rim without size keeps the wheel's radius
            // Only the first radius seen for a collider is kept. If the car's own is 0.34 and two
            // swaps set 0.36 and then 0.38, the entry still says 0.34, and Restore returns to
            // that.
            bool known = false;
            for (auto& [c, r] : originalRadius_) known = known || c.Get() == physics;
            if (!known) originalRadius_.emplace_back(rw::Ref<rw::WheelCollider>(physics), physics->radius);
            physics->radius = extent;
        }
    }
}

// Emptying both lists lets the next swap record the car's own state anew, and makes a second
// Restore in a row harmless. Objects and colliders that are gone by now are skipped.
void ZEVO_VehicleUpgrade_WheelManager::Restore() {
    wheelIndex = defaultWheelIndex;
    DestroyRims();
    for (auto& o : switchedOff_)
        if (o) o->SetActive(true);
    switchedOff_.clear();
    for (auto& [c, r] : originalRadius_)
        if (c) c->radius = r;
    originalRadius_.clear();
}

// Rims hang under the wheel models, not under this manager, so they are removed explicitly. The
// car's own meshes and radii are not put back here; that is left to Restore.
void ZEVO_VehicleUpgrade_WheelManager::OnDestroyed() {
    DestroyRims();
    if (defaultWheelObj) rw::Object::Destroy(defaultWheelObj.Get());
    ZEVO_UpgradeComponent::OnDestroyed();
}
