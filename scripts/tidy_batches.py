#!/usr/bin/env python3
"""Runs clang-tidy on the combined sources of a unity build's compile commands (BATCH_DIR), JOBS at
a time. A batch that does not compile as one (two files' helpers of one name) is checked again file
by file on the compile commands of FILE_DIR, so that a clash of names costs time, never a finding.
Fails when a source file of SRC is in no batch and has no command of its own, or on any finding.

    tidy_batches.py SRC BATCH_DIR FILE_DIR JOBS
"""
import concurrent.futures
import glob
import json
import os
import re
import subprocess
import sys


def tidy(db_dir, source):
    run = subprocess.run(["clang-tidy", "-quiet", "-p", db_dir, source], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def main():
    src, batch_dir, file_dir, jobs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    batches, alone = {}, []
    for entry in json.load(open(os.path.join(batch_dir, "compile_commands.json"))):
        name = entry["file"]
        if "/Unity/" in name:
            members = re.findall(r'#include "([^"]+)"', open(name).read())
            batches[name] = [m for m in members if m.startswith(src + "/")]
        elif name.startswith(src + "/"):
            alone.append(name)
    batches = {name: members for name, members in batches.items() if members}
    read = set(alone).union(*batches.values())
    missing = sorted(f for f in glob.glob(src + "/**/*.cpp", recursive=True) if f not in read)
    if missing:
        sys.exit("tidy: in no compile command of " + batch_dir + ": " + " ".join(missing))

    failed = []

    def check_batch(name):
        code, out = tidy(batch_dir, name)
        if code == 0:
            return []
        if "[clang-diagnostic-error]" not in out:
            return [(name, out)]
        # Check the files apart: a real compile error or finding shows up again there.
        found = []
        for member in batches[name]:
            code, out = tidy(file_dir, member)
            if code != 0:
                found.append((member, out))
        return found

    def check_alone(name):
        code, out = tidy(batch_dir, name)
        return [(name, out)] if code != 0 else []

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        work = [pool.submit(check_batch, b) for b in batches] + [pool.submit(check_alone, f) for f in alone]
        for done in concurrent.futures.as_completed(work):
            for name, out in done.result():
                failed.append(name)
                print(f"clang-tidy {name}:\n{out}", flush=True)
    if failed:
        sys.exit(f"tidy: findings in {len(failed)} file(s)")
    print(f"tidy: {len(read)} files of {src} in {len(batches)} batches and {len(alone)} alone, no findings")


if __name__ == "__main__":
    main()
