#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into OUT/<target>/, made from the shipped files:
the design tables (each behind the line naming it), the scene, prefab, skeleton and controller
files as they are, and stored texts, moments and record exports built from the tables' ids.

usage: seeds.py ASSETS_DIR OUT_DIR
"""
import glob
import hashlib
import json
import os
import re
import sys

TABLES = ["Design/SkillLevelData", "Design/SkillData", "Design/ChangeLevelData", "Design/MonsterData",
          "Design/EnumData", "Design/FoodData", "Design/PlayerData", "Cfg/player_level_Cfg",
          "Cfg/awardDay_Cfg", "Cfg/Task/task_cfg"]


def write(out, target, data):
    if isinstance(data, str):
        data = data.encode()
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def ids(assets, table, member):
    """The values of `member` in a design file (comments allowed there, so read by pattern)."""
    with open(os.path.join(assets, table + ".json"), encoding="utf-8") as f:
        text = f.read()
    return sorted({int(v) for v in re.findall(r'"%s"\s*:\s*(-?\d+)' % member, text)})


def main():
    assets, out = sys.argv[1], sys.argv[2]
    for table in TABLES:
        with open(os.path.join(assets, table + ".json"), "rb") as f:
            write(out, "design_tables", table.encode() + b"\n" + f.read())
    for pattern, target in [("Scenes/**/*.json", "prefab_tree"), ("Prefab/**/*.json", "prefab_tree"),
                            ("Veltrik/**/*.json", "skeleton_data"), ("Anim/**/*.json", "animator_controller")]:
        for path in glob.glob(os.path.join(assets, pattern), recursive=True):
            with open(path, "rb") as f:
                write(out, target, f.read())

    foods = ids(assets, "Design/FoodData", "FoodID")
    dishes = ids(assets, "Design/EnumData", "EnumID")
    skills = ids(assets, "Design/SkillData", "SkillID")
    bag = "".join(f"{food}:{7 * food + 3};" for food in foods)
    dish_set = "".join(f"{dish};" for dish in dishes)
    skill_str = "".join(f"{skill}:{1 + skill % 3};" for skill in skills)
    for lines in [(bag, dish_set, skill_str), ("", "1", "2:1;3:1;4:1;"), (bag[: len(bag) // 2], "1;4;", "2:1;")]:
        write(out, "stored_values", "\n".join(lines))

    for moment in ["2026-12-26 03:10:00", "2000-01-01 00:00:00", "2026-03-29 02:30:00", "1970-01-01 08:00:00"]:
        write(out, "timestamps", moment)

    numbers = {"PlayerLevel": 9, "PlayerExp": 40, "PlayerGold": 1234, "PlayerDiamond": 0, "PlayerCoupon": 0,
               "PlayerHitPowerLevel": 3, "PlayerPowerCritRateLevel": 2, "PlayerPowerCritNumLevel": 2,
               "PlayerAutoClickLevel": 1, "PlayerChangeKnifeLevel": 6, "PlayerChangeGatherLevel": 3}
    record = {k: str(v) for k, v in numbers.items()}
    record.update({"PlayerSkillStr": skill_str, "PlayerFoodBag": bag, "PlayerFoodEnumBag": dish_set})
    write(out, "record_import", json.dumps(record, indent=2, ensure_ascii=False))
    fresh = dict(record, PlayerLevel="1", PlayerFoodBag="", PlayerFoodEnumBag="1", PlayerSkillStr="2:1;3:1;4:1;")
    write(out, "record_import", json.dumps(fresh, indent=2, ensure_ascii=False))


if __name__ == "__main__":
    main()
