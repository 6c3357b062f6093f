#!/usr/bin/env python3
"""Sets each level's boss from the balance solver's best route and the level's "margin".

    digit-runner --balance-json balance.json --data OUT_DIR
    tools/levels/tune_bosses.py PLAN.json balance.json

A level with "margin": 0.2 gets the boss number that the best route's finish number beats by
20 %: the best route wins by that much, poorer routes come close or lose. The best route does
not depend on the boss, so one pass is enough; run make_levels.py again afterwards.
"""
import json
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    plan_path, balance_path = sys.argv[1:]
    plan = json.load(open(plan_path))
    best = {entry["level"]: entry["best"] for entry in json.load(open(balance_path))["levels"]}
    for level in plan["levels"]:
        route = best.get("Levels/" + level["name"])
        if "margin" not in level or not route or not route["finished"]:
            continue
        level["boss"] = max(1, int(route["finishNumber"] / (1.0 + level["margin"])))
    with open(plan_path, "w") as out:
        json.dump(plan, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
