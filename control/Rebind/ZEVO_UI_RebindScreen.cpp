/*
 * Builds the controls screen out of UI objects on its first show; later shows reuse them. Build
 * makes a row per action with one cell for the keyboard or mouse binding and one for the pad's,
 * and files the bound cells in cells_ and index_. Show swaps the cursor state and saves the
 * overrides on closing, while ShowPage picks the rows that are active. OnFrame toggles the screen
 * with openKey but holds back while a cell is rebinding or has just finished. A static reference
 * to the screen shown last is what Close and IsOpen work through.
 */
#include "control/Rebind/ZEVO_UI_RebindScreen.hpp"

#include <algorithm>

#include "control/Inputs/ZEVO_RebindSaveLoad.hpp"
#include "control/shared/QHX_InputActionsSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/InputControls.hpp"
#include "engine/ui/Canvas.hpp"
#include "vehicle/Settings/ZEVO_InputActions.hpp"

RW_REGISTER(ZEVO_UI_RebindScreen, t) {
    t.Field("openKey", &ZEVO_UI_RebindScreen::openKey);
    t.Field("rowsPerPage", &ZEVO_UI_RebindScreen::rowsPerPage);
    t.Field("sortingOrder", &ZEVO_UI_RebindScreen::sortingOrder);
    t.Method("NextPage", &ZEVO_UI_RebindScreen::NextPage);
    t.Method("PreviousPage", &ZEVO_UI_RebindScreen::PreviousPage);
}

namespace {

const glm::vec4 kPanel{0.08f, 0.09f, 0.11f, 0.94f};
const glm::vec4 kCell{0.2f, 0.22f, 0.26f, 1.0f};
const glm::vec4 kButton{0.26f, 0.36f, 0.55f, 1.0f};
const glm::vec4 kTextColor{0.95f, 0.95f, 0.95f, 1.0f};
const glm::vec4 kDim{0.7f, 0.72f, 0.76f, 1.0f};

// A rectangle anchored at the top-left of its parent, at (x, -y) with a size.
rw::RectTransform* Place(const std::string& name, rw::Transform* parent, float x, float y, float w, float h) {
    rw::RectTransform* rt = rw::CreateUIObject(name, parent);
    // Anchor and pivot both sit at (0, 1), the top-left corner, so the position is the offset
    // between the two corners. Y grows upwards, hence the minus: x 30 and y 14 become (30, -14),
    // which is 30 to the right of and 14 below the parent's corner.
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->pivot = {0.0f, 1.0f};
    rt->anchoredPosition = {x, -y};
    rt->sizeDelta = {w, h};
    return rt;
}

rw::Text* Label(rw::Transform* parent, const std::string& name, const std::string& text, int size, rw::TextAnchor align,
                glm::vec4 color = kTextColor) {
    rw::RectTransform* rt = rw::CreateUIObject(name, parent);
    rt->SetStretch();
    auto* t = rt->object().AddComponent<rw::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    // Labels lie over button images, so they must not take the pointer or the click would miss the
    // button.
    t->raycastTarget = false;
    t->wrap = false;
    return t;
}

rw::Button* MakeButton(const std::string& name, rw::Transform* parent, float x, float y, float w, float h,
                       const std::string& caption, glm::vec4 color = kButton) {
    rw::RectTransform* rt = Place(name, parent, x, y, w, h);
    auto* img = rt->object().AddComponent<rw::Image>();
    img->color = color;
    auto* b = rt->object().AddComponent<rw::Button>();
    b->targetGraphic = img;
    // An empty caption adds no label child; the binding cells rely on this to put in their own
    // text and icon.
    if (!caption.empty()) Label(&rt->transform(), "Text", caption, 18, rw::TextAnchor::MiddleCenter);
    return b;
}

// A path that does not parse counts as not a pad's, which puts its binding in the keyboard and
// mouse column. Joysticks count as pads.
bool IsGamepadPath(const std::string& path) {
    auto p = rw::InputControlPath::Parse(path);
    return p && (rw::InputLayouts::IsBasedOn(p->layout, "Gamepad") || rw::EqualsIgnoreCase(p->layout, "Gamepad") ||
                 rw::EqualsIgnoreCase(p->layout, "Joystick"));
}

// Whether a top-level binding is a pad's (a composite by its first part).
bool IsGamepadBinding(const rw::InputAction& a, int index) {
    const auto& b = a.bindings();
    // A composite is judged by the entry right behind it alone, and one without a part there is
    // not a pad's. The index is not checked, so it must be valid for the action's bindings.
    if (b[static_cast<size_t>(index)].isComposite) {
        const int part = index + 1;
        return part < static_cast<int>(b.size()) && b[static_cast<size_t>(part)].isPartOfComposite &&
               IsGamepadPath(b[static_cast<size_t>(part)].path);
    }
    return IsGamepadPath(b[static_cast<size_t>(index)].path);
}

// Holds the screen that was shown last. Hiding it does not clear the reference, so a caller must
// also test shown() to know whether it is open.
rw::Ref<ZEVO_UI_RebindScreen>& OpenScreen() {
    static rw::Ref<ZEVO_UI_RebindScreen> screen;
    return screen;
}

}  // namespace

// Returns null without an engine or while the world is being torn down, so that no new object is
// created then.
ZEVO_UI_RebindScreen* ZEVO_UI_RebindScreen::Open() {
    if (!rw::Engine::Exists() || rw::TheWorld().tearingDown()) return nullptr;
    ZEVO_UI_RebindScreen* s = rw::FindObjectOfType<ZEVO_UI_RebindScreen>(true);
    if (!s) s = rw::SceneObject::Create("ZEVO_RebindScreen")->AddComponent<ZEVO_UI_RebindScreen>();
    // The screen's own object has to be active as well, because Show switches just the canvas
    // below it.
    if (!s->object().activeSelf()) s->object().SetActive(true);
    s->Show(true);
    return s;
}

void ZEVO_UI_RebindScreen::Close() {
    if (ZEVO_UI_RebindScreen* s = OpenScreen().Get()) s->Show(false);
}

bool ZEVO_UI_RebindScreen::IsOpen() {
    ZEVO_UI_RebindScreen* s = OpenScreen().Get();
    return s && s->shown();
}

bool ZEVO_UI_RebindScreen::shown() const {
    rw::SceneObject* c = canvas_.Get();
    return c && c->activeSelf();
}

// Rounds up, so a partly filled page counts: 23 rows at 11 per page give (23 + 10) / 11 = 3. With
// no rows there is still one page, and a rowsPerPage below 1 is taken as 1.
int ZEVO_UI_RebindScreen::pageCount() const {
    const int per = std::max(1, rowsPerPage);
    return std::max(1, (static_cast<int>(rowObjects_.size()) + per - 1) / per);
}

void ZEVO_UI_RebindScreen::Show(bool on) {
    // The first show pays for the building; hiding a screen that was never built does nothing.
    if (on && !built_) Build();
    rw::SceneObject* c = canvas_.Get();
    // Leaving when the state already matches protects the saved cursor: a second Show(true) would
    // otherwise record the freed cursor as the one to restore.
    if (!c || c->activeSelf() == on) return;
    if (on) {
        OpenScreen() = this;
        cursorBefore_ = rw::Input::cursorLockState();
        cursorVisibleBefore_ = rw::Input::cursorVisible();
        rw::Input::SetCursorLockState(rw::CursorLockMode::None);
        rw::Input::SetCursorVisible(true);
        c->SetActive(true);
        // Reopens on the page that was left, clamped again in case rowsPerPage has changed since.
        ShowPage(page_);
    } else {
        c->SetActive(false);  // rows rebinding now are cancelled as they go
        // Saving follows the deactivation, so a rebinding that was cancelled by it is over before
        // the overrides are stored.
        ZEVO_RebindSaveLoad::Save();
        rw::Input::SetCursorLockState(cursorBefore_);
        rw::Input::SetCursorVisible(cursorVisibleBefore_);
    }
}

void ZEVO_UI_RebindScreen::ShowPage(int page) {
    // Any page number may come in; it is brought into range here, and pageCount() is at least 1,
    // so the upper bound is never negative.
    page_ = std::clamp(page, 0, pageCount() - 1);
    const int per = std::max(1, rowsPerPage);
    for (size_t i = 0; i < rowObjects_.size(); ++i)
        if (rw::SceneObject* o = rowObjects_[i].Get()) {
            // Integer division maps a row to its page: with 11 per page, row 12 gives 12 / 11 = 1,
            // the second page.
            const bool on = static_cast<int>(i) / per == page_;
            if (o->activeSelf() != on) o->SetActive(on);
        }
    if (rw::Text* l = pageLabel_.Get())
        l->text = "Page " + std::to_string(page_ + 1) + " / " + std::to_string(pageCount());
}

// Paging wraps around at both ends; with a single page both methods stay on page 0.
void ZEVO_UI_RebindScreen::NextPage() { ShowPage(page_ + 1 >= pageCount() ? 0 : page_ + 1); }
void ZEVO_UI_RebindScreen::PreviousPage() { ShowPage(page_ == 0 ? pageCount() - 1 : page_ - 1); }

// The name must match exactly, as map/action. Cells without a binding are not in index_, so they
// give null. If both assets hold the same name, the vehicle asset's cell is found first, since its
// rows are built first.
ZEVO_UI_RebindInput* ZEVO_UI_RebindScreen::CellFor(const std::string& action, bool gamepad) const {
    for (const auto& k : index_)
        if (k.action == action && k.gamepad == gamepad) return k.cell.Get();
    return nullptr;
}

void ZEVO_UI_RebindScreen::Build() {
    // Never cleared, so the rows reflect the assets and bindings found at the first show.
    built_ = true;
    ZEVO_GamepadIcons::RegisterProceduralGlyphs();
    rw::SceneObject* root = rw::SceneObject::Create("RebindCanvas", &transform());
    // The root stays inactive while it is filled. Show compares the canvas state with the one
    // wanted, and an active root would make it return before freeing the cursor.
    root->SetActive(false);
    canvas_ = root;
    auto* canvas = root->AddComponent<rw::Canvas>();
    canvas->sortingOrder = sortingOrder;
    if (!root->GetComponent<rw::RectTransform>()) root->AddComponent<rw::RectTransform>();
    // A dim backdrop that also keeps pointers from reaching the game's controls below.
    {
        rw::RectTransform* bg = rw::CreateUIObject("Backdrop", &root->transform());
        bg->SetStretch();
        bg->object().AddComponent<rw::Image>()->color = {0, 0, 0, 0.55f};
    }
    rw::RectTransform* panel = rw::CreateUIObject("Panel", &root->transform());
    panel->sizeDelta = {1060, 660};
    panel->object().AddComponent<rw::Image>()->color = kPanel;
    rw::Transform* P = &panel->transform();

    {
        rw::RectTransform* title = Place("Title", P, 30, 14, 600, 40);
        Label(&title->transform(), "Text", "Controls", 30, rw::TextAnchor::MiddleLeft);
        rw::RectTransform* hint = Place("Hint", P, 430, 18, 600, 34);
        Label(&hint->transform(), "Text", "Click a binding, then press the new key or button (Escape cancels)", 15,
              rw::TextAnchor::MiddleRight, kDim);
    }
    // Column offsets within the 1060 wide panel. The cells are 240 wide, so the keys column ends
    // at 660 before the pad's 680, that one at 920 before the reset button's 940, and the 90 wide
    // button leaves a margin of 30.
    const float xMap = 30, xAction = 150, xKeys = 420, xPad = 680, xReset = 940, top = 100, rowH = 44;
    {
        rw::RectTransform* h = Place("Header", P, 0, 62, 1060, 30);
        auto col = [&](const char* name, const char* text, float x, float w) {
            rw::RectTransform* c = Place(name, &h->transform(), x, 0, w, 30);
            Label(&c->transform(), "Text", text, 16, rw::TextAnchor::MiddleLeft, kDim);
        };
        col("Map", "Controls", xMap, 110);
        col("Action", "Action", xAction, 260);
        col("Keys", "Keyboard / Mouse", xKeys, 250);
        col("Pad", "Gamepad", xPad, 250);
    }
    rw::RectTransform* rowsRoot = Place("Rows", P, 0, top, 1060, rowH * static_cast<float>(rowsPerPage));
    auto* icons = rowsRoot->object().AddComponent<ZEVO_GamepadIcons>();

    // The prompt shown while a row waits for input.
    rw::RectTransform* overlay = rw::CreateUIObject("RebindOverlay", &root->transform());
    overlay->SetStretch();
    overlay->object().AddComponent<rw::Image>()->color = {0, 0, 0, 0.7f};
    rw::RectTransform* promptBox = rw::CreateUIObject("Prompt", &overlay->transform());
    promptBox->sizeDelta = {760, 120};
    promptBox->object().AddComponent<rw::Image>()->color = kCell;
    rw::Text* prompt = Label(&promptBox->transform(), "Text", "", 24, rw::TextAnchor::MiddleCenter);
    overlay->object().SetActive(false);
    overlay_ = &overlay->object();

    std::vector<rw::Ref<ZEVO_UI_RebindInput>> all;
    // The name travels with the asset because each cell refers to its action by asset name and
    // map/action path.
    struct Source {
        std::string assetName;
        std::shared_ptr<rw::InputActionAsset> asset;
    };
    std::vector<Source> sources;
    // A settings object that is absent or has no asset simply adds no rows. The order here sets
    // the order of the rows.
    if (auto s = ZEVO_InputActions::Instance(); s && s->inputActions)
        sources.push_back({"ZEVO_InputActions", s->inputActions});
    if (auto s = QHX_InputActionsSource::Instance(); s && s->inputActions)
        sources.push_back({"QHX_InputActions", s->inputActions});
    int n = 0;
    for (const Source& src : sources)
        for (const auto& map : src.asset->actionMaps())
            for (const auto& action : map->actions()) {
                // The place within the page, matching the division in ShowPage: action 12 at 11
                // per page gets slot 1, so y 44. Rows of different pages share the same places,
                // and ShowPage keeps one page active at a time.
                const int slot = n % std::max(1, rowsPerPage);
                rw::RectTransform* row = Place("Row " + map->name() + "." + action->name(), &rowsRoot->transform(), 0,
                                               rowH * static_cast<float>(slot), 1060, rowH - 4);
                ++n;
                rowObjects_.emplace_back(&row->object());
                rw::Transform* R = &row->transform();
                {
                    rw::RectTransform* m = Place("Map", R, xMap, 0, 110, rowH - 4);
                    Label(&m->transform(), "Text", map->name(), 16, rw::TextAnchor::MiddleLeft, kDim);
                }
                rw::RectTransform* labelRt = Place("ActionLabel", R, xAction, 0, 260, rowH - 4);
                rw::Text* actionLabel =
                    Label(&labelRt->transform(), "Text", action->name(), 19, rw::TextAnchor::MiddleLeft);

                // The first binding of each kind gets the cell, later ones are not shown. With a
                // key composite at 0, its parts at 1 to 4 and a pad binding at 5, keysIndex is 0
                // and padIndex is 5. An index left at -1 means there is no such binding.
                int keysIndex = -1, padIndex = -1;
                const auto& bindings = action->bindings();
                for (int i = 0; i < static_cast<int>(bindings.size()); ++i) {
                    // Parts are covered by their composite, which stands for all of them in one
                    // cell.
                    if (bindings[static_cast<size_t>(i)].isPartOfComposite) continue;
                    if (IsGamepadBinding(*action, i)) {
                        if (padIndex < 0) padIndex = i;
                    } else if (keysIndex < 0) {
                        keysIndex = i;
                    }
                }
                auto* reset = row->object().AddComponent<ZEVO_UI_RebindInputReset>();
                // Makes the cell's widgets even for a missing binding, so the columns stay
                // aligned; such a cell shows a dash, cannot be clicked and joins none of the
                // lists. The by-reference captures are fine because it is called at once, within
                // the same pass of the loop.
                auto cell = [&](const char* name, float x, int bindingIndex, bool gamepad) {
                    rw::Button* b = MakeButton(name, R, x, 2, 240, rowH - 8, "", kCell);
                    rw::Transform* C = &b->transform();
                    rw::Text* text = Label(C, "BindingText", "", 18, rw::TextAnchor::MiddleCenter);
                    rw::RectTransform* icon = rw::CreateUIObject("ActionBindingIcon", C);
                    icon->sizeDelta = {rowH - 10, rowH - 10};
                    icon->object().AddComponent<rw::Image>()->raycastTarget = false;
                    Label(&icon->transform(), "Label", "", 15, rw::TextAnchor::MiddleCenter);
                    icon->object().SetActive(false);
                    if (bindingIndex < 0) {
                        text->text = "-";
                        b->interactable = false;
                        return;
                    }
                    auto* r = b->object().AddComponent<ZEVO_UI_RebindInput>();
                    r->m_Action = {src.assetName, map->name() + "/" + action->name()};
                    // The binding is named by its id, not by its position in the list.
                    r->m_BindingId = bindings[static_cast<size_t>(bindingIndex)].id;
                    r->m_ActionLabel = actionLabel;
                    r->m_BindingText = text;
                    r->m_RebindOverlay = overlay_.Get();
                    r->m_RebindText = prompt;
                    // Notes the update in which a rebinding stopped, which OnFrame compares with
                    // the current one.
                    r->m_RebindStopEvent.Subscribe(this, [this](ZEVO_UI_RebindInput*, rw::RebindingOperation*) {
                        lastRebindFrame_ = rw::Input::updateCount();
                    });
                    // The raw pointer is good for as long as the button, since both components sit
                    // on the same object.
                    b->onClick.AddListener([r] { r->StartInteractiveRebind(); });
                    reset->rebindInputs.emplace_back(r);
                    cells_.emplace_back(r);
                    index_.push_back({map->name() + "/" + action->name(), gamepad, r});
                };
                cell("Keys", xKeys, keysIndex, false);
                cell("Pad", xPad, padIndex, true);
                rw::Button* rb = MakeButton("Reset", R, xReset, 2, 90, rowH - 8, "Reset");
                rb->onClick.AddListener([reset] { reset->OnClick(); });
            }

    // Pages, reset all and close along the bottom.
    auto* resetAll = panel->object().AddComponent<ZEVO_UI_RebindInputReset>();
    // This is a copy, so it has to come after the loop that fills cells_; a cell added later would
    // not be reset by this button.
    resetAll->rebindInputs = cells_;
    const float yBottom = 660 - 58;
    MakeButton("PreviousPage", P, 30, yBottom, 60, 40, "<")->onClick.AddListener([this] { PreviousPage(); });
    {
        rw::RectTransform* pl = Place("PageLabel", P, 96, yBottom, 160, 40);
        pageLabel_ = Label(&pl->transform(), "Text", "", 18, rw::TextAnchor::MiddleCenter);
    }
    MakeButton("NextPage", P, 262, yBottom, 60, 40, ">")->onClick.AddListener([this] { NextPage(); });
    MakeButton("ResetAll", P, 660, yBottom, 170, 40, "Reset all")->onClick.AddListener([resetAll] {
        resetAll->OnClick();
    });
    MakeButton("Close", P, 850, yBottom, 180, 40, "Close")->onClick.AddListener([this] { Show(false); });
    (void)icons;
    // Until now the rows of all pages are active on top of each other; this leaves the first page
    // and writes the label, which must exist by now.
    ShowPage(0);
}

void ZEVO_UI_RebindScreen::OnFrame() {
    if (openKey == rw::KeyCode::None || !rw::Input::GetKeyDown(openKey)) return;
    // The key that just completed a rebinding is the new binding, not a request to close.
    if (lastRebindFrame_ == rw::Input::updateCount()) return;
    // While a cell waits for input, openKey may be the very key the player wants to bind. This
    // covers a rebinding still running, and the check above one that ended earlier in the same
    // update, when ongoingRebind() no longer tells.
    for (const auto& c : cells_)
        if (ZEVO_UI_RebindInput* r = c.Get(); r && r->ongoingRebind()) return;
    Show(!shown());
}

void ZEVO_UI_RebindScreen::OnDestroyed() {
    // Another screen may have been shown since, and its entry must survive the end of this one.
    if (OpenScreen().Get() == this) OpenScreen() = nullptr;
}
