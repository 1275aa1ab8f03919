#!/usr/bin/env python3
"""Writes assets/scenes/Garage.json, the garage main menu (build index 0).

The scene is authored here because its UI is long and regular: the showroom
(floor, walls, lights, turntable), the orbit camera, the garage manager, and the
main-menu canvas with its panels, the shop pages and their cart records.
Run it from anywhere: python3 scripts/garage_scene.py

The paint, wheel, siren and decal tiles preview through the customization
panel widgets (ZEVO_UI_Color, ZEVO_UI_Wheel, ZEVO_UI_Siren, ZEVO_UI_Decal,
ZEVO_UI_DecalSetLocation) and the options page runs on KAMO_UI_Options; until
those types are part of the build the scene loader skips them with a warning.
"""
# MERGE: the customization panel widgets and KAMO_UI_Options above.
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "scenes", "Garage.json")

UI = "MainMenuUI"  # the canvas root

WHITE = [1, 1, 1, 1]
CARD = [0.06, 0.07, 0.09, 0.86]
CARD_LIGHT = [0.13, 0.15, 0.19, 0.95]
ACCENT = [0.95, 0.55, 0.1, 1]
GREEN = [0.16, 0.62, 0.3, 1]
BLUE = [0.18, 0.42, 0.78, 1]
GREY = [0.24, 0.26, 0.31, 1]
DIM = [0.7, 0.74, 0.8, 1]


# ---------------------------------------------------------------- UI helpers

def rect(x=0, y=0, w=100, h=100, anchor=(0, 1), pivot=None):
    """A rectangle anchored at one point of its parent (default: top-left), y downward from it."""
    pivot = pivot if pivot is not None else anchor
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": [x, -y if anchor[1] == 1 else y], "sizeDelta": [w, h]}


def stretch(l=0, t=0, r=0, b=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(t + b)]}


def node(name, rt, comps=(), children=(), active=True):
    o = {"name": name, "components": [rt] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def image(color, raycast=True, **extra):
    c = {"type": "Image", "color": color}
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text_comp(s, size, align="MiddleCenter", color=WHITE):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}


def label(name, s, size, rt=None, align="MiddleCenter", color=WHITE, comps=()):
    return node(name, rt or stretch(), [text_comp(s, size, align, color)] + list(comps))


def call(target, method, component=None, argument=None, objectArgument=None):
    c = {"target": target, "method": method}
    if component:
        c["component"] = component
    if argument is not None:
        c["argument"] = argument
    if objectArgument is not None:
        c["objectArgument"] = objectArgument
    return c


def button(path, name, caption, rt, color=GREY, on_click=(), before=(), after=(), size=18, children=(),
           highlight=True, active=True):
    """A button at `path` + "/" + name with a caption; `before` components come before the Button."""
    me = path + "/" + name
    comps = [image(color)] + list(before)
    comps.append({"type": "Button", "targetGraphic": me + ":Image", "onClick": list(on_click)})
    comps += list(after)
    kids = [label("Label", caption, size)] if caption is not None else []
    if highlight and caption is not None:
        comps.append({"type": "KAMO_UI_TextHighlighter", "text": me + "/Label:Text",
                      "defaultColor": WHITE, "highlightColor": [1, 0.8, 0.45, 1]})
    return node(name, rt, comps, kids + list(children), active)


MM = UI  # the KAMO_UI_MainMenuManager sits on the canvas root


def mm(method, argument=None, objectArgument=None):
    return call(MM, method, "KAMO_UI_MainMenuManager", argument, objectArgument)


# ---------------------------------------------------------------- world

def box(name, pos, size, color, rot=None, collider=False, shader=None):
    comps = [{"type": "MeshFilter", "procedural": {"shape": "box", "size": size}}]
    mat = color if shader is None else {"shader": shader, "colors": {"_BaseColor": color}}
    comps.append({"type": "MeshRenderer", "materials": [mat]})
    if collider:
        comps.append({"type": "BoxCollider"})
    o = {"name": name, "position": pos, "components": comps}
    if rot:
        o["rotation"] = rot
    return o


def cylinder(name, pos, radius, height, color, segments=48, shader=None):
    mat = color if shader is None else {"shader": shader, "colors": {"_BaseColor": color}}
    return {"name": name, "position": pos, "components": [
        {"type": "MeshFilter", "procedural": {"shape": "cylinder", "radius": radius, "height": height,
                                              "segments": segments}},
        {"type": "MeshRenderer", "materials": [mat]}]}


def light(name, pos, kind, color, intensity, rng=None, rot=None, angle=None, shadows="None"):
    c = {"type": "Light", "lightType": kind, "color": color, "intensity": intensity, "shadows": shadows}
    if rng is not None:
        c["range"] = rng
    if angle is not None:
        c["spotAngle"] = angle
    o = {"name": name, "position": pos, "components": [c]}
    if rot:
        o["rotation"] = rot
    return o


def world():
    objs = []
    objs.append({"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -7], "rotation": [20, 0, 0],
                 "components": [
                     {"type": "Camera", "fieldOfView": 48, "clearFlags": "SolidColor",
                      "backgroundColor": [0.03, 0.035, 0.045, 1], "postProcessing": True},
                     {"type": "AudioListener"},
                     {"type": "KAMO_Camera_Orbit", "target": "Orbit Target", "distance": 7.5, "xSpeed": 150,
                      "ySpeed": 100, "orbitSpeed": 0.05, "yMinLimit": 10, "yMaxLimit": 45,
                      "offset": [0, -0.45, 0], "x": 35, "y": 16}]})
    objs.append({"name": "KAMO_SceneManager", "components": [{"type": "KAMO_SceneManager", "levelType": "MainMenu"}]})
    objs.append({"name": "ZEVO_SceneManager", "components": [{"type": "ZEVO_SceneManager"}]})
    objs.append({"name": "KAMO_SpawnPoint", "position": [0, 0.35, 0], "rotation": [0, 0, 0],
                 "components": [{"type": "KAMO_SpawnPoint"}]})
    objs.append({"name": "Orbit Target", "position": [0, 0.9, 0]})
    objs.append({"name": "KAMO_MainMenuManager", "components": [
        {"type": "KAMO_MainMenuManager", "spawnPoint": "KAMO_SpawnPoint:KAMO_SpawnPoint"}]})

    # Lights: a soft key from above the car, warm fills from the ceiling, cool rim from the back wall.
    objs.append(light("Sun", [0, 10, 0], "Directional", [1, 0.97, 0.92, 1], 0.55, rot=[62, 30, 0], shadows="Soft"))
    objs.append(light("Key Spot", [0, 7.5, 0], "Spot", [1, 0.96, 0.9, 1], 3.2, rng=16, rot=[90, 0, 0], angle=70))
    for i, (x, z) in enumerate([(-6, -6), (6, -6), (-6, 6), (6, 6)]):
        objs.append(light("Ceiling Light %d" % (i + 1), [x, 6.2, z], "Point", [1, 0.9, 0.78, 1], 1.6, rng=14))
    objs.append(light("Rim Light", [0, 3.5, 12], "Point", [0.45, 0.7, 1, 1], 1.8, rng=16))
    for i, (x, z) in enumerate([(-10, 0), (10, 0), (0, -10), (0, 10)]):
        objs.append(light("Wall Wash %d" % (i + 1), [x, 4.5, z], "Point", [1, 0.93, 0.85, 1], 1.2, rng=10))

    # The showroom: floor, walls, ceiling light panels, turntable and a few workshop fittings.
    objs.append(box("Floor", [0, -0.5, 0], [30, 1, 30], [0.2, 0.21, 0.23, 1], collider=True))
    wall = [0.32, 0.34, 0.38, 1]
    objs.append(box("Wall Back", [0, 4, 14], [30, 8, 0.4], wall))
    objs.append(box("Wall Front", [0, 4, -14], [30, 8, 0.4], wall))
    objs.append(box("Wall Left", [-14, 4, 0], [0.4, 8, 30], wall))
    objs.append(box("Wall Right", [14, 4, 0], [0.4, 8, 30], wall))
    # A band of darker panelling low on the walls and glowing strips above it.
    band = [0.14, 0.15, 0.17, 1]
    strip = [0.35, 0.75, 1.0, 1]
    for name, pos, size in [("Back", [0, 0.9, 13.75], [29.5, 1.8, 0.1]), ("Front", [0, 0.9, -13.75], [29.5, 1.8, 0.1]),
                            ("Left", [-13.75, 0.9, 0], [0.1, 1.8, 29.5]), ("Right", [13.75, 0.9, 0], [0.1, 1.8, 29.5])]:
        objs.append(box("Panelling " + name, pos, size, band))
        spos = [pos[0], 1.95, pos[2]]
        ssize = [size[0], 0.08, size[2]]
        objs.append(box("Light Strip " + name, spos, ssize, strip, shader="Unlit"))
    # The roll-up door on the back wall.
    objs.append(box("Garage Door", [0, 2.6, 13.7], [7.5, 5.2, 0.12], [0.55, 0.57, 0.6, 1]))
    for i in range(9):
        objs.append(box("Door Slat %d" % (i + 1), [0, 0.45 + i * 0.55, 13.62], [7.5, 0.05, 0.05],
                        [0.38, 0.4, 0.43, 1]))
    objs.append(box("Door Frame", [0, 5.35, 13.65], [8.1, 0.3, 0.2], [0.9, 0.55, 0.1, 1]))
    # Ceiling light panels (no ceiling: the room opens into darkness above).
    for i, (x, z) in enumerate([(-6, -6), (6, -6), (-6, 6), (6, 6), (0, 0)]):
        objs.append(box("Light Panel %d" % (i + 1), [x, 7.2, z], [3.2, 0.08, 1.2], [1, 0.97, 0.9, 1],
                        shader="Unlit"))
    # The turntable under the car.
    objs.append(cylinder("Turntable", [0, 0.005, 0], 3.4, 0.01, [0.12, 0.12, 0.13, 1]))
    objs.append(cylinder("Turntable Ring", [0, 0.002, 0], 3.6, 0.004, [0.95, 0.55, 0.1, 1], shader="Unlit"))
    # Workshop fittings along the side walls.
    for i, z in enumerate([-9, -6.5, 6.5, 9]):
        objs.append(box("Tool Cabinet %d" % (i + 1), [-13.2, 0.6, z], [0.9, 1.2, 2.0], [0.7, 0.12, 0.1, 1]))
        objs.append(box("Cabinet Top %d" % (i + 1), [-13.2, 1.22, z], [0.95, 0.05, 2.05], [0.6, 0.62, 0.65, 1]))
    for i, z in enumerate([-8, 8]):
        for k in range(4):
            objs.append(cylinder("Tyre Stack %d-%d" % (i + 1, k + 1), [13.0, 0.15 + k * 0.3, z], 0.36, 0.28,
                                 [0.06, 0.06, 0.065, 1], segments=24))
    objs.append(box("Workbench", [12.9, 0.9, 0], [1.1, 0.1, 4.0], [0.45, 0.33, 0.2, 1]))
    objs.append(box("Workbench Legs", [12.9, 0.45, 0], [0.9, 0.9, 3.8], [0.2, 0.2, 0.22, 1]))
    return objs


# ---------------------------------------------------------------- shop data

PAINTS = [("White", 800, [1, 1, 1, 1]), ("Red", 1500, [1, 0, 0, 1]), ("Blue", 1500, [0, 0, 1, 1]),
          ("Green", 1500, [0, 1, 0, 1]), ("Black", 2000, [0, 0, 0, 1]), ("Cyan", 2000, [0, 1, 1, 1]),
          ("Orange", 2500, [1, 0.5, 0, 1]), ("Magenta", 2500, [1, 0, 1, 1]), ("Pink", 3000, [1, 0, 0.5, 1])]
WHEELS = [("Classic", 0, 2000), ("Sport", 1, 3500), ("Gold", 2, 6000), ("Turbine", 3, 5000)]
SPOILERS = [("Lip", 0, 1500), ("Wing", 1, 4000), ("Ducktail", 2, 2500)]
SIRENS = [("Light Bar", 0, 5000)]
DECALS = [("Stripes", "Roadwend_Decal_Stripes", 1200), ("Flames", "Roadwend_Decal_Flames", 2500),
          ("Number", "Roadwend_Decal_Number", 1800)]
NEONS = [("Blue", "Roadwend_Neon_Blue", 3000), ("Pink", "Roadwend_Neon_Pink", 3000),
         ("Green", "Roadwend_Neon_Green", 3000)]
UPGRADES = [("Engine", "UpgradeEngine", "Engine", 4000), ("Handling", "UpgradeHandling", "Handling", 3000),
            ("Top Speed", "UpgradeSpeed", "Speed", 3500)]

TILE_W, TILE_H = 132, 84


def cart_item(kind, key, name, price):
    return {"itemType": kind, "saveKey": key, "itemName": name, "price": price}


def price_tag(path):
    """The price panel of a shop tile and its text."""
    return node("Price", rect(0, 0, TILE_W, 24, anchor=(0, 0), pivot=(0, 0)), [image([0, 0, 0, 0.55], False)],
                [label("Text", "", 15, color=[1, 0.85, 0.4, 1])])


def shop_tile(path, name, caption, kind, key, price, widget, widget_call, swatch=None):
    """A customization choice: previews through `widget`, priced and put in the cart by KAMO_UI_PurchaseItem."""
    me = path + "/" + name
    purchase = {"type": "KAMO_UI_PurchaseItem", "item": cart_item(kind, key, caption, price),
                "pricePanel": me + "/Price", "priceText": me + "/Price/Text:Text"}
    kids = [label("Label", caption, 16, rect(0, 6, TILE_W, 30, anchor=(0, 1)))]
    if swatch is not None:
        kids.insert(0, node("Swatch", rect(TILE_W / 2 - 22, 36, 44, 20), [image(swatch, False)]))
    kids.append(price_tag(me))
    comps = [image(CARD_LIGHT), widget]
    comps.append({"type": "Button", "targetGraphic": me + ":Image", "onClick": [widget_call(me)]})
    comps.append(purchase)
    return node(name, rect(0, 0, TILE_W, TILE_H), comps, kids)


def none_tile(path, name, caption, kind, widget, widget_call):
    """The car's own part: free; it drops an unpaid choice of its kind from the cart first."""
    me = path + "/" + name
    comps = [image(CARD_LIGHT), widget,
             {"type": "KAMO_UI_RemoveItem", "item": cart_item(kind, "", caption, 0), "button": me + ":Button"}]
    comps.append({"type": "Button", "targetGraphic": me + ":Image", "onClick": [widget_call(me)]})
    kids = [label("Label", caption, 16, rect(0, 6, TILE_W, 30, anchor=(0, 1))),
            node("Free", rect(0, 0, TILE_W, 24, anchor=(0, 0), pivot=(0, 0)), [image([0, 0, 0, 0.35], False)],
                 [label("Text", "Stock", 15, color=DIM)])]
    return node(name, rect(0, 0, TILE_W, TILE_H), comps, kids)


def grid(path, name, tiles, y=0, h=380):
    me = path + "/" + name
    return node(name, rect(14, y, 420, h), [
        {"type": "GridLayoutGroup", "cellSize": [TILE_W, TILE_H], "spacing": [10, 10],
         "constraint": "FixedColumnCount", "constraintCount": 3},
        {"type": "KAMO_UI_LayoutGroupElementPopper"}], [t(me) for t in tiles])


def page(path, name, heading, body):
    me = path + "/" + name
    return node(name, rect(0, 112, 448, 460), [], [label("Heading", heading, 15, rect(14, 0, 420, 24),
                                                         "MiddleLeft", DIM)] + body(me))


def shop_pages(path):
    pages = []

    def paint(me):
        tiles = []
        for cap, price, col in PAINTS:
            tiles.append(lambda p, cap=cap, price=price, col=col: shop_tile(
                p, "Paint " + cap, cap, "Paint", "Paint_" + cap, price, {"type": "ZEVO_UI_Color", "_pickedColor": cap},
                lambda m: call(m, "OnClick", "ZEVO_UI_Color"), swatch=col))
        return [grid(me, "Items", tiles, 30)]

    def wheels(me):
        tiles = [lambda p: none_tile(p, "Wheel Stock", "Stock Rims", "Wheel", {"type": "ZEVO_UI_Wheel", "wheelIndex": -1},
                                     lambda m: call(m, "OnClick", "ZEVO_UI_Wheel"))]
        for cap, idx, price in WHEELS:
            tiles.append(lambda p, cap=cap, idx=idx, price=price: shop_tile(
                p, "Wheel " + cap, cap, "Wheel", "Wheel_" + cap, price, {"type": "ZEVO_UI_Wheel", "wheelIndex": idx},
                lambda m: call(m, "OnClick", "ZEVO_UI_Wheel")))
        return [grid(me, "Items", tiles, 30)]

    def spoilers(me):
        tiles = [lambda p: none_tile(p, "Spoiler None", "No Spoiler", "Spoiler", {"type": "ZEVO_UI_Spoiler", "index": -1},
                                     lambda m: call(m, "OnClick", "ZEVO_UI_Spoiler"))]
        for cap, idx, price in SPOILERS:
            tiles.append(lambda p, cap=cap, idx=idx, price=price: shop_tile(
                p, "Spoiler " + cap, cap, "Spoiler", "Spoiler_" + cap, price, {"type": "ZEVO_UI_Spoiler", "index": idx},
                lambda m: call(m, "OnClick", "ZEVO_UI_Spoiler")))
        return [grid(me, "Items", tiles, 30)]

    def sirens(me):
        tiles = [lambda p: none_tile(p, "Siren None", "No Siren", "Siren", {"type": "ZEVO_UI_Siren", "index": -1},
                                     lambda m: call(m, "Upgrade", "ZEVO_UI_Siren"))]
        for cap, idx, price in SIRENS:
            tiles.append(lambda p, cap=cap, idx=idx, price=price: shop_tile(
                p, "Siren " + cap.replace(" ", ""), cap, "Siren", "Siren_" + cap.replace(" ", ""), price,
                {"type": "ZEVO_UI_Siren", "index": idx}, lambda m: call(m, "Upgrade", "ZEVO_UI_Siren")))
        return [grid(me, "Items", tiles, 30)]

    def decals(me):
        # Where the next decal goes, then the decals.
        locs = []
        for i, cap in enumerate(["Front", "Back", "Left", "Right"]):
            locs.append(button(me + "/Locations", "Location " + cap, cap, rect(i * 106, 0, 100, 34), GREY,
                               [call(me + "/Locations/Location " + cap, "Upgrade", "ZEVO_UI_DecalSetLocation")],
                               before=[{"type": "ZEVO_UI_DecalSetLocation", "location": i}], size=15))
        body = [node("Locations", rect(14, 30, 420, 34), [], locs)]
        tiles = [lambda p: none_tile(p, "Decal None", "No Decal", "Decal",
                                     {"type": "ZEVO_UI_Decal", "location": 2, "material": "Roadwend_Decal_Null"},
                                     lambda m: call(m, "Upgrade", "ZEVO_UI_Decal"))]
        for cap, mat, price in DECALS:
            tiles.append(lambda p, cap=cap, mat=mat, price=price: shop_tile(
                p, "Decal " + cap, cap, "Decal", "Decal_" + cap, price,
                {"type": "ZEVO_UI_Decal", "location": 2, "material": mat},
                lambda m: call(m, "Upgrade", "ZEVO_UI_Decal")))
        body.append(grid(me, "Items", tiles, 76, 300))
        return body

    def neons(me):
        swatches = {"Blue": [0.2, 0.5, 1, 1], "Pink": [1, 0.3, 0.7, 1], "Green": [0.3, 1, 0.4, 1]}
        tiles = [lambda p: none_tile(p, "Neon None", "No Neon", "Neon",
                                     {"type": "ZEVO_UI_Neon", "material": "Roadwend_Neon_Null"},
                                     lambda m: call(m, "Upgrade", "ZEVO_UI_Neon"))]
        for cap, mat, price in NEONS:
            tiles.append(lambda p, cap=cap, mat=mat, price=price: shop_tile(
                p, "Neon " + cap, cap, "Neon", "Neon_" + cap, price, {"type": "ZEVO_UI_Neon", "material": mat},
                lambda m: call(m, "Upgrade", "ZEVO_UI_Neon"), swatch=swatches[cap]))
        return [grid(me, "Items", tiles, 30)]

    def upgrades(me):
        rows = []
        for i, (cap, kind, cls, price) in enumerate(UPGRADES):
            row = me + "/" + cap
            btn = row + "/Upgrade"
            purchase = {"type": "KAMO_UI_PurchaseUpgrade", "item": cart_item(kind, "_Upgrade" + cls, cap + " Upgrade",
                                                                            price),
                        "maximumLevel": 5, "pricePanel": row + "/Price", "priceText": row + "/Price/Text:Text",
                        "button": btn + ":ZEVO_UI_Upgrade"}
            upgrade_btn = button(row, "Upgrade", "UPGRADE", rect(300, 14, 112, 44), BLUE,
                                 [call(btn, "OnPointerClick", "KAMO_UI_PurchaseUpgrade"),
                                  call(btn, "OnClick", "ZEVO_UI_Upgrade")],
                                 before=[{"type": "ZEVO_UI_Upgrade", "upgradeClass": cls,
                                          "levelText": row + "/Level:Text"}],
                                 after=[purchase], size=16)
            rows.append(node(cap, rect(14, 34 + i * 86, 420, 74), [image(CARD_LIGHT, False)], [
                label("Name", cap, 19, rect(14, 8, 180, 30), "MiddleLeft"),
                label("Level Caption", "Level", 14, rect(14, 40, 60, 24), "MiddleLeft", DIM),
                label("Level", "0", 20, rect(66, 38, 30, 28), "MiddleLeft", [1, 0.8, 0.3, 1],
                      comps=[{"type": "KAMO_UI_TextPopperOnTextChange"}]),
                label("Of", "/ 5", 14, rect(92, 40, 40, 24), "MiddleLeft", DIM),
                node("Price", rect(170, 22, 116, 30), [image([0, 0, 0, 0.45], False)],
                     [label("Text", "", 17, color=[1, 0.85, 0.4, 1])]),
                upgrade_btn]))
        return rows

    spec = [("Paint", "BODY PAINT", paint), ("Wheels", "RIMS", wheels), ("Spoilers", "SPOILERS", spoilers),
            ("Sirens", "SIRENS", sirens), ("Decals", "DECALS (pick a side, then a decal)", decals),
            ("Neon", "UNDERGLOW NEON", neons), ("Upgrades", "PERFORMANCE (one level at a time, up to 5)", upgrades)]
    for name, heading, body in spec:
        pages.append(page(path, name, heading, body))
    return spec, pages


# ---------------------------------------------------------------- canvas

def stat_row(path, i, name, caption):
    me = path + "/" + name
    y = 44 + i * 56
    return node(name, rect(16, y, 298, 48), [], [
        label("Caption", caption, 15, rect(0, 0, 200, 20), "MiddleLeft", DIM),
        node("Bar", rect(0, 24, 298, 16), [image([0.02, 0.02, 0.03, 0.9], False)], [
            node("Upgraded", stretch(), [image([0.95, 0.55, 0.1, 0.55], False, imageType="Filled",
                                               fillMethod="Horizontal", fillAmount=0.8)]),
            node("Fill", stretch(), [image([0.35, 0.75, 1, 1], False, imageType="Filled", fillMethod="Horizontal",
                                           fillAmount=0.5)])])])


def canvas():
    P = UI + "/Panels"
    MAIN = P + "/Main Panel"
    CUST = P + "/Customization Panel"
    OPTS = P + "/Options Panel"
    kids = []

    # Drags anywhere on the empty screen turn the camera.
    kids.append(node("Drag Area", stretch(), [image([0, 0, 0, 0]), {"type": "KAMO_UI_Drag"}]))

    # Top bar: game title, panel title, player and money.
    kids.append(node("Top Bar", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                 "anchoredPosition": [0, 0], "sizeDelta": [0, 64]}, [image(CARD, False)], [
        label("Game Title", "ROADWEND", 30, rect(24, 0, 260, 64), "MiddleLeft", ACCENT),
        label("Panel Title", "Main Menu", 22, rect(0, 0, 400, 64, anchor=(0.5, 1), pivot=(0.5, 1)), "MiddleCenter"),
        label("Player Name", "", 18, rect(-220, 0, 300, 64, anchor=(1, 1), pivot=(1, 1)), "MiddleRight", DIM),
        label("Money", "$ 0", 26, rect(-24, 0, 180, 64, anchor=(1, 1), pivot=(1, 1)), "MiddleRight",
              [0.45, 0.95, 0.5, 1], comps=[{"type": "KAMO_UI_TextPopperOnTextChange"}])]))

    # Car stats: always shown, so upgrades show their effect.
    stats = UI + "/Stats"
    kids.append(node("Stats", rect(24, 84, 330, 214), [image(CARD, False)], [
        label("Heading", "PERFORMANCE", 17, rect(16, 10, 298, 26), "MiddleLeft", ACCENT),
        stat_row(stats, 0, "Engine", "ENGINE"), stat_row(stats, 1, "Handling", "HANDLING"),
        stat_row(stats, 2, "Speed", "TOP SPEED")]))

    panels = []
    # ---- main panel
    main = []
    main.append(button(MAIN, "Previous Vehicle", "<", rect(-230, 52, 72, 72, anchor=(0.5, 0), pivot=(0.5, 0)), CARD,
                       [mm("PreviousVehicle")], size=34))
    main.append(button(MAIN, "Next Vehicle", ">", rect(230, 52, 72, 72, anchor=(0.5, 0), pivot=(0.5, 0)), CARD,
                       [mm("NextVehicle")], size=34))
    main.append(label("Vehicle Price", "", 26, rect(0, 136, 360, 36, anchor=(0.5, 0), pivot=(0.5, 0)),
                      color=[1, 0.85, 0.4, 1], comps=[{"type": "KAMO_UI_TextPopperOnTextChange"}]))
    main.append(button(MAIN, "Select Vehicle", "SELECT", rect(0, 56, 300, 64, anchor=(0.5, 0), pivot=(0.5, 0)), BLUE,
                       [mm("SelectVehicle")], size=24))
    main.append(button(MAIN, "Purchase Vehicle", "BUY", rect(0, 56, 300, 64, anchor=(0.5, 0), pivot=(0.5, 0)), ACCENT,
                       [mm("PurchaseVehicle")], size=24, active=False))
    start = MAIN + "/Start"
    main.append(button(MAIN, "Start", "START", rect(-28, 40, 280, 80, anchor=(1, 0), pivot=(1, 0)), GREEN,
                       [mm("SelectScene", 1), mm("StartScene")], size=32,
                       after=[{"type": "KAMO_UI_SliderHighlighter", "slider": start + "/Mask/Shine:Image"}],
                       children=[node("Mask", stretch(), [{"type": "RectMask"}], [
                           node("Shine", rect(0, 0, 60, 80, anchor=(0, 0.5), pivot=(0.5, 0.5)),
                                [image([1, 1, 1, 0.25], False)], active=False)])]))
    main.append(button(MAIN, "Customize", "CUSTOMIZE", rect(28, 112, 240, 58, anchor=(0, 0), pivot=(0, 0)), CARD,
                       [mm("OpenPanel", objectArgument=CUST), mm("SetPanelTitleText", "Customization")], size=20))
    main.append(button(MAIN, "Options", "OPTIONS", rect(28, 44, 240, 58, anchor=(0, 0), pivot=(0, 0)), CARD,
                       [mm("OpenPanel", objectArgument=OPTS), mm("SetPanelTitleText", "Options")], size=20))
    main.append(node("Hint", rect(0, 12, 500, 28, anchor=(0.5, 0), pivot=(0.5, 0)), [
        text_comp("Drag to look around the car", 14, "MiddleCenter", [0.7, 0.74, 0.8, 0.8])]))
    panels.append(node("Main Panel", stretch(), [{"type": "CanvasGroup"}, {"type": "KAMO_UI_CanvasGroupFader"}], main))

    # ---- customization panel: tabs and shop pages on the right, the cart on the left.
    spec, pages = shop_pages(CUST + "/Shop")
    tab_kids = []
    states = []
    for i, (name, heading, _) in enumerate(spec):
        col, row = i % 4, i // 4
        tab_kids.append(button(CUST + "/Shop/Tabs", name, name, rect(col * 106, row * 40, 100, 34), GREY,
                               [call(CUST + "/Shop", "Play", "Animator", name)], size=15))
        states.append({"name": name, "tracks": [
            {"path": other, "property": "active", "curve": [[0, 1 if other == name else 0]]}
            for other, _, _ in spec]})
    shop = node("Shop", rect(-24, 84, 448, 576, anchor=(1, 1), pivot=(1, 1)),
                [image(CARD, False), {"type": "Animator", "states": states, "defaultState": "Paint",
                                      "unscaledTime": True}],
                [node("Tabs", rect(14, 14, 420, 80), [], tab_kids)] + pages)
    cart_path = CUST + "/Cart"
    cart = node("Cart", rect(24, 316, 330, 324), [image(CARD, False)], [
        label("Heading", "CART", 17, rect(16, 10, 200, 26), "MiddleLeft", ACCENT),
        node("Items", rect(16, 44, 298, 170), [{"type": "VerticalLayoutGroup", "spacing": 4,
                                                "childForceExpandHeight": False, "childForceExpandWidth": False}], [
            node("Row", rect(0, 0, 298, 30), [image(CARD_LIGHT, False), {
                "type": "KAMO_UI_CartItem", "itemNameText": cart_path + "/Items/Row/Name:Text",
                "priceText": cart_path + "/Items/Row/Price:Text"}], [
                label("Name", "", 15, rect(10, 0, 190, 30), "MiddleLeft"),
                label("Price", "", 15, rect(-10, 0, 100, 30, anchor=(1, 1), pivot=(1, 1)), "MiddleRight",
                      [1, 0.85, 0.4, 1])], active=False)]),
        button(cart_path, "Purchase Cart", "Purchase For\n$ 0", rect(16, 210, 180, 56), GREEN, [mm("PurchaseCart")],
               size=16, active=False),
        button(cart_path, "Clear Cart", "CLEAR", rect(206, 210, 108, 56), GREY, [mm("ClearCart")], size=16),
        label("Note", "Previews stay unpaid until bought.", 13, rect(16, 272, 298, 22), "MiddleLeft", DIM)])
    back = button(CUST, "Back", "BACK", rect(28, 44, 200, 58, anchor=(0, 0), pivot=(0, 0)), CARD,
                  [call(CUST + "/Back", "OnClick", "KAMO_UI_CustomizationBackButton")], size=20,
                  after=[{"type": "KAMO_UI_CustomizationBackButton", "mainMenuPanel": MAIN}])
    # The back button sits over the cart's corner: move the cart up a little to keep clear of it.
    cart["components"][0] = rect(24, 310, 330, 300)
    panels.append(node("Customization Panel", stretch(), [{"type": "CanvasGroup"}, {"type": "KAMO_UI_CanvasGroupFader"}],
                       [shop, cart, back], active=False))

    # ---- options panel: graphics quality, shadows, image effects, volumes.
    opt = OPTS + "/Card"
    quality = []
    for i, cap in enumerate(["Low", "Medium", "High", "Ultra"]):
        quality.append(button(opt + "/Settings/Quality", cap, cap, rect(i * 104, 0, 96, 44), GREY,
                              [call(OPTS, "SetQualityLevel", "KAMO_UI_Options", i)], size=16, highlight=False))

    def switch(name, caption, method, y, on_name):
        me = opt + "/Settings/" + name
        return button(opt + "/Settings", name, None, rect(0, y, 410, 44), CARD_LIGHT,
                      [call(OPTS, method, "KAMO_UI_Options")], highlight=False, children=[
                          label("Label", caption, 17, rect(14, 0, 300, 44), "MiddleLeft"),
                          node("Box", rect(-12, 10, 24, 24, anchor=(1, 1), pivot=(1, 1)),
                               [image([0.02, 0.02, 0.03, 1], False)],
                               [node(on_name, stretch(4, 4, 4, 4), [image(ACCENT, False)], active=False)])])

    def slider(name, caption, y, method):
        me = opt + "/Settings/" + name
        return node(name, rect(0, y, 410, 54), [], [
            label("Label", caption, 16, rect(0, 0, 300, 22), "MiddleLeft", DIM),
            node("Slider", rect(0, 28, 410, 20), [image([0.02, 0.02, 0.03, 1]), {
                "type": "Slider", "targetGraphic": me + "/Slider:Image", "fillRect": me + "/Slider/Fill Area/Fill",
                "handleRect": me + "/Slider/Handle Area/Handle", "minValue": 0, "maxValue": 1, "value": 1,
                "onValueChanged": [call(OPTS, method, "KAMO_UI_Options", objectArgument=me + "/Slider:Slider")]}], [
                node("Fill Area", stretch(0, 0, 0, 0), [], [node("Fill", stretch(), [image(ACCENT, False)])]),
                node("Handle Area", stretch(8, 0, 8, 0), [], [
                    node("Handle", rect(0, 0, 18, 28, anchor=(0, 0.5), pivot=(0.5, 0.5)), [image(WHITE, False)])])])])

    settings = node("Settings", rect(20, 56, 410, 330), [], [
        label("Graphics", "GRAPHICS QUALITY", 15, rect(0, 0, 300, 22), "MiddleLeft", DIM),
        node("Quality", rect(0, 26, 410, 44), [], quality),
        switch("Shadows", "Shadows", "SetShadows", 84, "Shadows On"),
        switch("Image Effects", "Image effects", "SetImageEffects", 136, "Image Effects On"),
        slider("Audio", "SOUND VOLUME", 196, "SetAudioVolume"),
        slider("Music", "MUSIC VOLUME", 262, "SetMusicVolume")])
    options_card = node("Card", rect(0, 100, 450, 420, anchor=(0.5, 1), pivot=(0.5, 1)), [image(CARD, False)], [
        label("Heading", "OPTIONS", 20, rect(20, 14, 300, 30), "MiddleLeft", ACCENT), settings])
    options_back = button(OPTS, "Back", "BACK", rect(28, 44, 200, 58, anchor=(0, 0), pivot=(0, 0)), CARD,
                          [mm("OpenPanel", objectArgument=MAIN), mm("SetPanelTitleText", "Main Menu")], size=20)
    panels.append(node("Options Panel", stretch(), [
        {"type": "CanvasGroup"}, {"type": "KAMO_UI_CanvasGroupFader"},
        {"type": "KAMO_UI_Options", "settings": opt + "/Settings",
         "lowQualityButton": opt + "/Settings/Quality/Low:Button",
         "medQualityButton": opt + "/Settings/Quality/Medium:Button",
         "highQualityButton": opt + "/Settings/Quality/High:Button",
         "ultraQualityButton": opt + "/Settings/Quality/Ultra:Button",
         "audioSlider": opt + "/Settings/Audio/Slider:Slider", "musicSlider": opt + "/Settings/Music/Slider:Slider",
         "imageFXOn": opt + "/Settings/Image Effects/Box/Image Effects On",
         "shadowsOn": opt + "/Settings/Shadows/Box/Shadows On"}], [options_card, options_back], active=False))

    kids.append(node("Panels", stretch(), [], panels))

    # First run: the name entry over everything.
    W = UI + "/Welcome Panel"
    field = W + "/Card/Name Field"
    kids.append(node("Welcome Panel", stretch(), [image([0, 0, 0, 0.7])], [
        node("Card", rect(0, 0, 520, 260, anchor=(0.5, 0.5), pivot=(0.5, 0.5)), [image(CARD_LIGHT, False)], [
            label("Title", "WELCOME TO ROADWEND", 26, rect(0, 24, 520, 36, anchor=(0.5, 1), pivot=(0.5, 1)),
                  color=ACCENT),
            label("Prompt", "What should the city call you?", 17, rect(0, 68, 520, 26, anchor=(0.5, 1),
                                                                           pivot=(0.5, 1)), color=DIM),
            node("Name Field", rect(0, 108, 400, 48, anchor=(0.5, 1), pivot=(0.5, 1)), [
                image([0.95, 0.95, 0.97, 1]),
                {"type": "InputField", "targetGraphic": field + ":Image", "textComponent": field + "/Text:Text",
                 "placeholder": field + "/Placeholder:Text", "characterLimit": 20,
                 "onSubmit": [mm("SetPlayerName", objectArgument=field + ":InputField")]}], [
                node("Text", stretch(12, 0, 12, 0), [text_comp("", 20, "MiddleLeft", [0.1, 0.1, 0.12, 1])]),
                node("Placeholder", stretch(12, 0, 12, 0), [text_comp("Your name", 20, "MiddleLeft",
                                                                      [0.5, 0.5, 0.55, 1])])]),
            button(W + "/Card", "OK", "LET'S GO", rect(0, 180, 200, 56, anchor=(0.5, 1), pivot=(0.5, 1)), GREEN,
                   [mm("SetPlayerName", objectArgument=field + ":InputField")], size=20)])],
        active=False))

    # The toast.
    kids.append(node("Toast Area", stretch(), [{"type": "KAMO_UI_Informer", "content": UI + "/Toast Area/Toast",
                                                "infoText": UI + "/Toast Area/Toast/Text:Text"}], [
        node("Toast", rect(0, 84, 620, 64, anchor=(0.5, 1), pivot=(0.5, 1)), [image([0, 0, 0, 0.78], False)],
             [label("Text", "", 22)], active=False)]))

    S = UI + "/Stats"
    root = node(UI, {"type": "RectTransform"}, [
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5},
        {"type": "KAMO_UI_MainMenuManager",
         "panels": [MAIN, CUST, OPTS],
         "welcomePanel": W,
         "playerNameText": UI + "/Top Bar/Player Name:Text",
         "panelTitleText": UI + "/Top Bar/Panel Title:Text",
         "moneyText": UI + "/Top Bar/Money:Text",
         "vehiclePriceText": MAIN + "/Vehicle Price:Text",
         "selectVehicleButton": MAIN + "/Select Vehicle:Button",
         "purchaseVehicleButton": MAIN + "/Purchase Vehicle:Button",
         "purchaseCartButton": cart_path + "/Purchase Cart:Button",
         "vehicleStats_Engine": S + "/Engine/Bar/Fill:Image",
         "vehicleStats_Handling": S + "/Handling/Bar/Fill:Image",
         "vehicleStats_Speed": S + "/Speed/Bar/Fill:Image",
         "vehicleStats_Engine_Upgraded": S + "/Engine/Bar/Upgraded:Image",
         "vehicleStats_Handling_Upgraded": S + "/Handling/Bar/Upgraded:Image",
         "vehicleStats_Speed_Upgraded": S + "/Speed/Bar/Upgraded:Image",
         "playerNameInputField": field + ":InputField",
         "cartPanel": cart_path,
         "cartItemsContent": cart_path + "/Items",
         "cartItemReference": cart_path + "/Items/Row"}], kids)
    return root


def main():
    scene = {
        "type": "Scene",
        "$comment": "The garage main menu (build index 0), written by scripts/garage_scene.py: edit that script and "
                    "run it again rather than this file.",
        # The studio's ad manager (it lives on across scenes) and the daily-rewards calendar.
        "objects": world() + [canvas(), {"template": "Studio_AdManager"}, {"template": "Studio_DailyRewards"}],
    }
    with open(OUT, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", OUT)


if __name__ == "__main__":
    main()
