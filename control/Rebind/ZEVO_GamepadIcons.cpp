/*
 * Paints gamepad glyphs and touch-control pictures into 64-pixel RGBA buffers, registers them as
 * UI sprites, and swaps the binding text of rebinding rows for them. Family paints one pad family
 * from the shape tests; Register stores each picture and files its label in the map LabelOf reads.
 * On enabling, the component makes sure the sprites exist, subscribes to its rows and refreshes
 * them, and each refresh comes back through OnUpdateBindingDisplay. Sprite names tie the halves
 * together: Family and Procedural must build the same strings.
 */
#include "control/Rebind/ZEVO_GamepadIcons.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/input/InputControls.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/ui/Graphic.hpp"

namespace {

constexpr int kGlyphSize = 64;  // pixels

std::map<std::string, std::string>& Labels() {
    static std::map<std::string, std::string> labels;
    return labels;
}

// A glyph picture: a coverage function over [-1, 1]² (y up) painted in one colour
// over a base shape painted in another; both anti-aliased by 4x4 supersampling.
struct GlyphPainter {
    std::vector<uint8_t> px = std::vector<uint8_t>(kGlyphSize * kGlyphSize * 4, 0);

    // Lays one shape over what is already painted, so calls go from the bottom layer to the top
    // one. The shape is asked at 16 points per pixel, and the share of hits scales the colour's
    // alpha.
    void Paint(const std::function<bool(float, float)>& inside, glm::vec4 color) {
        for (int y = 0; y < kGlyphSize; ++y)
            for (int x = 0; x < kGlyphSize; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        // Samples sit at the centres of a 4x4 grid in the pixel: for x = 0 and sx
                        // = 0, u = 0.125 / 64 * 2 - 1, about -0.996.
                        const float u = ((x + (sx + 0.5f) / 4.0f) / kGlyphSize) * 2.0f - 1.0f;
                        // Rows run downward but v runs upward, hence the flip: the top row gets v
                        // near +1.
                        const float v = 1.0f - ((y + (sy + 0.5f) / 4.0f) / kGlyphSize) * 2.0f;
                        hits += inside(u, v) ? 1 : 0;
                    }
                if (!hits) continue;
                const float a = color.a * static_cast<float>(hits) / 16.0f;
                uint8_t* p = &px[static_cast<size_t>((y * kGlyphSize + x) * 4)];
                for (int c = 0; c < 3; ++c) {
                    const float dst = p[c] / 255.0f;
                    p[c] = static_cast<uint8_t>(std::lround((color[c] * a + dst * (1.0f - a)) * 255.0f));
                }
                // Alpha builds up toward 255: a layer of 0.85 on an empty pixel gives 217, and one
                // of 0.9 above it adds 34 to make 251. The cap is 255L because lround returns long
                // and std::min needs both arguments of one type.
                p[3] = static_cast<uint8_t>(std::min(255L, p[3] + std::lround(a * 255.0f * (1.0f - p[3] / 255.0f))));
            }
    }
};

bool Disc(float u, float v, float r) { return u * u + v * v <= r * r; }
bool Ring(float u, float v, float r0, float r1) { return !Disc(u, v, r0) && Disc(u, v, r1); }
bool Box(float u, float v, float hx, float hy) { return std::abs(u) <= hx && std::abs(v) <= hy; }
// hx and hy are half sizes and r the corner radius, which must not exceed either of them. With
// 0.95, 0.55 and 0.5 the corner arcs are centred at (±0.45, ±0.05); the point (0.95, 0.55) lies
// 0.5 from its centre on both axes, 0.25 + 0.25 > 0.25, and is outside.
bool RoundBox(float u, float v, float hx, float hy, float r) {
    const float qx = std::max(std::abs(u) - (hx - r), 0.0f), qy = std::max(std::abs(v) - (hy - r), 0.0f);
    return std::abs(u) <= hx && std::abs(v) <= hy && qx * qx + qy * qy <= r * r;
}
// Distance from a point to the segment a-b.
float Seg(float u, float v, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 p(u, v), ab = b - a;
    // t is the place of the nearest point along the segment, 0 at a and 1 at b. Clamping it rounds
    // the stroke's ends; a and b must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}
// w is half the stroke width, as it is measured from the centre line: 0.09 draws bars 0.18 thick.
bool Cross(float u, float v, float w) {
    return Seg(u, v, {-0.38f, -0.38f}, {0.38f, 0.38f}) <= w || Seg(u, v, {-0.38f, 0.38f}, {0.38f, -0.38f}) <= w;
}
bool TriangleOutline(float u, float v, float w) {
    const glm::vec2 a(0.0f, 0.42f), b(-0.42f, -0.3f), c(0.42f, -0.3f);
    return Seg(u, v, a, b) <= w || Seg(u, v, b, c) <= w || Seg(u, v, c, a) <= w;
}
bool DpadShape(float u, float v) { return Box(u, v, 0.26f, 0.8f) || Box(u, v, 0.8f, 0.26f); }
bool DpadArm(float u, float v, int arm) {
    switch (arm) {
        case 0: return Box(u, v - 0.55f, 0.24f, 0.24f);
        case 1: return Box(u, v + 0.55f, 0.24f, 0.24f);
        case 2: return Box(u + 0.55f, v, 0.24f, 0.24f);
        default: return Box(u - 0.55f, v, 0.24f, 0.24f);
    }
}

const glm::vec4 kDark{0.36f, 0.38f, 0.44f, 1.0f};
const glm::vec4 kLight{0.92f, 0.92f, 0.92f, 1.0f};

void Register(const std::string& name, GlyphPainter& p, const std::string& label) {
    rw::UISprites::Register(name, rw::Texture::FromPixels(kGlyphSize, kGlyphSize, p.px));
    Labels()[name] = label;
}

// Draws the whole set of one family. Only "PS" selects the PlayStation look; any other name gets
// the Xbox one under its own prefix.
void Family(const std::string& family) {
    const bool ps = family == "PS";
    const std::string pre = "Glyph/" + family + "/";
    // Face buttons: Xbox letters on coloured discs; PlayStation shapes in their colours on a dark disc.
    struct Face {
        const char* control;
        glm::vec4 color;
        const char* letter;
    };
    const Face faces[] = {
        {"buttonSouth", ps ? glm::vec4(0.45f, 0.62f, 0.95f, 1) : glm::vec4(0.30f, 0.72f, 0.25f, 1), "A"},
        {"buttonEast", ps ? glm::vec4(0.95f, 0.35f, 0.38f, 1) : glm::vec4(0.86f, 0.22f, 0.2f, 1), "B"},
        {"buttonWest", ps ? glm::vec4(0.9f, 0.5f, 0.8f, 1) : glm::vec4(0.2f, 0.45f, 0.9f, 1), "X"},
        {"buttonNorth", ps ? glm::vec4(0.3f, 0.85f, 0.7f, 1) : glm::vec4(0.95f, 0.75f, 0.15f, 1), "Y"},
    };
    for (const Face& f : faces) {
        GlyphPainter p;
        const std::string c = f.control;
        if (ps) {
            // The disc goes first, since the symbol painted next has to cover it.
            p.Paint([](float u, float v) { return Disc(u, v, 0.95f); }, kDark);
            if (c == "buttonSouth") p.Paint([](float u, float v) { return Cross(u, v, 0.09f); }, f.color);
            if (c == "buttonEast") p.Paint([](float u, float v) { return Ring(u, v, 0.3f, 0.46f); }, f.color);
            if (c == "buttonWest")
                p.Paint([](float u, float v) { return Box(u, v, 0.4f, 0.4f) && !Box(u, v, 0.26f, 0.26f); }, f.color);
            if (c == "buttonNorth") p.Paint([](float u, float v) { return TriangleOutline(u, v, 0.08f); }, f.color);
            Register(pre + c, p, "");
        } else {
            p.Paint([](float u, float v) { return Disc(u, v, 0.95f); }, f.color);
            Register(pre + c, p, f.letter);
        }
    }
    // Shoulders and triggers: pills with their names written over them.
    struct Named {
        const char* control;
        const char* xbox;
        const char* psName;
        bool trigger;
    };
    const Named named[] = {{"leftShoulder", "LB", "L1", false},       {"rightShoulder", "RB", "R1", false},
                           {"leftTrigger", "LT", "L2", true},         {"rightTrigger", "RT", "R2", true},
                           {"startButton", "Menu", "Options", false}, {"selectButton", "View", "Share", false}};
    for (const Named& n : named) {
        GlyphPainter p;
        if (n.trigger) p.Paint([](float u, float v) { return RoundBox(u, v, 0.7f, 0.9f, 0.5f); }, kDark);
        else p.Paint([](float u, float v) { return RoundBox(u, v, 0.95f, 0.55f, 0.5f); }, kDark);
        Register(pre + n.control, p, ps ? n.psName : n.xbox);
    }
    // Sticks: a ring with a cap; the press adds a filled centre.
    for (const char* stick : {"leftStick", "rightStick", "leftStickPress", "rightStickPress"}) {
        GlyphPainter p;
        const std::string s = stick;
        const bool press = s.find("Press") != std::string::npos;
        // Searching back from position 0 can match only there, so this tests whether the name
        // starts with "left".
        const bool left = s.rfind("left", 0) == 0;
        p.Paint([](float u, float v) { return Disc(u, v, 0.95f); }, kDark);
        p.Paint([](float u, float v) { return Ring(u, v, 0.62f, 0.76f); }, kLight);
        if (press) p.Paint([](float u, float v) { return Disc(u, v, 0.34f); }, kLight);
        const std::string label = ps ? (left ? (press ? "L3" : "L") : (press ? "R3" : "R"))
                                     : (left ? (press ? "LS" : "L") : (press ? "RS" : "R"));
        Register(pre + stick, p, press ? "" : label);
    }
    // The d-pad, whole and with one arm lit.
    {
        GlyphPainter p;
        p.Paint([](float u, float v) { return DpadShape(u, v); }, kDark);
        Register(pre + "dpad", p, "");
    }
    const char* arms[] = {"dpadUp", "dpadDown", "dpadLeft", "dpadRight"};
    for (int i = 0; i < 4; ++i) {
        GlyphPainter p;
        p.Paint([](float u, float v) { return DpadShape(u, v); }, kDark);
        p.Paint([i](float u, float v) { return DpadArm(u, v, i); }, kLight);
        Register(pre + arms[i], p, "");
    }
}

}  // namespace

void ZEVO_GamepadIcons::GamepadIcons::Reflect(rw::TypeBuilder<GamepadIcons>& t) {
    t.Field("buttonSouth", &GamepadIcons::buttonSouth);
    t.Field("buttonNorth", &GamepadIcons::buttonNorth);
    t.Field("buttonEast", &GamepadIcons::buttonEast);
    t.Field("buttonWest", &GamepadIcons::buttonWest);
    t.Field("startButton", &GamepadIcons::startButton);
    t.Field("selectButton", &GamepadIcons::selectButton);
    t.Field("leftTrigger", &GamepadIcons::leftTrigger);
    t.Field("rightTrigger", &GamepadIcons::rightTrigger);
    t.Field("leftShoulder", &GamepadIcons::leftShoulder);
    t.Field("rightShoulder", &GamepadIcons::rightShoulder);
    t.Field("dpad", &GamepadIcons::dpad);
    t.Field("dpadUp", &GamepadIcons::dpadUp);
    t.Field("dpadDown", &GamepadIcons::dpadDown);
    t.Field("dpadLeft", &GamepadIcons::dpadLeft);
    t.Field("dpadRight", &GamepadIcons::dpadRight);
    t.Field("leftStick", &GamepadIcons::leftStick);
    t.Field("rightStick", &GamepadIcons::rightStick);
    t.Field("leftStickPress", &GamepadIcons::leftStickPress);
    t.Field("rightStickPress", &GamepadIcons::rightStickPress);
}

// Only builds names and draws nothing, so a set can be made before the sprites are registered. For
// "PS", buttonSouth becomes "Glyph/PS/buttonSouth".
ZEVO_GamepadIcons::GamepadIcons ZEVO_GamepadIcons::GamepadIcons::Procedural(const std::string& family) {
    const std::string p = "Glyph/" + family + "/";
    GamepadIcons g;
    g.buttonSouth = p + "buttonSouth";
    g.buttonNorth = p + "buttonNorth";
    g.buttonEast = p + "buttonEast";
    g.buttonWest = p + "buttonWest";
    g.startButton = p + "startButton";
    g.selectButton = p + "selectButton";
    g.leftTrigger = p + "leftTrigger";
    g.rightTrigger = p + "rightTrigger";
    g.leftShoulder = p + "leftShoulder";
    g.rightShoulder = p + "rightShoulder";
    g.dpad = p + "dpad";
    g.dpadUp = p + "dpadUp";
    g.dpadDown = p + "dpadDown";
    g.dpadLeft = p + "dpadLeft";
    g.dpadRight = p + "dpadRight";
    g.leftStick = p + "leftStick";
    g.rightStick = p + "rightStick";
    g.leftStickPress = p + "leftStickPress";
    g.rightStickPress = p + "rightStickPress";
    return g;
}

// Matches the whole path, case included. The result refers to a member of this set, or to the
// shared empty string for an unknown path, so copy it if it must outlive the set.
const std::string& ZEVO_GamepadIcons::GamepadIcons::GetSprite(const std::string& path) const {
    static const std::string none;
    if (path == "buttonSouth") return buttonSouth;
    if (path == "buttonNorth") return buttonNorth;
    if (path == "buttonEast") return buttonEast;
    if (path == "buttonWest") return buttonWest;
    // Start and select have control paths that differ from their member and sprite names: "start"
    // leads to "Glyph/Xbox/startButton" in the Xbox set.
    if (path == "start") return startButton;
    if (path == "select") return selectButton;
    if (path == "leftTrigger" || path == "leftTriggerButton") return leftTrigger;
    if (path == "rightTrigger" || path == "rightTriggerButton") return rightTrigger;
    if (path == "leftShoulder") return leftShoulder;
    if (path == "rightShoulder") return rightShoulder;
    if (path == "dpad") return dpad;
    if (path == "leftStick") return leftStick;
    if (path == "rightStick") return rightStick;
    if (path == "leftStickPress") return leftStickPress;
    if (path == "rightStickPress") return rightStickPress;
    // Single d-pad directions come as a child path, so "dpad/up" gives the dpadUp sprite.
    if (path == "dpad/up") return dpadUp;
    if (path == "dpad/down") return dpadDown;
    if (path == "dpad/left") return dpadLeft;
    if (path == "dpad/right") return dpadRight;
    return none;
}

RW_REGISTER(ZEVO_GamepadIcons, t) {
    t.Field("xbox", &ZEVO_GamepadIcons::xbox);
    t.Field("ps4", &ZEVO_GamepadIcons::ps4);
}

void ZEVO_GamepadIcons::RegisterProceduralGlyphs() {
    // Every enabling calls this, so the drawing is skipped once an early and a late sprite of the
    // run are found. If either is missing, the full set is drawn again.
    if (rw::UISprites::Find("Glyph/Xbox/buttonSouth") && rw::UISprites::Find("Touch/Wheel")) return;
    Family("Xbox");
    Family("PS");
    // The touch controls' wheel (rim and three spokes) and the joystick's disc and knob.
    GlyphPainter wheel;
    wheel.Paint([](float u, float v) { return Ring(u, v, 0.72f, 0.95f); }, glm::vec4(0.15f, 0.15f, 0.17f, 0.85f));
    wheel.Paint(
        [](float u, float v) {
            return Seg(u, v, {-0.75f, 0.05f}, {0.75f, 0.05f}) <= 0.09f || Seg(u, v, {0, 0.05f}, {0, -0.75f}) <= 0.09f ||
                   Disc(u, v, 0.22f);
        },
        glm::vec4(0.25f, 0.25f, 0.28f, 0.9f));
    // A red mark at the top of the rim, v from 0.73 to 0.95, shows how far the wheel is turned.
    wheel.Paint([](float u, float v) { return Box(u, v - 0.84f, 0.05f, 0.11f); }, glm::vec4(0.9f, 0.3f, 0.2f, 1));
    Register("Touch/Wheel", wheel, "");
    GlyphPainter disc;
    disc.Paint([](float u, float v) { return Disc(u, v, 0.95f); }, glm::vec4(1, 1, 1, 0.35f));
    Register("Touch/Disc", disc, "");
}

// Uses find, as indexing would add an empty entry for each unknown name. An unknown sprite and one
// registered without a label both give an empty string.
std::string ZEVO_GamepadIcons::LabelOf(const std::string& sprite) {
    auto it = Labels().find(sprite);
    return it == Labels().end() ? std::string() : it->second;
}

void ZEVO_GamepadIcons::OnEnabled() {
    // Must come before the rows are refreshed, because the listener hands sprite names to the
    // icons at once.
    RegisterProceduralGlyphs();
    // Rows on pages not shown now get the listener too.
    const auto rows = GetComponentsInChildren<ZEVO_UI_RebindInput>(true);
    for (ZEVO_UI_RebindInput* row : rows) {
        // Dropping an earlier subscription first keeps the listener from running twice per update.
        row->m_UpdateBindingUIEvent.UnsubscribeOwner(this);
        row->m_UpdateBindingUIEvent.Subscribe(
            this, [this](ZEVO_UI_RebindInput* r, const std::string& text, const std::string& layout,
                         const std::string& path) { OnUpdateBindingDisplay(r, text, layout, path); });
        row->UpdateBindingDisplay();
    }
}

// Inactive rows are included, as in OnEnabled, so that none of them keeps a callback to this
// component. Icons and texts stay as last set.
void ZEVO_GamepadIcons::OnDisabled() {
    for (ZEVO_UI_RebindInput* row : GetComponentsInChildren<ZEVO_UI_RebindInput>(true))
        row->m_UpdateBindingUIEvent.UnsubscribeOwner(this);
}

// Runs on every display update of a row. For layout "DualSenseGamepadHID" and path "leftShoulder"
// it hides the text and shows "Glyph/PS/leftShoulder" with the label "L1".
void ZEVO_GamepadIcons::OnUpdateBindingDisplay(ZEVO_UI_RebindInput* row, const std::string&, const std::string& layout,
                                               const std::string& path) {
    if (!row || layout.empty() || path.empty()) return;
    const GamepadIcons* set = nullptr;
    // Tested before the general layout, so that a pad based on both gets the PlayStation set.
    if (rw::InputLayouts::IsBasedOn(layout, "DualSenseGamepadHID")) set = &ps4;
    else if (rw::InputLayouts::IsBasedOn(layout, "Gamepad")) set = &xbox;
    const std::string sprite = set ? set->GetSprite(path) : std::string();

    rw::Text* text = row->m_BindingText.Get();
    if (!text) return;
    // The icon is looked up next to the text, under the same parent. A row without it keeps its
    // plain text.
    rw::Transform* parent = text->transform().parent();
    rw::Transform* iconT = parent ? parent->Find("ActionBindingIcon") : nullptr;
    rw::Image* icon = iconT ? iconT->object().GetComponent<rw::Image>() : nullptr;
    if (!icon) return;
    if (!sprite.empty()) {
        text->object().SetActive(false);
        icon->sprite = sprite;
        // The label is written even when empty, which clears the letter of the glyph shown before.
        if (rw::Transform* l = iconT->Find("Label"))
            if (rw::Text* label = l->object().GetComponent<rw::Text>()) label->text = LabelOf(sprite);
        icon->object().SetActive(true);
    } else {
        text->object().SetActive(true);
        icon->object().SetActive(false);
    }
}
