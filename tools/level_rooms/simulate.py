"""Grows stage layouts from the catalogues in assets with the level generator's choice rules, to
see how the plans and the scene rows play together before the game runs them: how often an
attempt is accepted, how often it fails and why, how long stages get. It builds no rooms; a
room's box is its catalogue size, since every plan is painted from cell (0, 0)."""
import json
import math
import os
import random

DIRS = ["FRONT", "TOP", "DOWN", "BACK"]
STEP = {"FRONT": (1, 0), "TOP": (0, 1), "DOWN": (0, -1), "BACK": (-1, 0)}
OPP = {"FRONT": "BACK", "BACK": "FRONT", "TOP": "DOWN", "DOWN": "TOP"}
PLAYER_CELL = (4, 2)  # the stage scenes' player start, on the start room's floor
# What the walk-and-jump search lets the player do, in cells: well under the player's jump.
JUMP_RISE, JUMP_REACH = 3, 4
# Failures found once the layout is placed; the generator waits a frame time after each.
PLACED_FAILURES = {"overlap", "same place", "hole", "short", "exit out of reach"}


class Tile:
    def __init__(self, e, kind):
        self.name = e["name"]
        self.w, self.h = e["size"]
        self.ops = {d: [tuple(map(tuple, o)) for o in e["pos"].get(d, [])] for d in DIRS}
        self.kind = kind
        self.dir_count = sum(1 for d in DIRS if self.ops[d])

    def extent(self, d, i=0):
        (ax, ay), (bx, by) = self.ops[d][i]
        return ay - by if d in ("FRONT", "BACK") else ax - bx


class Link:
    def __init__(self, tile, pos, diff=(0, 0)):
        self.tile, self.pos, self.diff = tile, pos, diff
        self.side = {d: None for d in DIRS}


def first_extent(tile, d):
    return tile.extent(d) if tile.ops[d] else 0


class Generator:
    def __init__(self, tiles, row, rng, walker=None):
        self.tiles, self.row, self.rng, self.walker = tiles, row, rng, walker
        self.back = row["isCanCreateBack"]
        self.maxl = row["maxCount"]

    def find_node(self, nodes, targets, d):
        ma, mb = [-1, -1], [-1, -1]
        for o in nodes:
            (oax, oay), (obx, oby) = o
            if ma[1] == -1 or oby < ma[1]:
                ma[1] = oby
            if ma[0] == -1 or obx < ma[0]:
                ma[0] = obx
            fit = False
            for t in targets:
                (tax, tay), (tbx, tby) = t
                same = (oax - obx == tax - tbx) if d in ("TOP", "DOWN") else (oay - oby == tay - tby)
                if same:
                    fit = True
                    if mb[1] == -1 or tby < mb[1]:
                        mb[1] = tby
                    if mb[0] == -1 or tbx < mb[0]:
                        mb[0] = tbx
            if not fit:
                return None
        return (ma[0] - mb[0], 0) if d in ("TOP", "DOWN") else (0, ma[1] - mb[1])

    def elite_ok(self, pos):
        return self.elite_index == -1 and self.rng.uniform(0.3, 0.7) * self.maxl < pos[0]

    def portal_ok(self, last, pos):
        n = self.now + 1
        if not self.portas:
            ans = n > 2
        elif self.back:
            count, seen, stack, stop = 0, set(), [last], False
            while stack and not stop:
                link = stack.pop()
                if id(link) in seen:
                    continue
                seen.add(id(link))
                if link.tile.kind == 5:
                    stop = True
                    break
                count += 1
                for d in reversed(["FRONT", "BACK", "TOP", "DOWN"]):
                    if link.side[d] is not None:
                        stack.append(link.side[d])
            ans = count > 2
        else:
            ans = last.tile.dir_count > 2 or all(n - p > 2 for p in self.portas)
        if self.elite_index != -1:
            if self.back:
                d = min((abs(p[0] - self.elite_pos[0]) + abs(p[1] - self.elite_pos[1]) for p in self.porta_pos),
                        default=math.inf)
                if d > 1 and abs(pos[0] - self.elite_pos[0]) + abs(pos[1] - self.elite_pos[1]) < 3:
                    ans = True
            else:
                m = min((p - self.elite_index for p in self.portas), default=math.inf)
                if m > 3 and n - self.elite_index < 3:
                    ans = True
        return ans

    def remove(self, pos, t, typ):
        if not self.back:
            return False
        x, y = pos
        if y - 1 < self.row["minY"] and t.ops["DOWN"]:
            return True
        if typ in ("TOP", "DOWN", "BACK") and t.ops["BACK"] and t.extent("BACK") != 0 and (x - 1, y) in self.map:
            o = self.map[(x - 1, y)].tile
            if not o.ops["FRONT"] or t.extent("BACK") != o.extent("FRONT"):
                return True
        for d, cell in (("TOP", (x, y + 1)), ("DOWN", (x, y - 1))):
            if t.ops[d] and t.extent(d) != 0 and cell in self.map:
                o = self.map[cell].tile
                if not o.ops[OPP[d]] or t.extent(d) != o.extent(OPP[d]):
                    return True
        if (x, y - 1) not in self.map:
            return False
        o = self.map[(x, y - 1)].tile
        if not o.ops["TOP"]:
            return True
        return first_extent(t, "DOWN") != o.extent("TOP")

    def choose(self, last, pos, cands, typ):
        row, pick = self.row, None
        i = 0
        while i < len(cands):
            c = cands[i]
            if c.tile.kind == 100:
                if self.now + 1 >= self.maxl and not self.end_made and not self.remove(pos, c.tile, typ):
                    pick = c
                    self.end_made = True
                    break
                cands.pop(i)
                continue
            i += 1
        if pick is None:
            a, b = self.elite_ok(pos), self.portal_ok(last, pos)
            portals, cap_seen, i = [], False, 0
            while i < len(cands):
                c, k = cands[i], cands[i].tile.kind
                if k == 10:
                    cap_seen = True
                    if pos[0] <= row["minX"]:
                        pick = c
                        break
                    i += 1
                elif k == 0:
                    cands.pop(i)
                elif k == 4:
                    if a and not self.remove(pos, c.tile, typ):
                        pick = c
                        break
                    cands.pop(i)
                elif k == 5:
                    if b and not (c.tile.ops["BACK"] and pos[0] - 1 <= row["minX"]) and not self.remove(pos, c.tile, typ):
                        portals.append(c)
                        i += 1
                    else:
                        cands.pop(i)
                else:
                    i += 1
            if cap_seen:
                if self.now >= self.maxl and self.end_made:
                    cands[:] = [c for c in cands if c.tile.kind == 10]
                else:
                    i = 0
                    while i < len(cands) and len(cands) > 1:
                        if cands[i].tile.kind == 10:
                            cands.pop(i)
                        else:
                            i += 1
            i = 0
            while i < len(cands) and len(cands) > 1:
                t = cands[i].tile
                if t.kind < 4 and ((typ != "FRONT" and t.ops["BACK"] and not (pos[0] - 1 >= 0 and self.back))
                                   or (t.ops["BACK"] and pos[0] - 1 < row["minX"])
                                   or (t.ops["DOWN"] and pos[1] - 1 < row["minY"])
                                   or self.remove(pos, t, typ)):
                    cands.pop(i)
                else:
                    i += 1
            k, i = len(cands), 0
            while i < len(cands) and k > 1:
                if cands[i].tile.kind < 4 and cands[i].tile.name in self.used:
                    cands.pop(i)
                    k -= 1
                else:
                    i += 1
            if b and portals:
                pick = portals[self.rng.randrange(len(portals))]
        if pick is None:
            if not cands:
                return None
            pick = cands[self.rng.randrange(len(cands))]
        if pick.tile.kind == 4:
            self.elite_index, self.elite_pos = self.now + 1, pos
        if pick.tile.kind == 5:
            self.portas.append(self.now + 1)
            self.porta_pos.append(pos)
        if pick.tile.name not in self.used:
            self.used.append(pick.tile.name)
        self.links.append(pick)
        self.now += 1
        return pick

    def find_next(self, link):
        for d in ("FRONT", "BACK", "TOP", "DOWN"):
            if not link.tile.ops[d] or link.side[d] is not None:
                continue
            cell = (link.pos[0] + STEP[d][0], link.pos[1] + STEP[d][1])
            if self.back and cell in self.map:
                continue
            cands = []
            for t in self.tiles:
                if t.name == link.tile.name or not t.ops[OPP[d]]:
                    continue
                diff = self.find_node(link.tile.ops[d], t.ops[OPP[d]], d)
                if diff is not None:
                    cands.append(Link(t, cell, diff))
            if not cands:
                continue
            chosen = self.choose(link, cell, cands, d)
            if chosen is None:
                raise EmptyChoice(f"{link.tile.name} {d}")
            link.side[d], chosen.side[OPP[d]] = chosen, link
            if cell not in self.map and chosen.tile.kind != 10:
                self.map[cell] = chosen
            self.frontier.append(chosen)

    def attempt(self):
        """One attempt: "ok", or the reason it failed."""
        self.end_made, self.now, self.elite_index, self.elite_pos = False, 0, -1, (0, 0)
        self.used, self.portas, self.porta_pos, self.map, self.links, self.frontier = [], [], [], {}, [], []
        starts = [t for t in self.tiles if t.kind == 0]
        self.start = Link(starts[self.rng.randrange(len(starts))], (0, 0))
        try:
            self.find_next(self.start)
            expansions = 0
            while self.frontier:
                best, score = None, -3.4028235e38
                for link in self.frontier:
                    s = 100 * link.tile.dir_count - 100 * math.hypot(*link.pos)
                    if s > score:
                        best, score = link, s
                self.find_next(best)
                self.frontier.remove(best)
                expansions += 1
                if expansions == 100:
                    break
        except EmptyChoice:
            return "empty choice"
        if self.frontier:
            return "growth"
        dc = self.row["dirCount"]
        count = 0 if dc[0] < 1 else sum(1 for l in self.links if l.tile.dir_count >= dc[0])
        if self.elite_index == -1:
            return "no elite"
        if not self.end_made:
            return "no end"
        if count < dc[1]:
            return "side count"
        if self.row["maxRate"] * self.maxl < self.now:
            return "too many"
        if self.back and self.pass_test():
            return "closure"
        if self.hole():
            return "hole"
        boxes, max_x = self.place(), 0
        for (x, y, w, h) in boxes:
            max_x = max(max_x, x)
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                if a != b and overlap(a, b):
                    return "overlap"
                if a == b:
                    return "same place"
        if self.row["minDis"] > 0 and max_x < self.row["minDis"]:
            return "short"
        if self.walker and not self.walker.reaches_exit([self.start] + self.links, PLAYER_CELL):
            return "exit out of reach"
        return "ok"

    def pass_test(self):
        for link in self.links:
            if link.tile.kind == 10 or link.pos[0] == 1 or link.pos[1] == 0:
                continue
            for d in ("BACK", "DOWN", "TOP", "FRONT"):
                n = link.side[d]
                if n is not None and n.tile.kind == 10:
                    continue
                if not link.tile.ops[d]:
                    continue
                cell = (link.pos[0] + STEP[d][0], link.pos[1] + STEP[d][1])
                if cell not in self.map or link.tile.extent(d) != first_extent(self.map[cell].tile, OPP[d]):
                    return True
        return False

    def hole(self):
        """An opening with no room linked to it that meets a room without a fitting opening."""
        for link in [self.start] + self.links:
            for d in DIRS:
                if not link.tile.ops[d] or link.side[d] is not None:
                    continue
                cell = (link.pos[0] + STEP[d][0], link.pos[1] + STEP[d][1])
                other = self.start if cell == (0, 0) else self.map.get(cell)
                if other is None or link.tile.extent(d) != first_extent(other.tile, OPP[d]):
                    return True
        return False

    def place(self):
        out, seen = [], set()

        def build(link, parent, dif, typ):
            if id(link) in seen:
                return
            seen.add(id(link))
            lp = dif
            if parent is not None:
                lp = (dif[0] + parent.loca[0], dif[1] + parent.loca[1])
                if typ == 2:
                    lp = (lp[0], lp[1] - link.tile.h)
            lp = (lp[0] + link.diff[0], lp[1] + link.diff[1])
            link.loca = lp
            out.append((lp[0], lp[1], link.tile.w, link.tile.h))
            s = link.side
            if s["FRONT"]:
                build(s["FRONT"], link, (link.tile.w, 0), 0)
            if s["BACK"]:
                build(s["BACK"], link, (-s["BACK"].tile.w, 0), 0)
            if s["TOP"]:
                build(s["TOP"], link, (0, link.tile.h), 1)
            if s["DOWN"]:
                build(s["DOWN"], link, (0, 0), 2)

        build(self.start, None, (0, 0), 0)
        return out


class Walker:
    """Walk-and-jump search over a built stage's cells: can the player get from the start to the
    exit? The body is one cell wide and two high; a jump rises up to `rise` cells and then
    moves up to `reach` cells sideways before it falls any height; one-way platforms are stood
    on, never dropped through, and a jump whose feet meet one from below ends standing on it, as
    in the game."""

    def __init__(self, assets, catalogue, rise, reach):
        import check_rooms
        self.rooms, self.rise, self.reach = {}, rise, reach
        folder = os.path.join(assets, "Prefabs/Levels", catalogue)
        for f in os.listdir(folder):
            room = check_rooms.load(os.path.join(folder, f))
            physics = check_rooms.child(room, "Main(Physics)")
            solid, plat = set(), set()
            for layer in physics["children"]:
                fields = check_rooms.component(layer, "TileMap")
                (plat if layer.get("tag") == "Platform" else solid).update(check_rooms.painted(fields))
            exit_ = check_rooms.child(room, "NextStage")
            self.rooms[room["name"]] = (solid, plat, exit_ and exit_["position"])

    def reaches_exit(self, links, start_cell):
        solid, plat, goal = set(), set(), None
        for link in links:
            s, p, e = self.rooms[link.tile.name]
            ox, oy = link.loca
            solid.update((x + ox, y + oy) for x, y in s)
            plat.update((x + ox, y + oy) for x, y in p)
            if e:
                goal = (int(e[0] + ox), int(e[1] + oy))
        return reaches(solid, plat, start_cell, goal, self.rise, self.reach)


def reaches(solid, plat, start_cell, goal, rise, reach):
    """Whether a body one cell wide and two high gets from `start_cell` to within a cell of `goal`
    (both feet cells) over the `solid` and one-way `plat` cells: a jump rises up to `rise` cells
    and then moves up to `reach` cells sideways before it falls any height; platforms are stood
    on, never dropped through, and a jump whose feet meet one from below ends standing on it."""
    low = min(y for _, y in solid) - 2
    free = lambda x, y: (x, y) not in solid  # noqa: E731
    body = lambda x, y: free(x, y) and free(x, y + 1)  # noqa: E731
    floor = lambda x, y: (x, y - 1) in solid or (x, y - 1) in plat  # noqa: E731

    def fall(x, y):
        while not floor(x, y):
            y -= 1
            if y < low or not free(x, y):
                return None
        return (x, y)

    seen, todo = {start_cell}, [start_cell]
    while todo:
        x, y = todo.pop()
        if abs(x - goal[0]) <= 1 and y == goal[1]:
            return True
        nexts = []
        for dx in (-1, 1):
            if body(x + dx, y):
                nexts.append(fall(x + dx, y))
        for h in range(1, rise + 1):
            if not body(x, y + h):
                break
            # The jump ends where the feet meet a platform from below: on top of it.
            if (x, y + h - 1) in plat:
                nexts.append((x, y + h))
                break
            for direction in (-1, 1):
                for d in range(0, reach + 1):
                    if not body(x + direction * d, y + h):
                        break
                    nexts.append(fall(x + direction * d, y + h))
        for n in nexts:
            if n and n not in seen:
                seen.add(n)
                todo.append(n)
    return False


class EmptyChoice(Exception):
    pass


def overlap(a, b):
    def box(r):
        x, y, w, h = r
        cx, cy = x + w // 2, y + h // 2
        return (cx - (w - 1) / 2, cx + (w - 1) / 2, cy - (h - 1) / 2, cy + (h - 1) / 2)
    a, b = box(a), box(b)
    return a[0] <= b[1] and b[0] <= a[1] and a[2] <= b[3] and b[2] <= a[3]


def main(assets, seeds):
    scenes = json.load(open(os.path.join(assets, "Config/Scenes.json"), encoding="utf-8"))
    levels = json.load(open(os.path.join(assets, "Config/Levels.json"), encoding="utf-8"))
    ok_all = True
    for row in scenes.values():
        if row["maxCount"] < 1 or not row["typeName"]:
            continue
        entries = json.load(open(os.path.join(assets, "Config/Level", row["typeName"] + ".json"), encoding="utf-8"))
        tiles = [Tile(e, levels[e["name"]]["tileType"]) for e in entries]
        reasons, stages, tries, lengths, fallback, waits = {}, 0, [], [], 0, []
        walker = Walker(assets, row["typeName"], JUMP_RISE, JUMP_REACH)
        for seed in range(seeds):
            gen = Generator(tiles, row, random.Random(seed), walker)
            frames, run = 0, 0  # frame times waited: after each placed-layout failure, after 50 at once
            for n in range(1, 3001):
                r = gen.attempt()
                reasons[r] = reasons.get(r, 0) + 1
                if r == "ok":
                    stages += 1
                    tries.append(n)
                    lengths.append(gen.now)
                    waits.append(frames)
                    break
                run += 1
                if r in PLACED_FAILURES or run == 50:
                    frames, run = frames + 1, 0
            else:
                fallback += 1
        tries.sort()
        waits.sort()
        print(f"{row['name']} ({row['typeName']}): {stages}/{seeds} stages, fallback {fallback}, attempts median "
              f"{tries[len(tries) // 2] if tries else '-'} max {tries[-1] if tries else '-'}, frames waited median "
              f"{waits[len(waits) // 2] if waits else '-'} max {waits[-1] if waits else '-'}, rooms "
              f"{min(lengths, default=0)}..{max(lengths, default=0)}; "
              + ", ".join(f"{k} {v}" for k, v in sorted(reasons.items(), key=lambda e: -e[1])))
        ok_all = ok_all and fallback * 100 < seeds and "exit out of reach" not in reasons
    return ok_all
