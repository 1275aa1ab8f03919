// The customizer's saved loadout: stored form, save and load through the
// preference store, and stored text that is damaged or hostile.
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "tests/vehicle/core/VehicleCoreTest.hpp"
#include "vehicle/Base/ZEVO_UpgradeComponent.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"

namespace vehicletest {
namespace {

using Customizer = VehicleCoreTest;

ZEVO_Customizer* SpawnHatchback() {
    ZEVO_CarController* car =
        ZEVO::SpawnZEV("Roadwend_Hatchback", {0, 0.6f, 0}, glm::quat(1, 0, 0, 0), false, true, false);
    return car ? car->Customizer() : nullptr;
}

TEST_F(Customizer, ALoadoutIsSavedReloadedByAnotherCarAndKeepsItsFormat) {
    Floor();
    ZEVO_Customizer* first = SpawnHatchback();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->saveFileName, "Roadwend_Hatchback");
    // A fresh car with an empty store keeps the default loadout.
    EXPECT_FALSE(rw::Prefs::HasKey("Roadwend_Hatchback"));
    EXPECT_EQ(first->GetLoadout()->wheel, -1);
    EXPECT_EQ(first->GetLoadout()->paint, glm::vec4(1, 1, 1, 0));

    ZEVO_CustomizationLoadout* l = first->GetLoadout();
    l->paint = {0.2f, 0.4f, 0.6f, 1.0f};
    l->spoiler = 1;
    l->engineLevel = 4;
    l->decalIndexLeft = 2;
    l->customizationData->suspensionSpringForceRear = 61000.0f;
    l->customizationData->ABS = true;
    first->Save();

    const std::string text = rw::Prefs::GetString("Roadwend_Hatchback");
    EXPECT_EQ(text.find('\n'), std::string::npos);  // compact
    const auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"paint", "spoiler", "siren", "wheel", "engineLevel", "handlingLevel",
                                              "brakeLevel", "speedLevel", "decalIndexFront", "decalIndexBack",
                                              "decalIndexLeft", "decalIndexRight", "neonIndex", "customizationData"}));
    EXPECT_EQ(j["customizationData"].size(), 24u);
    EXPECT_EQ(j["paint"].size(), 4u);

    // Two cars with the same save name share one stored loadout; the second reads it on creation.
    rw::Prefs::Reload();
    ZEVO_Customizer* second = SpawnHatchback();
    ASSERT_NE(second, nullptr);
    const ZEVO_CustomizationLoadout* r = second->GetLoadout();
    EXPECT_EQ(r->paint, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(r->spoiler, 1);
    EXPECT_EQ(r->engineLevel, 4);
    EXPECT_EQ(r->decalIndexLeft, 2);
    EXPECT_EQ(r->customizationData->suspensionSpringForceRear, 61000.0f);
    EXPECT_TRUE(r->customizationData->ABS);

    // Delete removes the stored loadout; the tuning manager's restore writes the default one back at once.
    second->Delete();
    EXPECT_EQ(second->GetLoadout()->spoiler, -1);
    ASSERT_TRUE(rw::Prefs::HasKey("Roadwend_Hatchback"));
    EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString("Roadwend_Hatchback"))->engineLevel, 0);
    // A customizer that lost its loadout saves the default record.
    second->loadout.reset();
    second->Save();
    EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString("Roadwend_Hatchback"))->spoiler, -1);
}

TEST_F(Customizer, StoredTextIsOutsideInput) {
    struct Case {
        const char* text;
        bool parses;
    };
    const Case unparsable[] = {{"", false},     {"{", false},     {"[1,2]", false},
                               {"null", false}, {"\"x\"", false}, {"{\"spoiler\": \"\xFF\"}", false}};
    for (const Case& c : unparsable) EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(c.text), nullptr) << c.text;

    // Wrong types and non-finite or out-of-range numbers keep the defaults; negative forces and levels become 0.
    auto l = ZEVO_CustomizationLoadout::FromJsonText(R"({
        "paint": {"r": "red", "g": 1e300, "b": 0.5},
        "spoiler": 1e40, "siren": 2.5, "wheel": null, "engineLevel": -3, "handlingLevel": 2,
        "brakeLevel": true, "speedLevel": 9999999999, "neonIndex": 3,
        "customizationData": {"suspensionSpringForceFront": -5, "suspensionDamperRear": -1,
            "suspensionDistanceFront": 1e39, "cambersRear": "x", "ABS": 1, "headlightColor": [1, 2]}})");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->paint, glm::vec4(1, 1, 0.5f, 0));
    EXPECT_EQ(l->spoiler, -1);
    EXPECT_EQ(l->siren, -1);
    EXPECT_EQ(l->wheel, -1);
    EXPECT_EQ(l->engineLevel, 0);
    EXPECT_EQ(l->handlingLevel, 2);
    EXPECT_EQ(l->brakeLevel, 0);
    EXPECT_EQ(l->speedLevel, 0);
    EXPECT_EQ(l->neonIndex, 3);
    const ZEVO_CustomizationData& d = *l->customizationData;
    EXPECT_EQ(d.suspensionSpringForceFront, 0.0f);
    EXPECT_EQ(d.suspensionDamperRear, 0.0f);
    EXPECT_EQ(d.suspensionDistanceFront, 0.2f);
    EXPECT_EQ(d.cambersRear, 0.0f);
    EXPECT_FALSE(d.ABS);
    EXPECT_EQ(d.headlightColor, glm::vec4(1, 1, 1, 1));

    // Nesting is read without harm up to the JSON depth limit and refused past it,
    // and so are numbers past a double's range.
    auto nestedText = [](int depth) {
        return "{\"customizationData\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    auto nested = ZEVO_CustomizationLoadout::FromJsonText(nestedText(150));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->customizationData->suspensionDamperFront, 3500.0f);
    EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(nestedText(20000)), nullptr);
    EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(R"({"spoiler": 2, "paint": {"r": 1e400}})"), nullptr);
}

TEST_F(Customizer, AnUnreadableStoredLoadoutKeepsTheCurrentOneWithAWarning) {
    Floor();
    rw::Prefs::SetString("Roadwend_Hatchback", "{\"spoiler\": 3");
    rw::LogCapture log;
    ZEVO_Customizer* c = SpawnHatchback();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetLoadout()->spoiler, -1);
    EXPECT_TRUE(log.Contains("couldn't be read", rw::LogLevel::Warning));
    c->GetLoadout()->spoiler = 1;
    c->Load();
    EXPECT_EQ(c->GetLoadout()->spoiler, 1);
}

TEST_F(Customizer, UpgradeManagersReachTheLoadoutThroughTheCustomizer) {
    Floor();
    ZEVO_Customizer* c = SpawnHatchback();
    ASSERT_NE(c, nullptr);
    rw::SceneObject* holder = Child(&c->object(), "Manager");
    auto* manager = holder->AddComponent<ZEVO_UpgradeComponent>();
    EXPECT_EQ(manager->Loadout(), c->GetLoadout());
    c->GetLoadout()->neonIndex = 4;
    manager->Save();
    EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString("Roadwend_Hatchback"))->neonIndex, 4);

    // Without a customizer every operation logs the one error and does nothing.
    ZEVO_CarController* bare = SpawnCar();
    auto* orphan = Child(&bare->object(), "Manager")->AddComponent<ZEVO_UpgradeComponent>();
    rw::LogCapture log;
    EXPECT_EQ(orphan->Loadout(), nullptr);
    orphan->Save();
    orphan->Load();
    orphan->Refresh(orphan);
    EXPECT_EQ(log.Count("Customizer component couldn't found on the " + bare->name() + "!"), 4);
}

}  // namespace
}  // namespace vehicletest
