/*
 * Performs the switch between walking and driving as a chain of static events. The character's
 * look-ray picks a target vehicle, Interact turns a key press or button click into a request to
 * get in or out, and the request is raised as an event. The manager hears it and changes the seat,
 * parenting, cameras, control, engine, cursor and canvas in one handler. Since nothing happens
 * without a listener, characters and vehicles call Instance() before they announce themselves.
 * Requests that arrive too soon after the last accepted switch are dropped, so raising an event
 * does not mean that the switch took place.
 */
#include "control/shared/QHX_EnterExit.hpp"

#include <algorithm>
#include <any>
#include <cmath>

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/shared/QHX_CharacterControllers.hpp"
#include "control/shared/QHX_EnterExitSettings.hpp"
#include "control/shared/QHX_InputManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/IZEVO_PlayerCamera.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"

// showGui, targetVehicle and onFoot are not registered: OnCreated and OnFrame fill them while the
// scene runs.
RW_REGISTER(QHX_EnterExitPlayer, t) {
    t.Field("isTPSController", &QHX_EnterExitPlayer::isTPSController);
    t.Field("rayHeight", &QHX_EnterExitPlayer::rayHeight);
    t.Field("canControl", &QHX_EnterExitPlayer::canControl);
    t.Field("playerStartsAsInVehicle", &QHX_EnterExitPlayer::playerStartsAsInVehicle);
    t.Field("inVehicle", &QHX_EnterExitPlayer::inVehicle);
    t.Field("characterCamera", &QHX_EnterExitPlayer::characterCamera);
}

// driver is left out because the manager's enter and exit handlers own it. A registered
// getOutPosition is still replaced by Reset when the vehicle is enabled.
RW_REGISTER(QHX_EnterExitVehicle, t) {
    t.Field("correspondingCamera", &QHX_EnterExitVehicle::correspondingCamera);
    t.Field("getOutPosition", &QHX_EnterExitVehicle::getOutPosition);
    t.Method("GetOut", &QHX_EnterExitVehicle::GetOut);
}

RW_REGISTER(QHX_EnterExitCharacterUICanvas, t) {
    t.Field("displayType", &QHX_EnterExitCharacterUICanvas::displayType);
    t.Field("UisInVehicle", &QHX_EnterExitCharacterUICanvas::UisInVehicle);
    t.Field("UisOnFoot", &QHX_EnterExitCharacterUICanvas::UisOnFoot);
}

RW_REGISTER(QHX_UIInteractionButton, t) {}

RW_REGISTER(QHX_EnterExitManager, t) { t.Method("Interact", &QHX_EnterExitManager::Interact); }

namespace {
// std::any_cast matches the exact stored type, so the upcast matters: the any holds an
// rw::Object*, and a receiver has to ask for that type and not for a SceneObject pointer.
std::any ObjectArg(rw::SceneObject& o) { return std::any(static_cast<rw::Object*>(&o)); }

ZEVO_SceneManager* SceneManager() { return ZEVO_Singleton<ZEVO_SceneManager>::Instance(); }
}  // namespace

// ---------------------------------------------------------------------------
// Character

void QHX_EnterExitPlayer::GetIn(QHX_EnterExitVehicle* vehicle) { OnQHXPlayerEnteredAVehicle.Raise(this, vehicle); }

// The limit itself still allows leaving: with the default of 20, a car at 20 lets the driver out
// and one at 20.1 does not. A vehicle without a car controller counts as standing still.
void QHX_EnterExitPlayer::GetOut() {
    QHX_EnterExitVehicle* v = inVehicle.Get();
    if (!v) return;
    ZEVO_CarController* car = v->CarController();
    const float speed = car ? car->absoluteSpeed() : 0.0f;
    if (speed <= QHX_EnterExitSettings::InstanceOrDefaults().enterExitSpeedLimit)
        OnQHXPlayerExitedFromAVehicle.Raise(this, v);
}

// Skips the speed test only. The manager's time guard still applies, so a call within a second of
// the last switch has no effect.
void QHX_EnterExitPlayer::GetOutImmediately() {
    if (QHX_EnterExitVehicle* v = inVehicle.Get()) OnQHXPlayerExitedFromAVehicle.Raise(this, v);
}

void QHX_EnterExitPlayer::OnCreated() {
    // A vehicle set in the scene is dropped unless the character is meant to start in it.
    // Otherwise Interact would take a walking character for a seated one and ask to get out.
    if (!playerStartsAsInVehicle) inVehicle = nullptr;
    // Only a character that is not third-person looks up its camera here, among its children. A
    // third-person one relies on characterCamera being set from outside.
    if (!isTPSController) characterCamera = object().GetComponentInChildren<rw::Camera>(true);
    onFoot = rw::TheWorld().FindWithTag("Action");
}

void QHX_EnterExitPlayer::OnEnabled() {
    QHX_EnterExitManager::Instance();  // someone has to hear the announcement
    OnQHXPlayerSpawned.Raise(this);
    if (playerStartsAsInVehicle) StartRoutine(StartInVehicle());
}

// The seat is read after the wait, so a vehicle cleared in the meantime raises nothing. The
// request takes the same path as a normal entry, and a new manager lets it through because
// waitTime begins at 5 s, above the 1 s guard.
rw::Routine QHX_EnterExitPlayer::StartInVehicle() {
    co_await rw::WaitForPhysicsStep();
    if (QHX_EnterExitVehicle* v = inVehicle.Get()) GetIn(v);
}

void QHX_EnterExitPlayer::OnDestroyed() { OnQHXPlayerDestroyed.Raise(this); }

void QHX_EnterExitPlayer::OnFrame() {
    if (!canControl) return;
    glm::vec3 origin;
    glm::quat rot;
    rw::Camera* cam = characterCamera.Get();
    // A first-person look-ray follows the camera, pitch included. A third-person character, or one
    // without a camera, looks along its body's forward from rayHeight above its position.
    if (cam && !isTPSController) {
        origin = cam->transform().position();
        rot = cam->transform().rotation();
    } else {
        origin = transform().position() + glm::vec3(0.0f, rayHeight, 0.0f);
        rot = transform().rotation();
    }
    // The character's own capsule is not something it looks at.
    const rw::RaycastHit* hit = nullptr;
    // The first hit outside the character's own hierarchy is taken, so the result depends on the
    // order in which RaycastAll returns hits. hit points into this container, which must stay
    // unchanged until hit is last used.
    auto hits = rw::Physics::RaycastAll(origin, rot * glm::vec3(0, 0, 1), kLookDistance);
    for (const auto& h : hits) {
        rw::Collider* c = h.collider.Get();
        if (!c || c->transform().IsChildOf(transform()) || &c->object() == &object()) continue;
        hit = &h;
        break;
    }
    if (!hit) {
        targetVehicle = nullptr;
        showGui = false;
    } else if (targetVehicle.Get()) {
        showGui = true;
    } else {
        // The lookup goes upwards from the collider, so any part of the vehicle below the marker
        // will do. The prompt follows one frame later, when the branch above finds the target
        // already set.
        targetVehicle = hit->collider->object().GetComponentInParent<QHX_EnterExitVehicle>(true);
    }
    // The prompt is optional: without an object tagged "Action" the reference is empty. SetActive
    // is called only when the state really changes, not on each frame.
    if (rw::SceneObject* prompt = onFoot.Get())
        if (prompt->activeSelf() != showGui) prompt->SetActive(showGui);
}

// ---------------------------------------------------------------------------
// Enterable vehicle

ZEVO_CarController* QHX_EnterExitVehicle::CarController() {
    // Only a successful search is kept, so a marker with no car controller above it searches again
    // on every call.
    if (!carController_.Get()) carController_ = object().GetComponentInParent<ZEVO_CarController>(true);
    return carController_.Get();
}

// Control messages, parenting and the log use this object. The marker may sit on a child of the
// car, and messages sent to that child would start from the wrong object.
rw::SceneObject& QHX_EnterExitVehicle::VehicleObject() {
    ZEVO_CarController* car = CarController();
    return car ? car->object() : object();
}

// Goes through the driver's own GetOut, so the speed limit holds here too.
void QHX_EnterExitVehicle::GetOut() {
    if (QHX_EnterExitPlayer* d = driver.Get()) d->GetOut();
}

// Runs each time the vehicle is enabled. Looking for the named child first keeps a point placed in
// the scene and avoids creating a second one on the next run.
void QHX_EnterExitVehicle::Reset() {
    rw::SceneObject& v = VehicleObject();
    if (rw::Transform* t = v.transform().Find("Get Out Pos")) {
        getOutPosition = &t->object();
    } else {
        rw::SceneObject* p = rw::SceneObject::Create("Get Out Pos", &v.transform());
        p->transform().SetRotation(v.transform().rotation());
        // Local x of -1.5 is the vehicle's left side, as its right is the positive x axis. The
        // exit handler's fallback uses the same distance.
        p->transform().SetLocalPosition(glm::vec3(-1.5f, 0.0f, 0.0f));
        getOutPosition = p;
    }
    // Only markers with a car controller fall back to the first ZEVO_Camera found, so several cars
    // may share one camera object. The manager's camera list allows for that by skipping
    // duplicates.
    if (!correspondingCamera.Get() && CarController())
        if (ZEVO_Camera* cam = rw::FindObjectOfType<ZEVO_Camera>()) correspondingCamera = &cam->object();
}

// Reset has to come before the announcement, because the manager reads correspondingCamera while
// handling it. A camera assigned later does not enter the manager's list until the vehicle is
// enabled again.
void QHX_EnterExitVehicle::OnEnabled() {
    Reset();
    // An enterable vehicle starts without control until someone gets in.
    VehicleObject().SendMessage("SetCanControl", false);
    QHX_EnterExitManager::Instance();
    OnQHXVehicleSpawned.Raise(this);
}

// Raised on disabling, not just on destruction: a vehicle that is switched off leaves the
// manager's list and rejoins it through OnEnabled.
void QHX_EnterExitVehicle::OnDisabled() { OnQHXVehicleDestroyed.Raise(this); }

// ---------------------------------------------------------------------------
// Touch-controls canvas and interact button

void QHX_EnterExitCharacterUICanvas::OnEnabled() { OnQHXPlayerCanvasSpawned.Raise(this); }

// Without touch controls the whole canvas object is switched off.
void QHX_EnterExitCharacterUICanvas::OnStarted() {
    object().SetActive(QHX_EnterExitSettings::InstanceOrDefaults().mobileController);
}

void QHX_EnterExitCharacterUICanvas::OnFrame() {
    const bool inVehicle = displayType == DisplayType::InVehicle;
    // Each group is touched only when it is in the wrong state. With displayType InVehicle, an
    // active on-foot group is switched off and an inactive in-vehicle group is switched on; after
    // that both tests fail and nothing more is called.
    if (rw::SceneObject* g = UisOnFoot.Get(); g && g->activeSelf() == inVehicle) g->SetActive(!inVehicle);
    if (rw::SceneObject* g = UisInVehicle.Get(); g && g->activeSelf() != inVehicle) g->SetActive(inVehicle);
}

void QHX_UIInteractionButton::OnPointerClick(rw::PointerEventData&) {
    QHX_EnterExitManager* m = QHX_EnterExitManager::Instance();
    // Instance() gives null while the world is being torn down, so the pointer needs its test.
    if (m && m->activePlayer.Get()) m->Interact();
}

// ---------------------------------------------------------------------------
// Manager

QHX_EnterExitManager::QHX_EnterExitManager() = default;

// The events are static and outlive the manager, and their handlers capture this. Any handler left
// behind would be called on a destroyed object.
QHX_EnterExitManager::~QHX_EnterExitManager() { UnsubscribeAll(); }

// Callers must expect null: with no engine, or during teardown, no manager is looked up or
// created. A cached manager that is waiting to be destroyed is passed over as well.
QHX_EnterExitManager* QHX_EnterExitManager::Instance() {
    if (QHX_EnterExitManager* m = instance_.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists() || rw::TheWorld().tearingDown()) return nullptr;
    QHX_EnterExitManager* found = rw::FindObjectOfType<QHX_EnterExitManager>();
    if (!found) {
        rw::SceneObject* holder = rw::SceneObject::Create("_QHXEnterExitManager");
        // The holder stays inactive until instance_ is stored. Code run by the activation that
        // calls Instance() then gets this manager and does not create another.
        holder->SetActive(false);
        found = holder->AddComponent<QHX_EnterExitManager>();
        instance_ = found;
        holder->SetActive(true);
    }
    instance_ = found;
    return found;
}

// On foot with nothing in view this falls through to GetOut, which returns at once because
// inVehicle is empty.
void QHX_EnterExitManager::Interact() {
    QHX_EnterExitPlayer* p = activePlayer.Get();
    if (!p) return;
    if (!p->inVehicle.Get() && p->targetVehicle.Get()) p->GetIn(p->targetVehicle.Get());
    else p->GetOut();
}

// Called from both OnCreated and OnEnabled. The flag stops a second registration, which would run
// each handler twice for one event.
void QHX_EnterExitManager::SubscribeSpawnEvents() {
    if (spawnEventsSubscribed_) return;
    spawnEventsSubscribed_ = true;
    QHX_EnterExitPlayer::OnQHXPlayerEnteredAVehicle.Subscribe(
        this, [this](QHX_EnterExitPlayer* p, QHX_EnterExitVehicle* v) { QHX_Player_OnQHXPlayerEnteredAVehicle(p, v); });
    QHX_EnterExitPlayer::OnQHXPlayerExitedFromAVehicle.Subscribe(
        this,
        [this](QHX_EnterExitPlayer* p, QHX_EnterExitVehicle* v) { QHX_Player_OnQHXPlayerExitedFromAVehicle(p, v); });
    QHX_EnterExitPlayer::OnQHXPlayerSpawned.Subscribe(
        this, [this](QHX_EnterExitPlayer* p) { QHX_Player_OnQHXPlayerSpawned(p); });
    QHX_EnterExitPlayer::OnQHXPlayerDestroyed.Subscribe(
        this, [this](QHX_EnterExitPlayer* p) { QHX_Player_OnQHXPlayerDestroyed(p); });
    QHX_EnterExitVehicle::OnQHXVehicleSpawned.Subscribe(
        this, [this](QHX_EnterExitVehicle* v) { QHX_Vehicle_OnQHXVehicleSpawned(v); });
    QHX_EnterExitVehicle::OnQHXVehicleDestroyed.Subscribe(
        this, [this](QHX_EnterExitVehicle* v) { QHX_Vehicle_OnQHXVehicleDestroyed(v); });
    QHX_EnterExitCharacterUICanvas::OnQHXPlayerCanvasSpawned.Subscribe(
        this, [this](QHX_EnterExitCharacterUICanvas* c) { QHX_Canvas_OnQHXPlayerCanvasSpawned(c); });
}

// Must cover every event subscribed in SubscribeSpawnEvents and OnEnabled. Clearing the flag is
// what lets the next OnEnabled subscribe again.
void QHX_EnterExitManager::UnsubscribeAll() {
    QHX_EnterExitPlayer::OnQHXPlayerEnteredAVehicle.UnsubscribeOwner(this);
    QHX_EnterExitPlayer::OnQHXPlayerExitedFromAVehicle.UnsubscribeOwner(this);
    QHX_EnterExitPlayer::OnQHXPlayerSpawned.UnsubscribeOwner(this);
    QHX_EnterExitPlayer::OnQHXPlayerDestroyed.UnsubscribeOwner(this);
    QHX_EnterExitVehicle::OnQHXVehicleSpawned.UnsubscribeOwner(this);
    QHX_EnterExitVehicle::OnQHXVehicleDestroyed.UnsubscribeOwner(this);
    QHX_EnterExitCharacterUICanvas::OnQHXPlayerCanvasSpawned.UnsubscribeOwner(this);
    QHX_InputManager::OnInteract.UnsubscribeOwner(this);
    spawnEventsSubscribed_ = false;
}

void QHX_EnterExitManager::OnCreated() { SubscribeSpawnEvents(); }

void QHX_EnterExitManager::OnEnabled() {
    // A manager switched off and on again still performs the switches.
    SubscribeSpawnEvents();
    // Not covered by the flag: this subscription is made on each enable and removed by
    // UnsubscribeAll on each disable.
    QHX_InputManager::OnInteract.Subscribe(this, [this] { QHX_InputManager_OnInteract(); });
}

void QHX_EnterExitManager::OnDisabled() { UnsubscribeAll(); }

void QHX_EnterExitManager::OnStarted() {
    for (auto& cam : cachedMainCameras)
        if (rw::SceneObject* o = cam.Get()) o->SendMessage("ToggleCamera", false);
    QHX_InputManager::Instance();
}

void QHX_EnterExitManager::OnFrame() {
    waitTime += rw::Time::deltaTime();
    const QHX_EnterExitSettings& s = QHX_EnterExitSettings::InstanceOrDefaults();
    if (s.autoLockMouseCursor && !s.mobileController) {
        // Lets the person free the cursor and take it back between switches. Touch controls skip
        // both, so the cursor is left alone there.
        if (rw::Input::GetKeyDown(rw::KeyCode::Escape)) rw::Input::SetCursorLockState(rw::CursorLockMode::None);
        if (rw::Input::GetMouseButtonDown(1)) rw::Input::SetCursorLockState(rw::CursorLockMode::Locked);
    }
}

void QHX_EnterExitManager::QHX_InputManager_OnInteract() { Interact(); }

void QHX_EnterExitManager::QHX_Player_OnQHXPlayerEnteredAVehicle(QHX_EnterExitPlayer* player,
                                                                 QHX_EnterExitVehicle* vehicle) {
    if (!player || !vehicle) return;
    // A request inside the guard is dropped without any change of state. If the character got in
    // 0.4 s ago, waitTime is 0.4 and a second press does nothing; from 1.0 s on it is accepted.
    if (waitTime < kSwitchGuard) return;
    waitTime = 0.0f;
    rw::SceneObject& v = vehicle->VehicleObject();
    rw::Log::Info("Player Named " + player->object().name() + " has entered a vehicle named " + v.name());

    player->inVehicle = vehicle;
    rw::SceneObject& body = player->object();
    // The body is switched off and then parented to the vehicle at its origin, so it travels along
    // unseen. The exit handler undoes these steps in a different order.
    body.SetActive(false);
    body.transform().SetParent(&v.transform(), true);
    body.transform().SetLocalPosition(glm::vec3(0.0f));
    body.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    body.transform().SetPosition(v.transform().position());

    // Only the third-person camera needs its own switch. The other kind is found among the
    // character's children and goes off with the body.
    if (player->isTPSController)
        if (rw::Camera* cam = player->characterCamera.Get()) cam->object().SetActive(false);
    if (QHX_EnterExitCharacterUICanvas* c = cachedCanvas.Get())
        c->displayType = QHX_EnterExitCharacterUICanvas::DisplayType::InVehicle;

    ZEVO_CarController* car = vehicle->CarController();
    rw::SceneObject* mine = vehicle->correspondingCamera.Get();
    // Cameras not used by this vehicle go off. Where cars share a camera, SetTarget is what moves
    // it to the car just entered.
    for (auto& ref : cachedMainCameras) {
        rw::SceneObject* cam = ref.Get();
        if (!cam) continue;
        if (cam != mine) {
            cam->SendMessage("ToggleCamera", false);
        } else {
            cam->SendMessage("ToggleCamera", true);
            if (car) cam->SendMessage("SetTarget", ObjectArg(car->object()));
        }
    }
    v.SendMessage("SetCanControl", true);

    const QHX_EnterExitSettings& s = QHX_EnterExitSettings::InstanceOrDefaults();
    // Only a real car has an engine to start.
    if (s.startStopEngine && car)
        if (ZEVO_Engine* engine = car->Engine()) engine->StartEngine();
    vehicle->driver = player;
    // The scene manager is told only about vehicles with a car controller; entering any other kind
    // leaves activePlayerVehicle as it was.
    if (car)
        if (ZEVO_SceneManager* sm = SceneManager()) sm->activePlayerVehicle = car;
    if (s.autoLockMouseCursor && !s.mobileController) rw::Input::SetCursorLockState(rw::CursorLockMode::None);
}

void QHX_EnterExitManager::QHX_Player_OnQHXPlayerExitedFromAVehicle(QHX_EnterExitPlayer* player,
                                                                    QHX_EnterExitVehicle* vehicle) {
    if (!player || !vehicle) return;
    if (waitTime < kSwitchGuard) return;
    rw::SceneObject& v = vehicle->VehicleObject();
    rw::Log::Info("Player Named " + player->object().name() + " has exited from a vehicle named " + v.name());

    // The seat and its heading are read before inVehicle is cleared below. When the character has
    // no seat recorded, the vehicle passed with the event supplies the heading.
    QHX_EnterExitVehicle* seat = player->inVehicle.Get();
    const rw::Transform& seatT = seat ? seat->VehicleObject().transform() : v.transform();
    const glm::vec3 forward = seatT.forward();
    player->inVehicle = nullptr;
    rw::SceneObject& body = player->object();
    // Detached first, since the rotation and position that follow are world values and the body
    // must no longer move with the vehicle.
    body.transform().SetParent(nullptr, true);

    // Upright, with the vehicle's heading (a vehicle on its nose keeps the character's yaw).
    glm::quat level = body.transform().rotation();
    if (!qhx_detail::LevelFacing(forward, level)) qhx_detail::LevelFacing(body.transform().forward(), level);
    body.transform().SetRotation(level);
    if (QHX_EnterExitCharacterUICanvas* c = cachedCanvas.Get())
        c->displayType = QHX_EnterExitCharacterUICanvas::DisplayType::OnFoot;

    // Without a get-out point the body goes 1.5 m to the vehicle's left. For an unrotated,
    // unscaled vehicle at x = 10 that is x = 8.5, the same spot Reset would have marked.
    if (rw::SceneObject* out = vehicle->getOutPosition.Get()) body.transform().SetPosition(out->transform().position());
    else body.transform().SetPosition(v.transform().position() - v.transform().right() * 1.5f);

    // Switched on only after it is detached, upright and in place, so it is not active inside the
    // vehicle. An OnEnabled run by this finds inVehicle empty, so StartInVehicle does not seat the
    // character again.
    body.SetActive(true);
    body.SendMessage("FaceTargetForward", forward);
    if (player->isTPSController)
        if (rw::Camera* cam = player->characterCamera.Get()) cam->object().SetActive(true);
    for (auto& ref : cachedMainCameras)
        if (rw::SceneObject* cam = ref.Get()) cam->SendMessage("ToggleCamera", false);

    const QHX_EnterExitSettings& s = QHX_EnterExitSettings::InstanceOrDefaults();
    v.SendMessage("SetCanControl", false);
    // Sent as a message to the vehicle object, so unlike the engine start on entering it needs no
    // car controller.
    if (s.startStopEngine) v.SendMessage("SetEngine", s.keepEnginesAlive);

    vehicle->driver = nullptr;
    if (vehicle->CarController())
        if (ZEVO_SceneManager* sm = SceneManager()) sm->activePlayerVehicle = nullptr;
    // Restarts the guard, so getting back in is also refused for the next second.
    waitTime = 0.0f;
    if (s.autoLockMouseCursor && !s.mobileController) rw::Input::SetCursorLockState(rw::CursorLockMode::Locked);
}

// The event comes on each enabling, including after every exit, hence the duplicate check. The
// first character to spawn stays active; a later one takes over only if it spawns while there is
// none.
void QHX_EnterExitManager::QHX_Player_OnQHXPlayerSpawned(QHX_EnterExitPlayer* player) {
    if (!player) return;
    if (std::find(cachedPlayers.begin(), cachedPlayers.end(), player) == cachedPlayers.end())
        cachedPlayers.emplace_back(player);
    if (!activePlayer.Get()) activePlayer = player;
}

void QHX_EnterExitManager::QHX_Player_OnQHXPlayerDestroyed(QHX_EnterExitPlayer* player) {
    // Also sweeps out references whose object is already gone.
    std::erase_if(cachedPlayers, [&](const auto& r) { return r.Get() == player || !r.Get(); });
    if (activePlayer.Get() == player) activePlayer = nullptr;
}

void QHX_EnterExitManager::QHX_Vehicle_OnQHXVehicleSpawned(QHX_EnterExitVehicle* vehicle) {
    if (!vehicle) return;
    if (std::find(cachedVehicles.begin(), cachedVehicles.end(), vehicle) == cachedVehicles.end())
        cachedVehicles.emplace_back(vehicle);
    if (rw::SceneObject* cam = vehicle->correspondingCamera.Get()) {
        // A camera is switched off only when first seen. If a second car that shares it spawns
        // during a drive, the camera in use keeps running.
        if (std::find(cachedMainCameras.begin(), cachedMainCameras.end(), cam) == cachedMainCameras.end()) {
            cachedMainCameras.emplace_back(cam);
            cam->SendMessage("ToggleCamera", false);
        }
    }
    if (ZEVO_SceneManager* sm = SceneManager())
        if (auto* pc = dynamic_cast<ZEVO_Camera*>(sm->activePlayerCamera.Get())) pc->isRendering = false;
}

void QHX_EnterExitManager::QHX_Vehicle_OnQHXVehicleDestroyed(QHX_EnterExitVehicle* vehicle) {
    // The vehicle's camera stays in cachedMainCameras. The loops over that list skip references
    // that have become empty.
    std::erase_if(cachedVehicles, [&](const auto& r) { return r.Get() == vehicle || !r.Get(); });
}

void QHX_EnterExitManager::QHX_Canvas_OnQHXPlayerCanvasSpawned(QHX_EnterExitCharacterUICanvas* canvas) {
    cachedCanvas = canvas;
    if (!canvas) return;
    // A canvas that appears while the character is already driving starts with the right group.
    // With no active character it keeps the displayType it came with.
    if (QHX_EnterExitPlayer* p = activePlayer.Get())
        canvas->displayType = p->inVehicle.Get() ? QHX_EnterExitCharacterUICanvas::DisplayType::InVehicle
                                                 : QHX_EnterExitCharacterUICanvas::DisplayType::OnFoot;
}
