"""Column lists of every configuration table, in document order (they match game/config)."""

SLOT_BLOCK = (
    [f"type{s}" for s in "ABCD"] + [f"para{s}" for s in "ABCD"] + [f"up{s}" for s in "ABCD"]
    + [f"max{s}" for s in "ABCD"] + [f"check{s}" for s in "ABCD"] + [f"show{s}" for s in "ABCD"]
)

# Stat-block members read from the row object itself; optional, so not checked as columns.
STATS = ["atk", "mgc", "spd", "hp", "mp", "hpMax", "mpMax"]

TABLES = {
    # folder "Config"
    "Config/Buffs": ["id", "nameID", "name", "icon", "buffType", "datas", "isTimeCount", "isOver", "duration",
                     "exCount", "details", "type", "pos", "eft", "posV", "rotV"],
    "Config/EndlessLevel": ["id", "templateName"],
    "Config/GameBalance": ["id", "atkRate", "hpRate", "desc", "abnormal", "descStr"],
    "Config/Hints": ["id", "textId", "str"],
    "Config/InputSetings": ["id", "nameId", "defKey", "remake"],
    "Config/Levels": ["name", "index", "tileType", "sceneType", "subType"],
    "Config/Scenes": ["name", "sceneNameID", "typeName", "typeId", "lv", "bgm", "minX", "minY", "isCanCreateBack",
                      "dirCount", "mapBlakPos", "isBlakMap", "maxCount", "maxRate", "minDis"],
    "Config/Story": ["id", "sid", "timeLv", "strID", "nameID", "name", "str", "flagName"],
    "Config/StoryText": ["id", "textId", "textStr", "isShake", "charName"],
    "Config/TalentTree": ["id", "nameID", "nameStr", "icon", "type", "unLock", "preconditions", "maxLv", "cost",
                          "plusCost", "sumCost", "describeID", "describeStr", "typeA", "typeB", "typeC", "typeD",
                          "ar_paraA", "ar_paraB", "paraC", "paraD", "showA", "showB", "showC", "showD"],
    "Config/Text": ["id", "cn", "en", "jp"],
    # folder "Config/Char"
    "Config/Char/EnemyData": ["id", "nameID", "nameStr", "template", "isBoss", "isRandom", "gold", "atkPct", "hpPct",
                              "mpMax", "attackCD", "skills", "skillStoic", "attackType", "rank", "secneType",
                              "remaek"],
    "Config/Char/MonsterAttr": ["lv", "hpMax"],
    "Config/Char/MonsterSkills": ["id", "name", "pct", "fileName", "power", "bulletID", "speed", "mpCost", "cd",
                                  "bulletPos", "describe", "useCache", "useLock", "ai", "aiPars", "conditions",
                                  "condPar", "aiReamke"],
    "Config/Char/PlayerData": ["id", "name", "hpMax", "mpMax"],
    # folder "Config/Treasures"
    "Config/Treasures/Bullets": ["id", "name", "capacity", "capacityUp", "capacityMax", "chargeTime", "type", "pct",
                                 "upPct", "maxPct", "power", "template", "shotSpd", "bulletPos", "describe"],
    "Config/Treasures/DashEffect": ["id", "describeID", "describeStr", "plusRate"] + SLOT_BLOCK,
    "Config/Treasures/HitAction": ["id", "nameID", "nameStr", "icon", "describeID", "describeStr", "cd", "isDownCD",
                                   "cdType", "plusRate"] + SLOT_BLOCK,
    "Config/Treasures/Treasures": ["id", "tid", "nameID", "nameStr", "icon", "triggerType", "text", "type", "qua",
                                   "effetID", "skill", "attrID", "describe"],
    "Config/Treasures/TreasuresAttr": ["id", "name", "inherent", "types"],
    "Config/Treasures/TreasuresAttrBase": ["id", "name", "baseAttr", "upAttr", "maxAttr"],
    "Config/Treasures/TreasuresDash": ["id", "name", "inherent", "types"],
    "Config/Treasures/TreasuresPrice": ["level", "cost"],
    "Config/Treasures/TreasuresRate": ["stage", "rates"],
    "Config/Treasures/TreasuresSkill": ["id", "nameID", "nameStr", "icon", "animeName", "template", "pos", "cd",
                                        "cost", "isInvert", "describeId", "describeStr", "dmgUseWord"] + SLOT_BLOCK,
    "Config/Treasures/Weapon": ["id", "name", "templateA", "posA", "eulA", "templateB", "posB", "eulB", "templateC",
                                "posC", "eulC"],
}

# Tables whose rows carry a stat block: the generator writes all seven members.
STAT_TABLES = {"Config/Char/EnemyData", "Config/Char/MonsterAttr", "Config/Char/PlayerData"}

# Array columns per table (written [""] when absent).
ARRAYS = {
    'Config/Buffs': ['posV', 'rotV'],
    'Config/Scenes': ['dirCount'],
    'Config/TalentTree': ['ar_paraA', 'ar_paraB', 'paraC', 'paraD', 'preconditions', 'typeA', 'typeB', 'typeC', 'typeD'],
    'Config/Char/EnemyData': ['secneType', 'skillStoic', 'skills'],
    'Config/Char/MonsterSkills': ['aiPars', 'bulletPos', 'condPar', 'conditions'],
    'Config/Treasures/Bullets': ['bulletPos'],
    'Config/Treasures/DashEffect': ['typeA', 'typeB', 'typeC', 'typeD'],
    'Config/Treasures/HitAction': ['typeA', 'typeB', 'typeC', 'typeD'],
    'Config/Treasures/TreasuresAttr': ['types'],
    'Config/Treasures/TreasuresDash': ['types'],
    'Config/Treasures/TreasuresRate': ['rates'],
    'Config/Treasures/TreasuresSkill': ['dmgUseWord', 'pos', 'typeA', 'typeB', 'typeC', 'typeD'],
    'Config/Treasures/Weapon': ['eulA', 'eulB', 'eulC', 'posA', 'posB', 'posC'],
}
