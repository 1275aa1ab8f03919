/*
 * Maps a menu button's demo to a scene name and passes that name to the launcher, and fills the
 * credits label. OnClick filters out the networking demos, finds ZEVO_DemoAIO and loads what
 * ScenePath returns. Scene names live in two settings assets, one for the enter/exit demos and one
 * for the rest.
 */
#include "control/Demo/ZEVO_UI_SceneSelector.hpp"

#include "control/Demo/ZEVO_DemoAIO.hpp"
#include "control/Demo/ZEVO_DemoScenes.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Graphic.hpp"
#include "vehicle/Manager/ZEVO_Version.hpp"

RW_REGISTER(ZEVO_UI_SceneSelector, t) {
    t.Field("demoScene", &ZEVO_UI_SceneSelector::demoScene);
    t.Method("OnClick", &ZEVO_UI_SceneSelector::OnClick);
}
RW_REGISTER(ZEVO_UI_CreditsText, t) { t.Field("text", &ZEVO_UI_CreditsText::text); }

std::string ZEVO_UI_SceneSelector::ScenePath(DemoScene scene) {
    using D = DemoScene;
    // This first switch settles the enter/exit and networking demos, so ZEVO_DemoScenes is fetched
    // below only for the others.
    switch (scene) {
        case D::CityEnterExitFPS:
        case D::CityEnterExitTPS:
        case D::BlankEnterExitFPS:
        case D::BlankEnterExitTPS: {
            const std::shared_ptr<QHX_DemoScenes> q = QHX_DemoScenes::Instance();
            if (!q) return "";
            if (scene == D::CityEnterExitFPS) return q->path_demo_CityFPS;
            if (scene == D::CityEnterExitTPS) return q->path_demo_CityTPS;
            if (scene == D::BlankEnterExitFPS) return q->path_demo_BlankFPS;
            // Only BlankEnterExitTPS is left at this point.
            return q->path_demo_BlankTPS;
        }
        case D::NetworkingLobby:
        case D::NetworkingBlank:
        case D::NetworkingCity: return "";
        default: break;
    }
    const std::shared_ptr<ZEVO_DemoScenes> s = ZEVO_DemoScenes::Instance();
    if (!s) return "";
    switch (scene) {
        case D::AIO: return s->path_city_AIO;
        case D::City: return s->path_demo_City;
        case D::CitySelectVehicle: return s->path_demo_CarSelection;
        case D::Damage: return s->path_demo_Damage;
        case D::Transport: return s->path_demo_Transport;
        case D::Blank: return s->path_demo_BlankMobile;
        case D::BlankAPI: return s->path_demo_APIBlank;
        case D::BlankCustomization: return s->path_demo_Customization;
        case D::BlankOverrideInputs: return s->path_demo_OverrideInputs;
        case D::CityTraffic: return s->path_demo_CityWithTraffic;
        case D::CityAI: return s->path_demo_CityWithAI;
        default: return "";
    }
}

void ZEVO_UI_SceneSelector::OnClick() {
    // Checked before the launcher lookup, so a networking button does nothing and logs no warning
    // in a scene without a launcher.
    if (demoScene == DemoScene::NetworkingLobby || demoScene == DemoScene::NetworkingBlank ||
        demoScene == DemoScene::NetworkingCity)
        return;
    ZEVO_DemoAIO* launcher = ZEVO_DemoAIO::Instance();
    if (!launcher) {
        rw::Log::Warning("ZEVO_DemoAIO couldn't be found in the scene, the demo can't be loaded.");
        return;
    }
    launcher->LoadScene(ScenePath(demoScene));
}

std::string ZEVO_UI_CreditsText::Credits() {
    return std::string("ZEVO vehicle package ") + ZEVO_Version::version +
           "\nMade for Roadwend\nBy the Roadwend developers";
}

void ZEVO_UI_CreditsText::OnEnabled() {
    rw::Text* t = text.Get();
    // An assigned text wins; otherwise the text on the same object is used, and with neither
    // nothing is written.
    if (!t) t = GetComponent<rw::Text>();
    if (t) t->text = Credits();
}
