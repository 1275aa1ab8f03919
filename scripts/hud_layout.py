#!/usr/bin/env python3
# Writes the gameplay HUD and options panel templates (assets/ui/KAMO_UI_Gameplay.json and
# KAMO_UI_Options.json) from the layout below: edit the numbers here and run
#   scripts/hud_layout.py assets/ui
import json, sys

from ui_blocks import ACCENT, CALL, DIM, EDGE, GREY, IMG, LABEL, O, R, STRETCH, TXT, WHITE

OUT = sys.argv[1] if len(sys.argv) > 1 else "assets/ui"

PANEL = [0.04, 0.06, 0.09, 0.74]


def BAR(name, rect, color, fill_origin=0):
    # A dark back with a horizontal fill image (the HUD sets its fill amount).
    return O(name, [rect, IMG(DIM)], [
        O("Fill", [STRETCH((2, 2, 2, 2)), IMG(color, imageType="Filled", fillMethod="Horizontal", fillOrigin=fill_origin,
                                                  fillAmount=0)])])

def BUTTON(name, caption, rect, calls, size=22, color=(0.16, 0.19, 0.25, 0.96), keys=None, text_color=WHITE):
    comps = [rect, {"type": "Image", "color": list(color)},
             {"type": "Button", "onClick": calls}]
    inv = {"type": "KAMO_UI_KeyInvoker", "buttonSFX": "KAMO_UI_Click", "buttonSFXVolume": 0.35}
    if keys:
        inv["invokerKey"] = keys[0]
        if len(keys) > 1: inv["invokerKeyAlternative"] = keys[1]
    comps.append(inv)
    return O(name, comps, [LABEL("Label", caption, size, STRETCH(), text_color)])

# ---------------------------------------------------------------- options panel
def options():
    S = "Settings"  # paths are relative to the template root
    def page_row(y, caption):
        return LABEL(caption.title().replace(" ", "") + "Caption", caption, 18,
                     R((0, 1), (0, 1), (0, 1), (24, y), (250, 40)), GREY, "MiddleLeft")
    quality = []
    for i, (n, cap) in enumerate([("Low", "LOW"), ("Medium", "MEDIUM"), ("High", "HIGH"), ("Ultra", "ULTRA")]):
        quality.append(BUTTON(n + " Quality", cap, R((0, 1), (0, 1), (0, 1), (280 + i * 96, -20), (90, 40)),
                              [CALL("", "KAMO_UI_Options", "SetQualityLevel", i)], 17, (0.95, 0.95, 0.95, 1),
                              text_color=[0.08, 0.09, 0.12, 1]))
    def switch(name, caption, y, method, onname):
        return O(name, [R((0, 1), (0, 1), (0, 1), (280, y), (380, 40)), {"type": "Image", "color": [0.16, 0.19, 0.25, 0.96]},
                        {"type": "Button", "onClick": [CALL("", "KAMO_UI_Options", method)]},
                        {"type": "KAMO_UI_KeyInvoker", "buttonSFX": "KAMO_UI_Click"}], [
            LABEL("Label", caption, 18, R((0, 0), (1, 1), (0, 0.5), (16, 0), (-100, 0)), WHITE, "MiddleLeft"),
            O("Off", [R((1, 0.5), (1, 0.5), (1, 0.5), (-10, 0), (70, 28)), IMG([0.3, 0.32, 0.36, 1])], [
                LABEL("Text", "OFF", 16, STRETCH(), GREY)]),
            O(onname, [R((1, 0.5), (1, 0.5), (1, 0.5), (-10, 0), (70, 28)), IMG([0.2, 0.75, 0.35, 1])], [
                LABEL("Text", "ON", 16, STRETCH(), WHITE)])])
    def slider(name, caption, y, method):
        return O(name, [R((0, 1), (0, 1), (0, 1), (280, y - 12), (380, 16)), {"type": "Image", "color": DIM},
                        {"type": "Slider", "fillRect": S + "/" + name + "/Fill Area/Fill:RectTransform",
                         "handleRect": S + "/" + name + "/Handle Area/Handle:RectTransform",
                         "minValue": 0, "maxValue": 1, "value": 1,
                         "onValueChanged": [CALL("", "KAMO_UI_Options", method,
                                                 objarg=S + "/" + name + ":Slider")]}], [
            O("Fill Area", [STRETCH((0, 0, 0, 0))], [
                O("Fill", [STRETCH(), IMG(EDGE)])]),
            O("Handle Area", [STRETCH((0, 0, 0, 0))], [
                O("Handle", [R((0, 0), (0, 1), (0.5, 0.5), (0, 0), (22, 14)), IMG(WHITE)])])])
    settings = O("Settings", [STRETCH((0, 0, 0, 56))], [
        page_row(-20, "GRAPHICS QUALITY"), *quality,
        page_row(-76, "SHADOWS"), switch("Shadows", "Sun shadows", -76, "SetShadows", "On"),
        page_row(-132, "IMAGE EFFECTS"), switch("Image Effects", "Tone mapping and vignette", -132, "SetImageEffects", "On"),
        page_row(-188, "AUDIO VOLUME"), slider("Audio Slider", "AUDIO", -188, "SetAudioVolume"),
        page_row(-244, "MUSIC VOLUME"), slider("Music Slider", "MUSIC", -244, "SetMusicVolume"),
    ])
    keys = [("W / Up", "Throttle"), ("S / Down", "Brake, reverse"), ("A D / Left Right", "Steer"),
            ("Space", "Handbrake"), ("F", "Nitrous"), ("Left Shift / Ctrl", "Gear up / down"),
            ("C", "Change camera"), ("B", "Look back"), ("L / K", "Low / high beams"),
            ("Q / E / Z", "Indicators, hazards"), ("I", "Engine on / off"), ("R", "Reset a stuck car"),
            ("Esc", "Pause / resume")]
    left = "\n".join(k for k, _ in keys)
    right = "\n".join(v for _, v in keys)
    controls = O("Controls", [STRETCH((0, 0, 0, 56))], [
        O("Keys", [R((0, 1), (0, 1), (0, 1), (40, -16), (260, 290)), TXT(left, 17, EDGE, "UpperRight")]),
        O("Actions", [R((0, 1), (0, 1), (0, 1), (330, -16), (340, 290)), TXT(right, 17, WHITE, "UpperLeft")]),
        BUTTON("Rebind Button", "CHANGE KEYS", R((1, 0), (1, 0), (1, 0), (-24, 12), (200, 40)),
               [CALL("", "KAMO_UI_Options", "OpenRebinding")], 17),
    ], active=False)
    tabs = O("Tabs", [R((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 48))], [
        BUTTON("Settings Tab", "SETTINGS", R((0, 0), (0, 0), (0, 0), (24, 4), (180, 40)),
               [CALL("", "KAMO_UI_Options", "OpenPanel", objarg="Settings")], 18),
        BUTTON("Controls Tab", "CONTROLS", R((0, 0), (0, 0), (0, 0), (214, 4), (180, 40)),
               [CALL("", "KAMO_UI_Options", "OpenPanel", objarg="Controls")], 18),
    ])
    root = O("KAMO_UI_Options", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (720, 380)),
                                 {"type": "KAMO_UI_Options", "settings": "Settings", "controls": "Controls",
                                  "lowQualityButton": "Settings/Low Quality:Button",
                                  "medQualityButton": "Settings/Medium Quality:Button",
                                  "highQualityButton": "Settings/High Quality:Button",
                                  "ultraQualityButton": "Settings/Ultra Quality:Button",
                                  "controlsButton": "Tabs/Controls Tab:Button",
                                  "audioSlider": "Settings/Audio Slider:Slider",
                                  "musicSlider": "Settings/Music Slider:Slider",
                                  "imageFXOn": "Settings/Image Effects/On",
                                  "shadowsOn": "Settings/Shadows/On"}],
             [tabs, settings, controls])
    return {"type": "ObjectTemplate",
            "$comment": "The options panel (main menu and pause menu): quality, shadows, image effects, audio and music volume on the settings page, the keyboard controls on the controls page. 720 x 380 reference pixels, centred in its parent. Written by scripts/hud_layout.py; edit the layout there.",
            "root": root}

# ---------------------------------------------------------------- HUD
def hud():
    H = ""
    player = O("Player Panel", [R((0, 1), (0, 1), (0, 1), (20, -20), (300, 132)), IMG(PANEL)], [
        ACCENT(),
        LABEL("Money", "$ 0", 34, R((0, 1), (1, 1), (0, 1), (16, -6), (-70, 46)), [0.45, 0.95, 0.45, 1], "MiddleLeft"),
        O("Siren Lights", [R((1, 1), (1, 1), (1, 1), (-14, -16), (56, 24)), IMG([1, 0.15, 0.15, 1]),
                           {"type": "Animator", "unscaledTime": False, "defaultState": "Flash",
                            "states": [{"name": "Flash", "loop": True, "tracks": [
                                {"path": "", "property": "Image.color.r",
                                 "curve": {"keys": [[0, 1], [0.249, 1], [0.25, 0.15], [0.499, 0.15], [0.5, 1]]}},
                                {"path": "", "property": "Image.color.b",
                                 "curve": {"keys": [[0, 0.15], [0.249, 0.15], [0.25, 1], [0.499, 1], [0.5, 0.15]]}},
                                {"path": "", "property": "Image.color.g",
                                 "curve": {"keys": [[0, 0.15], [0.249, 0.15], [0.25, 0.35], [0.499, 0.35], [0.5, 0.15]]}}]}]}],
          [LABEL("Text", "POLICE", 12, STRETCH(), WHITE)], active=False),
        O("Damage Label", [R((0, 1), (1, 1), (0.5, 1), (0, -56), (0, 68))], [
            LABEL("Damage Caption", "DAMAGE", 14, R((0, 1), (0, 1), (0, 1), (16, -4), (80, 24)), GREY, "MiddleLeft"),
            BAR("Damage Bar", R((0, 1), (1, 1), (0, 1), (96, -8), (-112, 16)), [0.92, 0.28, 0.2, 1]),
            LABEL("Felony Caption", "FELONY", 14, R((0, 1), (0, 1), (0, 1), (16, -36), (80, 24)), GREY, "MiddleLeft"),
            BAR("Felony Bar", R((0, 1), (1, 1), (0, 1), (96, -40), (-112, 16)), [0.3, 0.6, 1, 1]),
        ], active=False),
    ])
    mission = O("Mission Panel", [R((1, 1), (1, 1), (1, 1), (-92, -20), (260, 148))], [
        O("Time Label", [R((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 68)), IMG(PANEL)], [
            ACCENT([1, 0.8, 0.2, 1]),
            LABEL("Caption", "TIME", 14, R((0, 1), (0, 1), (0, 1), (14, -6), (80, 22)), GREY, "MiddleLeft"),
            LABEL("Time", "00:00", 32, R((1, 1), (1, 1), (1, 1), (-14, -2), (150, 40)), WHITE, "MiddleRight"),
            BAR("Time Bar", R((0, 0), (1, 0), (0.5, 0), (0, 10), (-28, 10)), [1, 0.8, 0.2, 1]),
        ], active=False),
        O("Percentage Label", [R((0, 1), (1, 1), (0.5, 1), (0, -78), (0, 68)), IMG(PANEL)], [
            ACCENT([0.3, 0.9, 0.6, 1]),
            LABEL("Caption", "PROGRESS", 14, R((0, 1), (0, 1), (0, 1), (14, -6), (100, 22)), GREY, "MiddleLeft"),
            LABEL("Percentage", "", 30, R((1, 1), (1, 1), (1, 1), (-14, -2), (150, 40)), WHITE, "MiddleRight"),
            BAR("Percentage Bar", R((0, 0), (1, 0), (0.5, 0), (0, 10), (-28, 10)), [0.3, 0.9, 0.6, 1]),
        ], active=False),
    ])
    pause = BUTTON("Pause Button", "II", R((1, 1), (1, 1), (1, 1), (-20, -20), (60, 60)),
                   [CALL(H, "KAMO_UI_Manager", "PauseGameButton")], 26, PANEL, keys=["Escape", "Pause"])
    countdown = O("Countdown Label", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 60), (220, 200))], [
        O("Number", [STRETCH(), TXT("", 150, WHITE)]),
    ], active=False)
    busting = O("Busting Label", [R((0.5, 1), (0.5, 1), (0.5, 1), (0, -150), (380, 50)), IMG(PANEL)], [
        LABEL("Caption", "BUSTING", 18, R((0, 0), (0, 1), (0, 0.5), (14, 0), (100, 0)), [1, 0.35, 0.3, 1], "MiddleLeft"),
        BAR("Busting Bar", R((0, 0.5), (1, 0.5), (0, 0.5), (116, 0), (-132, 18)), [1, 0.3, 0.25, 1]),
    ], active=False)
    def score(name, caption, x):
        return O(name, [R((0, 0), (0, 1), (0, 0), (x, 0), (140, 0))], [
            LABEL("Caption", caption, 13, R((0, 1), (1, 1), (0.5, 1), (0, -5), (0, 18)), GREY),
            LABEL("Value", "0", 26, R((0, 0), (1, 0), (0.5, 0), (0, 4), (0, 36)), WHITE),
        ])
    scores = O("Scores Panel", [R((0.5, 0), (0.5, 0), (0.5, 0), (0, 10), (420, 64)), IMG(PANEL)], [
        ACCENT(), score("Drift", "DRIFT", 0), score("Stunt", "STUNT", 140), score("Speed", "SPEED", 280)])
    garage = O("Garage Label", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -120), (460, 96)), IMG(PANEL)], [
        ACCENT(),
        LABEL("Caption", "BACK TO THE GARAGE IN", 20, R((0, 1), (1, 1), (0.5, 1), (0, -10), (0, 30)), GREY),
        LABEL("Counter", "", 40, R((0, 0), (1, 0), (0.5, 0), (0, 8), (0, 48)), EDGE),
    ], active=False)
    def overlay(name, children, active=False, shade=0.55):
        return O(name, [STRETCH(), {"type": "Image", "color": [0, 0, 0, shade]}], children, active)
    busted = overlay("Busted Label", [
        O("Box", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (560, 300)), IMG([0.05, 0.07, 0.12, 0.94])], [
            ACCENT([0.3, 0.55, 1, 1], 5),
            LABEL("Title", "BUSTED!", 64, R((0, 1), (1, 1), (0.5, 1), (0, -20), (0, 80)), [0.35, 0.6, 1, 1]),
            LABEL("Fine", "", 30, R((0, 1), (1, 1), (0.5, 1), (0, -104), (0, 84)), WHITE, "MiddleCenter"),
            BUTTON("Pay Fine Button", "PAY THE FINE  [Enter]", R((0.5, 0), (0.5, 0), (0.5, 0), (0, 24), (320, 56)),
                   [CALL(H, "KAMO_UI_Manager", "PayFine")], 22, (0.85, 0.55, 0.1, 1), keys=["Enter", "NumpadEnter"]),
        ])])
    wrecked = overlay("Wrecked Label", [
        O("Box", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (560, 280)), IMG([0.05, 0.07, 0.12, 0.94])], [
            ACCENT([0.95, 0.25, 0.2, 1], 5),
            LABEL("Title", "WRECKED!", 64, R((0, 1), (1, 1), (0.5, 1), (0, -20), (0, 80)), [0.95, 0.3, 0.25, 1]),
            LABEL("Text", "Your car is beyond repair.", 24, R((0, 1), (1, 1), (0.5, 1), (0, -104), (0, 40)), GREY),
            BUTTON("Restart Button", "RESTART  [Enter]", R((0.5, 0), (0.5, 0), (1, 0), (-8, 28), (240, 56)),
                   [CALL(H, "KAMO_UI_Manager", "RestartGameButton")], 20, (0.85, 0.55, 0.1, 1), keys=["Enter", "NumpadEnter"]),
            BUTTON("Garage Button", "GARAGE  [G]", R((0.5, 0), (0.5, 0), (0, 0), (8, 28), (240, 56)),
                   [CALL(H, "KAMO_UI_Manager", "Garage")], 20, keys=["G"]),
        ])])
    pausemenu = overlay("Pause Menu", [
        O("Box", [R((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (760, 560)), IMG([0.05, 0.07, 0.1, 0.95])], [
            ACCENT(EDGE, 5),
            LABEL("Title", "PAUSED", 40, R((0, 1), (1, 1), (0.5, 1), (0, -14), (0, 56)), WHITE),
            O("Options Area", [R((0.5, 1), (0.5, 1), (0.5, 1), (0, -76), (720, 380))], [
                {"name": "Options", "template": "KAMO_UI_Options"}]),
            BUTTON("Resume Button", "RESUME  [Esc]", R((0.5, 0), (0.5, 0), (0.5, 0), (-240, 28), (220, 56)),
                   [CALL(H, "KAMO_UI_Manager", "ResumeGameButton")], 20, (0.85, 0.55, 0.1, 1), keys=["Escape", "Pause"]),
            BUTTON("Restart Button", "RESTART", R((0.5, 0), (0.5, 0), (0.5, 0), (0, 28), (220, 56)),
                   [CALL(H, "KAMO_UI_Manager", "RestartGameButton")], 20),
            BUTTON("Main Menu Button", "MAIN MENU", R((0.5, 0), (0.5, 0), (0.5, 0), (240, 28), (220, 56)),
                   [CALL(H, "KAMO_UI_Manager", "MainMenuButton")], 20),
        ])], shade=0.6)
    loading = overlay("Loading Panel", [LABEL("Text", "Loading...", 40, STRETCH(), WHITE)], shade=0.92)
    fade = O("Fade", [STRETCH(), IMG([0, 0, 0, 1]), {"type": "CanvasGroup", "alpha": 0, "interactable": False,
                                                      "blocksRaycasts": False},
                      {"type": "Animator", "unscaledTime": True, "defaultState": "Fade",
                       "states": [{"name": "Idle", "tracks": [{"path": "", "property": "CanvasGroup.alpha",
                                                               "curve": {"keys": [[0, 0]]}}]},
                                  {"name": "Fade", "tracks": [{"path": "", "property": "CanvasGroup.alpha",
                                                               "curve": {"keys": [[0, 1], [0.15, 1], [1.1, 0]]}}]}]}])
    b = lambda p: p
    manager = {"type": "KAMO_UI_Manager",
               "optionsPanel": b("Pause Menu"), "loadingPanel": b("Loading Panel"),
               "damageLabel": b("Player Panel/Damage Label"), "timeLabel": b("Mission Panel/Time Label"),
               "percentageLabel": b("Mission Panel/Percentage Label"), "countDownLabel": b("Countdown Label"),
               "bustingLabel": b("Busting Label"), "bustedLabel": b("Busted Label"), "wreckedLabel": b("Wrecked Label"),
               "garageLabel": b("Garage Label"), "sirenLightsImage": b("Player Panel/Siren Lights"),
               "movablePanels": [b("Player Panel:RectTransform"), b("Mission Panel:RectTransform"),
                                 b("Scores Panel:RectTransform")],
               "moneyText": b("Player Panel/Money:Text"), "timeText": b("Mission Panel/Time Label/Time:Text"),
               "percentageText": b("Mission Panel/Percentage Label/Percentage:Text"),
               "countDownText": b("Countdown Label/Number:Text"),
               "ingamePointsDriftText": b("Scores Panel/Drift/Value:Text"),
               "ingamePointsStuntText": b("Scores Panel/Stunt/Value:Text"),
               "ingamePointsSpeedText": b("Scores Panel/Speed/Value:Text"),
               "policeFineText": b("Busted Label/Box/Fine:Text"),
               "garageTimeCounterText": b("Garage Label/Counter:Text"),
               "damageFillImage": b("Player Panel/Damage Label/Damage Bar/Fill:Image"),
               "felonyFillImage": b("Player Panel/Damage Label/Felony Bar/Fill:Image"),
               "timeFillImage": b("Mission Panel/Time Label/Time Bar/Fill:Image"),
               "percentageFillImage": b("Mission Panel/Percentage Label/Percentage Bar/Fill:Image"),
               "bustingFillImages": [b("Busting Label/Busting Bar/Fill:Image")],
               "fade": b("Fade:Animator"),
               "canvasGroups": [":CanvasGroup"]}
    hudroot = O("KAMO_UI_Gameplay", [
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5, "sortingOrder": 10},
        {"type": "RectTransform"}, {"type": "CanvasGroup"}, manager],
        [player, mission, pause, busting, scores, garage, countdown, busted, wrecked, pausemenu, loading, fade])
    return hudroot

h = hud()
tmpl = {"type": "ObjectTemplate",
        "$comment": "The gameplay HUD (KAMO_UI_Manager) on a 1280 x 720 reference canvas: money, damage and felony bars and the siren icon top left; the mission time and progress top right beside the pause button (Esc); the busting bar under the messages; the drift, stunt and speed scores bottom centre; the countdown, the garage counter, the busted panel with the fine (Enter pays), the wrecked panel, the pause menu with the options, the loading panel and the fade. Written by scripts/hud_layout.py; edit the layout there.",
        "root": h}
json.dump(tmpl, open(OUT + "/KAMO_UI_Gameplay.json", "w"), indent=1)
print("wrote", OUT + "/KAMO_UI_Gameplay.json and KAMO_UI_Options.json")
json.dump(options(), open(OUT + "/KAMO_UI_Options.json", "w"), indent=1)
