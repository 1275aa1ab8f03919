# Building blocks of the authored UI templates, shared by the layout scripts
# (scripts/hud_layout.py, scripts/zevo_hud_layout.py): rect transforms, objects,
# images, texts, button calls and the HUD's common colours.

EDGE = [1.0, 0.62, 0.12, 1]  # the orange accent
WHITE = [1, 1, 1, 1]
GREY = [0.72, 0.76, 0.82, 1]
DIM = [0.2, 0.23, 0.29, 0.95]


def R(amin, amax, pivot, pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def STRETCH(inset=(0, 0, 0, 0)):  # left, bottom, right, top insets
    l, b, r, t = inset
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(b + t)]}


def O(name, comps, children=None, active=True, rotation=None):
    o = {"name": name, "components": comps}
    if rotation is not None: o["rotation"] = rotation
    if children: o["children"] = children
    if not active: o["active"] = False
    return o


def IMG(color, **kw):
    d = {"type": "Image", "color": color, "raycastTarget": False}
    d.update(kw)
    return d


def TXT(s, size, color=WHITE, align="MiddleCenter", wrap=False):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False,
            "wrap": wrap}


def LABEL(name, s, size, rect, color=WHITE, align="MiddleCenter", wrap=False):
    return O(name, [rect, TXT(s, size, color, align, wrap)])


def CALL(target, comp, method, arg=None, objarg=None):
    c = {"target": target, "component": comp, "method": method}
    if arg is not None: c["argument"] = arg
    if objarg is not None: c["objectArgument"] = objarg
    return c


def ACCENT(color=EDGE, height=3):
    return O("Accent", [R((0, 1), (1, 1), (0.5, 1), (0, 0), (0, height)), IMG(color)])
