"""The parallax background every battle scene stands in front of: one object "BGMove" with the
three moving layers (far sky, middle hills, near trees) and the stage type's drifting motes
"BG3_SEF", plus a few props that sort themselves by depth. A scene writer calls
background(type_index) and puts the result among its objects; type_index is the stage type
(0 Forest .. 5 Void), as the scene rows' typeId - 1.
"""

# Per stage type: tints of the far, middle and near layers and of the motes.
TINTS = [
    ([0.75, 0.95, 0.8, 1], [0.55, 0.8, 0.55, 1], [0.35, 0.55, 0.35, 1], [1, 0.95, 0.5, 0.8]),    # Forest
    ([0.6, 0.65, 0.85, 1], [0.45, 0.5, 0.7, 1], [0.3, 0.32, 0.45, 1], [0.6, 0.8, 1, 0.6]),      # Cave
    ([0.75, 0.9, 0.9, 1], [0.6, 0.78, 0.78, 1], [0.42, 0.55, 0.55, 1], [0.95, 0.9, 0.75, 0.6]),  # Ruins
    ([0.95, 0.7, 0.65, 1], [0.75, 0.5, 0.5, 1], [0.45, 0.3, 0.32, 1], [1, 0.6, 0.3, 0.8]),      # Castle
    ([0.7, 0.6, 0.9, 1], [0.5, 0.42, 0.7, 1], [0.32, 0.25, 0.45, 1], [0.8, 0.5, 1, 0.7]),       # Abyss
    ([0.55, 0.55, 0.62, 1], [0.4, 0.4, 0.48, 1], [0.26, 0.26, 0.32, 1], [0.9, 0.9, 1, 0.7]),    # Void
]
# The camera's start the layers belong to: layers stand at 0 under the background and the
# camera's depth is -10, so they drift only by their factors.
CAMERA_START = [0, 0, -10]
# Layer heights over their object, in units: the far sky centred on the view, hills and trees lower.
LAYERS = [("Far", "Image/Stage/BG_Far", 2, -100), ("Mid", "Image/Stage/BG_Mid", -1, -99),
          ("Near", "Image/Stage/BG_Near", -2.5, -98)]
# Props sorted by depth: (sprite, x, y, depth) around the start; dynamicRange keeps them behind the tiles.
PROPS = [("Image/Stage/Prop_Rock", 2, 2, -0.4), ("Image/Stage/Prop_Grass", 6, 2, -0.1),
         ("Image/Stage/Prop_Lantern", 9, 2, -0.25)]
PROP_RANGE = [-30, -12]


def background(type_index):
    """The background object of a stage of type `type_index`."""
    far, mid, near, motes = TINTS[type_index % len(TINTS)]
    tints = [far, mid, near]
    layers = []
    for (name, sprite, y, order), tint in zip(LAYERS, tints):
        layers.append({"name": name, "children": [
            {"name": "Picture", "position": [0, y],
             "components": [{"type": "SpriteView", "fields": {"sprite": sprite, "sortingOrder": order,
                                                              "color": tint}}]}]})
    layers.append({"name": "BG3_SEF", "children": [
        {"name": "Motes", "position": [0, 3],
         "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/BG_Motes", "sortingOrder": -97,
                                                          "color": motes}}]}]})
    return {"name": "BGMove",
            "components": [{"type": "SCA_BGMove", "fields": {"moveSpdX": [0.05, 0.07, 0.1],
                                                             "starCameratPos": CAMERA_START, "yRate": 0.5}}],
            "children": layers}


def props(origin, type_index=0):
    """A few depth-sorted props standing on a floor whose first cell is at `origin` (x, y)."""
    ox, oy = origin
    return {"name": "Props", "children": [
        {"name": f"Prop_{i + 1}", "position": [ox + x, oy + y - 2, z],
         "components": [{"type": "SpriteView", "fields": {"sprite": sprite}},
                        {"type": "SCA_DynamicOder", "fields": {"dynamicRange": PROP_RANGE, "minZ": -0.2}}]}
        for i, (sprite, x, y, z) in enumerate(PROPS)]}
