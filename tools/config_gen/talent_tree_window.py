#!/usr/bin/env python3
"""Writes the talent tree window's template, assets/Prefabs/UI/UI_TalentTree.json, from the talent
table in content_game.py: both trees side by side ("Craftsman" the talents of type 0, "Battle"
those of type 1), each node a row of the table placed by its preconditions (a talent sits one row
below the deepest talent it needs, under the first of them where the row has room), with lines from
each precondition down to it, and the tip panel, the marker and the souls.

  talent_tree_window.py           write the template
  talent_tree_window.py --check   exit 1 when the file differs from what would be written
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_game import TALENTS  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Prefabs", "UI",
                   "UI_TalentTree.json")

WIDTH, HEIGHT = 1720, 960          # the window, in units of a 1080-high screen
TREE_W, TREE_TOP = 800, 260        # one tree's width; the first row's y above the middle
ROW_STEP, NODE = 240, 96           # rows apart; a node's square
TREE_X = {0: -430, 1: 430}         # each tree's centre
TREE_NAMES = {0: "Craftsman", 1: "Battle"}
GOLD, PANEL, INK = "#B8954EFF", "#10141FF2", "#F4EFE4FF"


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                         "pivot": list(pivot), "sizeDelta": list(size),
                                         "anchoredPosition": [round(pos[0], 1), round(pos[1], 1)]}}


def stretch(inset=0):
    return {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-inset, -inset]}}


def image(color, sprite=None, hit=False, **more):
    fields = {"color": color, "pointerHit": hit}
    if sprite:
        fields["sprite"] = sprite
    fields.update(more)
    return {"type": "UiImage", "fields": fields}


def label(size, color=INK, align="Center", wrap=False, text=None):
    fields = {"fontSize": size, "alignment": align, "wrap": wrap, "color": color, "pointerHit": False}
    if text is not None:
        fields["text"] = text
    return {"type": "UiLabel", "fields": fields}


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n


def text_node(name, size, pos, font, text_id=None, color=INK, align="Center", wrap=False, anchor=(0.5, 0.5),
              pivot=(0.5, 0.5)):
    comps = [rect(size, pos, anchor, pivot), label(font, color, align, wrap)]
    if text_id is not None:
        comps.append({"type": "UINode", "fields": {"textId": text_id}})
    return node(name, comps)


def layout(tree):
    """{talent id: (x, y)} of one tree, relative to its centre: rows by depth, each talent under
    its first precondition, or in the free column nearest it."""
    rows = [t for t in TALENTS if t[1] == tree]
    ids = [t[0] for t in rows]
    pre = {t[0]: [p for p in (t[6] or []) if p in ids] for t in rows}
    depth = {}

    def depth_of(tid):
        if tid not in depth:
            depth[tid] = 1 + max((depth_of(p) for p in pre[tid]), default=-1)
        return depth[tid]

    for tid in ids:
        depth_of(tid)
    columns = max(sum(1 for d in depth.values() if d == 0), 1)
    step = TREE_W / columns
    col = {}
    for d in range(max(depth.values()) + 1):
        taken = set()
        for tid in [t for t in ids if depth[t] == d]:
            want = col[pre[tid][0]] if pre[tid] else 0
            c = min((i for i in range(columns) if i not in taken), key=lambda i: (abs(i - want), i))
            taken.add(c)
            col[tid] = c
    return {tid: (-TREE_W / 2 + step * (col[tid] + 0.5), TREE_TOP - depth[tid] * ROW_STEP) for tid in ids}


def lines(tree, at):
    """Thin bars from each precondition down to the talent needing it: down, across, down."""
    bars = []
    for t in TALENTS:
        if t[1] != tree:
            continue
        for p in t[6] or []:
            if p not in at:
                continue
            (x0, y0), (x1, y1) = at[p], at[t[0]]
            mid = (y0 + y1) / 2
            bars.append(((x0, (y0 + mid) / 2), (4, y0 - mid)))
            bars.append((((x0 + x1) / 2, mid), (abs(x1 - x0) + 4, 4)))
            bars.append(((x1, (mid + y1) / 2), (4, mid - y1)))
    return [node(f"Line_{i}", [rect(size, pos), image("#B8954E99")]) for i, (pos, size) in enumerate(bars)]


def talent_node(tid, pos):
    return node(str(tid), [rect((NODE, NODE), pos), image("#00000001", hit=True),
                           {"type": "UIEventListener"}], [
        node("Frame", [stretch(-8), image(GOLD)]),
        node("Icon", [stretch(8), image("#FFFFFFFF", f"Image/Icon/Talent/Talent_{tid}")]),
        text_node("Lv", (140, 34), (0, -NODE / 2 - 22), 24),
    ])


def tips():
    return node("Tips", [rect((620, 400), anchor=(0.5, 0.5), pivot=(0, 1)), image("#0B0E16F5")], [
        node("Edge", [stretch(-4), image(GOLD)]),
        node("Fill", [stretch(0), image("#0B0E16FA")]),
        text_node("Title", (580, 44), (20, -16), 32, color="#FFD37AFF", align="Left", anchor=(0, 1), pivot=(0, 1)),
        text_node("Desc", (580, 40), (20, -70), 24, align="Left", wrap=True, anchor=(0, 1), pivot=(0, 1)),
        text_node("unLock", (580, 30), (20, 80), 22, align="Left", wrap=True, anchor=(0, 0), pivot=(0, 0)),
        node("CostIcon", [rect((34, 34), (20, 24), (0, 0), (0, 0)), image("#FFFFFFFF", "Image/Items/Soul_1")]),
        text_node("Cost", (200, 34), (62, 24), 26, align="Left", anchor=(0, 0), pivot=(0, 0)),
        text_node("CostTips", (360, 34), (-20, 24), 24, color="#FF6B6BFF", align="Right", anchor=(1, 0), pivot=(1, 0)),
        node("ActKey", [rect((300, 46), (-20, 18), (1, 0), (1, 0))], [
            node("BtnIcon", [stretch()], [
                node("Key", [rect((46, 46), (0, 0), (0, 0.5), (0, 0.5)), image("#FFFFFFFF", "Image/UI/Hud/Key")], [
                    node("Letter", [stretch(4), label(25, "#1B2030FF", text="J")]),
                ]),
                text_node("Text", (240, 40), (58, 0), 24, 201020, align="Left", anchor=(0, 0.5), pivot=(0, 0.5)),
            ]),
            node("PctBar", [stretch()], [
                node("Back", [stretch(), image("#2A3142FF")]),
                node("Fill", [stretch(4), image("#FFD37AFF", type="Filled", fillMethod="Horizontal", fillAmount=0)]),
            ], active=False),
        ]),
    ])


def template():
    children = [
        node("Dim", [rect((9000, 6000)), image("#05060CB8", hit=True)]),
        node("Back", [rect((WIDTH, HEIGHT)), image(GOLD)], [node("Fill", [stretch(6), image(PANEL)])]),
        node("Divider", [rect((4, HEIGHT - 200), (0, 40)), image("#B8954E66")]),
        text_node("Heading", (600, 60), (0, HEIGHT / 2 - 50), 38, 201021, color="#FFD37AFF"),
    ]
    # The marker lies under the nodes, so it rings the selected one.
    children.append(node("Select", [rect((NODE + 28, NODE + 28)), image("#FFF2B0FF")]))
    for tree in (0, 1):
        at = layout(tree)
        cx = TREE_X[tree]
        children.append(text_node(f"Name_{tree}", (400, 48), (cx - 60, TREE_TOP + 110), 32, 201002 + tree,
                                  color="#FFD37AFF"))
        children.append(text_node("LV_A" if tree == 0 else "LV_B", (120, 48), (cx + 130, TREE_TOP + 110), 32))
        children.append(node(f"Lines_{TREE_NAMES[tree]}", [rect((TREE_W, 700), (cx, 0))], lines(tree, at)))
        children.append(node(TREE_NAMES[tree], [rect((TREE_W, 700), (cx, 0))],
                             [talent_node(tid, pos) for tid, pos in at.items()]))
    children.append(node("Bottom", [rect((400, 60), (0, -HEIGHT / 2 + 50))], [
        node("Cost", [stretch()], [
            node("Icon", [rect((44, 44), (-10, 0), pivot=(1, 0.5)), image("#FFFFFFFF", "Image/Items/Soul_1")]),
            text_node("Num", (200, 48), (0, 0), 32, align="Left", pivot=(0, 0.5)),
        ]),
    ]))
    children.append(tips())
    return {
        "name": "UI_TalentTree",
        "about": "The talent tree window, written by tools/config_gen/talent_tree_window.py from the talent "
                 "table: both trees of nodes named by talent id (each with Icon and Lv), the selection "
                 "marker, the souls, both trees' levels and the tip panel with the hold-to-learn key.",
        "components": [
            {"type": "UiRect", "fields": {"sizeDelta": [WIDTH, HEIGHT]}},
            # No show or hide animation: they would scale the window back to 1 over its fit.
            {"type": "UI_TalentTree", "fields": {
                "showName": "", "hideName": "",
                "select": {"ref": "Select"},
                "tipsObj": {"ref": "Tips"},
                "actKey": {"ref": "Tips/ActKey"},
                "pctImage": {"ref": "Tips/ActKey/PctBar/Fill", "component": "UiImage"},
            }},
        ],
        "children": children,
    }


def main():
    text = json.dumps(template(), ensure_ascii=False, indent=1) + "\n"
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{OUT} differs from what tools/config_gen/talent_tree_window.py writes; run it")
                return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
