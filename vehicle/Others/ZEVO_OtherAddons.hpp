// The per-vehicle registry of optional add-ons: each add-on sits on a direct
// child of this module's object. The presence of the AI driver marks a
// computer-driven vehicle. Add-ons that arrive with later parts of the
// package have template getters that compile where their header is included.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Base/ZEVO_TryGetComponentInChildren.hpp"

class ZEVO_Nos;
class ZEVO_Visual_Dashboard;
class ZEVO_Exterior_Cameras;
class ZEVO_Exhausts;
class ZEVO_AI;
class ZEVO_Recorder;
class ZEVO_TrailerAttacher;
class ZEVO_Limiter;
class ZEVO_WheelBlur;
class ZEVO_FuelTank;
class ZEVO_BodyTilt;

class ZEVO_OtherAddons : public ZEVO_Component {
    RW_TYPE(ZEVO_OtherAddons, ZEVO_Component)
public:
    ZEVO_OtherAddons();
    ~ZEVO_OtherAddons() override;

    // Each getter: cached, else the first one on a direct child of this object, else none.
    ZEVO_Nos* Nos();
    void Nos(ZEVO_Nos* value);
    template <class T = ZEVO_Visual_Dashboard> T* Dashboard() { return Find<T>(dashboard_); }
    template <class T = ZEVO_Visual_Dashboard> void Dashboard(T* value) { dashboard_ = value; }
    template <class T = ZEVO_Exterior_Cameras> T* ExteriorCameras() { return Find<T>(exteriorCameras_); }
    template <class T = ZEVO_Exterior_Cameras> void ExteriorCameras(T* value) { exteriorCameras_ = value; }
    template <class T = ZEVO_Exhausts> T* Exhausts() { return Find<T>(exhausts_); }
    template <class T = ZEVO_Exhausts> void Exhausts(T* value) { exhausts_ = value; }
    ZEVO_AI* AI();
    void AI(ZEVO_AI* value);
    template <class T = ZEVO_Recorder> T* Recorder() { return Find<T>(recorder_); }
    template <class T = ZEVO_Recorder> void Recorder(T* value) { recorder_ = value; }
    template <class T = ZEVO_TrailerAttacher> T* TrailAttacher() { return Find<T>(trailAttacher_); }
    template <class T = ZEVO_TrailerAttacher> void TrailAttacher(T* value) { trailAttacher_ = value; }
    ZEVO_Limiter* Limiter();
    void Limiter(ZEVO_Limiter* value);
    template <class T = ZEVO_WheelBlur> T* WheelBlur() { return Find<T>(wheelBlur_); }
    template <class T = ZEVO_WheelBlur> void WheelBlur(T* value) { wheelBlur_ = value; }
    ZEVO_FuelTank* FuelTank();
    void FuelTank(ZEVO_FuelTank* value);
    template <class T = ZEVO_BodyTilt> T* BodyTilt() { return Find<T>(bodyTilt_); }
    template <class T = ZEVO_BodyTilt> void BodyTilt(T* value) { bodyTilt_ = value; }

private:
    template <class T>
    T* Find(rw::Ref<T>& cache) {
        if (T* t = cache.Get()) return t;
        T* found = ZEVO_TryGetComponentInChildren::Get<T>(transform());
        if (found) cache = found;
        return found;
    }

    rw::Ref<ZEVO_Nos> nos_;
    rw::Ref<ZEVO_Visual_Dashboard> dashboard_;
    rw::Ref<ZEVO_Exterior_Cameras> exteriorCameras_;
    rw::Ref<ZEVO_Exhausts> exhausts_;
    rw::Ref<ZEVO_AI> ai_;
    rw::Ref<ZEVO_Recorder> recorder_;
    rw::Ref<ZEVO_TrailerAttacher> trailAttacher_;
    rw::Ref<ZEVO_Limiter> limiter_;
    rw::Ref<ZEVO_WheelBlur> wheelBlur_;
    rw::Ref<ZEVO_FuelTank> fuelTank_;
    rw::Ref<ZEVO_BodyTilt> bodyTilt_;
};
