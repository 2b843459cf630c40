"""Rows of the tables in "Config"."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "level_rooms"))
import plans as level_plans  # noqa: E402

# --- Buffs -------------------------------------------------------------------------------------
# (id, cn name, en name, icon, sub-kind, entries, once per second, stacks, seconds, charges,
#  0 buff / 1 debuff, anchor, effect template, details)
# Sub-kinds tested by treasure hit actions: 1 bleeding, 2 burning, 3 weakened, 4 stunned or marked.
BUFFS = [
    (1003, "眩晕", "Stunned", "Stun", 4, "VTGO", False, False, 1.5, 0, 1, "Head", "EFT_Buff_Stun", "无法行动"),
    (1004, "破绽", "Exposed", "Exposed", 4, "BEDMG(20%)", False, False, 4, 0, 1, "Body", "EFT_Buff_Exposed",
     "受到的伤害提高"),
    (1009, "撕裂", "Torn", "Bleed", 1, "HP(-10)", True, True, 3, 0, 1, "Body", "EFT_Buff_Bleed", "每秒流失生命"),
    (1010, "虚弱", "Enfeebled", "Weak", 3, "DMG(-20%)", False, False, 4, 0, 1, "Head", "EFT_Buff_Weak",
     "造成的伤害降低"),
    (102001, "标记", "Marked", "Mark", 4, "BEDMG(15%)", False, False, 3, 0, 1, "Head", "EFT_Buff_Mark",
     "受到的伤害提高"),
    (102005, "剧毒", "Venom", "Poison", 1, "HP(-6)", True, True, 3, 0, 1, "Body", "EFT_Buff_Poison",
     "每秒流失生命"),
    (400010, "疾风之力", "Gale Might", "AtkUp", 0, "ATK_DMG(20%)", False, False, 2, 0, 0, "WP", "", "近战伤害提高"),
    (400011, "疾风之灵", "Gale Spirit", "MgcUp", 0, "MGC_DMG(20%)", False, False, 2, 0, 0, "Body", "",
     "忍术伤害提高"),
    (400012, "一闪之力", "Flash Might", "AtkUp", 0, "ATK_DMG(20%)", False, False, 3, 0, 0, "WP", "",
     "近战伤害提高"),
    (400013, "一闪之灵", "Flash Spirit", "MgcUp", 0, "MGC_DMG(20%)", False, False, 3, 0, 0, "Body", "",
     "忍术伤害提高"),
    (400014, "无限穿刺", "Endless Piercers", "FreeShot", 0, "FREE_SHOT()", False, False, 1, 0, 0, "RHand",
     "EFT_Buff_FreeShot", "投掷穿刺手里剑不消耗库存"),
    (400015, "无限回旋", "Endless Returners", "FreeShot", 0, "FREE_SHOT()", False, False, 1, 0, 0, "RHand",
     "EFT_Buff_FreeShot", "投掷回旋手里剑不消耗库存"),
    (500004, "血刃", "Blood Edge", "Bleed", 1, "HP(-[A])", True, True, 4, 0, 1, "Body", "EFT_Buff_Bleed",
     "每秒流失生命"),
    (500005, "诅咒", "Curse", "Weak", 3, "DMG(-20%)", False, False, 5, 0, 1, "Head", "EFT_Buff_Curse",
     "造成的伤害降低"),
    (500006, "灼烧", "Burning", "Burn", 2, "HP(-2%)", True, False, 4, 0, 1, "Body", "EFT_Buff_Burn",
     "每秒按最大生命流失"),
    (500014, "嗜战", "Battle Lust", "AtkUp", 0, "ATK_DMG(10%)", False, False, 5, 0, 0, "WP", "", "近战伤害提高"),
    (500015, "魂涌", "Soul Surge", "MgcUp", 0, "MGC_DMG(10%)", False, False, 5, 0, 0, "Body", "", "忍术伤害提高"),
    (500016, "追风", "Wind Chaser", "SpdUp", 0, "SPD(10%)", False, False, 4, 0, 0, "Foot", "", "移动速度提高"),
    (500019, "回春之力", "Vital Might", "AtkUp", 0, "ATK_DMG(10%)", False, False, 4, 0, 0, "WP", "", "近战伤害提高"),
    (500020, "回春之灵", "Vital Spirit", "MgcUp", 0, "MGC_DMG(10%)", False, False, 4, 0, 0, "Body", "",
     "忍术伤害提高"),
    (500025, "灵泉之力", "Spring Might", "AtkUp", 0, "ATK_DMG(10%)", False, False, 4, 0, 0, "WP", "",
     "近战伤害提高"),
    (500026, "灵泉之灵", "Spring Spirit", "MgcUp", 0, "MGC_DMG(10%)", False, False, 4, 0, 0, "Body", "",
     "忍术伤害提高"),
    (500031, "血狱", "Blood Prison", "Bleed", 1, "HP(-[A])", True, True, 4, 0, 1, "Body", "EFT_Buff_Bleed",
     "每秒流失生命"),
    (500032, "泥沼", "Mire", "Weak", 3, "DMG(-25%)", False, False, 5, 0, 1, "Foot", "EFT_Buff_Mire",
     "造成的伤害降低"),
    (500033, "炼狱", "Purgatory", "Burn", 2, "HP(-3%)", True, False, 4, 0, 1, "Body", "EFT_Buff_Burn",
     "每秒按最大生命流失"),
    (500036, "不屈", "Defiance", "Guard", 0, "HP(5%)", True, False, 3, 0, 0, "Body", "EFT_Buff_Guard",
     "免疫伤害并恢复生命"),
    (1000001, "灵魂之力", "Soul Might", "AtkUp", 0, "ATK(15%)", False, False, 120, 0, 0, "WP", "",
     "攻击力提高"),
    (1000002, "灵魂护盾", "Soul Ward", "Block", 0, "BLOCK()", False, False, -999, 3, 0, "Body",
     "EFT_Buff_Block", "抵挡数次攻击"),
    (1000003, "灵魂疾行", "Soul Stride", "SpdUp", 0, "SPD(15%)", False, False, 120, 0, 0, "Foot", "",
     "移动速度提高"),
    (1000004, "灵魂之躯", "Soul Body", "HpUp", 0, "HPMAX(20%)", False, False, 120, 0, 0, "Body", "",
     "最大生命提高"),
    # Buffs for monster and player skill steps.
    (2101, "迟缓", "Slowed", "Slow", 3, "SPD(-30%)", False, False, 3, 0, 1, "Foot", "EFT_Buff_Slow",
     "移动速度降低"),
    (2102, "点燃", "Ignited", "Burn", 2, "HP(-3%)", True, False, 3, 0, 1, "Body", "EFT_Buff_Burn",
     "每秒按最大生命流失"),
    (2103, "中毒", "Poisoned", "Poison", 1, "HP(-5)", True, True, 4, 0, 1, "Body", "EFT_Buff_Poison",
     "每秒流失生命"),
    (2104, "冰冻", "Frozen", "Freeze", 4, "VTGO", False, False, 1.2, 0, 1, "Body", "EFT_Buff_Freeze",
     "无法行动"),
    (2105, "疾速", "Haste", "SpdUp", 0, "SPD(30%)", False, False, 5, 0, 0, "Foot", "", "移动速度提高"),
    (2106, "铁壁", "Iron Wall", "Guard", 0, "BEDMG(-30%)", False, False, 5, 0, 0, "Body", "EFT_Buff_Guard",
     "受到的伤害降低"),
    (2107, "再生", "Regeneration", "HpUp", 0, "HP(CMGC[30%])", True, False, 5, 0, 0, "Body", "",
     "每秒恢复生命"),
    # Added with the later content; appended so the text ids of the rows above stay put.
    (13, "剑魂", "Sword Soul", "AtkUp", 0, "ATK(20%)", False, False, 8, 0, 0, "Body", "EFT_Buff_SwordSoul",
     "攻击力提高，剑身发白光"),
    (0, "牵引", "Pulled", "Slow", 1, "SPD(-50%)", False, False, 0.2, 0, 1, "Foot", "", "被旋风牵引，移动变慢"),
    (30011, "点燃", "Ignited", "Burn", 2, "HP(-2%)", True, False, 3, 0, 1, "Body", "EFT_Buff_Burn", "每秒按最大生命流失"),
    (30031, "冰冻", "Frozen", "Freeze", 4, "VTGO", False, False, 1, 0, 1, "Body", "EFT_Buff_Freeze", "被冰冻，无法行动"),
]


def buffs(texts):
    rows = []
    for i, (bid, cn, en, icon, sub, datas, tick, over, dur, charges, kind, pos, eft, details) in enumerate(BUFFS):
        rows.append((bid, {
            "id": bid, "nameID": texts.at("buff", i + 1, cn, en), "name": cn, "icon": icon, "buffType": sub,
            "datas": datas, "isTimeCount": tick, "isOver": over, "duration": float(dur), "exCount": charges,
            "details": details, "type": kind, "pos": pos, "eft": eft,
            "posV": [0.0, 0.0, 0.0] if eft else None, "rotV": [0.0, 0.0, 0.0] if eft else None,
        }))
    return rows


# --- Difficulty --------------------------------------------------------------------------------
BALANCE = [
    # atkRate, hpRate, abnormal (debuffs the player inflicts), cn, en
    (1.0, 1.0, 1.0, "初入此地的忍者。敌人保持原样。", "A ninja new to these lands. Enemies as they are."),
    (1.15, 1.2, 0.95, "敌人变得更强。", "Enemies grow stronger."),
    (1.3, 1.45, 0.9, "敌人的攻击愈发凶猛。", "Enemy attacks grow fierce."),
    (1.5, 1.75, 0.85, "敌人的攻击频率提高。", "Enemies attack more often."),
    (1.75, 2.1, 0.8, "敌人的技能冷却减半。", "Enemy skills recover twice as fast."),
    (2.0, 2.5, 0.75, "真正的修罗之路。", "The true path of carnage."),
]


def game_balance(texts):
    rows = []
    for lv, (atk, hp, ab, cn, en) in enumerate(BALANCE):
        rows.append((lv, {"id": lv, "atkRate": atk, "hpRate": hp, "desc": texts.at("balance", lv, cn, en),
                          "abnormal": ab, "descStr": cn}))
    return rows


# --- Loading hints -----------------------------------------------------------------------------
HINTS = [
    ("冲刺时穿过敌人可以触发一闪。", "Dashing through an enemy can trigger a flash cut."),
    ("手里剑会随时间自动装填。", "Shuriken refill over time."),
    ("连击的最后一击伤害最高。", "The last swing of a combo hits hardest."),
    ("被诅咒的道具有一条属性为负，其余属性更强。", "A cursed treasure has one negative attribute; the others are stronger."),
    ("在祭司处可以萃取和注入道具的效果。", "The priest can extract and inject treasure effects."),
    ("灵魂可以用来学习天赋。", "Souls buy talents."),
    ("宝箱附近有敌人时会被封印。", "A chest is sealed while enemies are near."),
    ("轮回时可以带走一件道具。", "One treasure can be carried into the next cycle."),
    ("传送门可以在地图中快速移动。", "Portals let you travel across the map."),
    ("NP满时，某些道具会强化你的攻击。", "Some treasures empower your attacks while NP is full."),
]


def hints(texts):
    return [(i, {"id": i, "textId": texts.at("hint", i, cn, en), "str": cn}) for i, (cn, en) in enumerate(HINTS)]


# --- Key settings (defaults match the global save's keyboard bindings) -------------------------
INPUTS = [
    ("arrow_W", "W", "上", "Up"),
    ("arrow_D", "D", "右", "Right"),
    ("arrow_S", "S", "下", "Down"),
    ("arrow_A", "A", "左", "Left"),
    ("attack", "J", "攻击", "Attack"),
    ("jump", "K", "跳跃", "Jump"),
    ("shot", "L", "手里剑", "Shuriken"),
    ("dash", "Space", "冲刺", "Dash"),
    ("muji", "Q", "武技", "Art"),
    ("ninjutsh", "E", "忍术", "Ninjutsu"),
    ("apply", "J", "确认", "Accept"),
    ("cancel", "K", "取消", "Cancel"),
    ("interact", "F", "互动", "Interact"),
    ("extract", "C", "萃取", "Extract"),
    ("up", "Q", "上一项", "Previous"),
    ("next", "E", "下一项", "Next"),
    ("map", "M", "地图", "Map"),
]


def input_setings(texts):
    return [(i, {"id": i, "nameId": texts.at("input", i, cn, en), "defKey": key, "remake": name})
            for i, (name, key, cn, en) in enumerate(INPUTS)]


# --- Stages, tile rooms and endless layers -----------------------------------------------------
# Scene types 1 to 6: (catalogue prefix, cn, en, monster level of the stage, music)
STAGES = [
    ("Forest", "幽暗森林", "Gloomwood", 1, "幽暗森林"),
    ("Cave", "回响洞窟", "Echo Caverns", 5, "回响洞窟"),
    ("Ruins", "沉没遗迹", "Sunken Ruins", 9, "沉没遗迹"),
    ("Castle", "鬼哭城", "Wailing Castle", 13, "鬼哭城"),
    ("Abyss", "深渊回廊", "Abyssal Hall", 17, "深渊回廊"),
    ("Void", "虚无之境", "The Void", 21, "虚无之境"),
]

def levels(texts):
    # One row per room of the stage catalogues; the rooms themselves are drawn in
    # tools/level_rooms/plans.py, which also writes the catalogues and the room templates.
    rows = []
    index = 0
    for stype, (prefix, _catalogue) in enumerate(level_plans.TYPES, start=1):
        for name, tile, _rows in level_plans.rooms_of(prefix):
            rows.append((name, {"name": name, "index": index, "tileType": tile, "sceneType": stype, "subType": 0}))
            index += 1
    return rows


# Shape of each generated stage: dirCount ([sides, rooms]: at least that many rooms with that many
# sides or more), minDis (the rightmost room stands at least this far right; rooms are 24 wide)
# and maxRate (rooms, caps included, per target room). Stages 4 to 6 build backwards as well;
# the last two spread wider before they close, so they may use more caps
# (tools/level_rooms/gen_rooms.py --simulate shows how often layouts pass).
STAGE_SHAPES = [([3, 1], 72.0, 1.5), ([3, 2], 96.0, 1.5), ([3, 2], 120.0, 1.5), ([3, 1], 0.0, 1.5),
                ([3, 2], 72.0, 2.0), ([0, 0], 0.0, 2.0)]


def scene_row(name, name_id, type_name, type_id, lv, bgm, max_count, *, back=False, blak=False, blak_pos=0,
              min_x=0, min_y=-3, max_rate=1.5, min_dis=0.0, dir_count=(0, 0)):
    return (name, {
        "name": name, "sceneNameID": name_id, "typeName": type_name, "typeId": type_id, "lv": lv, "bgm": bgm,
        "minX": min_x, "minY": min_y, "isCanCreateBack": back, "dirCount": list(dir_count), "mapBlakPos": blak_pos,
        "isBlakMap": blak, "maxCount": max_count, "maxRate": max_rate, "minDis": min_dis,
    })


def scenes(texts):
    t = lambda n, cn, en: texts.at("scene", n, cn, en)  # noqa: E731
    rows = [
        scene_row("SelectLanguage", t(1, "语言选择", "Language"), "", 1, 1, "", 0),
        scene_row("Login", t(2, "标题", "Title"), "", 1, 1, "标题", 0),
        scene_row("LoadingScene", t(3, "读取中", "Loading"), "", 1, 1, "", 0),
        scene_row("Level_0", t(4, "试炼之地", "Trial Grounds"), "", 1, 1, "试炼之地", 0),
        # The last stage, hand-made (tools/level_rooms/rest_areas.py): "Level_5_ResetArea" leads there,
        # and its fusion grail ends the cycle, the next one starting in the hub after it.
        scene_row("Level_Chaos", t(5, "混沌祭坛", "Altar of Chaos"), "", 6, 24, "最终BOSS", 0, blak=True),
        scene_row("Level_Chaos_ResetArea", t(6, "轮回之间", "Hall of Cycles"), "", 1, 1, "安息之地", 0),
        scene_row("Level_EndlessLoop", t(7, "无尽回廊", "Endless Corridor"), "", 1, 1, "无尽回廊", 0),
        # The developers' test stage: a battle scene without generated rooms.
        scene_row("TestStage", t(8, "试炼之地", "Test Stage"), "", 1, 1, "试炼之地", 0),
        # The test stage with chosen treasures worn, to watch their effects.
        scene_row("TreasureDemo", t(9, "宝物演示", "Treasure Demo"), "", 1, 1, "试炼之地", 0),
        # Four flat rooms with a portal each, to try the warp map (tools/level_rooms/warp_test.py).
        scene_row("WarpTest", t(10, "传送试炼", "Warp Trial"), "", 1, 1, "试炼之地", 0),
    ]
    for stype, (prefix, cn, en, lv, bgm) in enumerate(STAGES, start=1):
        name_id = t(10 + stype, cn, en)
        dark = stype >= 5
        dir_count, min_dis, max_rate = STAGE_SHAPES[stype - 1]
        rows.append(scene_row(f"Level_{stype}", name_id, f"Tile_{prefix}", stype, lv, bgm, 8 + stype,
                              back=stype >= 4, blak=dark, blak_pos=-200 if dark else 0, min_dis=min_dis,
                              dir_count=dir_count, max_rate=max_rate))
        # Rest areas: "Level_{n}_ResetArea" for n 0 to 5 follows stage n + 1 (its end room leads there);
        # the last one leads on to "Level_Chaos".
        rows.append(scene_row(f"Level_{stype - 1}_ResetArea", t(20 + stype, f"{cn}·憩所", f"{en} Rest"), "",
                              stype, lv, "安息之地", 0, blak=dark))
    return rows


def endless_level(texts):
    return [(i, {"id": i, "templateName": f"Endless_Layer_{i}"}) for i in range(1, 7)]


# --- Story pages: row 100 + 10 x scene type + difficulty --------------------------------------
STAGE_LORE = [
    ("森林深处埋着第一代守夜人的刀。", "The first night warden's blade lies buried deep in the wood."),
    ("洞窟的回声里夹杂着不属于此世的低语。", "Among the cave's echoes are whispers not of this world."),
    ("遗迹沉入水中之前，这里曾是忍者的学堂。", "Before the ruins sank, they were a school for ninja."),
    ("城主为求长生，把城献给了深渊。", "The lord gave his castle to the abyss for a longer life."),
    ("回廊的尽头没有光，只有无数双眼睛。", "At the end of the hall there is no light, only countless eyes."),
    ("虚无之中，时间本身也在轮回。", "In the void, time itself runs in cycles."),
]
LEVEL_LORE = [
    ("有人在树皮上刻下了记号。", "Someone carved a sign into the bark."),
    ("记录的墨迹尚未干透。", "The ink of the record is not yet dry."),
    ("纸页上染着旧血。", "Old blood stains the page."),
    ("写下这页的人没有回来。", "Whoever wrote this page never came back."),
    ("字迹越来越潦草，像在逃跑。", "The writing grows hurried, as if in flight."),
    ("最后一行写着：轮回不止。", "The last line reads: the cycle never ends."),
]


def story(texts):
    rows = []
    for stype in range(1, 7):
        for lv in range(6):
            sid = 100 + 10 * stype + lv
            name_id = texts.at("story", sid * 10, f"{STAGES[stype - 1][1]}手记·{'I II III IV V VI'.split()[lv]}",
                               f"{STAGES[stype - 1][2]} Notes {'I II III IV V VI'.split()[lv]}")
            str_id = texts.at("story", sid * 10 + 1, STAGE_LORE[stype - 1][0] + LEVEL_LORE[lv][0],
                              STAGE_LORE[stype - 1][1] + " " + LEVEL_LORE[lv][1])
            rows.append((sid, {"id": sid, "sid": stype, "timeLv": lv, "strID": str_id, "nameID": name_id,
                               "name": "", "str": "", "flagName": f"STORY_{stype}_{lv}"}))
    return rows


# --- Dialogue lines ---------------------------------------------------------------------------
# (line id, command word or "TALK", speaker or message id, shake, cn, en); commands carry no text.
DIALOGUE = [
    # The shop keeper's introduction (0 to 8).
    (0, "TALK", "SHOP", False, "哎呀，又来了一位忍者大人。", "Oh, another ninja has come."),
    (1, "TALK", "PLAYER", False, "这里是哪里？", "Where is this?"),
    (2, "TALK", "SHOP", False, "轮回的入口。往下走，宝物和怪物都会越来越多。",
     "The mouth of the cycle. Go down, and both treasure and monsters grow."),
    (3, "TALK", "SHOP", False, "用金币可以在我这里买道具。", "Gold buys treasures from me."),
    (4, "TALK", "PLAYER", False, "金币从哪里来？", "Where does gold come from?"),
    (5, "TALK", "SHOP", True, "当然是从怪物身上！", "From the monsters, of course!"),
    (6, "TALK", "SHOP", False, "灵魂就不一样了，那是你下次轮回的本钱。", "Souls are different; they pay for your next cycle."),
    (7, "TALK", "PLAYER", False, "明白了。", "Understood."),
    (8, "TALK", "SHOP", False, "祝你好运，别死得太快。", "Good luck. Try not to die too soon."),
    # The priest's story (101 to 104).
    (101, "TALK", "PRST", False, "迷途的忍者，你身上有深渊的气味。", "Lost ninja, you smell of the abyss."),
    (102, "TALK", "PLAYER", False, "你是谁？", "Who are you?"),
    (103, "TALK", "PRST", False, "我只是一个祈祷的人。需要治疗时就来找我。", "Only someone who prays. Come to me when you need healing."),
    (104, "SEF_HEAL", "", False, None, None),
    # The priest, once met (201 to 214).
    (201, "TALK", "PRST", False, "又见面了。", "We meet again."),
    (202, "TALK", "PRST", False, "让我为你治疗伤口。", "Let me tend your wounds."),
    (203, "SEF_HEAL", "", False, None, None),
    (204, "TALK", "PLAYER", False, "谢谢。", "Thank you."),
    (205, "TALK", "PRST", False, "道具里的力量是可以取出来的。", "The power inside a treasure can be drawn out."),
    (206, "TALK", "PLAYER", False, "取出来？", "Drawn out?"),
    (207, "TALK", "PRST", False, "分解一件道具，就能萃取它的一部分。", "Break down a treasure and you extract one part of it."),
    (208, "TALK", "PRST", False, "再把萃取物注入另一件道具。", "Then inject the extract into another treasure."),
    (209, "SHOW_TIPS_WINDOW", "MSG:1", False, None, None),
    (210, "TALK", "PLAYER", False, "听起来很有用。", "That sounds useful."),
    (211, "TALK", "PRST", False, "但萃取物的数量有限，要好好选择。", "But you can hold only a few extracts; choose well."),
    (212, "TALK", "PLAYER", False, "我会记住的。", "I will remember."),
    (213, "TALK", "PRST", True, "愿光指引你。", "May the light guide you."),
    (214, "TALK", "PLAYER", False, "……", "..."),
    # First meeting with the rogue boss (1001 to 1007).
    (1001, "TALK", "BOSS_1", False, "哼，又一个送死的。", "Hmph. Another one come to die."),
    (1002, "TALK", "PLAYER", False, "让开。", "Step aside."),
    (1003, "BOSS_1(ATTACK)", "", False, None, None),
    (1004, "TALK", "BOSS_1", True, "这里的宝物全是我的！", "Every treasure here is mine!"),
    (1005, "ANIME(MUJI)", "", False, None, None),
    (1006, "TALK", "PLAYER", False, "那就试试看。", "Then try and keep them."),
    (1007, "TALK", "BOSS_1", True, "找死！", "You asked for it!"),
]

# Message-box texts of "SHOW_TIPS_WINDOW" lines.
MESSAGES = {
    "MSG:1": ("在祭司处，可以萃取道具的一部分，并注入到另一件道具中。",
              "At the priest you can extract one part of a treasure and inject it into another."),
}


def story_text(texts):
    rows = []
    for lid, command, speaker, shake, cn, en in DIALOGUE:
        text_id = texts.at("dialogue", lid, cn, en) if cn else 0
        if speaker.startswith("MSG:"):
            mcn, men = MESSAGES[speaker]
            speaker = str(texts.at("misc", 1 + int(speaker[4:]), mcn, men))
        rows.append((lid, {"id": lid, "textId": text_id, "textStr": command, "isShake": shake,
                           "charName": speaker}))
    return rows


# --- Talent tree ------------------------------------------------------------------------------
# (id, tree, cn, en, description cn, description en, preconditions, unLock, cost, plusCost, A per level,
#  B per level or None, show A, show B)
TALENTS = [
    (101, 0, "行囊", "Travel Pack", "冒险开始时获得道具", "Start a run with treasures", None, 0, 30, 0, [1], None, 0, 0),
    (102, 0, "好货", "Fine Goods", "起始道具的品质为[A]到[B]", "Starting treasures rank from [A] to [B]", [101], 0,
     60, 40, [1, 2, 2], [2, 3, 4], 0, 0),
    (103, 0, "满载", "Full Pack", "起始道具数量为[A]", "Start with [A] treasures", [101], 2, 80, 60, [2, 3], None, 0, 0),
    (104, 0, "私房钱", "Nest Egg", "冒险结束时保留至多[A]金币", "Keep up to [A] gold when a run ends", None, 0, 40, 30,
     [100, 300, 600], None, 0, 0),
    (105, 0, "招财", "Fortune's Favor", "获得的金币增加[A]", "Gold gained +[A]", None, 0, 20, 15,
     [0.05, 0.1, 0.15, 0.2, 0.25], None, 1, 0),
    (106, 0, "收魂", "Soul Harvest", "获得的灵魂增加[A]", "Souls gained +[A]", [105], 0, 30, 20,
     [0.1, 0.2, 0.3, 0.4, 0.5], None, 1, 0),
    (107, 0, "轻身", "Light Feet", "移动速度增加[A]", "Movement speed +[A]", None, 0, 25, 20, [0.03, 0.06, 0.1], None,
     1, 0),
    (108, 0, "砍价", "Haggler", "商店价格降低[A]", "Shop prices -[A]", [105], 3, 40, 30, [0.05, 0.1, 0.15], None, 1, 0),
    (109, 0, "熟客", "Regular", "商店多陈列[A]件商品", "The shop shows [A] more goods", [108], 5, 80, 60, [1, 2],
     None, 0, 0),
    (110, 0, "熔炼", "Smelter", "刷新商店的费用降低[A]", "Shop refresh cost -[A]", [108], 5, 50, 40,
     [0.1, 0.2, 0.3], None, 1, 0),
    (111, 0, "净化", "Purify", "道具被诅咒的概率变为[A]", "Curse chance becomes [A]", None, 4, 60, 40,
     [0.08, 0.06, 0.04], None, 1, 0),
    (112, 0, "萃取行家", "Extract Adept", "可以多保存[A]个萃取物", "Hold [A] more extracts", None, 3, 60, 60, [1, 2],
     None, 0, 0),
    (201, 1, "流水连斩", "Flowing Combo", "攻击速度增加[A]，连击可以循环", "Attack speed +[A]; combos loop", None, 0,
     30, 20, [0.05, 0.1, 0.15], None, 1, 0),
    (202, 1, "袖里剑", "Sleeve Star", "第一段攻击同时投出造成[A]伤害的手里剑",
     "The first swing also throws a shuriken dealing [A]", [201], 2, 50, 30, [0.3, 0.45, 0.6], None, 1, 0),
    (203, 1, "二段斩", "Second Cut", "第二段攻击伤害增加[A]", "Second swing damage +[A]", [201], 0, 30, 20,
     [0.1, 0.2, 0.3], None, 1, 0),
    (204, 1, "破势", "Break Stance", "第三段攻击命中[A]次使敌人失衡", "Third swings unbalance after [A] hits", [203],
     3, 60, 40, [6, 5, 4], None, 0, 0),
    (205, 1, "定身斩", "Rooting Cut", "近战攻击不再击退敌人", "Melee hits no longer push enemies away", [203], 5, 80,
     0, [1], None, 0, 0),
    (206, 1, "暗器囊", "Hidden Pouch", "手里剑库存增加[A]", "Shuriken stock +[A]", None, 0, 40, 30, [1, 2, 3], None, 0,
     0),
    (207, 1, "一闪", "Flash Cut", "冲刺时按住攻击可斩击敌人，冷却[A]秒", "Hold attack while dashing to cut, every [A]s",
     None, 2, 60, 40, [8, 6, 4], None, 2, 0),
    (208, 1, "铁骨", "Iron Bones", "受到敌人的伤害降低[A]", "Damage from enemies -[A]", None, 0, 30, 25,
     [0.03, 0.06, 0.09, 0.12, 0.15], None, 1, 0),
    (209, 1, "避险", "Trap Sense", "受到陷阱与持续伤害降低[A]", "Damage from traps and effects -[A]", [208], 2, 30, 20,
     [0.1, 0.2, 0.3], None, 1, 0),
    (210, 1, "强身", "Sturdy", "最大生命增加[A]", "Max HP +[A]", None, 0, 20, 15, [10, 20, 30, 40, 50], None, 0, 0),
    (211, 1, "锻体", "Tempered", "攻击力增加[A]", "Attack +[A]", [210], 0, 25, 20, [1, 2, 3, 4, 5], None, 0, 0),
    (212, 1, "不死鸟", "Phoenix", "每次冒险可复活[A]次", "Revive [A] times per run", [210, 208], 8, 150, 150, [1, 2],
     None, 0, 0),
    (213, 1, "从容", "Composure", "满血时伤害增加[A]", "Damage +[A] at full HP", [211], 4, 50, 40, [0.05, 0.1, 0.15],
     None, 1, 0),
    (214, 1, "背水", "Last Stand", "每损失5%生命，伤害增加[A]", "Damage +[A] per 5% HP missing", [211], 4, 50, 40,
     [0.01, 0.015, 0.02], None, 1, 0),
]


def talent_tree(texts):
    rows = []
    for (tid, tree, cn, en, dcn, den, pre, unlock, cost, plus, par_a, par_b, show_a, show_b) in TALENTS:
        max_lv = len(par_a)
        b = par_b if par_b else [0.0] * max_lv
        assert len(b) == max_lv, tid
        rows.append((tid, {
            "id": tid, "nameID": texts.at("talent", tid, cn, en), "nameStr": cn, "icon": f"Talent_{tid}",
            "type": tree, "unLock": unlock, "preconditions": pre, "maxLv": max_lv, "cost": cost,
            "plusCost": plus, "sumCost": sum(cost + i * plus for i in range(max_lv)),
            "describeID": texts.at("talentDesc", tid, dcn, den), "describeStr": dcn,
            "typeA": None, "typeB": None, "typeC": None, "typeD": None,
            "ar_paraA": [float(v) for v in par_a], "ar_paraB": [float(v) for v in b], "paraC": None,
            "paraD": None, "showA": show_a, "showB": show_b, "showC": 0, "showD": 0,
        }))
    return rows


def build(texts):
    return {
        "Config/Buffs": buffs(texts),
        "Config/EndlessLevel": endless_level(texts),
        "Config/GameBalance": game_balance(texts),
        "Config/Hints": hints(texts),
        "Config/InputSetings": input_setings(texts),
        "Config/Levels": levels(texts),
        "Config/Scenes": scenes(texts),
        "Config/Story": story(texts),
        "Config/StoryText": story_text(texts),
        "Config/TalentTree": talent_tree(texts),
    }
