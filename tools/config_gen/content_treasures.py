"""Rows of the tables in "Config/Treasures"."""

# Display kinds of a parameter slot: 0 whole number, 1 percentage, 2 one decimal, 3 absolute value.
INT, PCT, DEC, ABS = 0, 1, 2, 3
# Rounding kinds: 0 none, 1 ceiling (at least 0), 2 floor (at least 1), 3 ceiling (at least 1).
NONE, CEIL0, FLOOR1, CEIL1 = 0, 1, 2, 3


def slot(para=0.0, up=0.0, types=None, check=NONE, show=PCT):
    return (para, up, types, check, show)


def slot_block(a=None, b=None, c=None, d=None):
    out = {}
    for name, s in zip("ABCD", (a, b, c, d)):
        para, up, types, check, show = s if s else slot(show=INT)
        out[f"type{name}"] = types
        out[f"para{name}"] = float(para)
        out[f"up{name}"] = float(up)
        out[f"max{name}"] = float(para + up * 5)  # the value at rank V, for reference only
        out[f"check{name}"] = check
        out[f"show{name}"] = show
    return out


# --- Treasure attributes (ids 0 to 29; their names are texts 1000 + id) -----------------------
# (id, internal name, base value, gain per rank, cn, en)
ATTRS = [
    (0, "MULTI_HIT", 0.05, 0.02, "连击间隔缩短", "Faster multi-hits"),
    (1, "SKILL_DMG", 0.06, 0.03, "技能伤害", "Skill damage"),
    (2, "SKILL_AREA", 0.05, 0.02, "技能范围", "Skill area"),
    (3, "GOLD", 0.1, 0.04, "金币获取", "Gold found"),
    (4, "EX_DMG", 0.06, 0.03, "附加技能伤害", "Extra skill damage"),
    (5, "MELEE_DMG", 0.06, 0.03, "近战伤害", "Melee damage"),
    (6, "THROW_SPD_A", 0.08, 0.03, "回旋投掷速度", "Returning throw speed"),
    (7, "NINJA_CD", 0.04, 0.015, "忍术冷却缩短", "Ninjutsu cooldown"),
    (8, "NINJA_DMG", 0.06, 0.03, "忍术伤害", "Ninjutsu damage"),
    (9, "PIERCE_CAP", 0.15, 0.05, "穿刺手里剑库存", "Piercing shuriken stock"),
    (10, "RELOAD", 0.08, 0.03, "手里剑装填速度", "Shuriken reload speed"),
    (11, "THROW_SPD_B", 0.08, 0.03, "穿刺投掷速度", "Piercing throw speed"),
    (12, "NP_GAIN", 0.06, 0.03, "NP获取", "NP gain"),
    (13, "ALL_CD", 0.03, 0.01, "全部冷却缩短", "All cooldowns"),
    (14, "ART_CD", 0.04, 0.015, "武技冷却缩短", "Art cooldown"),
    (15, "BUFF_TIME", 0.08, 0.03, "增益持续时间", "Buff duration"),
    (16, "HEAL", 0.08, 0.03, "治疗效果", "Healing"),
    (17, "MP_GAIN", 0.08, 0.03, "手里剑回复", "Shuriken recovery"),
    (18, "DEBUFF_TIME", 0.08, 0.03, "减益持续时间", "Debuff duration"),
    (19, "SHURIKEN_DMG", 0.06, 0.03, "手里剑伤害", "Shuriken damage"),
    (20, "BLEED", 0.08, 0.03, "撕裂伤害", "Bleed damage"),
    (21, "BURN", 0.08, 0.03, "灼烧伤害", "Burn damage"),
    (22, "CURSE", 0.08, 0.03, "诅咒强度", "Curse strength"),
    (23, "RETURN_CAP", 0.15, 0.05, "回旋手里剑库存", "Returning shuriken stock"),
    (24, "DASH_POWER", 0.08, 0.03, "冲刺效果", "Dash effects"),
    (25, "EX_CHANCE", 0.05, 0.02, "附加技能触发率", "Extra skill chance"),
    (26, "EX_COUNT", 0.08, 0.03, "附加技能次数", "Extra skill hits"),
    (27, "AREA_DMG", 0.06, 0.03, "范围伤害", "Area damage"),
    (28, "NULL_28", 0.0, 0.0, "（未使用）", "(unused)"),
    (29, "NULL_29", 0.0, 0.0, "（未使用）", "(unused)"),
]


def attr_base(texts):
    rows = []
    for aid, name, base, up, cn, en in ATTRS:
        texts.fixed(1000 + aid, cn, en)
        rows.append((aid, {"id": aid, "name": name, "baseAttr": base, "upAttr": up, "maxAttr": base + up * 5}))
    return rows


# Attribute groups: (id, name, inherent attribute or -1, favoured attributes)
ATTR_GROUPS = [
    (0, "Blade", 5, [1, 2, 14, 20]),
    (1, "Shuriken", 19, [6, 9, 10, 11, 23]),
    (2, "Ninjutsu", 8, [7, 12, 21, 22]),
    (3, "Dash", 24, [0, 15, 18]),
    (4, "Fortune", 3, [12, 16, 17]),
    (5, "Balanced", -1, [4, 13, 25, 26, 27]),
]


def attr_groups(texts):
    return [(g, {"id": g, "name": name, "inherent": inh, "types": types}) for g, name, inh, types in ATTR_GROUPS]


# --- Hit actions: extra skills of treasures ---------------------------------------------------
# cdType: 0 art kind, 1 ninjutsu kind, 2 both.
MELEE_A = [4, 5]
NINJA_A = [4, 8]
SHURI_A = [4, 19]
HIT_ACTIONS = [
    # Passives of the shuriken treasures (ids below 4000, own hit action of treasures 2001 to 2006).
    (2001, "穿云", "Cloudpiercer", "手里剑贯穿敌人，[C]概率使其受到的伤害提高[A]，持续[B]秒",
     "Shuriken pierce; [C] chance to expose the target, +[A] damage taken for [B]s", 0, False, 2, 1.0,
     slot(0.15, 0.02, [22]), slot(3, 0.3, [18], show=DEC), slot(0.3, 0.04, [25]), None),
    (2002, "破势", "Breaker", "苦无命中即将攻击的敌人时使其失衡，并追加[A]攻击力的伤害",
     "Kunai unbalance enemies about to attack and deal [A] attack as extra damage", 0, False, 2, 1.0,
     slot(0.5, 0.08, SHURI_A), None, None, None),
    (2003, "猎杀", "Hunter", "目标每损失[B]生命，手里剑伤害提高[A]",
     "Shuriken deal +[A] for every [B] of health the target has lost", 0, False, 2, 1.0,
     slot(0.05, 0.01, SHURI_A), slot(0.1, 0.0), None, None),
    (2004, "灵气", "Spirit", "手里剑命中时获得[A]点NP", "Gain [A] NP per shuriken hit", 0, False, 2, 1.0,
     slot(1, 0.3, [12], show=DEC), None, None, None),
    (2005, "淬毒", "Venom", "手里剑命中时[B]概率使敌人中毒，每秒损失[A]生命，持续[C]秒",
     "Shuriken hits have a [B] chance to poison for [A] per second over [C]s", 0, False, 2, 1.0,
     slot(3, 1, [20], CEIL1, INT), slot(0.3, 0.04, [25]), slot(3, 0.3, [18], show=DEC), None),
    (2006, "双影", "Twin Shadow", "投掷时额外投出一枚造成[A]伤害的手里剑",
     "Each throw adds a second shuriken dealing [A]", 0, False, 2, 1.0,
     slot(0.5, 0.08, SHURI_A), None, None, None),
    # Hit actions 5001 to 5041.
    (5001, "残影斩", "Afterimage Slash", "近战命中时[C]概率追加[B]次斩击，每次造成[A]攻击力的伤害",
     "Melee hits have a [C] chance to add [B] slashes of [A] attack each", 3, True, 0, 1.0,
     slot(0.5, 0.08, MELEE_A), slot(2, 0.4, [26], FLOOR1, INT), slot(0.25, 0.03, [25]), None),
    (5002, "追魂苦无", "Seeking Kunai", "手里剑命中时[C]概率放出[B]枚追踪苦无，每枚造成[A]攻击力的伤害",
     "Shuriken hits have a [C] chance to release [B] homing kunai of [A] attack each", 4, True, 2, 1.0,
     slot(0.4, 0.06, SHURI_A), slot(2, 0.5, [26], FLOOR1, INT), slot(0.3, 0.03, [25]), None),
    (5003, "天雷", "Heaven's Thunder", "忍术命中时[C]概率降下[B]道落雷，每道造成[A]攻击力的伤害",
     "Ninjutsu hits have a [C] chance to call [B] thunderbolts of [A] attack each", 5, True, 1, 1.0,
     slot(0.8, 0.1, NINJA_A), slot(2, 0.4, [26], FLOOR1, INT), slot(0.3, 0.04, [25]), None),
    (5004, "血刃", "Blood Edge", "近战命中时[C]概率使敌人撕裂，每秒损失[A]生命，持续[B]秒",
     "Melee hits have a [C] chance to make the target bleed [A] per second for [B]s", 2, True, 0, 1.0,
     slot(4, 1.5, [20], CEIL1, INT), slot(4, 0.5, [18], show=DEC), slot(0.3, 0.03, [25]), None),
    (5005, "厄运诅咒", "Curse of Ruin", "手里剑命中时[C]概率诅咒敌人，使其伤害降低[A]，持续[B]秒",
     "Shuriken hits have a [C] chance to curse the target, -[A] damage dealt for [B]s", 6, True, 2, 1.0,
     slot(0.15, 0.02, [22]), slot(5, 0.5, [18], show=DEC), slot(0.25, 0.03, [25]), None),
    (5006, "业火", "Hellfire", "忍术命中时[C]概率点燃敌人，每秒损失[A]最大生命，持续[B]秒（首领减弱）",
     "Ninjutsu hits have a [C] chance to burn [A] of max HP per second for [B]s (weaker on bosses)", 6, True,
     1, 1.0, slot(0.02, 0.004, [21]), slot(4, 0.4, [18], show=DEC), slot(0.3, 0.03, [25]), None),
    (5007, "血爆", "Blood Burst", "近战命中撕裂中的敌人时，引爆其剩余的撕裂伤害，并追加[A]攻击力的伤害",
     "Melee hits detonate the target's remaining bleeding and add [A] attack", 8, True, 0, 1.0,
     slot(0.8, 0.12, MELEE_A), None, None, None),
    (5008, "吸怨", "Drain Spite", "命中虚弱的敌人时回复[A]枚手里剑", "Hitting a weakened enemy restores [A] shuriken",
     3, True, 2, 1.0, slot(1, 0.2, [17], show=INT), None, None, None),
    (5009, "焚爆", "Cinder Blast", "忍术命中灼烧中的敌人时引发爆炸，造成[A]攻击力的伤害，范围[B]",
     "Ninjutsu hits on a burning enemy explode for [A] attack in a [B] area", 5, True, 1, 1.0,
     slot(1.0, 0.15, NINJA_A + [27]), slot(3, 0.3, [2], show=DEC), None, None),
    (5010, "追击", "Pursuit", "命中被标记或眩晕的敌人时追加[A]攻击力的伤害",
     "Hits on a marked or stunned enemy add [A] attack", 3, True, 0, 1.0,
     slot(0.6, 0.1, MELEE_A), None, None, None),
    (5011, "噬魂", "Soul Feast", "击杀敌人时回复[A]生命", "Killing an enemy heals [A]", 1, True, 2, 1.0,
     slot(5, 2, [16], FLOOR1, INT), None, None, None),
    (5012, "拾剑", "Scavenger", "击杀敌人时回复[A]枚手里剑", "Killing an enemy restores [A] shuriken", 2, True, 2,
     1.0, slot(1, 0.2, [17], show=INT), None, None, None),
    (5013, "夺气", "Seize Spirit", "击杀敌人时获得[A]点NP", "Killing an enemy grants [A] NP", 1, True, 2, 1.0,
     slot(5, 1, [12], show=INT), None, None, None),
    (5014, "嗜战", "Battle Lust", "击杀敌人后近战伤害提高[A]，持续[B]秒",
     "After a kill, melee damage +[A] for [B]s", 10, True, 0, 1.0,
     slot(0.1, 0.02, [5]), slot(5, 0.5, [15], show=DEC), None, None),
    (5015, "魂涌", "Soul Surge", "击杀敌人后忍术伤害提高[A]，持续[B]秒",
     "After a kill, ninjutsu damage +[A] for [B]s", 10, True, 1, 1.0,
     slot(0.1, 0.02, [8]), slot(5, 0.5, [15], show=DEC), None, None),
    (5016, "追风", "Wind Chaser", "击杀敌人后移动速度提高[A]，持续[B]秒",
     "After a kill, movement speed +[A] for [B]s", 10, True, 2, 1.0,
     slot(0.1, 0.02), slot(4, 0.5, [15], show=DEC), None, None),
    (5017, "千刃", "Thousand Blades", "近战命中[B]次后，召唤刀刃风暴，造成[A]攻击力的伤害",
     "Every [B] melee hits summon a blade storm dealing [A] attack", 4, True, 0, 1.0,
     slot(1.2, 0.2, MELEE_A + [27]), slot(6, -0.4, None, FLOOR1, INT), None, None),
    (5018, "黑炎", "Black Flame", "忍术命中[B]次后引发大爆炸，造成[A]攻击力的伤害",
     "Every [B] ninjutsu hits set off a great blast of [A] attack", 6, True, 1, 1.0,
     slot(1.5, 0.25, NINJA_A + [27]), slot(4, -0.3, None, FLOOR1, INT), None, None),
    (5019, "回春之力", "Vital Might", "受到治疗时近战伤害提高[A]，持续[B]秒",
     "When healed, melee damage +[A] for [B]s", 8, True, 0, 1.0,
     slot(0.1, 0.02, [5]), slot(4, 0.5, [15], show=DEC), None, None),
    (5020, "回春之灵", "Vital Spirit", "受到治疗时忍术伤害提高[A]，持续[B]秒",
     "When healed, ninjutsu damage +[A] for [B]s", 8, True, 1, 1.0,
     slot(0.1, 0.02, [8]), slot(4, 0.5, [15], show=DEC), None, None),
    (5021, "回流", "Backflow", "受到治疗时回复[A]枚手里剑", "When healed, restore [A] shuriken", 5, True, 2, 1.0,
     slot(1, 0.2, [17], show=INT), None, None, None),
    (5022, "静心", "Calm Mind", "受到治疗时忍术冷却缩短[A]", "When healed, ninjutsu cooldown -[A]", 8, True, 1, 1.0,
     slot(0.1, 0.02, [13]), None, None, None),
    (5023, "明镜", "Clear Mirror", "受到治疗时忍术冷却缩短[A]", "When healed, ninjutsu cooldown -[A]", 12, True, 1,
     1.0, slot(0.15, 0.02, [13]), None, None, None),
    (5024, "归元", "Return to Origin", "受到治疗时所有冷却缩短[A]", "When healed, every cooldown -[A]", 12, True, 2,
     1.0, slot(0.1, 0.015, [13]), None, None, None),
    (5025, "灵泉之力", "Spring Might", "回复手里剑时近战伤害提高[A]，持续[B]秒",
     "When shuriken return, melee damage +[A] for [B]s", 8, True, 0, 1.0,
     slot(0.1, 0.02, [5]), slot(4, 0.5, [15], show=DEC), None, None),
    (5026, "灵泉之灵", "Spring Spirit", "回复手里剑时忍术伤害提高[A]，持续[B]秒",
     "When shuriken return, ninjutsu damage +[A] for [B]s", 8, True, 1, 1.0,
     slot(0.1, 0.02, [8]), slot(4, 0.5, [15], show=DEC), None, None),
    (5027, "灵愈", "Spirit Mend", "回复手里剑时回复[A]生命", "When shuriken return, heal [A]", 5, True, 2, 1.0,
     slot(3, 1, [16], FLOOR1, INT), None, None, None),
    (5028, "凝神", "Focus", "回复手里剑时忍术冷却缩短[A]", "When shuriken return, ninjutsu cooldown -[A]", 8, True, 1,
     1.0, slot(0.1, 0.02, [13]), None, None, None),
    (5029, "止水", "Still Water", "回复手里剑时忍术冷却缩短[A]", "When shuriken return, ninjutsu cooldown -[A]", 12,
     True, 1, 1.0, slot(0.15, 0.02, [13]), None, None, None),
    (5030, "无我", "Selflessness", "回复手里剑时所有冷却缩短[A]", "When shuriken return, every cooldown -[A]", 12,
     True, 2, 1.0, slot(0.1, 0.015, [13]), None, None, None),
    (5031, "血狱", "Blood Prison", "受到攻击时，使周围敌人撕裂，每秒损失[A]生命，持续[B]秒",
     "When hit, nearby enemies bleed [A] per second for [B]s", 10, True, 2, 1.0,
     slot(6, 2, [20], CEIL1, INT), slot(4, 0.4, [18], show=DEC), None, None),
    (5032, "泥沼", "Mire", "受到攻击时，使周围敌人的伤害降低[A]，持续[B]秒",
     "When hit, nearby enemies deal -[A] damage for [B]s", 12, True, 2, 1.0,
     slot(0.2, 0.03, [22]), slot(5, 0.5, [18], show=DEC), None, None),
    (5033, "炼狱", "Purgatory", "受到攻击时，点燃周围敌人，每秒损失[A]最大生命，持续[B]秒",
     "When hit, nearby enemies burn [A] of max HP per second for [B]s", 12, True, 2, 1.0,
     slot(0.02, 0.004, [21]), slot(4, 0.4, [18], show=DEC), None, None),
    (5034, "震荡", "Shockwave", "受到攻击时，使周围敌人眩晕[A]秒", "When hit, stun nearby enemies for [A]s", 15, True,
     2, 1.0, slot(1.5, 0.2, [18], show=DEC), None, None, None),
    (5035, "满气斩", "Full Spirit Cut", "NP全满时，近战命中追加[A]攻击力的忍术伤害",
     "While NP is full, melee hits add [A] attack as ninjutsu damage", 3, True, 0, 1.0,
     slot(1.5, 0.25, MELEE_A), None, None, None),
    (5036, "不屈", "Defiance", "受到致命伤害时保留1点生命；生命低于[C]时免疫伤害[A]秒，每秒回复[B]生命",
     "A lethal hit leaves 1 HP; below [C] health, ignore damage for [A]s and heal [B] per second", 60, True, 2,
     1.0, slot(3, 0.3, [15], show=DEC), slot(0.05, 0.01, [16]), slot(0.3, 0.02), None),
    (5037, "落剑", "Falling Sword", "二段跳时召唤剑雨，造成[A]攻击力的伤害",
     "A double jump calls down swords dealing [A] attack", 2, True, 0, 1.0,
     slot(0.8, 0.12, MELEE_A), None, None, None),
    (5038, "空爆", "Air Burst", "二段跳时引发爆炸，造成[A]攻击力的忍术伤害",
     "A double jump sets off a blast dealing [A] attack as ninjutsu", 2, True, 1, 1.0,
     slot(0.8, 0.12, NINJA_A), None, None, None),
    (5039, "剑岚", "Sword Gale", "第三段攻击放出剑岚，造成[A]攻击力的伤害",
     "The third swing releases a sword gale dealing [A] attack", 3, True, 0, 1.0,
     slot(0.6, 0.1, MELEE_A), None, None, None),
    (5040, "背水一掷", "Last Throw", "投出最后一枚手里剑时伤害提高[A]", "The last shuriken in stock deals +[A]", 0,
     False, 2, 1.0, slot(0.5, 0.1, [19]), None, None, None),
    (5041, "先手", "First Strike", "库存满时投出的第一枚手里剑伤害提高[A]",
     "The first shuriken from a full stock deals +[A]", 0, False, 2, 1.0,
     slot(0.4, 0.08, [19]), None, None, None),
]


def hit_actions(texts):
    rows = []
    for hid, cn, en, dcn, den, cd, down, cd_type, plus, a, b, c, d in HIT_ACTIONS:
        row = {"id": hid, "nameID": texts.at("hitName", hid, cn, en), "nameStr": cn, "icon": f"Skill_{hid}",
               "describeID": texts.at("hitDesc", hid, dcn, den), "describeStr": dcn, "cd": float(cd),
               "isDownCD": down, "cdType": cd_type, "plusRate": plus}
        row.update(slot_block(a, b, c, d))
        rows.append((hid, row))
    return rows


# --- Dash effects 0 to 19 and their groups ----------------------------------------------------
DASH = [DEC, PCT]
DASH_EFFECTS = [
    (0, "冲刺距离增加[A]", "Dash distance +[A]", slot(0.2, 0.04, [24]), None),
    (1, "冲刺穿过的敌人眩晕[A]秒", "Enemies dashed through are stunned for [A]s", slot(0.8, 0.1, [24], show=DEC), None),
    (2, "冲刺穿过的敌人每秒损失[A]生命，持续[B]秒", "Enemies dashed through bleed [A] per second for [B]s",
     slot(5, 1.5, [24, 20], CEIL1, INT), slot(3, 0.3, [18], show=DEC)),
    (3, "冲刺穿过的敌人受到的伤害提高[A]，持续[B]秒", "Enemies dashed through take +[A] damage for [B]s",
     slot(0.15, 0.02, [24]), slot(4, 0.3, [18], show=DEC)),
    (4, "冲刺穿过的敌人伤害降低[A]，持续[B]秒", "Enemies dashed through deal -[A] damage for [B]s",
     slot(0.15, 0.02, [24, 22]), slot(4, 0.3, [18], show=DEC)),
    (5, "一闪后获得[A]点NP", "A flash cut grants [A] NP", slot(5, 1, [24, 12], show=INT), None),
    (6, "一闪后回复[A]生命", "A flash cut heals [A]", slot(5, 2, [24, 16], show=INT), None),
    (7, "一闪后回复[A]枚手里剑", "A flash cut restores [A] shuriken", slot(1, 0.25, [24, 17], show=INT), None),
    (8, "一闪伤害提高[A]", "Flash cut damage +[A]", slot(0.2, 0.05, [24]), None),
    (9, "冲刺结束后无敌[A]秒", "Invincible for [A]s after a dash", slot(0.3, 0.05, [24], show=DEC), None),
    (10, "冲刺时近战伤害提高[B]，持续[A]秒", "Dashing raises melee damage by [B] for [A]s",
     slot(2, 0.3, [15], show=DEC), slot(0.1, 0.02, [24])),
    (11, "冲刺时忍术伤害提高[B]，持续[A]秒", "Dashing raises ninjutsu damage by [B] for [A]s",
     slot(2, 0.3, [15], show=DEC), slot(0.1, 0.02, [24])),
    (12, "一闪后近战伤害提高[B]，持续[A]秒", "A flash cut raises melee damage by [B] for [A]s",
     slot(3, 0.3, [15], show=DEC), slot(0.15, 0.03, [24])),
    (13, "一闪后忍术伤害提高[B]，持续[A]秒", "A flash cut raises ninjutsu damage by [B] for [A]s",
     slot(3, 0.3, [15], show=DEC), slot(0.15, 0.03, [24])),
    (14, "一闪后[A]秒内投掷穿刺手里剑不消耗库存", "After a flash cut, piercing shuriken are free for [A]s",
     slot(1, 0.2, [15], show=DEC), None),
    (15, "一闪后[A]秒内投掷回旋手里剑不消耗库存", "After a flash cut, returning shuriken are free for [A]s",
     slot(1, 0.2, [15], show=DEC), None),
    (16, "一闪后忍术冷却缩短[A]", "A flash cut shortens the ninjutsu cooldown by [A]", slot(0.05, 0.01, [24, 13]),
     None),
    (17, "一闪后武技冷却缩短[A]", "A flash cut shortens the art cooldown by [A]", slot(0.05, 0.01, [24, 13]), None),
    (18, "一闪后所有冷却缩短[A]", "A flash cut shortens every cooldown by [A]", slot(0.04, 0.008, [24, 13]), None),
    (19, "苦无命中即将攻击的敌人时使其眩晕[A]秒", "Kunai stun enemies about to attack for [A]s",
     slot(1, 0.1, [18], show=DEC), None),
]


def dash_effects(texts):
    rows = []
    for did, dcn, den, a, b in DASH_EFFECTS:
        row = {"id": did, "describeID": texts.at("dashDesc", did, dcn, den), "describeStr": dcn, "plusRate": 1.0}
        row.update(slot_block(a, b))
        rows.append((did, row))
    return rows


DASH_GROUPS = [
    (1, "Swift", 0, [5, 6, 7, 9]),
    (2, "Blade", 8, [1, 2, 3, 4]),
    (3, "Mystic", 11, [10, 13, 16]),
    (4, "Shadow", 19, [12, 14, 15, 17, 18]),
]


def dash_groups(texts):
    return [(g, {"id": g, "name": name, "inherent": inh, "types": types}) for g, name, inh, types in DASH_GROUPS]


# --- Shuriken kinds ---------------------------------------------------------------------------
# Kind 1 (piercing) takes its stock bonus from attribute 9, kind 0 (returning) from attribute 23.
# (id, cn, template, capacity, per rank, charge seconds, kind, damage rate, per rank, flight speed)
# The launcher turns `bulletPos` half round for a right-facing thrower, so a muzzle ahead of the
# hand has a negative x.
BULLETS = [
    (0, "制式手里剑", "Shuriken_Basic", 3, 0.5, 2.5, 0, 0.5, 0.08, 25),
    (1, "穿云镖", "Shuriken_Pierce", 2, 0.4, 3.0, 1, 0.7, 0.1, 30),
    (2, "破势苦无", "Kunai_Breaker", 3, 0.5, 2.5, 0, 0.6, 0.08, 28),
    (3, "猎杀镖", "Shuriken_Hunter", 3, 0.4, 2.5, 1, 0.6, 0.09, 30),
    (4, "灵气镖", "Shuriken_Spirit", 4, 0.6, 2.0, 0, 0.45, 0.07, 25),
    (5, "淬毒镖", "Shuriken_Venom", 3, 0.5, 2.5, 0, 0.5, 0.08, 25),
    (6, "双影镖", "Shuriken_Twin", 2, 0.4, 3.0, 1, 0.55, 0.08, 28),
]


def bullets(texts):
    rows = []
    for bid, cn, template, cap, cap_up, charge, kind, pct, up_pct, spd in BULLETS:
        rows.append((bid, {"id": bid, "name": cn, "capacity": cap, "capacityUp": cap_up,
                           "capacityMax": cap + cap_up * 5, "chargeTime": charge, "type": kind, "pct": pct,
                           "upPct": up_pct, "maxPct": pct + up_pct * 5, "power": 1.0, "template": template,
                           "shotSpd": float(spd), "bulletPos": [-0.5, 0.9, 0.0], "describe": ""}))
    return rows


# --- Player skills of weapons (ids below 3000) and ninjutsu (3000 and above) -----------------
# Slot A is the damage rate of the skill; B, C and D are read by the skill's steps.
# (id, cn, en, description cn, en, template, cooldown, NP cost, A, B, C, D)
SKILLS = [
    (1001, "新月斩", "Crescent Slash", "向前方斩出新月，造成[A]攻击力的伤害",
     "Cut a crescent forward for [A] attack", "Skill_CrescentSlash", 8, 0,
     slot(1.5, 0.3, [1, 5]), None, None, None),
    (1002, "旋风刃", "Whirlwind", "旋转[B]圈，每圈造成[A]攻击力的伤害",
     "Spin [B] times, each for [A] attack", "Skill_Whirlwind", 9, 0,
     slot(0.6, 0.1, [1, 5]), slot(3, 0.4, [26], FLOOR1, INT), None, None),
    (1003, "居合", "Iai Flash", "瞬间拔刀穿过前方，造成[A]攻击力的伤害",
     "Draw and dash through the foes ahead for [A] attack", "Skill_IaiFlash", 10, 0,
     slot(2.2, 0.4, [1, 5]), None, None, None),
    (1004, "裂地", "Earthsplitter", "重击地面，造成[A]攻击力的伤害，范围[B]",
     "Smash the ground for [A] attack in a [B] area", "Skill_EarthSplitter", 12, 0,
     slot(2.5, 0.45, [1, 5]), slot(4, 0.3, [2], show=DEC), None, None),
    (1005, "千斩", "Thousand Cuts", "连续斩击[B]次，每次造成[A]攻击力的伤害",
     "Slash [B] times, each for [A] attack", "Skill_ThousandCuts", 14, 0,
     slot(0.4, 0.06, [1, 5]), slot(8, 1, [26], FLOOR1, INT), None, None),
    (3001, "火遁·炎弹", "Fire Style: Flame Shot", "射出火球，造成[A]攻击力的伤害并点燃敌人[C]秒",
     "Shoot a fireball for [A] attack that burns for [C]s", "Skill_Fireball", 2.5, 30,
     slot(1.4, 0.25, [1, 8]), None, slot(3, 0.3, [18], show=DEC), None),
    (3002, "雷遁·连雷", "Lightning Style: Chain", "放出在[B]个敌人间跳跃的雷电，每次造成[A]攻击力的伤害",
     "Release lightning that jumps between [B] enemies for [A] attack each", "Skill_LightningChain", 3, 35,
     slot(1.0, 0.18, [1, 8]), slot(3, 0.5, [26], FLOOR1, INT), None, None),
    (3003, "冰遁·霜环", "Frost Style: Nova", "释放寒气，造成[A]攻击力的伤害并冰冻敌人[C]秒",
     "Release frost for [A] attack that freezes for [C]s", "Skill_FrostNova", 3.5, 40,
     slot(1.2, 0.2, [1, 8]), slot(3.5, 0.3, [2], show=DEC), slot(1.0, 0.1, [18], show=DEC), None),
    (3004, "风遁·旋涡", "Wind Style: Vortex", "召唤持续[C]秒的旋风，每次造成[A]攻击力的伤害",
     "Summon a whirlwind for [C]s that hits for [A] attack", "Skill_Tornado", 4, 45,
     slot(0.5, 0.08, [1, 8]), slot(3, 0.3, [2], show=DEC), slot(3, 0.3, [15], show=DEC), None),
    (3005, "影分身", "Shadow Clone", "召唤[B]个分身协同作战[C]秒，每次攻击造成[A]攻击力的伤害",
     "Summon [B] clones that fight for [C]s, each hit for [A] attack", "Skill_ShadowClone", 5, 50,
     slot(0.6, 0.1, [1, 8]), slot(1, 0.3, [26], FLOOR1, INT), slot(6, 0.5, [15], show=DEC), None),
]


def treasure_skills(texts):
    rows = []
    for sid, cn, en, dcn, den, template, cd, cost, a, b, c, d in SKILLS:
        ninja = sid >= 3000
        row = {"id": sid, "nameID": texts.at("skill", sid, cn, en), "nameStr": cn, "icon": f"Skill_{sid}",
               "animeName": "NinJutsu" if ninja else "MuJi", "template": template, "pos": [0.8, 0.9, 0.0],
               "cd": float(cd), "cost": float(cost), "isInvert": True,
               "describeId": texts.at("skillDesc", sid, dcn, den), "describeStr": dcn,
               "dmgUseWord": [8] if ninja else [5]}
        row.update(slot_block(a, b, c, d))
        rows.append((sid, row))
    return rows


# --- Treasures --------------------------------------------------------------------------------
# (id, cn, en, type, lowest rank, effect row, skill, attribute group)
# type: 0 weapon (effect: weapon row, skill: art), 1 shuriken (effect: bullet), 2 ninjutsu (skill),
# 3 dash (effect: dash group), 4 extra skill (skill: hit action), 5 trinket.
TREASURES = [
    (1001, "新月刀", "Crescent Blade", 0, 0, 0, 1001, 0),
    (1002, "旋风双刃", "Whirlwind Twinblades", 0, 1, 0, 1002, 0),
    (1003, "居合太刀", "Iai Tachi", 0, 2, 0, 1003, 0),
    (1004, "裂地大剑", "Earthsplitter Greatsword", 0, 3, 0, 1004, 0),
    (1005, "千斩妖刀", "Thousand-Cut Muramasa", 0, 4, 0, 1005, 0),
    (2001, "穿云镖", "Cloudpiercer", 1, 0, 1, 0, 1),
    (2002, "破势苦无", "Breaker Kunai", 1, 1, 2, 0, 1),
    (2003, "猎杀镖", "Hunter's Star", 1, 2, 3, 0, 1),
    (2004, "灵气镖", "Spirit Star", 1, 1, 4, 0, 1),
    (2005, "淬毒镖", "Venom Star", 1, 2, 5, 0, 1),
    (2006, "双影镖", "Twin Shadow", 1, 3, 6, 0, 1),
    (3001, "火遁卷轴", "Fire Scroll", 2, 0, 0, 3001, 2),
    (3002, "雷遁卷轴", "Lightning Scroll", 2, 1, 0, 3002, 2),
    (3003, "冰遁卷轴", "Frost Scroll", 2, 2, 0, 3003, 2),
    (3004, "风遁卷轴", "Wind Scroll", 2, 3, 0, 3004, 2),
    (3005, "影分身卷轴", "Shadow Clone Scroll", 2, 4, 0, 3005, 2),
    (4001, "疾风足袋", "Gale Tabi", 3, 0, 1, 0, 3),
    (4002, "刃舞腰带", "Blade Dance Sash", 3, 1, 2, 0, 3),
    (4003, "幻术斗篷", "Mystic Cloak", 3, 2, 3, 0, 3),
    (4004, "影步护符", "Shadowstep Charm", 3, 3, 4, 0, 3),
    (5101, "血刃护符", "Bloodblade Amulet", 4, 0, 0, 5004, 5),
    (5102, "雷鸣勾玉", "Thunder Magatama", 4, 1, 0, 5003, 5),
    (5103, "吸魂念珠", "Soul Rosary", 4, 0, 0, 5011, 5),
    (5104, "狂战面具", "Berserker Mask", 4, 1, 0, 5014, 5),
    (5105, "业火之心", "Heart of Hellfire", 4, 2, 0, 5033, 5),
    (5106, "千刃匣", "Box of a Thousand Blades", 4, 3, 0, 5017, 5),
    (5107, "不屈之誓", "Oath of Defiance", 4, 3, 0, 5036, 5),
    (5108, "苦无囊", "Kunai Pouch", 4, 2, 0, 5002, 5),
    # 6001 is what a roll gives when no treasure is allowed.
    (6001, "旅人护身符", "Traveler's Charm", 5, 0, 0, 0, 5),
    (6002, "招财猫", "Lucky Cat", 5, 1, 0, 0, 4),
    (6003, "古老玉佩", "Ancient Jade", 5, 3, 0, 0, 5),
]


def treasures(texts):
    rows = []
    for tid, cn, en, kind, qua, effect, skill, attr in TREASURES:
        rows.append((tid, {"id": tid, "tid": tid, "nameID": texts.at("treasure", tid, cn, en), "nameStr": cn,
                           "icon": f"Item_{tid}", "triggerType": "", "text": "", "type": kind, "qua": qua,
                           "effetID": effect, "skill": skill, "attrID": attr, "describe": ""}))
    return rows


# --- Prices, drop rates and the weapon effects ------------------------------------------------
PRICES = [60, 100, 160, 250, 380, 560]
RATES = [
    [60, 30, 10, 0, 0, 0],
    [40, 35, 20, 5, 0, 0],
    [25, 35, 25, 12, 3, 0],
    [15, 25, 30, 20, 8, 2],
    [5, 20, 30, 25, 15, 5],
    [0, 10, 25, 30, 25, 10],
]


def build(texts):
    return {
        "Config/Treasures/Bullets": bullets(texts),
        "Config/Treasures/DashEffect": dash_effects(texts),
        "Config/Treasures/HitAction": hit_actions(texts),
        "Config/Treasures/Treasures": treasures(texts),
        "Config/Treasures/TreasuresAttr": attr_groups(texts),
        "Config/Treasures/TreasuresAttrBase": attr_base(texts),
        "Config/Treasures/TreasuresDash": dash_groups(texts),
        "Config/Treasures/TreasuresPrice": [(lv, {"level": lv, "cost": c}) for lv, c in enumerate(PRICES)],
        "Config/Treasures/TreasuresRate": [(s, {"stage": s, "rates": [float(w) for w in r]})
                                           for s, r in enumerate(RATES)],
        "Config/Treasures/TreasuresSkill": treasure_skills(texts),
        "Config/Treasures/Weapon": [(0, {
            "id": 0, "name": "默认刀光", "templateA": "SEF_Slash_1", "posA": [0.6, 0.3, 0.0], "eulA": [0.0, 0.0, 0.0],
            "templateB": "SEF_Slash_2", "posB": [0.6, 0.3, 0.0], "eulB": [0.0, 0.0, 180.0],
            "templateC": "SEF_Slash_3", "posC": [0.8, 0.2, 0.0], "eulC": [0.0, 0.0, -30.0]})],
    }
