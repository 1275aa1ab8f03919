// The per-vehicle registry of optional add-ons: each add-on sits on a direct
// child of this module's object. The presence of the AI driver marks a
// computer-driven vehicle.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Base/IZEVO_AIDriver.hpp"
#include "vehicle/Base/ZEVO_TryGetComponentInChildren.hpp"

class ZEVO_Visual_Dashboard;
class ZEVO_Exterior_Cameras;
class ZEVO_BodyTilt;
class ZEVO_Exhausts;
class ZEVO_Nos;
class ZEVO_Limiter;
class ZEVO_FuelTank;
class ZEVO_WheelBlur;
class ZEVO_Recorder;
class ZEVO_TrailerAttacher;

class ZEVO_OtherAddons : public ZEVO_Component {
    RW_TYPE(ZEVO_OtherAddons, ZEVO_Component)
public:
    ZEVO_OtherAddons();
    ~ZEVO_OtherAddons() override;

    // The registry an add-on registers into; without one the add-on switches
    // itself off silently and none is returned.
    static ZEVO_OtherAddons* RegistryFor(ZEVO_CarController& root, rw::Component& addon);

    // Each getter: cached, else the first one on a direct child of this object, else none.
    ZEVO_Visual_Dashboard* Dashboard();
    void Dashboard(ZEVO_Visual_Dashboard* value);
    ZEVO_Exterior_Cameras* ExteriorCameras();
    void ExteriorCameras(ZEVO_Exterior_Cameras* value);
    ZEVO_Nos* Nos();
    void Nos(ZEVO_Nos* value);
    ZEVO_Limiter* Limiter();
    void Limiter(ZEVO_Limiter* value);
    ZEVO_FuelTank* FuelTank();
    void FuelTank(ZEVO_FuelTank* value);
    ZEVO_Exhausts* Exhausts();
    void Exhausts(ZEVO_Exhausts* value);
    ZEVO_WheelBlur* WheelBlur();
    void WheelBlur(ZEVO_WheelBlur* value);
    ZEVO_BodyTilt* BodyTilt();
    void BodyTilt(ZEVO_BodyTilt* value);
    IZEVO_AIDriver* AI();
    void AI(IZEVO_AIDriver* value);
    ZEVO_Recorder* Recorder();
    void Recorder(ZEVO_Recorder* value);
    ZEVO_TrailerAttacher* TrailAttacher();
    void TrailAttacher(ZEVO_TrailerAttacher* value);

private:
    template <class T>
    T* Find(rw::Ref<T>& cache) {
        if (T* t = cache.Get()) return t;
        T* found = ZEVO_TryGetComponentInChildren::Get<T>(transform());
        if (found) cache = found;
        return found;
    }

    rw::Ref<ZEVO_Visual_Dashboard> dashboard_;
    rw::Ref<ZEVO_Exterior_Cameras> exteriorCameras_;
    rw::Ref<IZEVO_AIDriver> ai_;
    rw::Ref<ZEVO_BodyTilt> bodyTilt_;
    rw::Ref<ZEVO_Exhausts> exhausts_;
    rw::Ref<ZEVO_Nos> nos_;
    rw::Ref<ZEVO_Limiter> limiter_;
    rw::Ref<ZEVO_FuelTank> fuelTank_;
    rw::Ref<ZEVO_WheelBlur> wheelBlur_;
    rw::Ref<ZEVO_Recorder> recorder_;
    rw::Ref<ZEVO_TrailerAttacher> trailAttacher_;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
