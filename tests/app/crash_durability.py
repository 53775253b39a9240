#!/usr/bin/env python3
"""Kills headless bot runs at random moments and right after random stored writes, and checks
after each kill that nothing the game had stored is lost or damaged.

Every run plays on the same data folder, so later kills hit a store with history. Each run has
the write journal loaded (write_journal.cpp): every write the game sends to SQLite, with its
values, and whether it committed. After each kill:
  1. the store passes PRAGMA integrity_check;
  2. it holds exactly the state before the run plus every committed write of the journal (plus
     the write in flight, if the kill came during one): no committed write lost, nothing else;
  3. the game starts again on it (a short run, exit code 0, a summary line), and that start
     changes the store only through writes of its own journal, and takes back no progress
     (level, ladders, unlocked dishes).

usage: crash_durability.py --jiachu EXE --journal-lib LIB [--kills N] [--seed S] [--seconds T]
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

NEVER_BACK = ["PlayerLevel", "PlayerChangeKnifeLevel", "PlayerChangeGatherLevel"]


def rows(db_path):
    """The store's rows, key -> (kind, int_value, text_value); {} without a database."""
    if not os.path.exists(db_path):
        return {}
    con = sqlite3.connect(db_path)
    try:
        return settings_rows(con)
    finally:
        con.close()


def settings_rows(con):
    """A killed first start can leave the file made but the table not yet: that store holds nothing."""
    if con.execute("SELECT 1 FROM sqlite_master WHERE type='table' AND name='settings'").fetchone() is None:
        return {}
    return {r[0]: tuple(r[1:]) for r in con.execute("SELECT key, kind, int_value, text_value FROM settings")}


def schema(db_path):
    con = sqlite3.connect(db_path)
    try:
        return [r[0] for r in con.execute("SELECT sql FROM sqlite_master WHERE type='table' AND sql IS NOT NULL")]
    finally:
        con.close()


def integrity(db_path):
    con = sqlite3.connect(db_path)
    try:
        return con.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        con.close()


def read_journal(path):
    """(committed statements, the statement in flight or None, explicit-transaction writes seen)."""
    if not os.path.exists(path):
        return [], None, False
    with open(path, "rb") as f:
        records = f.read().split(b"\0")
    if records and records[-1] == b"":
        records.pop()
    done, pending, explicit = [], None, False
    for r in records:
        kind, body = r[:1], r[1:].decode("utf-8", "surrogateescape")
        if kind == b"P":
            pending = body
        elif kind == b"D":
            done.append(pending)
            pending = None
        elif kind == b"F":
            pending = None
        elif kind == b"X":
            explicit = True
    return done, pending, explicit


def replay(tables, before, statements):
    """The rows `before` with `statements` applied, in a scratch database of the same schema."""
    con = sqlite3.connect(":memory:")
    try:
        for sql in tables:
            con.execute(sql)
        if before:
            con.executemany("INSERT INTO settings(key, kind, int_value, text_value) VALUES(?, ?, ?, ?)",
                            [(k,) + v for k, v in before.items()])
        for sql in statements:
            con.execute(sql)
        return settings_rows(con)
    finally:
        con.close()


def diff(want, got):
    lines = []
    for key in sorted(set(want) | set(got)):
        if want.get(key) != got.get(key):
            lines.append(f"    {key}: expected {want.get(key)}, found {got.get(key)}")
    return "\n".join(lines[:20])


def check_store(db, tables, before, journal, what):
    """Fails unless the store is sound and holds `before` plus the journal's committed writes."""
    result = integrity(db)
    if result != "ok":
        return f"{what}: integrity_check says {result!r}"
    done, pending, explicit = read_journal(journal)
    if explicit:
        return f"{what}: the game wrote inside an explicit transaction; the journal cannot follow it"
    now = rows(db)
    expected = replay(tables, before, done)
    if now == expected:
        return None
    if pending is not None and now == replay(tables, before, done + [pending]):
        return None
    return f"{what}: the store is not what the game had committed ({len(done)} writes):\n" + diff(expected, now)


def progress_kept(before, after):
    problems = []
    for key in NEVER_BACK:
        if key in before and before[key][1] is not None:
            if key not in after or after[key][1] is None or after[key][1] < before[key][1]:
                problems.append(f"{key} went from {before[key][1]} to {after.get(key)}")
    def dishes(r):
        text = (r.get("PlayerFoodEnumBag") or (None, None, None))[2] or ""
        return {piece for piece in text.split(";") if piece}

    lost = dishes(before) - dishes(after)
    if lost:
        problems.append(f"unlocked dishes lost: {sorted(lost)}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jiachu", required=True)
    parser.add_argument("--journal-lib", required=True)
    parser.add_argument("--kills", type=int, default=10)
    parser.add_argument("--seed", type=int, default=None, help="of the kill moments (default: random)")
    parser.add_argument("--seconds", type=int, default=600, help="game seconds of each killed run")
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    args = parser.parse_args()

    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="jiachu-kill-")
    data = os.path.join(work, "data")
    os.makedirs(data)
    db = os.path.join(data, "settings.db")
    journal = os.path.join(work, "journal")
    env = dict(os.environ)
    env["LD_PRELOAD"] = os.path.abspath(args.journal_lib)
    env["JIACHU_WRITE_JOURNAL"] = journal
    # A sanitizer build wants its runtime first; the journal only forwards calls.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    print(f"kill seed {seed}, data in {data}")

    run_wall, run_writes = 2.0, 200  # first guesses; each finished run refines them
    failures, by_step, by_time, finished = [], 0, 0, 0
    for i in range(args.kills):
        before = rows(db)
        if os.path.exists(journal):
            os.remove(journal)
        run_env = dict(env)
        after_write = rng.random() < 0.5
        if after_write:
            n = rng.randint(1, max(1, run_writes))
            run_env["JIACHU_KILL_AFTER_WRITE"] = str(n)
            run_env["JIACHU_KILL_BEFORE_MARK"] = "1" if rng.random() < 0.5 else "0"
            how = f"after write {n}" + (" (before its mark)" if run_env["JIACHU_KILL_BEFORE_MARK"] == "1" else "")
        else:
            delay = rng.uniform(0.0, run_wall)
            how = f"at {delay:.2f} s"
        cmd = [args.jiachu, "--headless", "--seconds", str(args.seconds), "--seed", str(i + 1), "--bot",
               "--data-dir", data]
        started = time.monotonic()
        proc = subprocess.Popen(cmd, env=run_env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if not after_write:
            try:
                proc.wait(timeout=delay)
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
        out, err = proc.communicate(timeout=600)
        if proc.returncode == -signal.SIGKILL:
            by_step += after_write
            by_time += not after_write
        elif proc.returncode == 0:
            finished += 1
            run_wall = max(0.2, time.monotonic() - started)
            run_writes = len(read_journal(journal)[0])
        else:
            failures.append(f"run {i + 1} ({how}) exited {proc.returncode}: {err.decode(errors='replace')[-400:]}")
            break
        if not os.path.exists(db):
            continue  # killed before the store was made
        tables = schema(db)
        problem = check_store(db, tables, before, journal, f"run {i + 1} killed {how}")
        if problem:
            failures.append(problem)
            break

        # The next start: a short run without the bot must come up on the killed store.
        killed = rows(db)
        if os.path.exists(journal):
            os.remove(journal)
        start = subprocess.run([args.jiachu, "--headless", "--seconds", "2", "--seed", "1", "--data-dir", data],
                               env=env, capture_output=True, timeout=300)
        last = start.stdout.decode(errors="replace").strip().splitlines()[-1:] or [""]
        try:
            json.loads(last[0])
        except ValueError:
            last = None
        if start.returncode != 0 or last is None:
            failures.append(f"run {i + 1} ({how}): the next start failed ({start.returncode}): "
                            f"{start.stderr.decode(errors='replace')[-400:]}")
            break
        problem = check_store(db, tables, killed, journal, f"the start after run {i + 1}")
        if problem:
            failures.append(problem)
            break
        back = progress_kept(killed, rows(db))
        if back:
            failures.append(f"the start after run {i + 1} ({how}) took progress back: " + "; ".join(back))
            break

    summary = (f"{by_time + by_step + finished} runs: {by_time} killed at a random moment, {by_step} right after "
               f"a random write, {finished} finished first; {len(failures)} lost or damaged")
    print(summary)
    level = rows(db).get("PlayerLevel") if os.path.exists(db) else None
    print(f"stored level at the end: {level[1] if level else None}")
    for f in failures:
        print("FAIL " + f, file=sys.stderr)
    if failures or args.keep:
        print(f"data kept in {work} (kill seed {seed})", file=sys.stderr)
    else:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
