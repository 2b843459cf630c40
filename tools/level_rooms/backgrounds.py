"""The parallax background every battle scene stands in front of: one object "BGMove" with the
three moving layers (far sky, middle hills, near trees) and the stage type's drifting motes
"BG3_SEF", plus a few props that sort themselves by depth. A scene writer calls
background(type_index) and puts the result among its objects; type_index is the stage type
(0 Forest .. 5 Void), as the scene rows' typeId - 1.
"""

# Stage types in scene-type order; each has its own layers (tools/stage_art), drawn in their own
# colours, and its light, which tints them a little and colours the motes.
TYPES = ["Forest", "Cave", "Ruins", "Castle", "Abyss", "Void"]
LIGHTS = [
    ([1, 0.98, 0.92, 1], [1, 0.95, 0.5, 0.8]),    # Forest
    ([0.85, 0.9, 1, 1], [0.6, 0.8, 1, 0.6]),      # Cave
    ([1, 0.95, 0.88, 1], [1, 0.9, 0.7, 0.6]),     # Ruins
    ([1, 0.92, 0.86, 1], [1, 0.6, 0.3, 0.8]),     # Castle
    ([0.95, 0.88, 1, 1], [0.9, 0.5, 1, 0.7]),     # Abyss
    ([0.88, 0.95, 1, 1], [0.6, 0.95, 1, 0.7]),    # Void
]
# The camera's start the layers belong to: layers stand at 0 under the background and the
# camera's depth is -10, so they drift only by their factors.
CAMERA_START = [0, 0, -10]
# Layer heights over their object, in units: the far sky centred on the view, hills and trees lower.
LAYERS = [("Far", "BG_Far", 2, -100), ("Mid", "BG_Mid", -1, -99), ("Near", "BG_Near", -2.5, -98)]
# Props sorted by depth: (sprite, x, y, depth) around the start; dynamicRange keeps them behind the tiles.
PROPS = [("Image/Stage/Prop_Rock", 2, 2, -0.4), ("Image/Stage/Prop_Grass", 6, 2, -0.1),
         ("Image/Stage/Prop_Lantern", 9, 2, -0.25)]
PROP_RANGE = [-30, -12]


def background(type_index):
    """The background object of a stage of type `type_index`."""
    kind = TYPES[type_index % len(TYPES)]
    light, motes = LIGHTS[type_index % len(LIGHTS)]
    layers = []
    for name, sprite, y, order in LAYERS:
        layers.append({"name": name, "children": [
            {"name": "Picture", "position": [0, y],
             "components": [{"type": "SpriteView", "fields": {"sprite": f"Image/Stage/{kind}/{sprite}",
                                                              "sortingOrder": order, "color": light}}]}]})
    layers.append({"name": "BG3_SEF", "children": [
        {"name": "Motes", "position": [0, 3],
         "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/BG_Motes", "sortingOrder": -97,
                                                          "color": motes}}]}]})
    return {"name": "BGMove",
            "components": [{"type": "SCA_BGMove", "fields": {"moveSpdX": [0.05, 0.07, 0.1],
                                                             "starCameratPos": CAMERA_START, "yRate": 0.5}}],
            "children": layers}


def props(origin, type_index=0):
    """A few depth-sorted props standing on a floor whose first cell is at `origin` (x, y), in
    the light of stage type `type_index`; grass grows only in the forest."""
    ox, oy = origin
    light, _motes = LIGHTS[type_index % len(LIGHTS)]
    shown = [p for p in PROPS if type_index == 0 or p[0] != "Image/Stage/Prop_Grass"]
    return {"name": "Props", "children": [
        {"name": f"Prop_{i + 1}", "position": [ox + x, oy + y - 2, z],
         "components": [{"type": "SpriteView", "fields": {"sprite": sprite, "color": light}},
                        {"type": "SCA_DynamicOder", "fields": {"dynamicRange": PROP_RANGE, "minZ": -0.2}}]}
        for i, (sprite, x, y, z) in enumerate(shown)]}
