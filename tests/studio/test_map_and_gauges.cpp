// The in-car gauges and the map glue on the authored maps-and-gauges UI: arc
// fills, gear and speed texts, the skipped step without a character or a car,
// the big map on its key, the camera and icon swaps on entering and leaving a
// car, the markers turning with the player, and the big map's clamped panning.
#include <cmath>

#include "control/shared/QHX_EnterExit.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Components.hpp"
#include "engine/ui/Minimap.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "studio/Minmap/MinimapManager.hpp"
#include "studio/UI/CarUI.hpp"
#include "tests/game/GameTest.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace {

class MapAndGauges : public gametest::GameTest {
protected:
    KAMO_GameplayManager* gm = nullptr;
    ZEVO_CarController* car = nullptr;
    KAMO_Player* player = nullptr;
    rw::SceneObject* ui = nullptr;
    CarUI* gauges = nullptr;
    MinimapManager* maps = nullptr;
    QHX_EnterExitPlayer* character = nullptr;
    QHX_EnterExitVehicle* enterable = nullptr;

    // The gameplay ground with the maps and gauges, the car driveable.
    void Load() {
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("gameplay_test")));
        Steps(1);
        gm = KAMO_GameplayManager::Instance();
        ASSERT_NE(gm, nullptr);
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        car = gm->PlayerCar();
        player = gm->player.Get();
        ASSERT_TRUE(car && player);
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("MapAndGauges");
        ASSERT_TRUE(tmpl);
        ui = rw::Instantiate(*tmpl);
        ASSERT_NE(ui, nullptr);
        gauges = ui->GetComponentInChildren<CarUI>(true);
        maps = ui->GetComponent<MinimapManager>();
        ASSERT_TRUE(gauges && maps);
        Steps(1);
    }
    // A character (not looking for cars) and the car made enterable; the character sits in it.
    void SeatCharacter() {
        enterable = car->object().AddComponent<QHX_EnterExitVehicle>();
        rw::SceneObject* body = rw::SceneObject::Create("Character");
        body->SetActive(false);
        character = body->AddComponent<QHX_EnterExitPlayer>();
        character->canControl = false;
        body->SetActive(true);
        ASSERT_EQ(QHX_EnterExitManager::Instance()->activePlayer.Get(), character);
        character->inVehicle = enterable;
        body->SetActive(false);  // hidden while driving
    }
    float Fill(const rw::Ref<rw::Image>& img) const { return img.Get() ? img->fillAmount : -1.0f; }
    static bool Shown(const rw::Ref<rw::SceneObject>& label) { return label.Get() && label->activeSelf(); }
};

TEST_F(MapAndGauges, TheArcsFollowDamageFelonyEngineSpeedAndFuel) {
    Load();
    SeatCharacter();
    // The arcs are authored as radially filled images ("imageType": "Filled").
    for (const auto* img : {gauges->damageSliderImage.Get(), gauges->speedometerSliderImage.Get()}) {
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->type, rw::ImageType::Filled);
        EXPECT_EQ(img->fillMethod, rw::FillMethod::Radial360);
    }
    struct Case {
        float damage, felony, rpmOfLimit, fuel;
        float damageFill, felonyFill, felonyIcon, rpmFill, fuelFill;
    };
    for (const Case& k :
         {Case{0, 0, 0, 1, 0.31f, 0, 0, 0, 0.31f}, Case{50, 24.9f, 0.5f, 0.5f, 0.155f, 0.0772f, 0, 0.3502f, 0.155f},
          Case{100, 25, 1, 0, 0, 0.0775f, 1, 0.7004f, 0}, Case{130, 100, 1.4f, 0.25f, 0, 0.31f, 1, 0.7004f, 0.0775f}}) {
        player->damage = k.damage;
        player->felony = k.felony;
        car->engineRPM = car->maxEngineRPM * k.rpmOfLimit;
        ZEVO_FuelTank* tank = car->OtherAddonsManager()->FuelTank();
        ASSERT_NE(tank, nullptr);
        tank->fuelTankFillAmount = k.fuel;
        gauges->OnLateFrame();
        EXPECT_TRUE(Shown(gauges->DamageLabel) && Shown(gauges->FelonyLabel) && Shown(gauges->SpeedometerLabel) &&
                    Shown(gauges->GasLabel));
        EXPECT_NEAR(Fill(gauges->damageSliderImage), k.damageFill, 1e-4f) << "damage " << k.damage;
        EXPECT_NEAR(Fill(gauges->felonySliderImage), k.felonyFill, 1e-4f) << "felony " << k.felony;
        EXPECT_EQ(Fill(gauges->felonyIconImage), k.felonyIcon) << "felony " << k.felony;
        EXPECT_NEAR(Fill(gauges->speedometerSliderImage), k.rpmFill, 1e-4f);
        EXPECT_NEAR(Fill(gauges->gasSliderImage), k.fuelFill, 1e-4f);
        EXPECT_EQ(gauges->rpm, car->engineRPM);
    }
    // A rev limit of 0 leaves the arc empty, never NaN.
    car->maxEngineRPM = 0.0f;
    car->engineRPM = 3000.0f;
    gauges->OnLateFrame();
    EXPECT_EQ(Fill(gauges->speedometerSliderImage), 0.0f);
    EXPECT_EQ(CarUI::ArcFill(std::nanf(""), CarUI::kRpmArc, 0.0f), 0.0f);
    // On foot: the car gauges go, damage shows a full arc and felony an empty one.
    character->inVehicle = nullptr;
    character->object().SetActive(true);
    gauges->OnLateFrame();
    EXPECT_FALSE(Shown(gauges->DamageLabel) || Shown(gauges->FelonyLabel) || Shown(gauges->SpeedometerLabel));
    EXPECT_NEAR(Fill(gauges->damageSliderImage), 0.31f, 1e-6f);
    EXPECT_EQ(Fill(gauges->felonySliderImage), 0.0f);
    EXPECT_EQ(Fill(gauges->felonyIconImage), 0.0f);
    EXPECT_EQ(gauges->rpm, 0.0f);
    EXPECT_TRUE(Shown(gauges->GasLabel)) << "the fuel gauge keeps its last state";
}

TEST_F(MapAndGauges, GearAndSpeedTextsAndACarWithoutAFuelTank) {
    Load();
    SeatCharacter();
    struct Case {
        int direction;
        bool neutral;
        int gear;
        const char* text;
    };
    for (const Case& k :
         {Case{1, true, 0, "N"}, Case{-1, false, 0, "R"}, Case{1, false, 0, "1"}, Case{1, false, 3, "4"}}) {
        car->direction = k.direction;
        car->NGearNow = k.neutral;
        car->currentGear = k.gear;
        gauges->OnLateFrame();
        EXPECT_EQ(gauges->gearText->text, k.text);
    }
    car->speed = -63.6f;  // km/h, reversing
    gauges->OnLateFrame();
    EXPECT_EQ(gauges->speedText->text, "64");

    rw::Object::Destroy(car->OtherAddonsManager()->FuelTank());
    Steps(1);
    gauges->OnLateFrame();
    EXPECT_FALSE(Shown(gauges->GasLabel));
}

TEST_F(MapAndGauges, WithoutACharacterOrAPlayerCarTheGaugesAreLeftAlone) {
    Load();
    // No character at all: the step is skipped, the gauges stay hidden as authored.
    Steps(3);
    EXPECT_FALSE(Shown(gauges->DamageLabel) || Shown(gauges->SpeedometerLabel));
    SeatCharacter();
    Steps(1);
    EXPECT_TRUE(Shown(gauges->SpeedometerLabel));
    // The player's car state gone (a scene without one): nothing changes, nothing breaks.
    player->damage = 50;
    gauges->OnLateFrame();
    const float shown = Fill(gauges->damageSliderImage);
    gm->player = nullptr;
    player->damage = 100;
    gauges->OnLateFrame();
    EXPECT_EQ(Fill(gauges->damageSliderImage), shown);
    EXPECT_TRUE(Shown(gauges->SpeedometerLabel));
}

TEST_F(MapAndGauges, TheMapKeyOpensAndClosesTheBigMapCentredOnThePlayer) {
    Load();
    SeatCharacter();
    rw::MapRenderer* mini = maps->minmapRenderer.Get();
    rw::MapRenderer* big = maps->bigmapRenderer.Get();
    ASSERT_TRUE(mini && big && maps->bigmapPanel.Get() && maps->bigmap.Get());
    rw::Camera* miniCam = mini->MapCameraShown()->camera();
    rw::Camera* bigCam = big->MapCameraShown()->camera();
    EXPECT_TRUE(mini->object().activeInHierarchy());
    EXPECT_FALSE(maps->IsBigmapOpen());
    EXPECT_TRUE(miniCam->enabled());
    EXPECT_FALSE(bigCam->enabled()) << "a hidden map does not render";

    auto pressM = [&] {
        rw::InputScript script;
        script.At(0.0, "<Keyboard>/m", 1).At(0.05, "<Keyboard>/m", 0);
        engine.GetSubsystem<rw::InputSystem>()->PlayScript(script);
        Steps(6);
    };
    pressM();
    ASSERT_TRUE(maps->IsBigmapOpen());
    EXPECT_TRUE(big->object().activeInHierarchy());
    EXPECT_FALSE(mini->object().activeSelf());
    EXPECT_TRUE(bigCam->enabled());
    EXPECT_FALSE(miniCam->enabled());
    const glm::vec3 carrier = maps->bigmap->CameraTransform()->transform().position();
    const glm::vec3 c = car->transform().position();
    EXPECT_NEAR(carrier.x, c.x, 0.01f) << "centred on the car the character sits in";
    EXPECT_NEAR(carrier.z, c.z, 0.01f);
    EXPECT_EQ(carrier.y, 0.0f);
    pressM();
    EXPECT_FALSE(maps->IsBigmapOpen());
    EXPECT_TRUE(mini->object().activeSelf());

    // The close button does the same as the key.
    maps->OpenBigmap(true);
    rw::Button* close = maps->bigmapPanel->transform().Find("CloseButton")->object().GetComponent<rw::Button>();
    ASSERT_NE(close, nullptr);
    close->Press();
    EXPECT_FALSE(maps->IsBigmapOpen());
}

TEST_F(MapAndGauges, GettingInAndOutSwapsTheMapCameraTheIconsAndWhatTheMarkersTurnWith) {
    Load();
    SeatCharacter();
    // A marker (on the marker layer) and the car's own map camera.
    rw::SceneObject* marker = rw::SceneObject::Create("Marker");
    marker->SetLayer(rw::Layers::Define("KAMO_Marker"));
    auto* markerItem = marker->AddComponent<rw::MapItem>();
    rw::SceneObject* carCamObj = rw::SceneObject::Create("Car Map Camera", &car->transform());
    carCamObj->AddComponent<rw::Camera>();
    auto* carCam = carCamObj->AddComponent<rw::MapCamera>();
    rw::MapItem* carItem = car->object().GetComponentInChildren<rw::MapItem>(true);
    ASSERT_NE(carItem, nullptr);
    // The character carries its own icon when on foot.
    auto* charItem = rw::SceneObject::Create("Icon", &character->transform())->AddComponent<rw::MapItem>();

    maps->OnEnterVehicle(character, enterable);
    EXPECT_EQ(maps->minmapRenderer->MapCameraShown(), carCam);
    EXPECT_EQ(carItem->icon, maps->config.HumanIcon);
    EXPECT_EQ(&markerItem->RotationSource(), &carItem->object()) << "markers turn with the car";

    character->inVehicle = nullptr;
    character->object().SetActive(true);
    maps->OnExitVehicle(character, enterable);
    EXPECT_EQ(carItem->icon, maps->config.VehicleIcon);
    EXPECT_EQ(&markerItem->RotationSource(), &charItem->object()) << "and then with the character";

    // The big map on foot: centred on the character (clamped), markers keep their own rotation.
    character->transform().SetPosition(glm::vec3(2000, 0, -30));
    maps->OpenBigmap(true);
    const glm::vec3 carrier = maps->bigmap->CameraTransform()->transform().position();
    EXPECT_EQ(carrier, glm::vec3(540, 0, -30));
    EXPECT_EQ(&markerItem->RotationSource(), marker);
    maps->OpenBigmap(false);
    EXPECT_EQ(&markerItem->RotationSource(), &charItem->object());

    // A vehicle announced as enterable gets the vehicle icon and turns with its own body.
    carItem->icon = maps->config.HumanIcon;
    maps->OnVehicleSpawned(enterable);
    EXPECT_EQ(carItem->icon, maps->config.VehicleIcon);
    EXPECT_EQ(&carItem->RotationSource(), &car->object());
    // The announcement reaches the glue through the enter/exit event.
    carItem->icon = maps->config.HumanIcon;
    QHX_EnterExitVehicle::OnQHXVehicleSpawned.Raise(enterable);
    EXPECT_EQ(carItem->icon, maps->config.VehicleIcon);

    rw::LogCapture log;
    MinimapManager::SetMarkerItems(nullptr, false);
    EXPECT_TRUE(log.Contains("item is null", rw::LogLevel::Error));
}

TEST_F(MapAndGauges, TheBigMapPansAgainstADragAndStopsAtTheEdges) {
    Load();
    Bigmap* b = maps->bigmap.Get();
    rw::SceneObject* carrier = b->CameraTransform();
    ASSERT_NE(carrier, nullptr);
    // Neither a character nor a car: the big map opens without moving its camera.
    carrier->transform().SetPosition(glm::vec3(12, 0, 34));
    maps->OpenBigmap(true);
    EXPECT_EQ(carrier->transform().position(), glm::vec3(12, 0, 34));
    // A drag moves the camera against the pointer, by 10 × the frame time per metre dragged.
    const float dt = rw::Time::deltaTime();
    b->OnDrag(glm::vec3(0), glm::vec3(3, 0, -2));
    EXPECT_NEAR(carrier->transform().position().x, 12 - 30 * dt, 1e-4f);
    EXPECT_NEAR(carrier->transform().position().z, 34 + 20 * dt, 1e-4f);
    // Far past an edge it stays on the edge; the height is left alone.
    carrier->transform().SetPosition(glm::vec3(0, 7, 0));
    for (int i = 0; i < 50; ++i) b->OnDrag(glm::vec3(0), glm::vec3(-1e5f, 0, 1e5f));
    EXPECT_EQ(carrier->transform().position(), glm::vec3(540, 7, -540));
    b->OnClick(glm::vec3(1, 2, 3));
    EXPECT_EQ(carrier->transform().position(), glm::vec3(540, 7, -540)) << "a click does nothing";

    // A drag on the big map's picture reaches the camera through the renderer's world positions.
    rw::MapRenderer* big = maps->bigmapRenderer.Get();
    carrier->transform().SetPosition(glm::vec3(0));
    Steps(1);
    rw::RectTransform* rt = big->rectTransform();
    rt->Refresh();
    const rw::Rect r = rt->screenRect();
    glm::vec3 a, z;
    ASSERT_TRUE(big->ScreenToWorld(r.center(), a));
    ASSERT_TRUE(big->ScreenToWorld(r.center() + glm::vec2(0, r.size.y * 0.25f), z));
    EXPECT_NEAR(a.x, 0.0f, 1.0f);
    EXPECT_NEAR(a.z, 0.0f, 1.0f);
    EXPECT_GT(z.z, a.z + 50.0f) << "up on the north-up big map is +z";
    int drags = 0;
    big->onDragWorld.Subscribe(this, [&](const glm::vec3&, const glm::vec3&) { ++drags; });
    rw::EventSystem::PointerDown(rw::EventSystem::kMouse, r.center());
    Steps(1);
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, r.center() + glm::vec2(0, 60));
    Steps(1);
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, r.center() + glm::vec2(0, 120));
    rw::EventSystem::PointerUp(rw::EventSystem::kMouse, r.center() + glm::vec2(0, 120));
    big->onDragWorld.UnsubscribeOwner(this);
    EXPECT_GE(drags, 1);
    EXPECT_LT(carrier->transform().position().z, 0.0f) << "dragging the map up moves the view south";
}

}  // namespace
