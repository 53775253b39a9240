#!/usr/bin/env python3
"""Writes the ingredient ladder's levels 11 and up, the recipe ladder's ingredient prizes and the
experience curve into assets/ from the rules in docs/data.md ("The arithmetic"). Levels 1-10 (the
first fights, which the tutorial and the tests lean on) are kept as they are written.

    python3 tools/balance/ladders.py [ASSETS_DIR]
"""
import json
import re
import sys
from pathlib import Path

ASSETS = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets"
KNIFE_LEVELS = 80

# Pieces of each ingredient in one of every dish (Design/EnumData): what the guests eat once the
# menu is complete.
def demand(dishes):
    need = {}
    for dish in dishes:
        for item in dish["NeedFoodData"]:
            food = item["foodData"]["FoodID"]
            need[food] = need.get(food, 0) + item["_NeedNum"]
    return need

# From level 11 the prizes alternate between two sets; 猪肉 and 白菜 (the most eaten, and dish 1's)
# are in both, each of the others in every other level, so the level below the top always pays
# what the top does not.
SET_A = [5, 1, 3, 4]
SET_B = [5, 6, 2, 1]


def total_pieces(level):
    """Pieces one win pays at tap-power level 1 (the fight scales them with the kitchen's speed)."""
    return round(16 + 1.2 * level)


def prize(level, need):
    foods = SET_A if level % 2 else SET_B
    every = set(SET_A) & set(SET_B)
    # An ingredient in every other level carries twice its share there.
    weight = {f: need[f] * (1 if f in every else 2) for f in foods}
    total = total_pieces(level)
    out = []
    for f in foods:
        low = max(2, round(total * weight[f] / sum(weight.values())))
        out.append({"FoodID": f, "minNum": low, "maxNum": low + max(2, low // 4) + 1})
    return out


def lineup(rows, level):
    """Levels 41-80 repeat the line-ups of 21-40 with the monsters 8 (then 15) levels higher: the
    ladder asks for about three quarters of a player level per level, a monster in a line-up of
    three is about half the player's level."""
    if level <= 40:
        return rows[level - 1]["monsterDatas"]
    base = rows[20 + (level - 41) % 20]["monsterDatas"]
    up = 8 if level <= 60 else 15
    return [{"MonsterID": m["MonsterID"], "MonsterLevel": min(30, m["MonsterLevel"] + up)} for m in base]


def gold(rows, level):
    if level <= 40:
        return rows[level - 1]["GoldNum_Award"]
    return 600 + 15 * (level - 40)


def need_exp(level):
    """20 + 15n + n²/2: the kitchen cuts about as much every hour (its orders set the pace), so a
    curve that grows with n² slows the level-ups hour by hour; with half the square and more of the
    straight part, hours 2 to 4 keep five or more, and the recipe ladder's player levels (up to 26)
    come within the first hour."""
    n = level - 1
    return 20 + 15 * n + n * n // 2


def main():
    ladders_path = ASSETS / "Design/ChangeLevelData.json"
    ladders = json.loads(ladders_path.read_text())
    dishes = json.loads((ASSETS / "Design/EnumData.json").read_text())["FoodEnumData"]
    need = demand(dishes)
    knife = ladders["KnifeChange"]
    rows = []
    for level in range(1, KNIFE_LEVELS + 1):
        award = knife[level - 1]["Award"] if level <= 10 else prize(level, need)
        rows.append({"Level": level, "monsterDatas": lineup(knife, level), "GoldNum_Award": gold(knife, level),
                     "Award": award, "FoodEnumUnLockID": 0})
    gather = []
    by_id = {d["EnumID"]: d for d in dishes}
    for row in ladders["GatherChange"]:
        dish = by_id[row["FoodEnumUnLockID"]]
        # Enough of the new dish's ingredients to cook it three times at once.
        award = [{"FoodID": i["foodData"]["FoodID"], "minNum": 3 * i["_NeedNum"], "maxNum": 3 * i["_NeedNum"] + 3}
                 for i in dish["NeedFoodData"]]
        gather.append(dict(row, Award=award))

    def lines(items):
        return ",\n".join("    " + json.dumps(i, ensure_ascii=False) for i in items)

    ladders_path.write_text('{\n  "KnifeChange": [\n' + lines(rows) + '\n  ],\n  "GatherChange": [\n' + lines(gather) +
                            "\n  ]\n}\n")

    player_path = ASSETS / "Design/PlayerData.json"
    text = player_path.read_text()
    levels = len(json.loads(text)["PlayerNeedExp"])
    curve = ",\n".join(f'    {{"level": {l}, "data": {need_exp(l)}}}' for l in range(1, levels + 1))
    text = re.sub(r'("PlayerNeedExp": \[\n).*?(\n  \])', lambda m: m.group(1) + curve + m.group(2), text, flags=re.S)
    player_path.write_text(text)
    table = ",\n".join(f'  {{"Level": {l}, "Exp": {need_exp(l)}}}' for l in range(1, levels + 1))
    (ASSETS / "Cfg/player_level_Cfg.json").write_text("[\n" + table + "\n]\n")


if __name__ == "__main__":
    main()
