/*
 * Drives the in-car gauges. Each frame OnLateFrame reads the active character, the player and the
 * car, scales the quantities to 0..1 and hands them to setters, which store the value and redraw
 * the arc through ArcFill and SetFill. When the character is on foot it resets the damage and
 * felony values and returns early. Images, labels and texts that are not assigned are skipped.
 */
#include "studio/UI/CarUI.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "control/shared/QHX_EnterExit.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(CarUI, t) {
    t.Field("DamageLabel", &CarUI::DamageLabel);
    t.Field("FelonyLabel", &CarUI::FelonyLabel);
    t.Field("SpeedometerLabel", &CarUI::SpeedometerLabel);
    t.Field("GasLabel", &CarUI::GasLabel);
    t.Field("damageSliderImage", &CarUI::damageSliderImage);
    t.Field("felonySliderImage", &CarUI::felonySliderImage);
    t.Field("felonyIconImage", &CarUI::felonyIconImage);
    t.Field("speedometerSliderImage", &CarUI::speedometerSliderImage);
    t.Field("gasSliderImage", &CarUI::gasSliderImage);
    t.Field("speedText", &CarUI::speedText);
    t.Field("gearText", &CarUI::gearText);
}

namespace {

// The gauge art, generated once: a thick ring (its radial fill draws an arc) and a soft disc behind it.
void EnsureGaugeSprites() {
    // Sprites are looked up by name, so a later CarUI reuses the pair made by the first.
    if (rw::UISprites::Find("CarUI_Ring") && rw::UISprites::Find("CarUI_Disc")) return;
    const int n = 256;
    // All bytes start at 255, which makes the pictures white throughout; only the alpha byte is
    // written below.
    std::vector<uint8_t> ring(static_cast<size_t>(n) * n * 4, 255), disc(ring.size(), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float ringCover = 0, discCover = 0;
            // Sixteen samples on a 4 by 4 grid smooth the edges. Sample 6 falls in column 2, row
            // 1, at offsets 0.625 and 0.375 inside the pixel; px and py then span -1 to 1 over the
            // picture.
            for (int s = 0; s < 16; ++s) {
                const float px = (x + (s % 4 + 0.5f) / 4.0f) / n * 2.0f - 1.0f;
                const float py = (y + (s / 4 + 0.5f) / 4.0f) / n * 2.0f - 1.0f;
                const float r = std::sqrt(px * px + py * py);
                if (r <= 0.97f && r >= 0.80f) ringCover += 1;
                if (r <= 1.0f) discCover += 1;
            }
            const size_t i = (static_cast<size_t>(y) * n + x) * 4 + 3;
            // A pixel with 8 of its 16 samples inside the ring gets 127.5, rounded to 128.
            ring[i] = static_cast<uint8_t>(std::lround(255 * ringCover / 16.0f));
            disc[i] = static_cast<uint8_t>(std::lround(255 * discCover / 16.0f));
        }
    rw::UISprites::Register("CarUI_Ring", rw::Texture::FromPixels(n, n, ring));
    rw::UISprites::Register("CarUI_Disc", rw::Texture::FromPixels(n, n, disc));
}

void SetActive(const rw::Ref<rw::SceneObject>& label, bool on) {
    // Acts only on a change, because OnLateFrame requests the same state frame after frame.
    if (rw::SceneObject* o = label.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

void SetFill(const rw::Ref<rw::Image>& image, float fill) {
    if (rw::Image* img = image.Get()) img->fillAmount = fill;
}

}  // namespace

float CarUI::ArcFill(float v, float span, float below) {
    // This test has to come before the clamp, which would let NaN through. With a span of 0.31, a
    // value of 0.5 gives 0.155 and 1.7 gives the whole 0.31.
    if (!std::isfinite(v) || v < 0.0f) return below;
    return std::clamp(v, 0.0f, 1.0f) * span;
}

void CarUI::DamageSliderValue(float v) {
    damageSliderValue = v;
    SetDamageSliderProgress();
}
void CarUI::FelonySliderValue(float v) {
    felonySliderValue = v;
    SetFelonySliderProgress();
}
void CarUI::SpeedometerSliderValue(float v) {
    speedometerSliderValue = v;
    SetSpeedometerSliderProgress();
}
void CarUI::GasSliderValue(float v) {
    gasSliderValue = v;
    SetGasSliderProgress();
}

// Full arc at no damage, empty when wrecked.
void CarUI::SetDamageSliderProgress() {
    // The arc shows what is left: a value of 0.4 fills 0.31 - 0.124 = 0.186. A negative or NaN
    // value counts as no damage.
    SetFill(damageSliderImage, kSmallArc - ArcFill(damageSliderValue, kSmallArc, 0.0f));
}
void CarUI::SetFelonySliderProgress() { SetFill(felonySliderImage, ArcFill(felonySliderValue, kSmallArc, 0.0f)); }
void CarUI::SetSpeedometerSliderProgress() {
    SetFill(speedometerSliderImage, ArcFill(speedometerSliderValue, kRpmArc, 0.0f));
}
void CarUI::SetGasSliderProgress() { SetFill(gasSliderImage, ArcFill(gasSliderValue, kSmallArc, 0.0f)); }

void CarUI::OnCreated() { EnsureGaugeSprites(); }

void CarUI::OnLateFrame() {
    // Without the character system's active character or the player's car there is nothing to show.
    QHX_EnterExitManager* eem = QHX_EnterExitManager::Instance();
    QHX_EnterExitPlayer* active = eem ? eem->activePlayer.Get() : nullptr;
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    KAMO_Player* player = gm ? gm->player.Get() : nullptr;
    if (!active || !player) return;

    if (!active->inVehicle.Get()) {
        SetActive(DamageLabel, false);
        SetActive(FelonyLabel, false);
        // A value of 0 puts the damage arc back to full, while the felony arc below becomes empty.
        DamageSliderValue(0.0f);
        FelonySliderValue(0.0f);
        SetFill(felonyIconImage, 0.0f);
        SetActive(SpeedometerLabel, false);
        rpm = 0.0f;
        return;
    }
    ZEVO_CarController* car = player->CarController();
    SetActive(DamageLabel, true);
    SetActive(FelonyLabel, true);
    // Damage and felony are on a scale of 100, so a felony of 50 becomes 0.5.
    DamageSliderValue(player->damage / 100.0f);
    FelonySliderValue(player->felony / 100.0f);
    // The icon has no partial state: it is full from a felony of 25 upward and empty below that.
    SetFill(felonyIconImage, player->felony >= 25.0f ? 1.0f : 0.0f);
    // Damage and felony come from the player and are already updated at this point; the readings
    // below need the car.
    if (!car) return;

    SetActive(SpeedometerLabel, true);
    rpm = car->engineRPM;
    // A rev limit of 0 (or less) has no scale: the arc stays empty rather than NaN.
    SpeedometerSliderValue(car->maxEngineRPM > 0.0f ? rpm / car->maxEngineRPM : 0.0f);

    if (rw::Text* t = speedText.Get()) {
        float speed = car->absoluteSpeed();
        // The factor converts km/h to mph: 100 shows as 62.
        if (ZEVO_Settings::Instance()->useMPH) speed *= 0.621371f;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", std::isfinite(speed) ? speed : 0.0f);
        t->text = buf;
    }
    if (rw::Text* t = gearText.Get()) {
        // R is the default and stays for any direction other than 1. Going forward, N takes
        // precedence over the number, and currentGear counts from 0, so 0 is shown as 1.
        char gear[16] = "R";
        if (car->direction == 1) {
            if (car->NGearNow) std::snprintf(gear, sizeof gear, "N");
            else std::snprintf(gear, sizeof gear, "%d", car->currentGear + 1);
        }
        t->text = gear;
    }
    ZEVO_OtherAddons* addons = car->OtherAddonsManager();
    // The tank is optional; without one the fuel label is hidden and the last fuel value stays as
    // it was.
    ZEVO_FuelTank* tank = addons ? addons->FuelTank() : nullptr;
    if (tank) {
        SetActive(GasLabel, true);
        GasSliderValue(tank->fuelTankFillAmount);
    } else {
        SetActive(GasLabel, false);
    }
}
