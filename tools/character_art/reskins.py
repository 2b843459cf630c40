#!/usr/bin/env python3
"""The monsters drawn in another monster's shape: each gets the template and the clips of the
monster it is drawn after, naming its own pictures (tools/character_art draws them under
Image/Characters/<folder>/ with the same frame names) and standing at its own scale.

  assets/Prefabs/Characters/<template>.json    the reskinned monster's template
  assets/Anim/Characters/<folder>/*.json       its clips and its clip controller

Run after changing a base monster's template or clips: python3 tools/character_art/reskins.py
With --check it writes nothing and fails when the files in assets differ from what it makes.
"""
import json
import os
import sys

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
# template: (base folder, own folder, scale)
RESKINS = {
    "Enemy_Goblin": ("Slime", "Goblin", 1.1),
    "Enemy_Skeleton": ("Slime", "Skeleton", 1.2),
    "Enemy_Golem": ("Slime", "Golem", 1.6),
    "Enemy_Mage": ("Archer", "Mage", 1.1),
    "Enemy_Ghost": ("Bat", "Ghost", 1.2),
}


def swap(text, base, own):
    return text.replace(f"Characters/{base}/{base}\"", f"Characters/{own}/{own}\"") \
        .replace(f"Characters/{base}/", f"Characters/{own}/")


def build():
    files = {}
    for name, (base, own, scale) in RESKINS.items():
        with open(os.path.join(ASSETS, "Prefabs/Characters", f"Enemy_{base}.json"), encoding="utf-8") as f:
            node = json.loads(swap(f.read(), base, own))
        node = {"about": f"Drawn after Enemy_{base} by tools/character_art/reskins.py; edit that, not this file.",
                "name": name, "scale": [scale, scale, 1], **{k: v for k, v in node.items() if k != "name"}}
        files[f"Prefabs/Characters/{name}.json"] = json.dumps(node, ensure_ascii=False, indent=2) + "\n"
        folder = os.path.join(ASSETS, "Anim/Characters", base)
        for clip in sorted(os.listdir(folder)):
            with open(os.path.join(folder, clip), encoding="utf-8") as f:
                text = swap(f.read(), base, own)
            files[f"Anim/Characters/{own}/{own + '.json' if clip == base + '.json' else clip}"] = text
    return files


def main():
    args = sys.argv[1:]
    files = build()
    if args == ["--check"]:
        stale = []
        for rel, text in files.items():
            path = os.path.join(ASSETS, rel)
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                stale.append(rel)
        if stale:
            raise SystemExit("reskins: differ from their base monsters (run tools/character_art/reskins.py): "
                             + ", ".join(stale))
        print(f"reskins: {len(files)} files match their base monsters")
        return
    if args:
        raise SystemExit("usage: reskins.py [--check]")
    for rel, text in files.items():
        path = os.path.join(ASSETS, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print(f"reskins: wrote {len(files)} files under {ASSETS}")


if __name__ == "__main__":
    main()
