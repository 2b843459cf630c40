"""The text table: fixed ids from the code plus ids allocated per block for table rows."""


class Texts:
    # Blocks of allocated text ids (first id of each block).
    BLOCKS = {
        "buff": 700000,
        "monster": 710000,
        "scene": 720000,
        "treasure": 730000,
        "skill": 740000,
        "skillDesc": 750000,
        "hitName": 760000,
        "hitDesc": 770000,
        "dashDesc": 780000,
        "talent": 790000,
        "talentDesc": 791000,
        "hint": 800000,
        "input": 810000,
        "balance": 820000,
        "story": 830000,
        "dialogue": 840000,
        "misc": 850000,
    }

    def __init__(self):
        self.entries = {}

    def fixed(self, tid, cn, en):
        if tid in self.entries:
            raise SystemExit(f"text {tid} defined twice")
        if not cn or not en:
            raise SystemExit(f"text {tid} lacks a language")
        self.entries[tid] = (cn, en)
        return tid

    def at(self, block, offset, cn, en):
        """A text at a fixed offset in a block (ids that follow a row id)."""
        return self.fixed(self.BLOCKS[block] + offset, cn, en)

    def rows(self):
        for tid in sorted(self.entries):
            cn, en = self.entries[tid]
            yield tid, {"id": tid, "cn": cn, "en": en, "jp": ""}
