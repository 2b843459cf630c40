// The .NET peer of the global save tests: the global save's classes as a .NET program of this
// game would declare them, written and read with mono's BinaryFormatter. The test compiles this
// into the build folder as Ashblade.exe, so its library is the game's: "Ashblade, Version=0.0.0.0, ...".
//
//   mono Ashblade.exe write OUT           OUT: the sample global save (MakeSample)
//   mono Ashblade.exe check IN OUT        read IN, check it is the sample, write it again to OUT
//   mono Ashblade.exe checkdefault IN     read IN, check it equals a new SystemSave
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
      default:
        Console.WriteLine("unknown mode " + args[0]);
        return 2;
    }
    if (failures == 0) Console.WriteLine("OK");
    return failures == 0 ? 0 : 1;
  }
}
