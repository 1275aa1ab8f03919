// The controls screen: every action of the vehicle and on-foot action assets
// with its keyboard/mouse and gamepad binding, each rebound by clicking it
// (composite parts one after the other, Escape cancels), a reset per row and
// for all, gamepad glyphs, and pages of rows. Opened from the options panel
// (ZEVO_UI_RebindScreen::Open) or with its key (F1 by default) in play.
// Closing it stores the overrides under "rebinds".
#pragma once

#include <vector>

#include "control/Rebind/ZEVO_GamepadIcons.hpp"
#include "control/Rebind/ZEVO_UI_RebindInput.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Widgets.hpp"

class ZEVO_UI_RebindScreen : public rw::Component {
    RW_TYPE(ZEVO_UI_RebindScreen, rw::Component)
public:
    rw::KeyCode openKey = rw::KeyCode::F1;  // opens and closes the screen; None: no key
    int rowsPerPage = 11;
    int sortingOrder = 60;  // above the HUD

    // Opens the screen of the scene, making one when there is none.
    static ZEVO_UI_RebindScreen* Open();
    // Closes the open screen (nothing when none is open).
    static void Close();
    static bool IsOpen();

    void Show(bool on);
    bool shown() const;
    void NextPage();
    void PreviousPage();
    int page() const { return page_; }
    int pageCount() const;
    // The rows (two per action: keyboard/mouse and gamepad), built on first show.
    const std::vector<rw::Ref<ZEVO_UI_RebindInput>>& rows() const { return cells_; }
    // The cell of an action ("Vehicle/Throttle"); gamepad: the pad binding, else the keyboard/mouse one.
    ZEVO_UI_RebindInput* CellFor(const std::string& action, bool gamepad) const;

    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Build();
    void ShowPage(int page);
    rw::Ref<rw::SceneObject> canvas_;
    rw::Ref<rw::SceneObject> overlay_;
    rw::Ref<rw::Text> pageLabel_;
    std::vector<rw::Ref<rw::SceneObject>> rowObjects_;
    std::vector<rw::Ref<ZEVO_UI_RebindInput>> cells_;
    struct CellKey {
        std::string action;
        bool gamepad;
        rw::Ref<ZEVO_UI_RebindInput> cell;
    };
    std::vector<CellKey> index_;
    int page_ = 0;
    bool built_ = false;
    rw::CursorLockMode cursorBefore_ = rw::CursorLockMode::None;
    bool cursorVisibleBefore_ = true;
    uint64_t lastRebindFrame_ = 0;
};
