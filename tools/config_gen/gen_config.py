#!/usr/bin/env python3
"""Writes the configuration tables of the content pack into assets/Config.

Run once after changing the rows here: python3 tools/config_gen/gen_config.py
With --check it writes nothing into assets and fails when the tables there differ from what the
rows here make (a row edited by hand in assets/Config is lost at the next run).
Every row gets every column of its table (tables.py); an absent array is written [""].
"""
import filecmp
import json
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean

sys.path.insert(0, os.path.dirname(__file__))
from tables import ARRAYS, STAT_TABLES, STATS, TABLES  # noqa: E402
from ui_texts import UI_TEXTS  # noqa: E402
from seting_texts import SETING_TEXTS  # noqa: E402
from title_notes_texts import TITLE_NOTES_TEXTS  # noqa: E402
import content  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


def clean(value):
    if isinstance(value, float):
        return round(value, 4)
    if isinstance(value, list):
        return [clean(v) for v in value]
    return value


def finish_row(table, key, row):
    columns = TABLES[table]
    arrays = set(ARRAYS.get(table, []))
    allowed = set(columns) | (set(STATS) if table in STAT_TABLES else set())
    extra = set(row) - allowed
    if extra:
        raise SystemExit(f"{table} row {key}: unknown columns {sorted(extra)}")
    out = {}
    for col in columns:
        if col not in row:
            raise SystemExit(f"{table} row {key}: missing column {col}")
        v = row[col]
        if col in arrays:
            if v is None or v == []:
                v = [""]
            elif not isinstance(v, list):
                raise SystemExit(f"{table} row {key}: column {col} must be a list")
        elif isinstance(v, list) or v is None:
            raise SystemExit(f"{table} row {key}: column {col} must not be a list or None")
        out[col] = clean(v)
    if table in STAT_TABLES:
        for stat in STATS:
            if stat not in row:
                raise SystemExit(f"{table} row {key}: missing stat {stat}")
            out[stat] = clean(row[stat])
    return out


def write_table(table, rows):
    path = os.path.join(ROOT, table + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = []
    seen = set()
    for key, row in rows:
        # The game's reader refuses a table with a key twice; say which one here instead.
        if str(key) in seen:
            raise SystemExit(f"{table}: key {key} twice")
        seen.add(str(key))
        body = json.dumps(finish_row(table, key, row), ensure_ascii=False, separators=(", ", ": "))
        lines.append(f"  {json.dumps(str(key), ensure_ascii=False)}: {body}")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")


def write_all():
    texts = content.Texts()
    for tid, cn, en in UI_TEXTS:
        texts.fixed(tid, cn, en)
    # The settings window's and the system buttons' own texts.
    for tid, cn, en in SETING_TEXTS:
        texts.fixed(tid, cn, en)
    # The title's notes panel.
    for tid, cn, en in TITLE_NOTES_TEXTS:
        texts.fixed(tid, cn, en)
    tables = content.build(texts)
    missing = set(TABLES) - set(tables) - {"Config/Text"}
    if missing:
        raise SystemExit(f"tables without rows: {sorted(missing)}")
    for table, rows in tables.items():
        write_table(table, rows)
    write_table("Config/Text", texts.rows())
    return sorted(tables) + ["Config/Text"], len(texts.entries)


def main():
    global ROOT
    if sys.argv[1:] == ["--check"]:
        assets = ROOT
        with tempfile.TemporaryDirectory() as out:
            ROOT = out
            names, _ = write_all()
            stale = [n for n in names
                     if not filecmp.cmp(os.path.join(out, n + ".json"), os.path.join(assets, n + ".json"), shallow=False)]
        if stale:
            print("tables in assets differ from tools/config_gen (run it, or move the hand edits into it): "
                  + ", ".join(stale))
            sys.exit(1)
        print(f"{len(names)} tables match tools/config_gen")
        return
    names, count = write_all()
    print(f"wrote {len(names)} tables, {count} texts under {ROOT}/Config")


if __name__ == "__main__":
    main()
