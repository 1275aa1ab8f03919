#!/usr/bin/env python3
# Writes the vehicle package's driving HUD template (assets/ui/ZEVO_UI_Canvas.json) from the layout below:
# edit the numbers here and run
#   scripts/zevo_hud_layout.py [assets]
# The customization panel is built from the drive-in showroom's panels (the "Customization Canvas" of the
# towing ground, as authored there before the HUD took it over) kept in scripts/zevo_customization_panels.json;
# its paths are rewritten into the template.
import copy, json, os, sys

from ui_blocks import ACCENT, CALL, DIM, EDGE, GREY, IMG, LABEL, O, R, STRETCH, TXT, WHITE

ASSETS = sys.argv[1] if len(sys.argv) > 1 else "assets"
OUT = os.path.join(ASSETS, "ui")

PANEL = [0.04, 0.06, 0.09, 0.78]
BTN = [0.16, 0.19, 0.25, 0.96]
ON = [0.2, 0.75, 0.35, 1]
DARK_TEXT = [0.08, 0.09, 0.12, 1]

HUD = "HUD Canvas"  # every path below is relative to the template root


def DASH_BUTTON(name, caption, rect, kind, with_on=False, size=15, color=BTN):
    """A dashboard button: the click raises `kind` on the input hub; a green strip shows while it is on."""
    comps = [rect, {"type": "Image", "color": list(color)}, {"type": "Button", "transition": "ColorTint"},
             {"type": "ZEVO_UI_DashboardButton", "buttonType": kind}]
    kids = [LABEL("Label", caption, size, STRETCH((8, 0, 0, 0)), WHITE)]
    if with_on:
        comps[-1]["imageOn"] = name  # patched to the full path below
        kids.append(O("On", [R((0, 0), (0, 1), (0, 0.5), (0, 0), (6, 0)), IMG(ON)], active=False))
    return O(name, comps + [{"type": "ZEVO_UI_ButtonTextHighlighter", "targetTextColor": EDGE}], kids)


def fix_image_on(obj, path):
    for c in obj["components"]:
        if c.get("type") == "ZEVO_UI_DashboardButton" and "imageOn" in c:
            c["imageOn"] = path + "/On"


# ---------------------------------------------------------------- dashboard
def indicator(name, caption, x, width):
    # A badge the HUD tints white while its state is on and leaves faint while off.
    return O(name, [R((0, 0), (0, 0), (0, 0), (x, 0), (width, 22)), IMG(WHITE)], [
        LABEL("Label", caption, 12, STRETCH(), [0.45, 0.48, 0.54, 1])])


def indicators():
    # Turn signals, low beams and the three driving aids.
    return [indicator("Left", "<", 0, 30), indicator("Right", ">", 34, 30), indicator("Headlights", "LIGHTS", 68, 52),
            indicator("ESP", "ESP", 124, 34), indicator("ABS", "ABS", 162, 34), indicator("TCS", "TCS", 200, 34)]


def gauge(name, caption, y):
    color = {"NOS": [0.3, 0.7, 1, 1], "Fuel": [1, 0.78, 0.2, 1]}[name]
    return O(name + " Gauge", [R((0, 0), (0, 0), (0, 0), (162, y), (226, 18))], [
        LABEL("Caption", caption, 12, R((0, 0), (0, 1), (0, 0.5), (0, 0), (44, 0)), GREY, "MiddleLeft"),
        O("Back", [R((0, 0), (1, 1), (0.5, 0.5), (22, 0), (-44, -6)), IMG(DIM)], [
            O("Fill", [STRETCH((2, 2, 2, 2)), IMG(color, imageType="Filled", fillMethod="Horizontal", fillAmount=0)])]),
    ])


def cluster():
    # 400 x 176 at the bottom centre, clear of the touch pedals and the steering controls.
    dial = O("Dial", [R((0, 0), (0, 0), (0.5, 0.5), (82, 88), (140, 140)), IMG([0.1, 0.12, 0.16, 0.95])], [
        *[O("Tick %d" % i, [R((0.5, 0.5), (0.5, 0.5), (0.5, 0), (0, 0), (2, 62)),
                             IMG(EDGE if i >= 7 else GREY)], [], rotation=[0, 0, 120 - i * 24.5]) for i in range(9)],
        O("Hub Mask", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (96, 96)), IMG([0.1, 0.12, 0.16, 1])]),
        O("Needle", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0), (0, 0), (4, 64)), IMG([1, 0.25, 0.15, 1])], [],
          rotation=[0, 0, 120]),
        O("Hub", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (14, 14)), IMG(WHITE)]),
        LABEL("RPM", "0", 18, R((0.5, 0), (0.5, 0), (0.5, 0), (0, 18), (90, 22)), WHITE),
        LABEL("RPM Caption", "RPM", 11, R((0.5, 0), (0.5, 0), (0.5, 0), (0, 6), (60, 14)), GREY),
    ])
    return O("Cluster", [R((0.5, 0), (0.5, 0), (0.5, 0), (0, 10), (400, 176)), IMG(PANEL)], [
        ACCENT(),
        dial,
        LABEL("Speed", "0", 58, R((0, 1), (0, 1), (1, 1), (290, -10), (130, 62)), WHITE, "MiddleRight"),
        LABEL("Speed Unit", "KMH", 16, R((0, 1), (0, 1), (0, 1), (294, -48), (44, 22)), GREY, "MiddleLeft"),
        O("Gear Box", [R((1, 1), (1, 1), (1, 1), (-12, -12), (46, 56)), IMG(DIM)], [
            LABEL("Gear", "N", 36, STRETCH(), EDGE),
        ]),
        O("Indicators", [R((0, 0), (0, 0), (0, 0), (162, 66), (236, 24))], indicators()),
        gauge("NOS", "NOS", 40),
        gauge("Fuel", "FUEL", 14),
    ])


def buttons():
    # Two columns of dashboard buttons, top left.
    spec = [("Engine On", "ENGINE ON", "StartEngine", False), ("Engine Off", "ENGINE OFF", "StopEngine", False),
            ("Lights", "LIGHTS", "Headlights", True), ("Hazards", "HAZARDS", "HazardLights", False),
            ("Signal Left", "< SIGNAL", "LeftIndicator", False), ("Signal Right", "SIGNAL >", "RightIndicator", False),
            ("ABS", "ABS", "ABS", True), ("ESP", "ESP", "ESP", True),
            ("TCS", "TCS", "TCS", True), ("Steering Helper", "STEER AID", "SteeringHelper", True),
            ("Automatic", "AUTOMATIC", "GearToggleAutomatic", True), ("DNRP", "D N R P", "GearToggleDNRP", True),
            ("Manual", "MANUAL", "GearToggleManual", True), ("Camera", "CAMERA", "ChangeCamera", False),
            ("Trailer", "DROP TRAILER", "TrailAttachDetach", False), ("Traction Helper", "GRIP AID", "TractionHelper", True)]
    kids = []
    for i, (name, cap, kind, on) in enumerate(spec):
        col, row = i % 2, i // 2
        b = DASH_BUTTON(name, cap, R((0, 1), (0, 1), (0, 1), (10 + col * 118, -12 - row * 38), (112, 32)), kind, on, 13)
        fix_image_on(b, HUD + "/Dashboard/Buttons/" + name)
        kids.append(b)
    return O("Buttons", [R((0, 1), (0, 1), (0, 1), (16, -16), (250, 12 + 8 * 38 + 6)), IMG(PANEL)],
             [ACCENT()] + kids)


def dashboard():
    opts = DASH_BUTTON("Options", "SETTINGS", R((1, 1), (1, 1), (1, 1), (-16, -16), (150, 44)), "Options", False, 17)
    return O("Dashboard", [STRETCH()], [cluster(), buttons(), opts])


def gear_controls():
    up = DASH_BUTTON("Gear Up", "GEAR +", R((1, 0.5), (1, 0.5), (1, 0), (-16, 70), (110, 56)), "GearUp", False, 18)
    down = DASH_BUTTON("Gear Down", "GEAR -", R((1, 0.5), (1, 0.5), (1, 1), (-16, 62), (110, 56)), "GearDown", False, 18)
    up["active"] = False
    down["active"] = False
    # The D/N/R/P selector: D at the top, P at the bottom (whole numbers 0..3).
    path = HUD + "/DNRP"
    letters = [LABEL(l, l, 20, R((0, 1), (0, 1), (0, 0.5), (8, -22 - i * 44), (30, 30)), WHITE)
               for i, l in enumerate("DNRP")]
    dnrp = O("DNRP", [R((1, 0.5), (1, 0.5), (1, 0.5), (-16, 60), (110, 190)), IMG(PANEL),
                      {"type": "Slider", "direction": "TopToBottom", "minValue": 0, "maxValue": 3, "wholeNumbers": True,
                       "value": 0, "handleRect": path + "/Handle Area/Handle:RectTransform"},
                      {"type": "ZEVO_UI_DashboardSlider", "slider": path + ":Slider"}], [
        *letters,
        O("Track", [R((0, 0), (0, 1), (0.5, 0.5), (70, 0), (8, -40)), IMG(DIM)]),
        O("Handle Area", [R((0, 0), (0, 1), (0.5, 0.5), (70, 0), (40, -44))], [
            O("Handle", [R((0, 0), (1, 0), (0.5, 0.5), (0, 0), (0, 30)), IMG(EDGE)])]),
    ], active=False)
    return [up, down, dnrp]


def badges():
    rec = O("Recording", [R((1, 1), (1, 1), (1, 1), (-16, -68), (150, 32)), IMG([0.75, 0.1, 0.1, 0.9])], [
        LABEL("Label", "RECORDING", 15, STRETCH(), WHITE)], active=False)
    rep = O("Replaying", [R((1, 1), (1, 1), (1, 1), (-16, -68), (150, 32)), IMG([0.15, 0.55, 0.25, 0.9])], [
        LABEL("Label", "REPLAYING", 15, STRETCH(), WHITE)], active=False)
    return [rec, rep]


def informer():
    path = HUD + "/Informer"
    pop = {"type": "Animator", "unscaledTime": True, "defaultState": "Pop",
           "states": [{"name": "Pop", "tracks": [
               {"path": "", "property": "localScale.x", "curve": {"keys": [[0, 1.12], [0.18, 1]]}},
               {"path": "", "property": "localScale.y", "curve": {"keys": [[0, 1.12], [0.18, 1]]}}]}]}
    toast = O("Toast", [R((0.5, 1), (0.5, 1), (0.5, 1), (0, -16), (560, 48)), IMG(PANEL)], [
        ACCENT(EDGE, 2),
        O("Text", [STRETCH((12, 0, 12, 0)), TXT("", 20, WHITE), pop]),
    ], active=False)
    return O("Informer", [STRETCH(), {"type": "ZEVO_UI_Informer", "informerText": path + "/Toast/Text:Text",
                                      "cGroup": path + "/Toast", "timer": 3}], [toast])


def dropdown(name, caption, y, options, widget, method, arg_kind):
    path = HUD + "/Settings/" + name
    return O(name, [R((0, 1), (1, 1), (0.5, 1), (0, y), (-40, 40))], [
        LABEL("Caption", caption, 16, R((0, 0), (0, 1), (0, 0.5), (0, 0), (170, 0)), GREY, "MiddleLeft"),
        O("Box", [R((0, 0), (1, 1), (1, 0.5), (0, 0), (-180, -4)), {"type": "Image", "color": [0.95, 0.95, 0.95, 1]}], [
            LABEL("Caption Text", options[0], 16, STRETCH((12, 0, 28, 0)), DARK_TEXT, "MiddleLeft"),
            LABEL("Arrow", "v", 14, R((1, 0), (1, 1), (1, 0.5), (-8, 0), (20, 0)), DARK_TEXT),
        ]),
    ]), path


def settings_panel():
    rows = [("Audio", "AUDIO", ["On", "Paused"], "ZEVO_UI_SetAudio", "SetAudio", "dropdown"),
            ("Transmission", "TRANSMISSION", ["Automatic", "D / N / R / P", "Manual"], "ZEVO_UI_SetGearbox",
             "GetGearbox", "value"),
            ("Quality", "GRAPHICS", ["Low", "Medium", "High", "Ultra"], "ZEVO_UI_SetQuality", "SetQualityLevel",
             "dropdown"),
            ("Handling", "HANDLING", ["Simulator", "Racing", "Drift"], "ZEVO_UI_SetBehaviorType", "SetBehaviorType",
             "value"),
            ("Touch Controls", "TOUCH CONTROLS", ["Touch Screen", "Tilt", "Steering Wheel", "Joystick"],
             "ZEVO_UI_SetMobileController", "SetMobileController", "value")]
    kids = [ACCENT(EDGE, 4), LABEL("Title", "SETTINGS", 28, R((0, 1), (1, 1), (0.5, 1), (0, -12), (0, 40)), WHITE)]
    for i, (name, cap, opts, widget, method, kind) in enumerate(rows):
        row, path = dropdown(name, cap, -64 - i * 48, opts, widget, method, kind)
        box = row["children"][1]
        box["components"].append({"type": "Dropdown", "options": [{"text": t} for t in opts], "value": 0,
                                  "captionText": path + "/Box/Caption Text:Text", "itemFontSize": 16,
                                  "onValueChanged": [CALL(path, widget, method,
                                                          objarg=(path + "/Box:Dropdown") if kind == "dropdown"
                                                          else None)]})
        row["components"].append({"type": widget, "dropdown": path + "/Box:Dropdown"})
        kids.append(row)
    cust = HUD + "/Customization"

    def button(name, caption, rect, calls, color=BTN, text=WHITE):
        return O(name, [rect, {"type": "Image", "color": list(color)}, {"type": "Button", "onClick": calls},
                        {"type": "ZEVO_UI_ButtonTextHighlighter", "targetTextColor": EDGE}], [
            LABEL("Label", caption, 17, STRETCH(), text)])

    kids.append(button("Rebind Button", "CONTROLS", R((0, 0), (0, 0), (0, 0), (20, 68), (190, 44)), []))
    kids.append(button("Customize Button", "CUSTOMIZE", R((1, 0), (1, 0), (1, 0), (-20, 68), (190, 44)),
                       [CALL("", "Animator", "Play", "Open Customization"),
                        CALL(cust, "ZEVO_UI_Customizer", "OpenCustomizationPanel", objarg=cust + "/Panels/Paints")],
                       (0.85, 0.55, 0.1, 1)))
    close = DASH_BUTTON("Close Button", "CLOSE", R((0.5, 0), (0.5, 0), (0.5, 0), (0, 20), (190, 44)), "Options", False,
                        17)
    kids.append(close)
    return O("Settings", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 60), (440, 440)), IMG(PANEL, raycastTarget=True)],
             kids, active=False)


def rewrite(node, old, new):
    if isinstance(node, dict):
        return {k: rewrite(v, old, new) for k, v in node.items()}
    if isinstance(node, list):
        return [rewrite(v, old, new) for v in node]
    if isinstance(node, str) and (node == old or node.startswith(old + "/") or node.startswith(old + ":")):
        return new + node[len(old):]
    return node


def customization_panel():
    src = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "zevo_customization_panels.json")))
    panel = rewrite(copy.deepcopy(src), src["name"], HUD + "/Customization")
    panel["name"] = "Customization"
    panel["active"] = False
    comps = [c for c in panel["components"] if c["type"] not in ("Canvas", "RectTransform")]
    # The tabs in a dark strip on the left (over the dashboard buttons), the open panel on the right, the car
    # (in the showroom's view) free in the middle.
    panel["components"] = [STRETCH()] + comps
    strip = O("Backdrop", [R((0, 0), (0, 1), (0, 0.5), (0, 0), (280, 0)), IMG([0.03, 0.04, 0.06, 1],
                                                                             raycastTarget=True)])
    for k in panel["children"]:
        if k["name"] == "Panels":
            k["components"][0] = R((1, 1), (1, 1), (1, 1), (-16, -80), (540, 440))
            for sub in k["children"]:
                for c in sub["components"]:
                    if c["type"] == "Image": c["color"] = [0.04, 0.05, 0.07, 0.92]
        if k["name"] == "Delete Button":
            k["components"][0] = R((0, 0), (0, 0), (0, 0), (30, 30), (170, 46))
        if k["name"] == "Close Button":
            k["components"][0] = R((0, 0), (0, 0), (0, 0), (30, 88), (170, 46))
            for c in k["components"]:
                if c["type"] == "Button":
                    c["onClick"] = [CALL("", "Animator", "Play", "Close Customization")]
            for lab in k.get("children", []):
                for c in lab["components"]:
                    if c["type"] == "Text": c["text"] = "Close"
    panel["children"] = [strip] + panel["children"]
    return panel


def drag_area():
    # Drags on the free screen orbit the vehicle camera (an invisible hit area under every widget).
    return O("Drag Area", [STRETCH(), {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": True},
                           {"type": "ZEVO_UI_Drag"}])


def hud():
    H = HUD
    canvas = O(HUD, [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                      "matchWidthOrHeight": 0.5, "sortingOrder": 11}, {"type": "RectTransform"}],
               [drag_area(), dashboard(), *gear_controls(), *badges(), informer(), customization_panel(),
                settings_panel()])
    manager = {"type": "ZEVO_UIManager",
               "dashboard": H + "/Dashboard", "mobileControllers": "Mobile Controllers",
               "customization": H + "/Customization", "settings": H + "/Settings", "rebindInputs": "Rebind Inputs",
               "dnrp": H + "/DNRP", "gearUp": H + "/Gear Up", "gearDown": H + "/Gear Down",
               "recording": H + "/Recording", "replaying": H + "/Replaying",
               "left": H + "/Dashboard/Cluster/Indicators/Left:Image",
               "right": H + "/Dashboard/Cluster/Indicators/Right:Image",
               "headlights": H + "/Dashboard/Cluster/Indicators/Headlights:Image",
               "ESP": H + "/Dashboard/Cluster/Indicators/ESP:Image",
               "ABS": H + "/Dashboard/Cluster/Indicators/ABS:Image",
               "TCS": H + "/Dashboard/Cluster/Indicators/TCS:Image",
               "NOS": H + "/Dashboard/Cluster/NOS Gauge/Back/Fill:Image",
               "gas": H + "/Dashboard/Cluster/Fuel Gauge/Back/Fill:Image",
               "speedText": H + "/Dashboard/Cluster/Speed:Text",
               "speedUnitText": H + "/Dashboard/Cluster/Speed Unit:Text",
               "RPMText": H + "/Dashboard/Cluster/Dial/RPM:Text",
               "gearText": H + "/Dashboard/Cluster/Gear Box/Gear:Text",
               "rebindInputsButton": H + "/Settings/Rebind Button:Button",
               "speedometer": {"needle": H + "/Dashboard/Cluster/Dial/Needle", "turnAxis": "Z",
                               "multiplierRotation": -0.0245}}
    # One-frame states: the settings' customize button swaps the settings for the customization panels, the
    # customization panel's close button shuts it.
    panels = {"type": "Animator", "unscaledTime": True, "defaultState": "Idle",
              "states": [{"name": "Idle", "tracks": []},
                         {"name": "Open Customization", "next": "Idle",
                          "tracks": [{"path": H + "/Settings", "property": "active", "curve": {"keys": [[0, 0]]}},
                                     {"path": H + "/Customization", "property": "active",
                                      "curve": {"keys": [[0, 1]]}}]},
                         {"name": "Close Customization", "next": "Idle",
                          "tracks": [{"path": H + "/Customization", "property": "active",
                                      "curve": {"keys": [[0, 0]]}}]}]}
    # The controls screen builds its own canvas under this object (outside the HUD canvas).
    rebind = O("Rebind Inputs", [{"type": "ZEVO_UI_RebindScreen", "openKey": "F1"}])
    mobile = {"name": "Mobile Controllers", "template": "ZEVO_MobileInputs"}
    return O("ZEVO_UI_Canvas", [manager, panels], [canvas, rebind, mobile])


tmpl = {"type": "ObjectTemplate",
        "$comment": "The vehicle package's driving HUD (ZEVO_UIManager) on a 1280 x 720 reference canvas: the gauge cluster bottom centre (speed and unit, gear, engine-speed dial with its needle, signal, light and driving-aid badges, nitrous and fuel bars), the dashboard buttons top left, the settings button top right with the recording and replaying badges under it, gear up/down or the D/N/R/P selector on the right, the toast top centre, the settings panel in the middle (audio, transmission, graphics, handling and touch-control dropdowns, the controls screen, customization), the customization tabs on the left with the open panel on the right, the touch controls and a drag area that orbits the camera. A scene places it with {\"template\": \"ZEVO_UI_Canvas\"}. Written by scripts/zevo_hud_layout.py; edit the layout there.",
        "root": hud()}
json.dump(tmpl, open(os.path.join(OUT, "ZEVO_UI_Canvas.json"), "w"), indent=1)
print("wrote", os.path.join(OUT, "ZEVO_UI_Canvas.json"))
