/*
 * Gives access to two assets that list demo scenes, one for the vehicle demos and one for the
 * enter/exit demos. Each class loads its asset on the first Instance call and shares that one
 * object with later callers until ResetInstance drops it. The registered fields are plain strings
 * in two sets, scene references and paths; Clean empties only the paths, and the launcher compares
 * its target with path_city_AIO.
 */
#include "control/Demo/ZEVO_DemoScenes.hpp"

#include "engine/core/Log.hpp"

RW_REGISTER(ZEVO_DemoScenes, t) {
    t.Field("demo_protototype", &ZEVO_DemoScenes::demo_protototype);
    t.Field("city_AIO", &ZEVO_DemoScenes::city_AIO);
    t.Field("demo_City", &ZEVO_DemoScenes::demo_City);
    t.Field("demo_CarSelection", &ZEVO_DemoScenes::demo_CarSelection);
    t.Field("demo_APIBlank", &ZEVO_DemoScenes::demo_APIBlank);
    t.Field("demo_BlankMobile", &ZEVO_DemoScenes::demo_BlankMobile);
    t.Field("demo_Damage", &ZEVO_DemoScenes::demo_Damage);
    t.Field("demo_Customization", &ZEVO_DemoScenes::demo_Customization);
    t.Field("demo_OverrideInputs", &ZEVO_DemoScenes::demo_OverrideInputs);
    t.Field("demo_Transport", &ZEVO_DemoScenes::demo_Transport);
    // This reference and path_demo_CityWithAI differ in name beyond the prefix, unlike the other
    // pairs, so matching them by adding "path_" doesn't work.
    t.Field("demo_City_AI", &ZEVO_DemoScenes::demo_City_AI);
    t.Field("demo_CityWithTraffic", &ZEVO_DemoScenes::demo_CityWithTraffic);
    t.Field("path_demo_protototype", &ZEVO_DemoScenes::path_demo_protototype);
    t.Field("path_city_AIO", &ZEVO_DemoScenes::path_city_AIO);
    t.Field("path_demo_City", &ZEVO_DemoScenes::path_demo_City);
    t.Field("path_demo_CarSelection", &ZEVO_DemoScenes::path_demo_CarSelection);
    t.Field("path_demo_APIBlank", &ZEVO_DemoScenes::path_demo_APIBlank);
    t.Field("path_demo_BlankMobile", &ZEVO_DemoScenes::path_demo_BlankMobile);
    t.Field("path_demo_Damage", &ZEVO_DemoScenes::path_demo_Damage);
    t.Field("path_demo_Customization", &ZEVO_DemoScenes::path_demo_Customization);
    t.Field("path_demo_OverrideInputs", &ZEVO_DemoScenes::path_demo_OverrideInputs);
    t.Field("path_demo_Transport", &ZEVO_DemoScenes::path_demo_Transport);
    t.Field("path_demo_CityWithTraffic", &ZEVO_DemoScenes::path_demo_CityWithTraffic);
    t.Field("path_demo_CityWithAI", &ZEVO_DemoScenes::path_demo_CityWithAI);
}

RW_REGISTER(QHX_DemoScenes, t) {
    t.Field("demo_CityFPS", &QHX_DemoScenes::demo_CityFPS);
    t.Field("demo_CityTPS", &QHX_DemoScenes::demo_CityTPS);
    t.Field("demo_BlankFPS", &QHX_DemoScenes::demo_BlankFPS);
    t.Field("demo_BlankTPS", &QHX_DemoScenes::demo_BlankTPS);
    t.Field("path_demo_CityFPS", &QHX_DemoScenes::path_demo_CityFPS);
    t.Field("path_demo_CityTPS", &QHX_DemoScenes::path_demo_CityTPS);
    t.Field("path_demo_BlankFPS", &QHX_DemoScenes::path_demo_BlankFPS);
    t.Field("path_demo_BlankTPS", &QHX_DemoScenes::path_demo_BlankTPS);
}

// The argument is ignored, so every reference gives an empty path.
std::string ZEVO_GetAssetPath::GetAssetPath(const std::string& sceneReference) {
    (void)sceneReference;
    return "";
}

std::shared_ptr<ZEVO_DemoScenes> ZEVO_DemoScenes::Instance() {
    // A load that finds nothing leaves the cache empty, so the next call tries again; callers must
    // be ready for null.
    if (!instance_) instance_ = rw::Assets::Get<ZEVO_DemoScenes>("ZEVO_DemoScenes");
    return instance_;
}

// Only the class's own hold is dropped: a caller that still has the shared pointer keeps its asset
// alive.
void ZEVO_DemoScenes::ResetInstance() { instance_.reset(); }

void ZEVO_DemoScenes::GetPaths() { rw::Log::Info("ZEVO_DemoScenes: the scene paths are authored in the asset."); }

void ZEVO_DemoScenes::Clean() {
    // The list holds pointers to the members, so the fields themselves are cleared and not copies.
    // A new path field has to be added here as well as in the registration. Since Instance hands
    // out a shared object, everyone holding it sees the emptied paths, and LoadScene refuses an
    // empty name.
    for (std::string* p :
         {&path_demo_protototype, &path_city_AIO, &path_demo_City, &path_demo_CarSelection, &path_demo_APIBlank,
          &path_demo_BlankMobile, &path_demo_Damage, &path_demo_Customization, &path_demo_OverrideInputs,
          &path_demo_Transport, &path_demo_CityWithTraffic, &path_demo_CityWithAI})
        p->clear();
}

std::shared_ptr<QHX_DemoScenes> QHX_DemoScenes::Instance() {
    // This cache is separate from the one in ZEVO_DemoScenes, so resetting one list doesn't affect
    // the other.
    if (!instance_) instance_ = rw::Assets::Get<QHX_DemoScenes>("QHX_DemoScenes");
    return instance_;
}

void QHX_DemoScenes::ResetInstance() { instance_.reset(); }

void QHX_DemoScenes::GetPaths() { rw::Log::Info("QHX_DemoScenes: the scene paths are authored in the asset."); }

void QHX_DemoScenes::Clean() {
    // The four scene references keep their values; only the paths are emptied.
    for (std::string* p : {&path_demo_CityFPS, &path_demo_CityTPS, &path_demo_BlankFPS, &path_demo_BlankTPS})
        p->clear();
}
