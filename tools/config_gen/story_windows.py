#!/usr/bin/env python3
"""Writes the story windows' templates: assets/Prefabs/UI/UI_StoryText.json, the story page (a
sheet of paper with the page's title and text), and assets/Prefabs/UI/UI_History.json, the story
history (one 40-unit row per story row of content_game.py, each with "Title", "Stage" and
"Select", in a clipped list with its scrollbar, and the selected page beside it).

  story_windows.py           write the templates
  story_windows.py --check   exit 1 when a file differs from what would be written
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from talent_tree_window import image, label, node, rect, stretch  # noqa: E402

PREFABS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Prefabs", "UI")

STORY_ROWS = 36                    # one per scene type and difficulty
ROW_H, ROWS_IN_VIEW = 40, 10       # the list shows ten rows
LIST_W = 760
GOLD, INK, DIM, PAPER_INK = "#E8C987FF", "#F4EFE4FF", "#A9B1C6FF", "#3A2A18FF"


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def dim():
    return node("Dim", [{"type": "UiRect", "fields": {"sizeDelta": [9000, 6000]}}, image("#05060CB8", hit=True)])


def story_text():
    width, height = 880, 460
    return {
        "name": "UI_StoryText",
        "about": "The story page, written by tools/config_gen/story_windows.py: the paper, the page's title "
                 "(\"Title\") and its text (\"Text\", the page's one label). The clock stops while it is open, "
                 "so it opens and closes without animation.",
        "components": [
            {"type": "UiRect", "fields": {"sizeDelta": [width, height]}},
            {"type": "UI_StoryText", "fields": {"showName": "", "hideName": "", "isRightClose": True,
                                                "mainText": [ref("Text", "UiLabel")]}},
        ],
        "children": [
            dim(),
            node("Paper", [rect((width, height)), image("#FFFFFFFF", "Image/UI/Story/Paper")]),
            node("Title", [rect((width - 160, 60), (0, height / 2 - 70)),
                           label(40, PAPER_INK, "Center", False)]),
            node("Rule", [rect((width - 240, 3), (0, height / 2 - 110)), image("#6B4A2A99")]),
            node("Text", [rect((width - 170, height - 200), (0, -30)),
                          {"type": "UiLabel", "fields": {"fontSize": 32, "alignment": "TopLeft", "wrap": True,
                                                         "lineSpacing": 1.3, "color": PAPER_INK, "pointerHit": False}}]),
        ],
    }


def history_row(i):
    return node(f"Row_{i + 1}", [rect((LIST_W, ROW_H)), image("#FFFFFFFF", "Image/UI/Story/Row", hit=True)], [
        node("Select", [stretch(), image("#FFFFFFFF", "Image/UI/Story/RowSelect")], active=False),
        node("Title", [rect((430, ROW_H), (18, 0), (0, 0.5), (0, 0.5)), label(24, INK, "Left", False)]),
        node("Stage", [rect((280, ROW_H), (-18, 0), (1, 0.5), (1, 0.5)), label(22, DIM, "Right", False)]),
    ])


def history():
    width, height = 1500, 660
    view_h = ROW_H * ROWS_IN_VIEW
    list_x, list_y = -330, -10
    list_node = node("List", [
        rect((LIST_W, view_h), (list_x, list_y)), image("#0A0D1699", hit=True),
        {"type": "UiScroll", "fields": {"content": ref("Root/List/Grid", "UiRect"), "horizontal": False,
                                        "vertical": True, "movement": "Clamped", "scrollSensitivity": ROW_H}},
    ], [node("Grid", [
        rect((LIST_W, ROW_H * STORY_ROWS), (0, 0), (0.5, 1), (0.5, 1)),
        {"type": "UiGrid", "fields": {"cellSize": [LIST_W, ROW_H], "constraint": "FixedColumnCount",
                                      "constraintCount": 1}},
    ], [history_row(i) for i in range(STORY_ROWS)])])
    bar = node("Scrollbar", [
        rect((14, view_h), (list_x + LIST_W / 2 + 22, list_y)), image("#FFFFFFFF", "Image/UI/Story/Track"),
        {"type": "UI_Slide", "fields": {"siledBar": ref("Root/Scrollbar/Handle", "UiRect")}},
    ], [node("Handle", [rect((14, 100), (0, 0), (0.5, 1), (0.5, 1)),
                        image("#FFFFFFFF", "Image/UI/Story/Handle", hit=True)])])
    page_x, page_w = 400, 560
    return {
        "name": "UI_History",
        "about": "The story history, written by tools/config_gen/story_windows.py: a row per story row "
                 "(\"Root/List/Grid/Row_n\" with \"Title\", \"Stage\" and \"Select\") in a clipped view of ten "
                 "rows with its scrollbar (\"Root/Scrollbar\", handle \"Handle\"), and the selected page's title "
                 "and text (\"Root/Page/Title\", \"Root/Page/Text\"). Up and down, or a tap, select.",
        "components": [
            {"type": "UiRect", "fields": {"sizeDelta": [width, height]}},
            # No show or hide animation: they would scale the window back to 1 over its fit.
            {"type": "UI_History", "fields": {"showName": "", "hideName": "", "isRightClose": True, "grid": ref("Root/List/Grid"),
                                              "slide": ref("Root/Scrollbar", "UI_Slide"),
                                              "titleText": ref("Root/Page/Title", "UiLabel"),
                                              "mainText": ref("Root/Page/Text", "UiLabel")}},
        ],
        "children": [
            dim(),
            node("Root", [rect((width, height))], [
                node("Back", [rect((width - 20, height - 20)), image("#121826F2")],
                     [node("Rim", [{"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                                                 "pivot": [0.5, 1], "sizeDelta": [0, 4]}},
                                   image("#C9A45CFF")])]),
                node("Heading", [rect((600, 60), (0, height / 2 - 60)), label(36, GOLD, "Center", False),
                                 {"type": "UINode", "fields": {"textId": 400003}}]),
                list_node,
                bar,
                node("Page", [rect((page_w, 470), (page_x, list_y - 20)), image("#0A0D1699")], [
                    node("Title", [rect((page_w - 40, 56), (0, -14), (0.5, 1), (0.5, 1)),
                                   label(32, GOLD, "Center", False)]),
                    node("Text", [rect((page_w - 60, 370), (0, -84), (0.5, 1), (0.5, 1)),
                                  label(26, INK, "TopLeft", True)]),
                ]),
                node("Hint", [rect((700, 30), (list_x, list_y - view_h / 2 - 30)), label(20, DIM, "Center", False,
                                                                                        "W / S")]),
            ]),
        ],
    }


def main():
    check = sys.argv[1:] == ["--check"]
    stale = False
    for template in (story_text(), history()):
        path = os.path.join(PREFABS, template["name"] + ".json")
        text = json.dumps(template, ensure_ascii=False, indent=1) + "\n"
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print(f"{path} differs from what tools/config_gen/story_windows.py writes; run it")
                stale = True
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        sys.exit(1)


if __name__ == "__main__":
    main()
