// The demo settings assets: "ZEVO_DemoVehicles" (the vehicle templates the
// demos spawn) and "ZEVO_DemoContent" (the demo content and shader packages an
// author installs; nothing at run time reads it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"

class ZEVO_DemoVehicles : public rw::Asset {
    RW_TYPE(ZEVO_DemoVehicles, rw::Asset)
public:
    std::vector<std::shared_ptr<rw::ObjectTemplate>> vehicles;

    // The asset loaded by name and cached (none when missing).
    static std::shared_ptr<ZEVO_DemoVehicles> Instance();
    // Forgets the cached asset (tests).
    static void ResetInstance();
    // The template at index, or none (logged) when the index is outside the list.
    const rw::ObjectTemplate* VehicleAt(int index) const;

private:
    static inline std::shared_ptr<ZEVO_DemoVehicles> instance_;
};

class ZEVO_DemoContent : public rw::Asset {
    RW_TYPE(ZEVO_DemoContent, rw::Asset)
public:
    std::vector<std::string> demoContent;    // names of the demo content packages
    std::vector<std::string> shaderContent;  // names of the shader packages

    // The asset loaded by name and cached (none when missing).
    static std::shared_ptr<ZEVO_DemoContent> Instance();
    // Forgets the cached asset (tests).
    static void ResetInstance();

private:
    static inline std::shared_ptr<ZEVO_DemoContent> instance_;
};
