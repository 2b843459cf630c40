#!/usr/bin/env python3
"""Lints one translation unit with clang-tidy, skipping it when an identical one passed before.

    scripts/lint_file.py CLANG_TIDY BUILD_DIR FILE

A pass is remembered under a key made of everything clang-tidy's answer depends on: its
version and every .clang-tidy of the tree (LINT_CONFIG_KEY, from scripts/lint), the file's
compile flags and the file as the compiler
sees it (preprocessed with its comments and macro definitions, so a header edit is a new key).
The checkout's own path is taken out of the key, so a fresh clone on the same machine finds the
passes of the last one. Findings are never remembered: a file that failed is linted again.
"""
import hashlib
import json
import os
import pathlib
import shlex
import subprocess
import sys

tidy, build_dir, source = sys.argv[1], sys.argv[2], os.path.realpath(sys.argv[3])
root = os.getcwd()
cache = pathlib.Path(os.environ.get("XDG_CACHE_HOME", pathlib.Path.home() / ".cache")) / "ashblade-lint"


def command_of(path):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        for entry in json.load(f):
            if entry["file"] == path:
                args = entry.get("arguments") or shlex.split(entry["command"])
                return entry["directory"], args
    return None, None


def preprocessed(directory, args):
    """The compile command turned into `-E -C -dD` to standard output, without its outputs."""
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(a)
    run = subprocess.run(out + ["-E", "-C", "-dD", "-o", "-"], cwd=directory, capture_output=True)
    return run.stdout if run.returncode == 0 else None


def key_of(directory, args):
    text = preprocessed(directory, args)
    if text is None:
        return None  # let clang-tidy report why it does not compile
    h = hashlib.sha256()
    h.update(os.environ.get("LINT_CONFIG_KEY", "").encode())
    rel = root.encode()
    h.update(" ".join(args).replace(root, "@").encode())
    h.update(text.replace(rel, b"@"))
    return h.hexdigest()


directory, args = command_of(source)
key = key_of(directory, args) if args else None
if key and (cache / key).exists():
    (cache / key).touch()  # kept while it is used; scripts/lint forgets month-old passes
    sys.exit(0)
command = [tidy, "-p", build_dir, "--quiet", source]
if os.path.basename(source).startswith("unity_") and source.endswith(".cxx"):
    # A unity batch of the build tree includes its .cpp files by design.
    command.insert(1, "--checks=-bugprone-suspicious-include")
run = subprocess.run(command, capture_output=True, text=True)
if run.returncode == 0:
    if key:
        cache.mkdir(parents=True, exist_ok=True)
        (cache / key).touch()
    sys.exit(0)
lines = (run.stdout + run.stderr).splitlines()
print("\n".join(line for line in lines if not line.endswith(" generated.")))
sys.exit(1)
