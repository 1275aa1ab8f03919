#!/usr/bin/env python3
# Writes the vehicle package's demo scenes, the telemetry overlay template and
# the demo settings assets from the layout below: edit the numbers here and run
#   scripts/demo_scenes.py assets
import json, os, sys
OUT = sys.argv[1] if len(sys.argv) > 1 else "assets"

WHITE = [1, 1, 1, 1]
GREY = [0.72, 0.76, 0.82, 1]
PANEL = [0.04, 0.06, 0.09, 0.78]
BTN = [0.16, 0.19, 0.25, 0.96]
ACCENT = [1.0, 0.62, 0.12, 1]
DEMO_VEHICLES = ["Roadwend_Hatchback", "Roadwend_Coupe", "Roadwend_Van", "Roadwend_Pickup", "Roadwend_Police"]
MENU = "demo_menu"


def R(amin, amax, pivot, pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}

def TL(x, y, w, h):  # top-left anchored
    return R((0, 1), (0, 1), (0, 1), (x, -y), (w, h))

def TR(x, y, w, h):  # top-right anchored, x measured leftwards
    return R((1, 1), (1, 1), (1, 1), (-x, -y), (w, h))

def STRETCH(inset=(0, 0, 0, 0)):
    l, b, r, t = inset
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(b + t)]}

def O(name, comps=None, children=None, active=True, **kw):
    o = {"name": name}
    o.update(kw)
    if comps: o["components"] = comps
    if children: o["children"] = children
    if not active: o["active"] = False
    return o

def IMG(color):
    return {"type": "Image", "color": list(color), "raycastTarget": False}

def TXT(s, size, color=WHITE, align="MiddleCenter", wrap=False):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": list(color),
            "raycastTarget": False, "wrap": wrap}

def LABEL(name, s, size, rect, color=WHITE, align="MiddleCenter", wrap=False):
    return O(name, [rect, TXT(s, size, color, align, wrap)])

def CALL(target, comp, method, arg=None):
    c = {"target": target, "component": comp, "method": method}
    if arg is not None: c["argument"] = arg
    return c

def BUTTON(name, caption, rect, calls, size=18, extra=None, color=BTN):
    comps = [rect, {"type": "Image", "color": list(color)}, {"type": "Button", "onClick": calls}]
    if extra: comps += extra
    return O(name, comps, [LABEL("Label", caption, size, STRETCH())])

def CANVAS(name, children, comps=None, **kw):
    c = [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
          "matchWidthOrHeight": 0.5}, {"type": "RectTransform"}]
    return O(name, c + (comps or []), children, **kw)

def SLIDER(name, path, rect, lo, hi, value):
    return O(name, [rect, IMG([0.2, 0.23, 0.29, 0.95]),
                    {"type": "Slider", "fillRect": path + "/Fill Area/Fill:RectTransform",
                     "handleRect": path + "/Handle Area/Handle:RectTransform", "minValue": lo, "maxValue": hi,
                     "value": value}], [
        O("Fill Area", [STRETCH()], [O("Fill", [STRETCH(), IMG(ACCENT)])]),
        O("Handle Area", [STRETCH()], [O("Handle", [R((0, 0), (0, 1), (0.5, 0.5), (0, 0), (18, 6)), IMG(WHITE)])])])

# ------------------------------------------------------------- the world
def BOX(name, pos, size, color, collider=True, trigger=False, material=None, rot=None, extra=None, children=None):
    comps = []
    if collider:
        col = {"type": "BoxCollider", "size": list(size)}
        if trigger: col["isTrigger"] = True
        if material: col["sharedMaterial"] = material
        comps.append(col)
    comps += [{"type": "MeshFilter", "procedural": {"shape": "box", "size": list(size)}},
              {"type": "MeshRenderer", "materials": [list(color)]}]
    if extra: comps += extra
    o = O(name, comps, children, position=list(pos))
    if rot: o["rotation"] = list(rot)
    return o

def WORLD(register_last=True, ground=(400, 400), ground_z=0):
    return [
        O("ZEVO_SceneManager", [{"type": "ZEVO_SceneManager", "registerLastVehicleAsPlayer": register_last}]),
        {"template": "ZEVO_InputManager"},
        O("Sun", [{"type": "Light", "lightType": "Directional", "color": [1, 0.96, 0.88, 1], "intensity": 1.1,
                   "shadows": "Soft"}], rotation=[50, -30, 0]),
        BOX("Ground", (0, -0.5, ground_z), (ground[0], 1, ground[1]), [0.24, 0.25, 0.27, 1], material="Ground_Asphalt"),
    ]

def LANE_MARKS(z0, z1, step=12):
    return [O("Lane Mark %d" % i, [{"type": "MeshFilter", "procedural": {"shape": "box", "size": [0.15, 0.01, 4]}},
                                    {"type": "MeshRenderer", "materials": [[0.9, 0.9, 0.85, 1]]}],
              position=[0, 0.006, z]) for i, z in enumerate(range(z0, z1, step))]

# ------------------------------------------------------------- the demo launcher
MENU_BUTTONS = [
    # caption, demoScene, group
    ("City", "City", None), ("City with traffic", "CityTraffic", "traffic"), ("City with AI", "CityAI", "traffic"),
    ("Vehicle selection", "CitySelectVehicle", None), ("Damage and props", "Damage", None),
    ("Transport", "Transport", None), ("Spawner", "Blank", None), ("API test", "BlankAPI", None),
    ("Customization", "BlankCustomization", None), ("Override inputs", "BlankOverrideInputs", None),
    ("City on foot FPS", "CityEnterExitFPS", "shared"), ("City on foot TPS", "CityEnterExitTPS", "shared"),
    ("Blank on foot FPS", "BlankEnterExitFPS", "shared"), ("Blank on foot TPS", "BlankEnterExitTPS", "shared"),
    ("Network lobby", "NetworkingLobby", "net"), ("Network blank", "NetworkingBlank", "net"),
    ("Network city", "NetworkingCity", "net"),
]

def launcher():
    root = "ZEVO_DemoAIO"
    buttons, groups = [], {"net": [], "shared": [], "traffic": []}
    cols, bw, bh, gap = 2, 220, 44, 8
    for i, (cap, scene, group) in enumerate(MENU_BUTTONS):
        x = 24 + (i % cols) * (bw + gap)
        y = 70 + (i // cols) * (bh + gap)
        name = cap
        buttons.append(BUTTON(name, cap, TL(x, y, bw, bh), [CALL(root + "/Content/" + name, "ZEVO_UI_SceneSelector", "OnClick")],
                              extra=[{"type": "ZEVO_UI_SceneSelector", "demoScene": scene}]))
        if group: groups[group].append(root + "/Content/" + name + ":Button")
    rows = (len(MENU_BUTTONS) + cols - 1) // cols
    info_y = 70 + rows * (bh + gap) + 4
    content = O("Content", [R((0, 0.5), (0, 0.5), (0, 0.5), (24, 0), (24 * 2 + cols * bw + (cols - 1) * gap, info_y + 36)),
                            IMG(PANEL)], [
        O("Accent", [R((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 3)), IMG(ACCENT)]),
        LABEL("Title", "ZEVO VEHICLE DEMOS", 26, TL(24, 14, 440, 44), WHITE, "MiddleLeft"),
        *buttons,
        LABEL("Networking Info", "Networking demos are not part of this build.", 15, TL(24, info_y, 440, 24), GREY,
              "MiddleLeft"),
        O("Shared Assets Info", [TL(24, info_y + 26, 440, 24), TXT("The on-foot demos need the shared scripts.", 15, GREY, "MiddleLeft")], active=False),
        O("City Traffic Info", [TL(24, info_y + 52, 440, 24), TXT("The traffic demos need the city traffic.", 15, GREY, "MiddleLeft")], active=False),
    ])
    credits = O("Credits", [R((1, 0), (1, 0), (1, 0), (-24, 24), (300, 150)), IMG(PANEL)], [
        O("Accent", [R((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 3)), IMG(ACCENT)]),
        LABEL("Heading", "CREDITS", 20, TL(20, 12, 260, 30), ACCENT, "MiddleLeft"),
        O("Credits Text", [TL(20, 48, 270, 90), TXT("", 18, WHITE, "UpperLeft", True),
                           {"type": "ZEVO_UI_CreditsText"}]),
    ])
    # top centre: the package HUD's dashboard and settings take the top corners
    back = BUTTON("Back", "< MENU", R((0.5, 1), (0.5, 1), (0.5, 1), (0, -16), (130, 40)), [CALL(root + "/Back", "ZEVO_UI_SceneSelector", "OnClick")],
                  extra=[{"type": "ZEVO_UI_SceneSelector", "demoScene": "AIO"}], color=[0.12, 0.14, 0.2, 0.9])
    back["active"] = False
    loading = O("Loading", [STRETCH(), {"type": "Image", "color": [0.02, 0.03, 0.05, 0.92]}],
                [LABEL("Label", "LOADING...", 34, STRETCH(), WHITE)], active=False)
    aio = {"type": "ZEVO_DemoAIO", "content": root + "/Content", "credits": root + "/Credits",
           "back": root + "/Back", "loading": root + "/Loading",
           "networkingButtons": groups["net"], "networkingInfo": root + "/Content/Networking Info",
           "sharedAssetsButtons": groups["shared"], "sharedAssetsInfo": root + "/Content/Shared Assets Info",
           "cityTrafficButtons": groups["traffic"], "cityTrafficInfo": root + "/Content/City Traffic Info"}
    return CANVAS(root, [content, credits, back, loading], [aio])

def menu_scene():
    objs = WORLD(register_last=False)
    objs += [
        BOX("Podium", (0, 0.05, 0), (6, 0.1, 6), [0.34, 0.35, 0.38, 1]),
        BOX("Podium Edge", (0, 0.02, 0), (6.4, 0.04, 6.4), [1.0, 0.62, 0.12, 1]),
        {"name": "Showcase Car", "template": "Roadwend_Coupe", "position": [0, 0.45, 0], "rotation": [0, 30, 0]},
        O("Showcase Camera", [{"type": "Camera", "fieldOfView": 50, "clearFlags": "SolidColor",
                               "backgroundColor": [0.16, 0.2, 0.27, 1]},
                              {"type": "ZEVO_CameraCarSelection", "target": "Showcase Car", "distance": 8.5,
                               "speed": 8, "angle": 14}], tag="MainCamera", position=[0, 2, -8]),
        launcher(),
    ]
    return {"type": "Scene", "$comment": "The demo menu: the launcher (scene buttons, credits, the back button and the loading panel survive scene loads) over a showcase car under the orbiting selection camera. Written by scripts/demo_scenes.py.", "objects": objs}

# ------------------------------------------------------------- vehicle selection
def selection_scene():
    objs = WORLD(register_last=False)
    objs += LANE_MARKS(-40, 200)
    objs += [
        O("Spawn Point", position=[0, 0.45, 0]),
        {"template": "ZEVO_Camera"},
        O("Selection Camera", [{"type": "Camera", "fieldOfView": 50, "depth": 1, "clearFlags": "SolidColor",
                                "backgroundColor": [0.16, 0.2, 0.27, 1]},
                               {"type": "ZEVO_CameraCarSelection", "distance": 7, "speed": 14, "angle": 10}],
          position=[0, 2, -7], active=False),
        O("Car Selection", [{"type": "ZEVO_CarSelectionExample", "spawnPosition": "Spawn Point",
                             "ZEVCamera": "ZEVO_Camera:ZEVO_Camera",
                             "selectionCamera": "Selection Camera:ZEVO_CameraCarSelection"}]),
        CANVAS("Selection UI", [
            O("Bar", [R((0.5, 0), (0.5, 0), (0.5, 0), (0, 24), (760, 64)), IMG(PANEL)], [
                BUTTON("Previous", "< PREVIOUS", TL(12, 10, 170, 44), [CALL("Car Selection", "ZEVO_CarSelectionExample", "PreviousVehicle")]),
                BUTTON("Next", "NEXT >", TL(192, 10, 170, 44), [CALL("Car Selection", "ZEVO_CarSelectionExample", "NextVehicle")]),
                BUTTON("Select", "DRIVE IT", TL(392, 10, 170, 44), [CALL("Car Selection", "ZEVO_CarSelectionExample", "SelectVehicle")], color=[0.15, 0.45, 0.2, 0.95]),
                BUTTON("Deselect", "BACK TO SELECTION", TL(572, 10, 176, 44), [CALL("Car Selection", "ZEVO_CarSelectionExample", "DeSelectVehicle")], size=15),
            ])]),
    ]
    return {"type": "Scene", "$comment": "Vehicle selection demo: every demo vehicle waits on the spawn point; the bar below picks, drives and takes back the shown car. Written by scripts/demo_scenes.py.", "objects": objs}

# ------------------------------------------------------------- telemetry overlay
TELE_VEHICLE = ["ABS", "ESP", "TCS", "wheelSpeed", "physicalSpeed", "engineRPM", "gear", "finalTorque", "controllable",
                "throttle_P", "steer_P", "brake_P", "handbrake_P", "clutch_P",
                "throttle_V", "steer_V", "brake_V", "handbrake_V", "clutch_V"]
TELE_WHEEL = ["wheelName", "RPM_Wheel", "Torque_Wheel", "Brake_Wheel", "Force_Wheel", "Angle_Wheel",
              "Sideways_Wheel", "Forward_Wheel", "GroundHit_Wheel"]

def telemetry():
    line = 15
    vehicle_rows = [LABEL(n, "", 13, TL(10, 8 + i * line, 230, line), WHITE, "MiddleLeft") for i, n in enumerate(TELE_VEHICLE)]
    wheel_panels, infos = [], []
    for w in range(4):
        cells = [LABEL(n, "", 12, TL(8, 6 + i * 14, 150, 14), WHITE if i else ACCENT, "MiddleLeft") for i, n in enumerate(TELE_WHEEL)]
        name = "Wheel %d" % w
        wheel_panels.append(O(name, [TL(260 + w * 168, 0, 160, 6 + 9 * 14 + 6), IMG(PANEL)], cells))
        infos.append({n: "Telemetry/" + name + "/" + n + ":Text" for n in TELE_WHEEL})
    tele = {"type": "ZEVO_Telemetry", "wheelInfos": infos}
    tele.update({n: "Telemetry/Vehicle/" + n + ":Text" for n in TELE_VEHICLE})
    body = O("Telemetry", [R((0, 1), (0, 1), (0, 1), (16, -70), (940, 300))], [
        O("Vehicle", [TL(0, 0, 250, 16 + len(TELE_VEHICLE) * line), IMG(PANEL)], vehicle_rows), *wheel_panels])
    root = CANVAS("ZEVO_Telemetry", [body], [tele])
    # references inside a template are relative to its root
    for k, v in list(tele.items()):
        if isinstance(v, str) and v.startswith("Telemetry/"): tele[k] = v
    return {"type": "ObjectTemplate", "$comment": "The telemetry overlay: the vehicle's aids, speeds, gear and inputs on the left, one column per wheel beside it. Written by scripts/demo_scenes.py.", "root": root}

# ------------------------------------------------------------- spawner demo
def spawner_scene():
    objs = WORLD(register_last=True, ground=(400, 800), ground_z=150)
    objs += LANE_MARKS(-40, 500)
    buttons = [BUTTON("Vehicle %d" % i, v.replace("Roadwend_", "").upper(), TL(12, 44 + i * 50, 196, 42),
                      [CALL("Spawner", "ZEVO_Demo", "SelectVehicle", i)]) for i, v in enumerate(DEMO_VEHICLES)]
    y = 44 + len(DEMO_VEHICLES) * 50 + 8
    objs += [
        {"name": "Start Car", "template": "Roadwend_Hatchback", "position": [0, 0.45, 0]},
        {"template": "ZEVO_Camera"},
        O("Spawner", [{"type": "ZEVO_Demo", "cameraMode": "TPS"}]),
        {"template": "ZEVO_Telemetry"},
        CANVAS("Spawner UI", [
            O("Panel", [TR(16, 70, 220, y + 3 * 50 + 6), IMG(PANEL)], [
                LABEL("Title", "SPAWNER", 18, TL(12, 8, 196, 30), ACCENT, "MiddleLeft"),
                *buttons,
                BUTTON("Spawn", "SPAWN", TL(12, y, 196, 42), [CALL("Spawner", "ZEVO_Demo", "Spawn")], color=[0.15, 0.45, 0.2, 0.95]),
                BUTTON("Restart", "RESTART SCENE", TL(12, y + 50, 196, 42), [CALL("Spawner", "ZEVO_Demo", "RestartScene")]),
                BUTTON("Quit", "QUIT", TL(12, y + 100, 196, 42), [CALL("Spawner", "ZEVO_Demo", "Quit")], color=[0.5, 0.15, 0.12, 0.95]),
            ])]),
    ]
    return {"type": "Scene", "$comment": "Spawner demo with the telemetry overlay: pick a demo vehicle and spawn it in place of the player vehicle, keeping its pose and speed. Written by scripts/demo_scenes.py.", "objects": objs}

# ------------------------------------------------------------- API and override panels
def panels_scene():
    objs = WORLD(register_last=True, ground=(400, 800), ground_z=150)
    objs += LANE_MARKS(-40, 500)
    P = "Panels UI/Override"
    sliders = []
    for i, (cap, name, lo) in enumerate([("Throttle", "Throttle", 0), ("Brake", "Brake", 0), ("Steering", "Steering", -1),
                                          ("Handbrake", "Handbrake", 0), ("Nitrous", "Nitrous", 0)]):
        y = 46 + i * 40
        sliders.append(LABEL(name + " Caption", cap, 15, TL(12, y, 100, 24), GREY, "MiddleLeft"))
        sliders.append(SLIDER(name + " Slider", P + "/" + name + " Slider", TL(112, y + 4, 180, 16), lo, 1, 0))
    y = 46 + 5 * 40
    override = O("Override", [TR(16, 70, 304, y + 110), IMG(PANEL),
                              {"type": "ZEVO_UI_OverrideVehicleExample",
                               "throttle": P + "/Throttle Slider:Slider", "brake": P + "/Brake Slider:Slider",
                               "steering": P + "/Steering Slider:Slider", "handbrake": P + "/Handbrake Slider:Slider",
                               "nos": P + "/Nitrous Slider:Slider", "statusText": P + "/Status:Text"}], [
        LABEL("Title", "OVERRIDE INPUTS", 18, TL(12, 8, 280, 30), ACCENT, "MiddleLeft"),
        *sliders,
        BUTTON("Enable", "ENABLE", TL(12, y, 136, 40), [CALL(P, "ZEVO_UI_OverrideVehicleExample", "EnableOverride")], color=[0.15, 0.45, 0.2, 0.95]),
        BUTTON("Disable", "DISABLE", TL(156, y, 136, 40), [CALL(P, "ZEVO_UI_OverrideVehicleExample", "DisableOverride")]),
        LABEL("Status", "Status: Disabled", 16, TL(12, y + 52, 280, 30), WHITE, "MiddleLeft"),
    ])
    A = "Panels UI/API"
    api_rows = [("Spawn", "SPAWN AT CAMERA", "SpawnZEV", None), ("Register", "REGISTER", "Register", True),
                ("Deregister", "DEREGISTER", "Register", False), ("Control On", "CONTROL ON", "SetCanControl", True),
                ("Control Off", "CONTROL OFF", "SetCanControl", False), ("Engine On", "ENGINE ON", "SetEngine", True),
                ("Engine Off", "ENGINE OFF", "SetEngine", False)]
    api_buttons = [BUTTON(n, cap, TL(12 + ((i - 1) % 2) * 150 if i else 12, 46 + ((i + 1) // 2) * 50, 292 if i == 0 else 142, 42),
                          [CALL(A, "ZEVO_UI_APITest", m, a)], size=15) for i, (n, cap, m, a) in enumerate(api_rows)]
    api = O("API", [TL(16, 70, 316, 46 + 4 * 50 + 10), IMG(PANEL),
                    {"type": "ZEVO_UI_APITest", "spawnableVehicle": "Roadwend_Coupe"}], [
        LABEL("Title", "STATIC API", 18, TL(12, 8, 280, 30), ACCENT, "MiddleLeft"), *api_buttons])
    objs += [
        {"name": "Test Car", "template": "Roadwend_Hatchback", "position": [0, 0.45, 0]},
        {"template": "ZEVO_Camera"},
        CANVAS("Panels UI", [override, api]),
    ]
    return {"type": "Scene", "$comment": "API and input-override test panels: the left panel drives the static API, the right one feeds the player vehicle from sliders. Written by scripts/demo_scenes.py.", "objects": objs}

# ------------------------------------------------------------- damage and props
def hinge_joint(anchor, motion):
    j = {"type": "ConfigurableJoint", "anchor": list(anchor), "axis": [1, 0, 0],
         "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
         "angularXMotion": "Locked", "angularYMotion": "Locked", "angularZMotion": "Locked"}
    j.update(motion)
    return j

def damage_scene():
    objs = WORLD(register_last=True, ground=(200, 500), ground_z=120)
    objs += LANE_MARKS(-30, 360)
    red, yellow = [0.75, 0.18, 0.12, 1], [0.95, 0.75, 0.1, 1]
    def post(name, x, z, h):
        return BOX(name, (x, h / 2, z), (0.4, h, 0.4), [0.3, 0.3, 0.33, 1])
    objs += [
        {"name": "Player Car", "template": "Roadwend_Hatchback", "position": [0, 0.45, 0]},
        {"template": "ZEVO_Camera"},
        # the driving lane (x = 0): spikes, slow zone, repair pad, teleporter back to the start
        O("Spike Strip", [{"type": "BoxCollider", "size": [5, 1.2, 1], "isTrigger": True}, {"type": "ZEVO_SpikeStrip"}],
          [BOX("Spikes", (0, -0.57, 0), (5, 0.06, 1), [0.12, 0.12, 0.12, 1], collider=False)], position=[0, 0.6, 40]),
        O("Speed Limiter", [{"type": "BoxCollider", "size": [8, 3, 40], "isTrigger": True}, {"type": "ZEVO_SpeedLimiter"}],
          [BOX("Zone Paint", (0, -1.49, 0), (8, 0.01, 40), [0.55, 0.45, 0.1, 1], collider=False)], position=[0, 1.5, 90]),
        O("Repair Station", [{"type": "BoxCollider", "size": [6, 3, 6], "isTrigger": True}, {"type": "ZEVO_RepairStation"}],
          [BOX("Pad", (0, -1.49, 0), (6, 0.01, 6), [0.15, 0.6, 0.25, 1], collider=False),
           BOX("Sign", (3.6, 0.5, 0), (0.3, 4, 3), [0.15, 0.6, 0.25, 1], collider=False)], position=[0, 1.5, 150]),
        O("Teleport Target", position=[0, 0.45, -10]),
        O("Teleporter", [{"type": "BoxCollider", "size": [8, 3, 3], "isTrigger": True},
                         {"type": "ZEVO_Teleporter", "spawnPoint": "Teleport Target"}],
          [BOX("Pad", (0, -1.49, 0), (8, 0.01, 3), [0.2, 0.4, 0.95, 1], collider=False),
           BOX("Arch Left", (-4.2, 0.5, 0), (0.4, 4, 0.6), [0.2, 0.4, 0.95, 1], collider=False),
           BOX("Arch Right", (4.2, 0.5, 0), (0.4, 4, 0.6), [0.2, 0.4, 0.95, 1], collider=False)], position=[0, 1.5, 330]),
        # the crash lane (x = -12): hammer, press, shredder
        post("Hammer Post L", -15, 60, 6), post("Hammer Post R", -9, 60, 6),
        BOX("Hammer Beam", (-12, 6.1, 60), (6.4, 0.4, 0.4), [0.3, 0.3, 0.33, 1]),
        BOX("Crash Hammer", (-12, 1.3, 60), (1.6, 1.2, 1.2), red,
            extra=[{"type": "Rigidbody", "mass": 600, "angularDrag": 0.2},
                   hinge_joint((0, 4.6, 0), {"angularXMotion": "Free"}),
                   {"type": "ZEVO_CrashHammer", "length": 1, "speed": 1.2}],
            children=[O("Hinge Point", position=[0, 4.6, 0]),
                      BOX("Arm", (0, 2.6, 0), (0.2, 4.0, 0.2), [0.3, 0.3, 0.33, 1], collider=False)]),
        post("Press Post L", -15, 120, 6), post("Press Post R", -9, 120, 6),
        BOX("Crash Press", (-12, 2.9, 120), (5, 0.8, 4), yellow,
            extra=[{"type": "Rigidbody", "mass": 2000},
                   hinge_joint((0, 0, 0), {"yMotion": "Limited", "linearLimit": {"limit": 1.6}}),
                   {"type": "ZEVO_CrashPress", "length": 1, "speed": 1.5}],
            children=[O("Hinge Point", position=[0, 0, 0])]),
        BOX("Crash Shredder", (-12, 0.8, 180), (4.4, 0.7, 0.7), red,
            extra=[{"type": "Rigidbody", "mass": 300, "maxAngularVelocity": 7},
                   hinge_joint((0, 0, 0), {"angularXMotion": "Free"}),
                   {"type": "ZEVO_CrashShredder", "direction": [1, 0, 0], "force": 4000}],
            children=[O("Hinge Point", position=[0, 0, 0]),
                      BOX("Blade", (0, 0, 0), (4.4, 0.2, 1.8), [0.5, 0.5, 0.55, 1], collider=False)]),
    ]
    objs.append({"template": "ZEVO_UI_Canvas"})  # the package HUD drives the damage ground
    return {"type": "Scene", "$comment": "Damage demo: along the driving lane a spike strip, a slow zone, a repair pad and a teleporter back to the start; in the lane to the left a swinging hammer, a press and a shredder. Written by scripts/demo_scenes.py.", "objects": objs}

# ------------------------------------------------------------- settings assets
def settings():
    z = {"type": "ZEVO_DemoScenes"}
    scenes = {
        "demo_protototype": "", "city_AIO": MENU, "demo_City": "city", "demo_CarSelection": "demo_car_selection",
        "demo_APIBlank": "demo_test_panels", "demo_BlankMobile": "demo_spawner", "demo_Damage": "demo_damage",
        "demo_Customization": "towing_test", "demo_OverrideInputs": "demo_test_panels",
        "demo_Transport": "towing_test", "demo_City_AI": "city", "demo_CityWithTraffic": "city"}
    z.update(scenes)
    z.update({"path_demo_protototype": "", "path_city_AIO": MENU, "path_demo_City": "city",
              "path_demo_CarSelection": "demo_car_selection", "path_demo_APIBlank": "demo_test_panels",
              "path_demo_BlankMobile": "demo_spawner", "path_demo_Damage": "demo_damage",
              "path_demo_Customization": "towing_test", "path_demo_OverrideInputs": "demo_test_panels",
              "path_demo_Transport": "towing_test", "path_demo_CityWithTraffic": "city",
              "path_demo_CityWithAI": "city"})
    z["$comment"] = "Scenes of the vehicle package demos, by scene name (assets/build.json). Written by scripts/demo_scenes.py."
    q = {"type": "QHX_DemoScenes", "$comment": "Scenes of the enter/exit demos, by scene name. Written by scripts/demo_scenes.py.",
         "demo_CityFPS": "city", "demo_CityTPS": "city", "demo_BlankFPS": "onfoot_test", "demo_BlankTPS": "onfoot_test",
         "path_demo_CityFPS": "city", "path_demo_CityTPS": "city", "path_demo_BlankFPS": "onfoot_test",
         "path_demo_BlankTPS": "onfoot_test"}
    v = {"type": "ZEVO_DemoVehicles", "$comment": "The vehicle templates the demos spawn.", "vehicles": DEMO_VEHICLES}
    c = {"type": "ZEVO_DemoContent", "$comment": "Demo content and shader packages for authoring; nothing at run time reads it.",
         "demoContent": ["ZEVO demo scenes"], "shaderContent": []}
    return {"ZEVO_DemoScenes": z, "QHX_DemoScenes": q, "ZEVO_DemoVehicles": v, "ZEVO_DemoContent": c}

def write(path, data):
    with open(os.path.join(OUT, path), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

write("scenes/demo_menu.json", menu_scene())
write("scenes/demo_car_selection.json", selection_scene())
write("scenes/demo_spawner.json", spawner_scene())
write("scenes/demo_test_panels.json", panels_scene())
write("scenes/demo_damage.json", damage_scene())
write("ui/ZEVO_Telemetry.json", telemetry())
for name, data in settings().items():
    write("settings/" + name + ".json", data)
