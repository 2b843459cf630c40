#!/usr/bin/env python3
"""Writes the settings window's templates: assets/Prefabs/UI/UI_Seting.json (the main page "Root"
with its entry groups, the language page "Language" and the key page "Input" with its clipped row
list) and assets/Prefabs/UI/InputItem.json (one key row: "Name", the waiting hint "Tips" and the
key hint "ActKey"). Sizes are in units of a 1080-high screen; the window scales itself to fit.

  seting_window.py           write the templates
  seting_window.py --check   exit 1 when a file differs from what would be written
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from seting_texts import ENTRY_NAMES, KEY_PAGE_TITLE, LANGUAGE_PAGE_TITLE, WAIT_HINT, PAGE_HINT  # noqa: E402

UI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Prefabs", "UI")

WIDTH, HEIGHT = 1600, 980       # the panel
HEADER = HEIGHT * 64 / 440      # the frame sprite's header band, stretched
ENTRY_W, ENTRY_H = 1200, 72     # a row of the main and language pages
ROW_H, ROW_GAP = 62, 8          # a row of the key page
VIEW_H = 9 * (ROW_H + ROW_GAP) - ROW_GAP  # nine key rows in view
GOLD, INK, DIM = "#E8C987FF", "#F4EFE4FF", "#B9B4A8FF"
ROW, ROW_ON = "Image/UI/Window/SetingRow", "Image/UI/Window/SetingRow_On"
WIDGETS = "Image/UI/Widgets/"


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                         "pivot": list(pivot), "sizeDelta": list(size),
                                         "anchoredPosition": [pos[0], pos[1]]}}


def image(sprite=None, color="#FFFFFFFF", hit=False, **more):
    fields = {"color": color, "pointerHit": hit}
    if sprite:
        fields["sprite"] = sprite
    fields.update(more)
    return {"type": "UiImage", "fields": fields}


def label(size, color=INK, align="Center"):
    return {"type": "UiLabel", "fields": {"fontSize": size, "alignment": align, "wrap": False, "color": color,
                                          "pointerHit": False}}


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n


def text_node(name, size, pos, font, text_id=None, color=INK, align="Center", anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    comps = [rect(size, pos, anchor, pivot), label(font, color, align)]
    if text_id is not None:
        comps.append({"type": "UINode", "fields": {"textId": text_id}})
    return node(name, comps)


def button():
    """The entry's plate: the selected look is the gold-rimmed plate, set by the window."""
    return [image(ROW, hit=True),
            {"type": "ButtonPro", "fields": {"press": ROW_ON, "isLookState": True,
                                             "iconPressColor": "#FFFFFFFF", "onName": ""}}]


def name_label(text_id):
    return text_node("Name", (560, 56), (40, 0), 30, text_id, align="Left", anchor=(0, 0.5), pivot=(0, 0.5))


def value_label(name):
    return text_node(name, (420, 56), (-40, 0), 30, color=GOLD, align="Right", anchor=(1, 0.5), pivot=(1, 0.5))


def switch(entry_path):
    """The entry's on/off switch, which the window sets to follow the setting. It takes no taps:
    a tap on the entry changes the setting once, and the switch follows."""
    path = entry_path + "/Switch"
    # Pivot in the middle: the knob is placed either side of it.
    return node("Switch", [rect((96, 40), (-528, 0), (1, 0.5)), image(WIDGETS + "Switch_Off"),
                           {"type": "SliderBarPro", "fields": {"press": WIDGETS + "Switch_On",
                                                               "slider": {"ref": path + "/Knob"},
                                                               "offset": [4, 0], "iconPressColor": "#FFFFFFFF",
                                                               "onName": ""}}], [
        node("Knob", [rect((36, 36)), image(WIDGETS + "Switch_Knob")]),
    ])


def slider(entry_path):
    """A volume bar; references are read from the template's root."""
    return node("Slider", [rect((520, 26), (-40, 0), (1, 0.5), (1, 0.5)),
                           {"type": "SliderPro", "fields": {"bar": {"ref": entry_path + "/Slider/Fill",
                                                                    "component": "UiImage"},
                                                            "minValue": 0, "maxValue": 1}}], [
        node("Back", [rect((520, 26)), image("Image/UI/Hud/BarBack")]),
        node("Fill", [rect((512, 18), (4, 0), (0, 0.5), (0, 0.5)),
                      image("Image/UI/Hud/BarFill", color="#E8C987FF", type="Filled")]),
    ])


def entry(name, y, extra):
    """An entry `y` below its group's top edge (to the entry's middle)."""
    return node(name, [rect((ENTRY_W, ENTRY_H), (0, y), anchor=(0.5, 1))] + button(),
                [name_label(ENTRY_NAMES[name])] + extra)


def group(name, y, entries, grid=True):
    """An entry group: its entries lie 84 apart downward from its top."""
    rows = [entry(n, -i * 84 - ENTRY_H / 2, extra) for i, (n, extra) in enumerate(entries)]
    height = len(entries) * 84
    if not grid:
        return node(name, [rect((ENTRY_W, height), (0, y), pivot=(0.5, 1))], rows)
    return node(name, [rect((ENTRY_W, height), (0, y), pivot=(0.5, 1))],
                [node("Grid", [rect((ENTRY_W, height), (0, 0), (0.5, 1), (0.5, 1))], rows)])


def main_page():
    return node("Root", [rect((WIDTH, HEIGHT))], [
        group("Main", 330, [("Language", [value_label("Text")]),
                            ("RL_LT", [switch("Root/Main/RL_LT"), value_label("Rate")])], grid=False),
        group("View", 142, [("ViewRate", [value_label("Rate")]),
                            ("Window", [switch("Root/View/Grid/Window"), value_label("Text")])]),
        group("Voice", -46, [("BGM", [slider("Root/Voice/Grid/BGM")]), ("SEF", [slider("Root/Voice/Grid/SEF")]),
                             ("Input", []), ("Defall", [])]),
    ])


def language_page():
    def mark(path):
        """The language's toggle, which the window sets on for the chosen one: the lit box with its
        tick ("On") over the plain box. It takes no taps; a tap on the entry chooses."""
        return node("Mark", [rect((40, 40), (-48, 0), (1, 0.5), (1, 0.5)), image(WIDGETS + "Toggle_Off"),
                             {"type": "TogglePro", "fields": {"mainImage": {"ref": path, "component": "UiImage"},
                                                              "pressImage": {"ref": path + "/On",
                                                                             "component": "UiImage"},
                                                              "iconPressColor": "#FFFFFFFF", "onName": ""}}], [
            node("On", [rect((40, 40)), image(WIDGETS + "Toggle_On")], [
                node("Tick", [rect((40, 40)), image(WIDGETS + "Toggle_Mark")]),
            ], active=False),
        ])

    def choice(name, text_id, y):
        return node(name, [rect((ENTRY_W, ENTRY_H), (0, y), anchor=(0.5, 1))] + button(), [
            text_node("Text", (600, 56), (40, 0), 32, text_id, align="Left", anchor=(0, 0.5), pivot=(0, 0.5)),
            mark("Language/Grid/" + name + "/Mark"),
        ])

    return node("Language", [rect((WIDTH, HEIGHT))], [
        text_node("Title", (800, 60), (0, 290), 34, LANGUAGE_PAGE_TITLE, color=GOLD),
        node("Grid", [rect((ENTRY_W, 2 * 84), (0, 220), pivot=(0.5, 1))], [
            choice("CN", 4031, -ENTRY_H / 2), choice("EN", 4032, -84 - ENTRY_H / 2)]),
    ], active=False)


def key_page():
    return node("Input", [rect((WIDTH, HEIGHT))], [
        text_node("Title", (800, 60), (0, 300), 34, KEY_PAGE_TITLE, color=GOLD),
        node("Rect", [rect((ENTRY_W, VIEW_H), (0, 262), pivot=(0.5, 1)), {"type": "UiClip"}], [
            node("Grid", [rect((ENTRY_W, VIEW_H), (0, 0), (0.5, 1), (0.5, 1)),
                          {"type": "UiGrid", "fields": {"cellSize": [ENTRY_W, ROW_H], "spacing": [0, ROW_GAP],
                                                        "constraint": "FixedColumnCount",
                                                        "constraintCount": 1}}]),
        ]),
    ], active=False)


def seting():
    return {
        "name": "UI_Seting",
        "about": "The settings window, written by tools/config_gen/seting_window.py: the main page Root "
                 "(groups Main, View/Grid, Voice/Grid), the language page and the key page with its "
                 "clipped row list Input/Rect/Grid.",
        "components": [
            {"type": "UiRect", "fields": {"sizeDelta": [WIDTH, HEIGHT]}},
            # No show or hide animation: it opens over the pause window, which stops time. Cancel
            # walks back through the pages, so the window manager's key closing is refused.
            {"type": "UI_Seting", "fields": {"showName": "", "hideName": "", "isRightClose": False,
                                             "isPlayCloseAduio": True}},
        ],
        "children": [
            node("Dim", [rect((8000, 8000)), image(color="#05060CB8", hit=True)]),
            node("Panel", [rect((WIDTH, HEIGHT)), image("Image/UI/Window/Frame")], [
                # In the frame's header band, which takes the top 64 of its 440 pixels.
                text_node("Title", (800, 60), (0, HEIGHT / 2 - HEADER / 2), 40, 304, color=GOLD),
                text_node("Hint", (1400, 44), (0, -HEIGHT / 2 + 46), 24, PAGE_HINT, color=DIM),
            ]),
            main_page(),
            language_page(),
            key_page(),
            # The window's own close button (a tap closes it as the cancel key does on the main page).
            node("CloseBtn", [rect((56, 56), (WIDTH / 2 - 40, HEIGHT / 2 - 40)), image("Image/UI/Window/CloseBtn",
                                                                                     hit=True),
                              {"type": "ButtonPro", "fields": {"onName": ""}}]),
        ],
    }


def input_item():
    return {
        "name": "InputItem",
        "about": "A row of the settings window's key page, written by tools/config_gen/seting_window.py: "
                 "the action's Name, the waiting hint Tips and the key hint ActKey.",
        "components": [rect((ENTRY_W, ROW_H), anchor=(0, 1), pivot=(0, 1))] + button(),
        "children": [
            text_node("Name", (640, 50), (40, 0), 28, align="Left", anchor=(0, 0.5), pivot=(0, 0.5)),
            text_node("Tips", (520, 50), (-40, 0), 28, WAIT_HINT, color="#FFD37AFF", align="Right",
                      anchor=(1, 0.5), pivot=(1, 0.5)),
            node("ActKey", [rect((320, 50), (-40, 0), (1, 0.5), (1, 0.5)), label(30, GOLD, "Right"),
                            {"type": "UI_CtrlBtnTips", "fields": {"isAutoInit": False, "isSetingTips": True}}]),
        ],
    }


def main():
    out = {"UI_Seting.json": seting(), "InputItem.json": input_item()}
    check = "--check" in sys.argv[1:]
    status = 0
    for name, template in out.items():
        path = os.path.join(UI, name)
        text = json.dumps(template, ensure_ascii=False, indent=1) + "\n"
        if check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    print(f"{path} differs from what tools/config_gen/seting_window.py writes; run it")
                    status = 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return status


if __name__ == "__main__":
    sys.exit(main())
