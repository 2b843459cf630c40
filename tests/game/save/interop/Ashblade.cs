// The .NET peer of the global save tests: the global save's classes as a .NET program of this
// game would declare them, written and read with mono's BinaryFormatter. The test compiles this
// into the build folder as Ashblade.exe, so its library is the game's: "Ashblade, Version=0.0.0.0, ...".
//
//   mono Ashblade.exe write OUT           OUT: the sample global save (MakeSample)
//   mono Ashblade.exe check IN OUT        read IN, check it is the sample, write it again to OUT
//   mono Ashblade.exe checkdefault IN     read IN, check it equals a new SystemSave
//   mono Ashblade.exe writeslot OUT       OUT: the sample slot save (SlotSample.Make)
//   mono Ashblade.exe checkslot IN OUT    read IN, check it is the sample slot field by field with
//                                         its sharing, write it to OUT
//   mono Ashblade.exe benchslot IN N      read the slot IN, then print the ms of one serialise and
//                                         one deserialise of it, each the mean of N
//   mono Ashblade.exe writeoldslot OUT    OUT: the sample slot without its fusion, talent and run
//                                         parts and with the difficulty -1
//   mono Ashblade.exe checkskill IN OUT   read the skill timeline IN, check it is the sample
//                                         (SkillSample.Make), write it again to OUT
//   mono Ashblade.exe reread IN OUT       read any file of ours IN, write it again to OUT and
//                                         print the root's class
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public enum KeyCode {
  None = 0, Escape = 27, Space = 32, A = 97, C = 99, D = 100, E = 101, F = 102, I = 105, J = 106,
  K = 107, L = 108, M = 109, Q = 113, R = 114, S = 115, W = 119, X = 120, JoystickButton0 = 330
}

public class CFG_Text {
  public enum Languages { CN, EN, JP }
}

[Serializable] public class SystemSetingSaveData {
  [Serializable] public struct ViewSeting { public int viewRate; public bool isFullView; }
  [Serializable] public struct GameSeting { public float bgmVoice; public float eftVoice; }
  [Serializable] public struct InputSeting {
    public KeyCode[] moveKey;
    public KeyCode[] jumpKey;
    public KeyCode[] dashKey;
    public KeyCode[] attackKey;
    public KeyCode[] shotKey;
    public KeyCode[] mujutsuKey;
    public KeyCode[] ninjutshKey;
    public KeyCode[] acceptKey;
    public KeyCode[] interactKey;
    public KeyCode[] cancelKey;
    public KeyCode[] pauseKey;
    public KeyCode[] mapKey;
    public KeyCode[] extractKey;
    public KeyCode[] resetGame;
    public KeyCode[] upArrow;
    public KeyCode[] nextArrow;
    public bool isChangeRTLT;
  }
  public ViewSeting viewSeting;
  public GameSeting gameSeting;
  public InputSeting inputSeting;
  public CFG_Text.Languages languages;

  static KeyCode Pad(int n) { return (KeyCode)(330 + n); }

  public SystemSetingSaveData() {
    gameSeting.bgmVoice = 0.5f;
    gameSeting.eftVoice = 0.5f;
    inputSeting.moveKey = new KeyCode[] { KeyCode.W, KeyCode.D, KeyCode.S, KeyCode.A };
    inputSeting.jumpKey = new KeyCode[] { KeyCode.K, Pad(0), Pad(1) };
    inputSeting.dashKey = new KeyCode[] { KeyCode.Space, Pad(1), Pad(2) };
    inputSeting.attackKey = new KeyCode[] { KeyCode.J, Pad(2), Pad(0) };
    inputSeting.shotKey = new KeyCode[] { KeyCode.L, Pad(3), Pad(3) };
    inputSeting.mujutsuKey = new KeyCode[] { KeyCode.Q, KeyCode.Q, Pad(6) };
    inputSeting.ninjutshKey = new KeyCode[] { KeyCode.E, KeyCode.E, Pad(7) };
    inputSeting.acceptKey = new KeyCode[] { KeyCode.J, Pad(0), Pad(2) };
    inputSeting.interactKey = new KeyCode[] { KeyCode.F, Pad(5), Pad(5) };
    inputSeting.cancelKey = new KeyCode[] { KeyCode.K, Pad(1), Pad(1) };
    inputSeting.pauseKey = new KeyCode[] { KeyCode.Escape, Pad(7), Pad(9) };
    inputSeting.mapKey = new KeyCode[] { KeyCode.M, Pad(6), Pad(8) };
    inputSeting.extractKey = new KeyCode[] { KeyCode.C, Pad(4), Pad(4) };
    inputSeting.resetGame = new KeyCode[] { KeyCode.R, Pad(7), Pad(9) };
    inputSeting.upArrow = new KeyCode[] { KeyCode.Q, Pad(4), Pad(4) };
    inputSeting.nextArrow = new KeyCode[] { KeyCode.E, Pad(5), Pad(5) };
  }
}

[Serializable] public class SystemSave {
  [Serializable] public class SaveData { public int index = -1; public bool isBattle; }
  [Serializable] public class UseData { public string playTime = ""; public int maxLevel = -1; public int fusionNum; public float gameVer; }

  public SystemSetingSaveData systemSetingSaveData = new SystemSetingSaveData();
  public int selectSaveDataIndex;
  public Dictionary<int, SaveData> saveDic = new Dictionary<int, SaveData>();
  public Dictionary<int, bool> useState = new Dictionary<int, bool>();
  public Dictionary<int, UseData> useDic = new Dictionary<int, UseData>();
}


// ---- the slot save, as the game's .NET classes

[Serializable] public class MyVector3 {
  public float x, y, z;
  public MyVector3() {}
  public MyVector3(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
}
[Serializable] public struct POINT { public int x, y; }
[Serializable] public struct Datas {
  public float atk, atkDMG, mgc, mgcDMG, spd, hp, mp, hpMax, mpMax;
  public string name;
}

namespace CFGName {
  [Serializable] public class MonsterSkills {
    public int id; public string name = ""; public float pct; public string fileName = ""; public float power;
    public int bulletID; public float speed; public int mpCost; public float cd; public float[] bulletPos;
    public string describe = ""; public bool useCache; public bool useLock; public string ai = ""; public float[] aiPars;
    public string[] conditions; public float[] condPar; public string aiReamke = "";
  }
  [Serializable] public class TreasuresSkill {
    public int id; public int nameID; public string nameStr = ""; public string icon = ""; public string animeName = "";
    public string @template = ""; public float[] pos; public float cd; public float cost; public bool isInvert;
    public int describeId; public string describeStr = ""; public int[] dmgUseWord;
    public int[] typeA, typeB, typeC, typeD;
    public float paraA, paraB, paraC, paraD, upA, upB, upC, upD, maxA, maxB, maxC, maxD;
    public int checkA, checkB, checkC, checkD, showA, showB, showC, showD;
  }
}

[Serializable] public class SkillBase {
  public float nowCD; public int lv = 1; public CFGName.MonsterSkills monsterSkill; public CFGName.TreasuresSkill treasuresSkill;
  public float effectRate = 1;
}

[Serializable] public class BattleBuff {
  public enum BuffType { 增益 = 0, 减益 = 1 }
  public int creatorUID = -1; public Datas creatorData; public int id; public string name = ""; public string icon = "";
  public string[] datas; public float duration; public float maxDuration; public string details = ""; public int exCount;
  public BuffType buffType; public string pos = ""; public string eft = ""; public float[] posV; public float[] rotV;
  public float pct = 1; public bool isOver; public int overCount; public float timeCount; public bool isTimeCount;
  public int type; public int buffSubType;
}

[Serializable] public class EntityData {
  public Datas charData; public Datas battleDatas; public int eid = -1; public int uid;
  public List<BattleBuff> buffList = new List<BattleBuff>(); public List<SkillBase> skillList = new List<SkillBase>();
}

[Serializable] public class BulletData {
  public int lv; public int id; public float size = 1; public bool isCharge; public float shotSpd;
  public MyVector3 bulletPos = new MyVector3();
}

[Serializable] public class PlayerData {
  public float np; public float npMax = 100; public int lv; public Datas playerData; public BulletData bulletData;
  public Dictionary<int, SkillBase> _skillDic = new Dictionary<int, SkillBase>(); public int reviveCount;
  public List<BattleBuff> buffList = new List<BattleBuff>();
}

[Serializable] public class CompositeDataBase {
  [Serializable] public class DataBody {
    public int id = -1; public int describeID; public int[] typeA, typeB, typeC, typeD;
    public float paraA, paraB, paraC, paraD, upA, upB, upC, upD; public float[] ar_paraA, ar_paraB;
    public float maxA, maxB, maxC, maxD; public int checkA, checkB, checkC, checkD, showA, showB, showC, showD;
    public float plusRate;
  }
  public DataBody data = new DataBody();
  public int lv;
}
[Serializable] public class TreasuresDashData : CompositeDataBase {}

[Serializable] public class TreasuresAttr {
  public Dictionary<int, float> attrDic = new Dictionary<int, float>();
  public TreasuresAttr() { for (int i = 0; i < 30; ++i) attrDic.Add(i, 0); }
}

[Serializable] public class HitActionData {
  public TreasuresData treasuresData; public int id; public int lv; public bool isNewLv; public float cd; public int count;
  public float maxCD;
}

[Serializable] public class TreasuresData {
  public int id; public int lv; public int inherentID; public TreasuresAttr attr;
  public List<int> attrIDList = new List<int>(); public List<int> attrStateList = new List<int>();
  public List<TreasuresDashData> dashList = new List<TreasuresDashData>();
  public List<HitActionData> hitActionDataList = new List<HitActionData>();
  public bool isDamnation; public int damnationIndex; public bool isReLifeItem;
}

public class LevelManager {
  public enum DirEnums { FRONT = 0, TOP = 1, DOWN = 2, BACK = 3 }
  [Serializable] public class NodeData { public DirEnums type; public MyVector3 aPos; public MyVector3 bPos; }
  [Serializable] public class TileData {
    public string name = ""; public MyVector3 size;
    public List<NodeData> front = new List<NodeData>(), top = new List<NodeData>(), down = new List<NodeData>(), back = new List<NodeData>();
  }
  [Serializable] public class LinkData {
    public TileData tileData; public POINT pos; public LinkData front, top, down, back; public MyVector3 locaPos; public MyVector3 diff;
    public bool isCreate;
  }
}

[Serializable] public class TreasuresSaveData {
  public Dictionary<int, TreasuresData> treasureDic = new Dictionary<int, TreasuresData>();
  public TreasuresAttr treasuresAttr = new TreasuresAttr();
  public List<HitActionData> hitActList = new List<HitActionData>();
  public int uidCount; public int chestUidCount;
}

[Serializable] public class LevelSaveData {
  [Serializable] public class ExtractData { public HitActionData hitAction; public TreasuresAttr attr; public TreasuresDashData dashData; }
  [Serializable] public class CharacterData {
    public float alertRange = 5, patroMin = -10, patroMax = 10; public bool isFrozen; public EntityData entityData;
    public MyVector3 pos = new MyVector3(); public MyVector3 scl = new MyVector3();
  }
  [Serializable] public class ChestData {
    public TreasuresData treasuresData; public MyVector3 pos = new MyVector3(); public int uid; public bool isOpen; public float timeChest;
  }
  [Serializable] public class TreasuresEntityData {
    public TreasuresData treasuresData; public MyVector3 pos = new MyVector3(); public int uid; public bool isGoods;
  }
  [Serializable] public class DoorSwitchData { public int uid; public bool isOn; }

  public TreasuresData relifeTreasures; public int monsterCount; public int shopRefCount = 1; public float gameTime;
  public bool isCreateBoss; public List<ExtractData> extractList = new List<ExtractData>(); public Datas playerBattleData;
  public Dictionary<int, int> assetDic; public string secenName = ""; public float demonBlod;
  public List<CharacterData> characterList = new List<CharacterData>(); public List<ChestData> chestList = new List<ChestData>();
  public List<TreasuresEntityData> treasuresList = new List<TreasuresEntityData>();
  public List<DoorSwitchData> doorSwitchList = new List<DoorSwitchData>(); public LevelManager.LinkData startLink;
  public List<int> portalList = new List<int>(); public Dictionary<string, MyVector3> sizeDic = new Dictionary<string, MyVector3>();
  public Dictionary<string, byte[]> textureSaveDic = new Dictionary<string, byte[]>();
}

[Serializable] public class FlagSaveData { public Dictionary<string, int> flags = new Dictionary<string, int>(); }
[Serializable] public class UserSaveData { public int _gameBalance; public int unLockGameBalance; }
[Serializable] public class FusionSaveData {
  public Dictionary<int, TreasuresData> treasureEquipDic = new Dictionary<int, TreasuresData>();
  public Dictionary<int, List<TreasuresData>> treasureBagDic = new Dictionary<int, List<TreasuresData>>();
}
[Serializable] public class TalentTreeSaveData {
  public Dictionary<int, int> talentDic = new Dictionary<int, int>(); public Dictionary<int, int> talentLvDic = new Dictionary<int, int>();
}
[Serializable] public class RunTimeSaveData {
  public enum GameMode { normal = 0, endlees = 1, speedRun = 2 }
  public int nowWave; public int maxWave; public float countDown; public GameMode gameMode; public int layerCount;
}

[Serializable] public class SaveManager {
  public PlayerData playerData = new PlayerData(); public TreasuresSaveData treasuresSaveData = new TreasuresSaveData();
  public LevelSaveData levelSaveData = new LevelSaveData(); public FlagSaveData flagSaveData = new FlagSaveData();
  public UserSaveData userSaveData = new UserSaveData(); public FusionSaveData fusionSaveData = new FusionSaveData();
  public TalentTreeSaveData talentTreeSaveData = new TalentTreeSaveData(); public RunTimeSaveData runTimeSaveData = new RunTimeSaveData();
}

// Keep in step with MakeSlotSample in slot_test_util.hpp.
public static class SlotSample {
  static TreasuresData Treasure(int id, int lv) {
    var t = new TreasuresData { id = id, lv = lv, inherentID = 4, attr = new TreasuresAttr() };
    t.attr.attrDic[3] = 0.25f;
    t.attrIDList.AddRange(new[] { 3, 5 });
    t.attrStateList.AddRange(new[] { 0, 3 });
    t.isDamnation = true;
    t.damnationIndex = 1;
    var dash = new TreasuresDashData { lv = lv };
    dash.data.id = 11;
    dash.data.typeA = new[] { 1, 2 };
    dash.data.paraB = 1.5f;
    dash.data.ar_paraA = new[] { 0.5f, 0.75f };
    dash.data.plusRate = 0.1f;
    t.dashList.Add(dash);
    t.hitActionDataList.Add(new HitActionData { treasuresData = t, id = 300 + id, lv = 2, isNewLv = true, cd = 1.25f, count = 3, maxCD = 4 });
    return t;
  }
  static BattleBuff Buff(int id) {
    var b = new BattleBuff { creatorUID = 2, id = id, name = "中毒", icon = "Buff_" + id, datas = new[] { "HP(-5%)", "ATK(10)" },
                             duration = 3.5f, maxDuration = 5, details = "每秒失去生命", exCount = 1, buffType = BattleBuff.BuffType.减益,
                             pos = "Head", eft = "SEF_Poison", posV = new float[] { 0, 1, 0 }, isOver = true, overCount = 2,
                             timeCount = 0.5f, isTimeCount = true, type = 1, buffSubType = 3 };
    b.creatorData.atk = 7;
    b.creatorData.name = "史莱姆";
    return b;
  }
  static SkillBase MonsterSkill(int id) {
    var row = new CFGName.MonsterSkills { id = id, name = "火球", pct = 1.5f, bulletPos = new[] { 0.5f, 1f }, conditions = new[] { "HP<50", "" }, ai = "Near" };
    return new SkillBase { monsterSkill = row, nowCD = 2 };
  }
  static SkillBase PlayerSkill(int id, int lv) {
    var row = new CFGName.TreasuresSkill { id = id, nameStr = "居合", @template = "Skill_" + id, pos = new float[] { 1, 0 }, cd = 6,
                                           dmgUseWord = new[] { 5 }, typeB = new[] { 8, 13 }, paraA = 2.5f, upD = 0.5f, maxC = 9, checkA = 1, showD = 3 };
    return new SkillBase { treasuresSkill = row, lv = lv, effectRate = 0.5f };
  }
  static LevelManager.LinkData Link(int x, int y, LevelManager.TileData tile) {
    var l = new LevelManager.LinkData { tileData = tile, locaPos = new MyVector3(x * 20, y * 10, 0), diff = new MyVector3(0.5f, 0, 0), isCreate = x == 0 };
    l.pos.x = x;
    l.pos.y = y;
    return l;
  }

  public static SaveManager Make() {
    var s = new SaveManager();
    var p = s.playerData;
    p.np = 42.5f; p.npMax = 120; p.lv = 7;
    p.playerData.hpMax = 150; p.playerData.name = "忍者";
    p.bulletData = new BulletData { lv = 2, id = 1001, size = 1.5f, isCharge = true, shotSpd = 25, bulletPos = new MyVector3(0.5f, 0.9f, 0) };
    p._skillDic.Add(0, PlayerSkill(2001, 3));
    p._skillDic.Add(2, PlayerSkill(3005, 1));
    p.reviveCount = 1;
    p.buffList.Add(Buff(6));

    var ts = s.treasuresSaveData;
    var weapon = Treasure(2001, 3);
    var ninjutsu = Treasure(3005, 1);
    ts.treasureDic.Add(0, weapon);
    ts.treasureDic.Add(2, ninjutsu);
    ts.treasuresAttr.attrDic[13] = 0.1f;
    ts.hitActList.Add(weapon.hitActionDataList[0]);
    ts.hitActList.Add(ninjutsu.hitActionDataList[0]);
    ts.uidCount = 12; ts.chestUidCount = 4;

    var f = s.fusionSaveData;
    var carried = Treasure(2002, 5);
    f.treasureBagDic.Add(0, new List<TreasuresData> { carried, Treasure(2003, 0) });
    f.treasureBagDic.Add(4, new List<TreasuresData>());
    f.treasureEquipDic.Add(0, carried);

    var l = s.levelSaveData;
    l.monsterCount = 6; l.shopRefCount = 2; l.gameTime = 321.5f; l.isCreateBoss = true;
    l.extractList.Add(new LevelSaveData.ExtractData { hitAction = weapon.hitActionDataList[0], attr = new TreasuresAttr(), dashData = weapon.dashList[0] });
    l.playerBattleData.atk = 33; l.playerBattleData.hp = 120;
    l.assetDic = new Dictionary<int, int> { { 0, 1234 }, { 1, 56 }, { 2, 0 } };
    l.secenName = "TestStage";
    l.demonBlod = 40;
    var playerEntity = new EntityData { eid = -1, uid = 0, buffList = p.buffList };
    playerEntity.battleDatas.hp = 99;
    l.characterList.Add(new LevelSaveData.CharacterData { entityData = playerEntity, pos = new MyVector3(-4.5f, -3, 0), scl = new MyVector3(1, 1, 1) });
    var slimeEntity = new EntityData { eid = 101, uid = 1 };
    slimeEntity.charData.name = "史莱姆";
    slimeEntity.battleDatas.hp = -3;
    slimeEntity.buffList.Add(Buff(3));
    slimeEntity.skillList.Add(MonsterSkill(501));
    slimeEntity.skillList.Add(new SkillBase());
    l.characterList.Add(new LevelSaveData.CharacterData { alertRange = 6, patroMin = -2, patroMax = 3, isFrozen = true, entityData = slimeEntity,
                                                          pos = new MyVector3(2, -3.5f, 0), scl = new MyVector3(-1, 1, 1) });
    l.chestList.Add(new LevelSaveData.ChestData { treasuresData = Treasure(4001, 2), pos = new MyVector3(8, -3, 0), uid = 3, timeChest = 12.5f });
    l.treasuresList.Add(new LevelSaveData.TreasuresEntityData { treasuresData = Treasure(5001, 1), pos = new MyVector3(1, 2, 0), uid = 7, isGoods = true });
    l.doorSwitchList.Add(new LevelSaveData.DoorSwitchData { uid = 2, isOn = true });

    var tile = new LevelManager.TileData { name = "Room_开始", size = new MyVector3(20, 10, 0) };
    tile.top.Add(new LevelManager.NodeData { type = LevelManager.DirEnums.TOP, aPos = new MyVector3(1, 10, 0), bPos = new MyVector3(3, 10, 0) });
    tile.front.Add(new LevelManager.NodeData());
    var other = new LevelManager.TileData { name = "Room_B" };
    var a = Link(0, 0, tile);
    var b = Link(1, 0, tile);
    var c = Link(1, 1, other);
    a.front = b; b.back = a;
    b.top = c; c.down = b;
    l.startLink = a;
    l.portalList.AddRange(new[] { 3, 4 });
    l.sizeDic.Add("Map_1", new MyVector3(50, 50, 0));
    l.textureSaveDic.Add("Map_1", new byte[] { 0x89, (byte)'P', (byte)'N', (byte)'G', 0, 255 });

    s.flagSaveData.flags.Add("见过师父", 1);
    s.flagSaveData.flags.Add("", 0);
    s.userSaveData._gameBalance = 2;
    s.userSaveData.unLockGameBalance = 3;
    s.talentTreeSaveData.talentDic.Add(101, 1);
    s.talentTreeSaveData.talentDic.Add(207, 2);
    s.talentTreeSaveData.talentLvDic.Add(0, 1);
    s.talentTreeSaveData.talentLvDic.Add(1, 2);
    var r = s.runTimeSaveData;
    r.nowWave = 1; r.maxWave = 2; r.countDown = -1; r.gameMode = RunTimeSaveData.GameMode.endlees; r.layerCount = 12;
    return s;
  }

  // What reading must keep shared: the objects the live game holds in two places.
  public static List<string> SharingFaults(SaveManager s) {
    var faults = new List<string>();
    var l = s.levelSaveData;
    if (!ReferenceEquals(s.playerData.buffList, l.characterList[0].entityData.buffList)) faults.Add("buff list");
    if (!ReferenceEquals(s.fusionSaveData.treasureBagDic[0][0], s.fusionSaveData.treasureEquipDic[0])) faults.Add("fusion treasure");
    var weapon = s.treasuresSaveData.treasureDic[0];
    if (!ReferenceEquals(s.treasuresSaveData.hitActList[0], weapon.hitActionDataList[0])) faults.Add("hit action");
    if (!ReferenceEquals(weapon.hitActionDataList[0].treasuresData, weapon)) faults.Add("hit action's treasure");
    var a = l.startLink; var b = a.front; var c = b.top;
    if (!ReferenceEquals(b.back, a) || !ReferenceEquals(c.down, b)) faults.Add("links");
    if (!ReferenceEquals(a.tileData, b.tileData)) faults.Add("tile");
    return faults;
  }
}

// ---- the skill timeline files, as the game's .NET classes

public enum ActionName { 无 = 0, 通过 = 1, 暂停 = 2 }
[Serializable] public class KeyActionData { public bool isPlay; public string groupName = ""; public ActionName action; }
[Serializable] public class SkillEffect {
  public bool isCreate; public string effect; public string nodePath; public MyVector3 point; public MyVector3 rotation;
  public MyVector3 localScale = new MyVector3(1, 1, 1); public int delFrame;
}
[Serializable] public class SkillAction {
  public string groupName = "0"; public int loopCount; public float cdCount; public float cd = 1; public int num = 1;
  public int loop = 1; public string bullet; public string nodePath; public MyVector3 point; public MyVector3 scale;
  public MyVector3 rotation;
}
[Serializable] public class SkilKeyFrame {
  public bool isEx; public string lines = ""; public int frame; public float speed = 1; public string actName;
  public int isHit; public float dmgPct; public MyVector3 bodyTransform = new MyVector3(); public int bodyEndFramel;
  public MyVector3 hitTransform = new MyVector3(); public int hitEndFramel; public float shake;
  public List<SkillEffect> skillEffects = new List<SkillEffect>();
  public List<SkillAction> skillAction = new List<SkillAction>();
  public List<SkillEffect> hitEffects = new List<SkillEffect>();
  public List<KeyActionData> keyAction = new List<KeyActionData>();
}
[Serializable] public class SkillData {
  public enum TargetType { 敌人 = 0, 友军 = 1 }
  public enum SkillType { 单体 = 0, 群体 = 1, 环绕 = 2, 方向 = 3 }
  public enum RangeType { 普通 = 0, 回缩 = 1, 找墙 = 2, 最远 = 3, 二次选中 = 4, 范围后 = 5, 拉回 = 6 }
  public bool isNew; public List<string> groupList = new List<string>(); public List<SkilKeyFrame> keyList = new List<SkilKeyFrame>();
  public int maxFrame = 100; public string skillName = ""; private MyVector3 skillRange = new MyVector3();
  public bool isMove; public bool isSelf; public RangeType rangeType; public MyVector3 attackRange = new MyVector3();
  public MyVector3 skillEndPoint = new MyVector3(-1, -1, -1); public bool[,] isHurt; public TargetType targetType;
  public int minRange; public SkillType skillType;
  public void SetRange(MyVector3 v) { skillRange = v; }
}

// Keep in step with MakeSample in skill_timeline_test.cpp, with the group command stopped.
public static class SkillSample {
  public static SkillData Make() {
    var d = new SkillData { isNew = true, maxFrame = 42, skillName = "Sample", isSelf = true };
    d.groupList.AddRange(new[] { "0", "火" });
    d.SetRange(new MyVector3(1, 2, 3));
    d.rangeType = SkillData.RangeType.拉回;
    d.attackRange = new MyVector3(4.5f, 0, -1);
    d.isHurt = new bool[2, 3];
    d.isHurt[0, 1] = true;
    d.isHurt[1, 2] = true;
    d.targetType = SkillData.TargetType.友军;
    d.minRange = 3;
    d.skillType = SkillData.SkillType.方向;
    var key = new SkilKeyFrame { isEx = true, lines = "斩", frame = 12, speed = 0.5f, actName = "Attack", isHit = 1,
                                 dmgPct = 1.25f, bodyTransform = new MyVector3(0, 1, 0), bodyEndFramel = 20, shake = 2 };
    key.skillEffects.Add(new SkillEffect { isCreate = true, effect = "Eft_Fire", point = new MyVector3(1, 0, 0), delFrame = 30 });
    key.hitEffects.Add(new SkillEffect());
    key.skillAction.Add(new SkillAction { groupName = "火", num = 3, bullet = "Bullet_1", rotation = new MyVector3(0, 0, 90) });
    key.keyAction.Add(new KeyActionData { isPlay = false, groupName = "火", action = ActionName.暂停 });
    d.keyList.Add(key);
    d.keyList.Add(new SkilKeyFrame());
    return d;
  }

  // Every field of `a` and `b`, private ones too, compared deeply; the paths that differ.
  public static void Compare(object a, object b, string path, List<string> faults) { GraphCompare.Compare(a, b, path, faults); }
}

// Two object graphs field by field: every instance field, list item, array element and
// dictionary entry (in order); a pair of objects already being compared is not entered again, so
// cycles (a hit action's treasure, linked rooms) end.
public static class GraphCompare {
  sealed class PairComparer : IEqualityComparer<KeyValuePair<object, object>> {
    public bool Equals(KeyValuePair<object, object> x, KeyValuePair<object, object> y) {
      return ReferenceEquals(x.Key, y.Key) && ReferenceEquals(x.Value, y.Value);
    }
    public int GetHashCode(KeyValuePair<object, object> p) {
      return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(p.Key) * 31 +
             System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(p.Value);
    }
  }

  public static void Compare(object a, object b, string path, List<string> faults) {
    Compare(a, b, path, faults, new HashSet<KeyValuePair<object, object>>(new PairComparer()));
  }

  static void Compare(object a, object b, string path, List<string> faults, HashSet<KeyValuePair<object, object>> seen) {
    if (a == null || b == null) { if (a != b) faults.Add(path + " null"); return; }
    var t = a.GetType();
    if (t != b.GetType()) { faults.Add(path + " type"); return; }
    if (t.IsPrimitive || t.IsEnum || a is string) { if (!a.Equals(b)) faults.Add(path + " " + a + " != " + b); return; }
    if (!t.IsValueType && !seen.Add(new KeyValuePair<object, object>(a, b))) return;
    if (a is Array x) {
      var y = (Array)b;
      if (x.Rank != y.Rank) { faults.Add(path + " rank"); return; }
      for (int r = 0; r < x.Rank; ++r) if (x.GetLength(r) != y.GetLength(r)) { faults.Add(path + " length"); return; }
      var ea = x.GetEnumerator(); var eb = y.GetEnumerator(); int i = 0;
      while (ea.MoveNext() && eb.MoveNext()) Compare(ea.Current, eb.Current, path + "[" + i++ + "]", faults, seen);
      return;
    }
    if (a is System.Collections.IList la) {
      var lb = (System.Collections.IList)b;
      if (la.Count != lb.Count) { faults.Add(path + " count"); return; }
      for (int i = 0; i < la.Count; ++i) Compare(la[i], lb[i], path + "[" + i + "]", faults, seen);
      return;
    }
    if (a is System.Collections.IDictionary da) {
      var db = (System.Collections.IDictionary)b;
      if (da.Count != db.Count) { faults.Add(path + " count"); return; }
      var ea = da.GetEnumerator(); var eb = db.GetEnumerator(); int i = 0;
      while (ea.MoveNext() && eb.MoveNext()) {
        Compare(ea.Key, eb.Key, path + "{" + i + "}.key", faults, seen);
        Compare(ea.Value, eb.Value, path + "{" + i + "}", faults, seen);
        ++i;
      }
      return;
    }
    foreach (var f in t.GetFields(System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.Public |
                                  System.Reflection.BindingFlags.NonPublic))
      Compare(f.GetValue(a), f.GetValue(b), path + "." + f.Name, faults, seen);
  }
}

public static class Program {
  static int failures;

  static void Expect(bool ok, string what) {
    if (!ok) { Console.WriteLine("FAIL " + what); failures++; }
  }

  // Keep in step with MakeSample in system_save_test.cpp.
  public static SystemSave MakeSample() {
    var s = new SystemSave();
    s.selectSaveDataIndex = 3;
    var set = s.systemSetingSaveData;
    set.viewSeting.viewRate = 2;
    set.viewSeting.isFullView = true;
    set.gameSeting.bgmVoice = 0.25f;
    set.gameSeting.eftVoice = 1f;
    set.inputSeting.moveKey = new KeyCode[] { KeyCode.I, KeyCode.L, KeyCode.K, KeyCode.J };
    set.inputSeting.attackKey[0] = KeyCode.X;
    set.inputSeting.jumpKey[2] = (KeyCode)340;
    set.inputSeting.isChangeRTLT = true;
    set.languages = CFG_Text.Languages.EN;
    s.saveDic.Add(3, new SystemSave.SaveData { index = 3, isBattle = true });
    s.saveDic.Add(0, new SystemSave.SaveData { index = 0, isBattle = false });
    s.useState.Add(3, true);
    s.useDic.Add(0, new SystemSave.UseData { playTime = "2024/01/02 03:04", maxLevel = 2, fusionNum = 1, gameVer = 0.97f });
    s.useDic.Add(3, new SystemSave.UseData { gameVer = 0.97f });
    return s;
  }

  static bool SameKeys(KeyCode[] a, KeyCode[] b) {
    if (a == null || b == null || a.Length != b.Length) return false;
    for (int i = 0; i < a.Length; ++i) if (a[i] != b[i]) return false;
    return true;
  }

  static void SameSettings(SystemSetingSaveData a, SystemSetingSaveData b) {
    Expect(a.viewSeting.viewRate == b.viewSeting.viewRate && a.viewSeting.isFullView == b.viewSeting.isFullView, "viewSeting");
    Expect(a.gameSeting.bgmVoice == b.gameSeting.bgmVoice && a.gameSeting.eftVoice == b.gameSeting.eftVoice, "gameSeting");
    var x = a.inputSeting; var y = b.inputSeting;
    Expect(SameKeys(x.moveKey, y.moveKey), "moveKey");
    Expect(SameKeys(x.jumpKey, y.jumpKey), "jumpKey");
    Expect(SameKeys(x.dashKey, y.dashKey), "dashKey");
    Expect(SameKeys(x.attackKey, y.attackKey), "attackKey");
    Expect(SameKeys(x.shotKey, y.shotKey), "shotKey");
    Expect(SameKeys(x.mujutsuKey, y.mujutsuKey), "mujutsuKey");
    Expect(SameKeys(x.ninjutshKey, y.ninjutshKey), "ninjutshKey");
    Expect(SameKeys(x.acceptKey, y.acceptKey), "acceptKey");
    Expect(SameKeys(x.interactKey, y.interactKey), "interactKey");
    Expect(SameKeys(x.cancelKey, y.cancelKey), "cancelKey");
    Expect(SameKeys(x.pauseKey, y.pauseKey), "pauseKey");
    Expect(SameKeys(x.mapKey, y.mapKey), "mapKey");
    Expect(SameKeys(x.extractKey, y.extractKey), "extractKey");
    Expect(SameKeys(x.resetGame, y.resetGame), "resetGame");
    Expect(SameKeys(x.upArrow, y.upArrow), "upArrow");
    Expect(SameKeys(x.nextArrow, y.nextArrow), "nextArrow");
    Expect(x.isChangeRTLT == y.isChangeRTLT, "isChangeRTLT");
    Expect(a.languages == b.languages, "languages");
  }

  static void Same(SystemSave a, SystemSave b) {
    Expect(a.systemSetingSaveData != null, "settings present");
    if (a.systemSetingSaveData != null) SameSettings(a.systemSetingSaveData, b.systemSetingSaveData);
    Expect(a.selectSaveDataIndex == b.selectSaveDataIndex, "selectSaveDataIndex");
    var saveKeys = new List<int>(a.saveDic.Keys);
    var wantSaveKeys = new List<int>(b.saveDic.Keys);
    Expect(string.Join(",", saveKeys) == string.Join(",", wantSaveKeys), "saveDic keys in order");
    foreach (var k in wantSaveKeys)
      Expect(a.saveDic.ContainsKey(k) && a.saveDic[k].index == b.saveDic[k].index && a.saveDic[k].isBattle == b.saveDic[k].isBattle, "saveDic " + k);
    Expect(a.useState.Count == b.useState.Count, "useState count");
    foreach (var kv in b.useState) Expect(a.useState.ContainsKey(kv.Key) && a.useState[kv.Key] == kv.Value, "useState " + kv.Key);
    var useKeys = new List<int>(a.useDic.Keys);
    var wantUseKeys = new List<int>(b.useDic.Keys);
    Expect(string.Join(",", useKeys) == string.Join(",", wantUseKeys), "useDic keys in order");
    foreach (var k in wantUseKeys) {
      if (!a.useDic.ContainsKey(k)) { Expect(false, "useDic " + k); continue; }
      var u = a.useDic[k]; var w = b.useDic[k];
      Expect(u.playTime == w.playTime && u.maxLevel == w.maxLevel && u.fusionNum == w.fusionNum && u.gameVer == w.gameVer, "useDic " + k);
    }
  }

  static byte[] Serialize(object o) {
    var ms = new MemoryStream();
    new BinaryFormatter().Serialize(ms, o);
    return ms.ToArray();
  }

  static SystemSave Read(string path) {
    return (SystemSave)new BinaryFormatter().Deserialize(new MemoryStream(File.ReadAllBytes(path)));
  }

  public static int Main(string[] args) {
    switch (args[0]) {
      case "write":
        File.WriteAllBytes(args[1], Serialize(MakeSample()));
        return 0;
      case "check": {
        var r = Read(args[1]);
        Same(r, MakeSample());
        File.WriteAllBytes(args[2], Serialize(r));
        break;
      }
      case "checkdefault":
        Same(Read(args[1]), new SystemSave());
        break;
      case "writeslot":
        File.WriteAllBytes(args[1], Serialize(SlotSample.Make()));
        return 0;
      case "checkslot": {
        var slot = (SaveManager)new BinaryFormatter().Deserialize(new MemoryStream(File.ReadAllBytes(args[1])));
        foreach (var fault in SlotSample.SharingFaults(slot)) Expect(false, "shared " + fault);
        var faults = new List<string>();
        GraphCompare.Compare(slot, SlotSample.Make(), "slot", faults);
        foreach (var fault in faults) Expect(false, fault);
        File.WriteAllBytes(args[2], Serialize(slot));
        break;
      }
      case "benchslot": {
        var inv = System.Globalization.CultureInfo.InvariantCulture;
        int n = int.Parse(args[2], inv);
        byte[] bytes = File.ReadAllBytes(args[1]);
        var slot = new BinaryFormatter().Deserialize(new MemoryStream(bytes));
        Serialize(slot);
        var sw = System.Diagnostics.Stopwatch.StartNew();
        for (int k = 0; k < n; ++k) bytes = Serialize(slot);
        double ser = sw.Elapsed.TotalMilliseconds / n;
        sw = System.Diagnostics.Stopwatch.StartNew();
        for (int k = 0; k < n; ++k) new BinaryFormatter().Deserialize(new MemoryStream(bytes));
        double de = sw.Elapsed.TotalMilliseconds / n;
        Console.WriteLine(string.Format(inv, "{0:F3} {1:F3}", ser, de));
        return 0;
      }
      case "writeoldslot": {
        var slot = SlotSample.Make();
        slot.fusionSaveData = null;
        slot.talentTreeSaveData = null;
        slot.runTimeSaveData = null;
        slot.userSaveData._gameBalance = -1;
        File.WriteAllBytes(args[1], Serialize(slot));
        return 0;
      }
      case "checkskill": {
        var skill = (SkillData)new BinaryFormatter().Deserialize(new MemoryStream(File.ReadAllBytes(args[1])));
        var faults = new List<string>();
        SkillSample.Compare(skill, SkillSample.Make(), "skill", faults);
        foreach (var fault in faults) Expect(false, fault);
        File.WriteAllBytes(args[2], Serialize(skill));
        break;
      }
      case "reread": {
        var root = new BinaryFormatter().Deserialize(new MemoryStream(File.ReadAllBytes(args[1])));
        File.WriteAllBytes(args[2], Serialize(root));
        Console.WriteLine(root.GetType().Name);
        return 0;
      }
      default:
        Console.WriteLine("unknown mode " + args[0]);
        return 2;
    }
    if (failures == 0) Console.WriteLine("OK");
    return failures == 0 ? 0 : 1;
  }
}
