/*
 * Drives the mission arrow that hangs below the player's camera. Each frame OnFrame checks the
 * setting and calls Indicator, which gets the arrow and the vehicle camera, reads player and
 * mission from the gameplay manager, and then aims or hides the arrow. Both lookups are cached in
 * the registered fields and run again when the cached reference is empty, so parts that turn up
 * late are still found.
 */
#include "game/Cameras/KAMO_Camera.hpp"

#include <algorithm>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Components.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_SceneManager.hpp"
#include "game/Misc/KAMO_ArrowIndicator.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(KAMO_Camera, t) {
    t.Field("zevoCamera", &KAMO_Camera::zevoCamera);
    t.Field("arrowIndicator", &KAMO_Camera::arrowIndicator);
}

namespace {
// One log line per object and problem, however many frames it lasts.
void LogOnce(const rw::Component& c, const char* what, const std::string& text) {
    // The key joins the problem text and the object's instance id, so two cameras with the same
    // problem log one line each.
    rw::Log::Once(rw::LogLevel::Error, std::string(what) + std::to_string(c.object().InstanceId()), text);
}
}  // namespace

ZEVO_Camera* KAMO_Camera::ZEVOCamera() {
    if (ZEVO_Camera* c = zevoCamera.Get()) return c;
    zevoCamera = GetComponent<ZEVO_Camera>();
    return zevoCamera.Get();
}

KAMO_ArrowIndicator* KAMO_Camera::ArrowIndicator() {
    if (KAMO_ArrowIndicator* a = arrowIndicator.Get(); a && !a->IsDestroyPending()) return a;
    auto tmpl = KAMO_Settings::Instance()->arrowForPlayer;
    if (!tmpl) return nullptr;
    rw::Camera* cam = GetComponentInChildren<rw::Camera>(true);
    if (!cam) return nullptr;
    rw::SpawnOptions opts;
    opts.parent = &cam->transform();
    opts.worldPositionStays = false;
    rw::SceneObject* made = rw::Instantiate(*tmpl, opts);
    if (!made) return nullptr;
    // Clears the template's own local offset and turn, so the arrow starts exactly at the camera.
    made->transform().SetLocalPosition(glm::vec3(0.0f));
    made->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    KAMO_ArrowIndicator* arrow = made->GetComponentInChildren<KAMO_ArrowIndicator>(true);
    if (!arrow) {
        LogOnce(
            *this, "KAMO_Camera arrow type ",
            "The arrow template \"" + tmpl->assetName + "\" has no KAMO_ArrowIndicator; no mission arrow is shown!");
        // Nothing is cached on this path, so the next frame tries again; without the destroy, a
        // useless copy would pile up each frame.
        rw::Object::Destroy(made);
        return nullptr;
    }
    arrow->root = &cam->object();
    arrowIndicator = arrow;
    return arrow;
}

void KAMO_Camera::OnFrame() {
    if (!KAMO_Settings::Instance()->showArrowIndicator) return;
    Indicator();
}

void KAMO_Camera::Indicator() {
    KAMO_SceneManager* hub = SceneManager();
    if (!hub) return;
    // Without an arrow (no template, or no camera to carry it) or a vehicle camera there is nothing to aim.
    KAMO_ArrowIndicator* arrow = ArrowIndicator();
    if (!arrow) {
        LogOnce(*this, "KAMO_Camera arrow ",
                "Arrow indicator couldn't be made for " + object().name() +
                    ": set arrowForPlayer in KAMO_Settings and keep a camera below this object!");
        return;
    }
    ZEVO_Camera* cam = ZEVOCamera();
    if (!cam) {
        LogOnce(*this, "KAMO_Camera camera ",
                "Vehicle camera couldn't be found on " + object().name() + ", the mission arrow is not updated!");
        return;
    }
    KAMO_GameplayManager* gm = hub->GameplayManager();
    KAMO_Player* player = gm ? gm->player.Get() : nullptr;
    if (!player) {
        arrow->object().SetActive(false);
        return;
    }
    // Reading gm is valid here because a non-null player can only have come from it.
    AKAMO_Mission* mission = gm->currentMission.Get();
    ZEVO_CarController* car = player->CarController();
    // A target at the world origin, shorter than 1e-5, counts as no target. The null checks on car
    // and mission must stay ahead of the reads that use them.
    const bool visible =
        player->OnMission() && car && car->canControl && mission && glm::length(mission->currentTarget) >= 1e-5f;
    arrow->object().SetActive(visible);
    if (!visible) {
        arrow->CleanTarget();
        return;
    }
    arrow->SetTarget(mission->currentTarget);
    // The z offset follows the field of view: 0 up to 40 degrees, -0.5 at 50, and -1 from 60 on.
    arrow->extraOffset = glm::vec3(0.0f, 0.0f, -std::clamp((cam->targetFieldOfView - 40.0f) / 20.0f, 0.0f, 1.0f));
}
