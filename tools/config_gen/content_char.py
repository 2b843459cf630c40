"""Rows of the tables in "Config/Char"."""

# --- Monster skills ---------------------------------------------------------------------------
# (id, cn, en, template, pct, power, mp cost, cooldown, spawn offset, cache, lock, ai, ai parameters,
#  conditions, thresholds)
SKILLS = [
    (101, "酸液喷吐", "Acid Spit", "MSkill_SlimeSpit", 0.8, 2, 0, 4, [0.5, 0.4, 0], False, False, "ATTACK", None,
     ["X_DIS_MIN"], [6]),
    (102, "俯冲", "Dive", "MSkill_BatDive", 1.0, 3, 0, 5, [0, 0, 0], False, False, "MIN_ENEMY_POS", [8],
     ["MIN_DIS"], [2]),
    (103, "突刺", "Lunge", "MSkill_GoblinLunge", 1.2, 5, 0, 5, [0.6, 0.5, 0], False, False, "ATTACK", None,
     ["X_DIS_MIN"], [4]),
    (104, "骨箭", "Bone Arrow", "MSkill_Arrow", 1.0, 2, 0, 3, [0.6, 0.8, 0], False, False, "ATTACK", None,
     ["X_DIS_MIN"], [12]),
    (105, "箭雨", "Arrow Rain", "MSkill_ArrowRain", 0.6, 1, 0, 8, [0, 0, 0], True, False, "MIN_ENEMY_POS", [14],
     ["MIN_DIS"], [5]),
    (106, "掷骨", "Bone Toss", "MSkill_BoneToss", 0.9, 2, 0, 4, [0.4, 1.0, 0], False, False, "ATTACK", None,
     ["X_DIS_MIN"], [8]),
    (107, "暗影弹", "Shadow Bolt", "MSkill_ShadowBolt", 1.3, 2, 10, 3, [0.6, 1.0, 0], False, False,
     "MIN_ENEMY_POS", [12], ["MP_OVER"], [10]),
    (108, "暗影愈合", "Shadow Mend", "MSkill_ShadowMend", 0, 0, 20, 12, [0, 0, 0], False, False, "SELF", None,
     ["HP_LOW"], [0.5]),
    (109, "怨咒", "Grudge Curse", "MSkill_Curse", 0.7, 0, 0, 6, [0, 0, 0], True, False, "MIN_ENEMY_POS", [10],
     ["Y_DIS_MIN"], [4]),
    (110, "重砸", "Slam", "MSkill_GolemSlam", 1.6, 8, 0, 6, [1.0, 0, 0], False, False, "ATTACK", None,
     ["X_DIS_MIN"], [5]),
    (111, "投石", "Boulder", "MSkill_GolemRock", 1.4, 6, 0, 8, [0.5, 2.0, 0], True, False, "MIN_ENEMY_POS", [15],
     ["MIN_DIS"], [6]),
    (201, "影袭", "Shadow Strike", "BSkill_RogueDash", 1.5, 6, 0, 5, [0, 0, 0], True, False, "MIN_ENEMY_POS", [20],
     ["MIN_DIS"], [3]),
    (202, "飞刀扇", "Knife Fan", "BSkill_RogueKnives", 0.8, 2, 0, 7, [0.5, 1.0, 0], False, False, "ATTACK", None,
     ["X_DIS_MIN"], [10]),
    (203, "烟遁", "Smoke Escape", "BSkill_RogueSmoke", 0, 0, 30, 15, [0, 0, 0], False, False, "SELF", None,
     ["HP_LOW"], [0.4]),
    (211, "双刃旋风", "Twin Whirl", "BSkill_TwinWhirl", 1.2, 4, 0, 6, [0, 0, 0], False, False, "ATTACK", None,
     ["X_DIS_MIN"], [5]),
    (212, "火雨", "Fire Rain", "BSkill_TwinFireRain", 1.0, 1, 20, 9, [0, 3.0, 0], True, False, "MIN_ENEMY_POS",
     [20], ["MP_OVER", "MIN_DIS"], [20, 6]),
    (221, "亡者召唤", "Raise the Dead", "BSkill_KingSummon", 0, 0, 40, 18, [0, 0, 0], False, False, "SELF", None,
     ["HP_LOW", "MP_OVER"], [0.7, 60]),
    (222, "地刺", "Bone Spikes", "BSkill_KingSpikes", 1.4, 5, 0, 6, [0, 0, 0], True, False, "MIN_ENEMY_POS",
     [18], ["X_DIS_MIN"], [10]),
    (231, "羽落", "Feather Shower", "BSkill_AngelFeathers", 0.9, 2, 0, 8, [0, 4.0, 0], True, False,
     "MIN_ENEMY_POS", [25], ["MIN_DIS"], [4]),
    (232, "审判之枪", "Judgement Lance", "BSkill_AngelLance", 2.0, 8, 30, 12, [0.8, 0.6, 0], False, True, "ATTACK",
     None, None, None),
]


# The last stage's chaos slime and the bat it molts into: a draining bite, a falling star ringed
# by blasts, the molt when badly hurt, and the bat's feint that comes to nothing.
SKILLS += [
    (112, "噬血", "Blood Bite", "MSkill_ChaosBite", 0.9, 3, 0, 4, [0.5, 0.4, 0], False, False, "ATTACK", None,
     ["X_DIS_MIN"], [3]),
    (113, "混沌陨星", "Chaos Star", "MSkill_ChaosStar", 0.5, 2, 0, 7, [0, 0.5, 0], False, False, "MIN_ENEMY_POS",
     [14], ["MIN_DIS"], [3]),
    (114, "蜕变", "Molt", "MSkill_ChaosMolt", 0, 0, 0, 30, [0, 0.3, 0], False, False, "SELF", None, ["HP_LOW"],
     [0.5]),
    (115, "虚晃", "Feint", "MSkill_ChaosFeint", 0, 0, 0, 6, [0, 0, 0], False, False, "ATTACK", None,
     ["X_DIS_MIN"], [6]),
]

def monster_skills(texts):
    rows = []
    for (sid, cn, en, template, pct, power, mp, cd, pos, cache, lock, ai, pars, conds, thresholds) in SKILLS:
        rows.append((sid, {
            "id": sid, "name": cn, "pct": float(pct), "fileName": template, "power": float(power), "bulletID": 0,
            "speed": 0.0, "mpCost": mp, "cd": float(cd), "bulletPos": [float(v) for v in pos], "describe": en,
            "useCache": cache, "useLock": lock, "ai": ai, "aiPars": pars, "conditions": conds,
            "condPar": thresholds, "aiReamke": "",
        }))
    return rows


# --- Monsters ---------------------------------------------------------------------------------
ALL = [1, 2, 3, 4, 5, 6]
# (id, cn, en, template, boss, random, gold, atkPct, hpPct, mpMax, attackCD, skills, uninterruptible,
#  attackType 0 melee / 1 ranged / 2 flying, rank, scene types, speed)
MONSTERS = [
    (0, "史莱姆", "Slime", "Enemy_Slime", False, True, 1, 0.8, 0.8, 0, 1.5, [101], [False], 0, 0, [1, 2], 12.5),
    (1, "吸血蝙蝠", "Vampire Bat", "Enemy_Bat", False, True, 1, 0.7, 0.6, 0, 1.2, [102], [False], 2, 0, [1, 2, 3], 20),
    (2, "骷髅弓手", "Skeleton Archer", "Enemy_Archer", False, True, 1, 0.9, 0.7, 0, 2.0, [104], [False], 1, 0,
     [1, 2, 3, 4], 12.5),
    (3, "骷髅战士", "Skeleton Warrior", "Enemy_Skeleton", False, True, 1, 1.0, 1.2, 0, 1.5, [106], [False], 0, 1,
     [2, 3, 4], 15),
    # Monster 4 is also what a marker gets when no monster fits it.
    (4, "哥布林", "Goblin", "Enemy_Goblin", False, True, 1, 1.0, 1.0, 0, 1.2, [103], [False], 0, 0, ALL, 17.5),
    (5, "暗影法师", "Shadow Mage", "Enemy_Mage", False, True, 1.2, 1.1, 0.8, 40, 2.0, [107, 108], [True, False], 1, 1,
     [3, 4, 5], 12.5),
    (6, "怨灵", "Wraith", "Enemy_Ghost", False, True, 1.1, 1.0, 0.9, 0, 1.8, [109], [False], 2, 1, [3, 4, 5, 6], 15),
    (7, "岩石魔像", "Stone Golem", "Enemy_Golem", False, True, 1.5, 1.3, 2.5, 0, 2.5, [110, 111], [True, True], 0, 2,
     [2, 3, 4, 5, 6], 10),
    (8, "巨型史莱姆", "Giant Slime", "Enemy_Slime", False, True, 1.5, 1.1, 2.2, 0, 1.8, [101], [True], 0, 2, [1, 2],
     10),
    (9, "骷髅神射手", "Skeleton Marksman", "Enemy_Archer", False, True, 1.5, 1.2, 1.2, 0, 1.6, [104, 105],
     [False, True], 1, 2, [3, 4, 5, 6], 12.5),
    (10, "哥布林首领", "Goblin Chief", "Enemy_Goblin", False, True, 2, 1.3, 3.0, 0, 1.0, [103], [True], 0, 3,
     [1, 2, 3], 17.5),
    (11, "暗影大法师", "Shadow Archmage", "Enemy_Mage", False, True, 2, 1.4, 2.2, 60, 1.8, [107, 108, 109],
     [True, False, True], 1, 3, [4, 5, 6], 12.5),
    (12, "远古魔像", "Ancient Golem", "Enemy_Golem", False, True, 3, 1.5, 5.0, 0, 2.2, [110, 111], [True, True], 0, 4,
     [3, 4, 5, 6], 10),
    # Monster 13 may appear in every scene type.
    (13, "幽灵蝙蝠", "Ghost Bat", "Enemy_Bat", False, True, 1, 0.8, 0.7, 0, 1.2, [102], [False], 2, 0, ALL, 22.5),
    (14, "梦魇", "Nightmare", "Enemy_Ghost", False, True, 1.5, 1.3, 1.8, 0, 1.5, [109], [True], 2, 2, [4, 5, 6], 17.5),
    # Tutorial monsters; a player they kill is sent back to a checkpoint.
    (15, "训练哥布林", "Training Goblin", "Enemy_Goblin", False, False, 1, 0.6, 1.0, 0, 1.5, [103], [False], 0, 0, [1],
     15),
    (16, "训练弓手", "Training Archer", "Enemy_Archer", False, False, 1, 0.6, 0.8, 0, 2.2, [104], [False], 1, 0, [1],
     12.5),
    # The test stage's training slime: no skills, and its template never looks for the player.
    (17, "训练史莱姆", "Training Slime", "Enemy_SlimeTraining", False, False, 0, 0.8, 0.8, 0, 1.5, [], [], 0, 0, [1],
     12.5),
    # The endless mode's warden, met on boss layer 20.
    (23, "守门魔像", "Warden Golem", "Enemy_Golem", False, False, 3, 1.4, 6.0, 0, 2.0, [110, 111], [True, True], 0, 4,
     ALL, 12.5),
    # Endless bosses of layers 30, 50 and 60 on.
    (101, "骷髅领主", "Skeleton Lord", "Enemy_Skeleton", True, False, 5, 1.3, 10, 0, 1.2, [106], [True], 0, 5, ALL,
     17.5),
    (103, "虚空魔像", "Void Golem", "Enemy_Golem", True, False, 6, 1.5, 14, 0, 2.0, [110, 111], [True, True], 0, 5,
     ALL, 12.5),
    (104, "深渊怨灵", "Abyss Wraith", "Enemy_Ghost", True, False, 8, 1.6, 16, 0, 1.5, [109], [True], 2, 5, ALL, 20),
    # Bosses (ids above 100 wake with the boss entrance, not from ice).
    (1011, "盗贼首领", "Rogue Chief", "Rogue_Boss", True, False, 5, 1.2, 12, 60, 1.2, [201, 202, 203],
     [True, False, True], 0, 5, [1], 25),
    (1021, "双刃姐", "Twin Blade", "TwinBlade_Boss", True, False, 4, 1.2, 7, 40, 1.2, [211], [True], 0, 5, [2], 22.5),
    (1022, "双法妹", "Twin Mage", "TwinMage_Boss", True, False, 4, 1.1, 6, 80, 2.0, [212], [True], 1, 5, [2], 15),
    (1031, "骷髅王", "Skeleton King", "SkeletonKing_Boss", True, False, 6, 1.3, 14, 100, 1.8, [221, 222],
     [True, True], 0, 5, [3], 15),
    (1041, "死亡天使", "Angel of Death", "DeathAnge_Boss", True, False, 8, 1.4, 18, 60, 1.5, [231, 232],
     [True, True], 2, 5, [6], 20),
]


# The last stage's chaos slime, placed by its own marker there, and the chaos bat it molts into;
# neither is ever drawn at random.
MONSTERS += [
    (18, "混沌史莱姆", "Chaos Slime", "Enemy_ChaosSlime", False, False, 2, 1.0, 2.0, 0, 1.6, [114, 112, 113],
     [False, False, True], 0, 2, [6], 12.5),
    (19, "混沌蝙蝠", "Chaos Bat", "Enemy_ChaosBat", False, False, 1.5, 0.9, 1.0, 0, 1.2, [102, 115], [False, False],
     2, 2, [6], 20),
]

def enemy_data(texts):
    rows = []
    for (eid, cn, en, template, boss, rnd, gold, atk, hp, mp, acd, skills, stoic, kind, rank, scenes,
         spd) in MONSTERS:
        assert len(skills) == len(stoic), eid
        rows.append((eid, {
            "id": eid, "nameID": texts.at("monster", eid, cn, en), "nameStr": cn, "template": template,
            "isBoss": boss, "isRandom": rnd, "gold": float(gold), "atkPct": float(atk), "hpPct": float(hp),
            "mpMax": float(mp), "attackCD": float(acd), "skills": skills, "skillStoic": stoic,
            "attackType": kind, "rank": rank, "secneType": scenes, "remaek": en,
            "atk": 0.0, "mgc": 0.0, "spd": float(spd), "hp": 0.0, "mp": 0.0, "hpMax": 0.0, "mpMax": float(mp),
        }))
    return rows


# Base stats of every monster by level; the endless mode reaches level 30, stages reach about 26.
def monster_attr(texts):
    rows = []
    for lv in range(0, 41):
        atk = round(8 + 1.5 * lv, 1)
        hp = round(40 + 15 * lv + 0.6 * lv * lv)
        rows.append((lv, {"lv": lv, "hpMax": hp, "atk": atk, "mgc": atk, "spd": 15.0, "hp": float(hp), "mp": 0.0,
                          "mpMax": 0.0}))
    return rows


# The player's base stats by level, the sum of (rank + 1) over up to six worn treasures.
def player_data(texts):
    rows = []
    for lv in range(0, 37):
        atk = round(10 + 1.2 * lv, 1)
        hp = 100 + 8 * lv
        rows.append((lv, {"id": lv, "name": f"Lv{lv}", "hpMax": hp, "mpMax": 0, "atk": atk, "mgc": atk,
                          "spd": 40.0, "hp": float(hp), "mp": 0.0}))
    return rows


def build(texts):
    return {
        "Config/Char/EnemyData": enemy_data(texts),
        "Config/Char/MonsterAttr": monster_attr(texts),
        "Config/Char/MonsterSkills": monster_skills(texts),
        "Config/Char/PlayerData": player_data(texts),
    }
