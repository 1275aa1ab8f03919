// The demo scene lists of the vehicle package: "ZEVO_DemoScenes" for the
// package's own demos and "QHX_DemoScenes" for the enter/exit demos. With no
// editor, the scene names are authored straight into the asset: each scene
// reference and each path holds a scene name of assets/build.json.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Assets.hpp"

class ZEVO_GetAssetPath {
public:
    // The asset path of an authored scene reference; empty at run time (paths are authored).
    static std::string GetAssetPath(const std::string& sceneReference);
};

class ZEVO_DemoScenes : public rw::Asset {
    RW_TYPE(ZEVO_DemoScenes, rw::Asset)
public:
    // Scene references.
    std::string demo_protototype;
    std::string city_AIO;
    std::string demo_City;
    std::string demo_CarSelection;
    std::string demo_APIBlank;
    std::string demo_BlankMobile;
    std::string demo_Damage;
    std::string demo_Customization;
    std::string demo_OverrideInputs;
    std::string demo_Transport;
    std::string demo_City_AI;
    std::string demo_CityWithTraffic;
    // Scene paths (scene names) the launcher loads.
    std::string path_demo_protototype;
    std::string path_city_AIO;
    std::string path_demo_City;
    std::string path_demo_CarSelection;
    std::string path_demo_APIBlank;
    std::string path_demo_BlankMobile;
    std::string path_demo_Damage;
    std::string path_demo_Customization;
    std::string path_demo_OverrideInputs;
    std::string path_demo_Transport;
    std::string path_demo_CityWithTraffic;
    std::string path_demo_CityWithAI;

    // The asset loaded by name and cached (none when missing).
    static std::shared_ptr<ZEVO_DemoScenes> Instance();
    // Forgets the cached asset (tests).
    static void ResetInstance();
    // Authoring step: the paths are authored in the asset, so this only says so.
    void GetPaths();
    // Authoring step: clears every path.
    void Clean();

private:
    static inline std::shared_ptr<ZEVO_DemoScenes> instance_;
};

class QHX_DemoScenes : public rw::Asset {
    RW_TYPE(QHX_DemoScenes, rw::Asset)
public:
    std::string demo_CityFPS;
    std::string demo_CityTPS;
    std::string demo_BlankFPS;
    std::string demo_BlankTPS;
    std::string path_demo_CityFPS;
    std::string path_demo_CityTPS;
    std::string path_demo_BlankFPS;
    std::string path_demo_BlankTPS;

    // The asset loaded by name and cached (none when missing).
    static std::shared_ptr<QHX_DemoScenes> Instance();
    // Forgets the cached asset (tests).
    static void ResetInstance();
    // Authoring step: the paths are authored in the asset, so this only says so.
    void GetPaths();
    // Authoring step: clears every path.
    void Clean();

private:
    static inline std::shared_ptr<QHX_DemoScenes> instance_;
};
