// The .NET peer of the serial tests: the same classes as tests/engine/serial/sample_types.hpp,
// written and read with mono's BinaryFormatter. The interop test compiles this into the build
// folder as SampleGame.exe, so its library is "SampleGame, Version=0.0.0.0, ...".
//
//   mono SampleGame.exe write DIR          sample.bin, names.bin and big.bin from MakeSample/MakeBig
//   mono SampleGame.exe check IN OUT       read IN as SampleRoot, check every value, write it to OUT
//   mono SampleGame.exe checknames IN      read IN as Dictionary<string,string>
//   mono SampleGame.exe checkbig IN        read IN as the big graph and check it
//   mono SampleGame.exe floats SEED N      round-trip texts of N pseudo-random floats
//   mono SampleGame.exe doubles SEED N     the same for doubles
//   mono SampleGame.exe dictorder DIR      dictorder.bin: a Dictionary<int,int> after removes and adds
//   mono SampleGame.exe bench N            time N serialisations and deserialisations of MakeBig
//   mono SampleGame.exe writehuge FILE T A FILE from MakeBig with T treasures of A attributes each
//   mono SampleGame.exe benchhuge FILE N   time N reads of FILE each written back, and the peak memory
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public enum KeyCode { None = 0, Space = 32, A = 97, Joy0 = 330 }

[Serializable] public struct Stats { public float atk; public float hp; public string name; }

[Serializable] public class HitAction { public Treasure treasure; public int id; public float cd; }

[Serializable] public class Treasure {
  public int id; public int lv; public List<int> attrs; public List<HitAction> actions; public bool cursed;
}

public class LevelManager {
  [Serializable] public class LinkData {
    public string name; public SampleRoot.Point pos; public LinkData front; public LinkData back;
  }
}

[Serializable] public class SampleRoot {
  [Serializable] public struct Point { public int x; public int y; }
  public enum Mode { A, B, C }
  public int i; public float f; public double d; public long l; public byte b; public bool flag;
  public string text; public string maybe;
  public Mode mode; public Point pt; public Stats stats;
  public int[] ints; public float[] floats; public byte[] bytes; public string[] strings;
  public KeyCode[] keys; public Treasure[] treasureArray;
  public List<int> intList; public List<Treasure> treasureList;
  public Dictionary<int, Treasure> treasureDic; public Dictionary<string, string> names;
  public Dictionary<int, float> attrDic; public Dictionary<string, byte[]> textures;
  public Dictionary<int, List<Treasure>> bags;
  public Dictionary<int, int> wallet; public Dictionary<int, int> walletAlias;
  public Dictionary<int, bool> emptyDic;
  public bool[,] grid;
  public LevelManager.LinkData start;
  public SampleRoot self;
}

public static class Program {
  static int failures;

  static void Expect(bool ok, string what) {
    if (!ok) { Console.WriteLine("FAIL " + what); failures++; }
  }

  static byte[] Serialize(object o) {
    var ms = new MemoryStream();
    new BinaryFormatter().Serialize(ms, o);
    return ms.ToArray();
  }

  static object Deserialize(byte[] bytes) {
    return new BinaryFormatter().Deserialize(new MemoryStream(bytes));
  }

  public static SampleRoot MakeSample() {
    var r = new SampleRoot();
    r.i = int.MinValue; r.f = -0.0f; r.d = double.NaN; r.l = 1234567890123L; r.b = 255; r.flag = true;
    r.text = "中文 text \"quoted\"\n"; r.maybe = null;
    r.mode = SampleRoot.Mode.C;
    r.pt.x = 3; r.pt.y = -4;
    r.stats.atk = 1.5f; r.stats.hp = float.NaN; r.stats.name = "勇者";
    r.ints = new int[] { 1, -2, int.MaxValue };
    r.floats = new float[] { 0.1f, 123456.8125f, float.MaxValue, float.Epsilon, float.NegativeInfinity };
    r.bytes = new byte[] { 0, 1, 2, 255 };
    r.strings = new string[] { "a", "", "中", "a" };
    r.keys = new KeyCode[] { KeyCode.A, KeyCode.Space, KeyCode.Joy0 };
    var t1 = new Treasure { id = 101, lv = 5, attrs = new List<int>(10) { 1, 2, 3 } };
    var h1 = new HitAction { treasure = t1, id = 7, cd = 2.5f };
    t1.actions = new List<HitAction> { h1 };
    var t2 = new Treasure { id = 102, attrs = new List<int>(), cursed = true };
    r.treasureArray = new Treasure[] { t1, null, null, t2 };
    r.intList = new List<int> { 5, 6, 7 };
    r.treasureList = new List<Treasure> { t1, t2, t1 };
    r.treasureDic = new Dictionary<int, Treasure> { { 3, t1 }, { 1, t2 } };
    r.names = new Dictionary<string, string> { { "slime", "Prefabs/Slime" }, { "boss", "Prefabs/Boss" } };
    r.attrDic = new Dictionary<int, float> { { 0, 0.5f }, { 29, -1f } };
    var fog = new byte[64];
    for (int k = 0; k < 64; ++k) fog[k] = (byte)(k * 3);
    r.textures = new Dictionary<string, byte[]> { { "Level_1", fog } };
    r.bags = new Dictionary<int, List<Treasure>> { { 0, new List<Treasure> { t1 } }, { 2, new List<Treasure>() } };
    r.wallet = new Dictionary<int, int> { { 1, 100 }, { 2, 5 } };
    r.walletAlias = r.wallet;
    r.emptyDic = new Dictionary<int, bool>();
    r.grid = new bool[2, 3];
    r.grid[0, 1] = true; r.grid[1, 2] = true;
    var a = new LevelManager.LinkData { name = "A" };
    var b = new LevelManager.LinkData { name = "B" };
    b.pos.x = 1;
    a.front = b; b.back = a;
    r.start = a;
    r.self = r;
    return r;
  }

  public static SampleRoot MakeBig(int treasures, int byteArrays, int byteArraySize, int attributes = 4) {
    var r = new SampleRoot();
    r.text = "big";
    r.treasureList = new List<Treasure>();
    r.treasureDic = new Dictionary<int, Treasure>();
    r.attrDic = new Dictionary<int, float>();
    for (int k = 0; k < 30; ++k) r.attrDic.Add(k, 0.25f * k);
    for (int k = 0; k < treasures; ++k) {
      var t = new Treasure { id = k, lv = k % 6, attrs = new List<int> { k, k + 1, k + 2, k + 3 }, cursed = k % 3 == 0 };
      for (int a = 4; a < attributes; ++a) t.attrs.Add(k + a);
      var h = new HitAction { treasure = t, id = k * 10, cd = 0.5f * (k % 7) };
      t.actions = new List<HitAction> { h };
      r.treasureList.Add(t);
      r.treasureDic.Add(k, t);
    }
    r.textures = new Dictionary<string, byte[]>();
    for (int k = 0; k < byteArrays; ++k) {
      var bytes = new byte[byteArraySize];
      for (int j = 0; j < bytes.Length; ++j) bytes[j] = (byte)((j * 7 + k) & 0xFF);
      r.textures.Add("Level_" + k, bytes);
    }
    return r;
  }

  static bool Bits(float a, float b) { return BitConverter.ToInt32(BitConverter.GetBytes(a), 0) == BitConverter.ToInt32(BitConverter.GetBytes(b), 0); }

  static void Check(SampleRoot r) {
    Expect(r.i == int.MinValue, "i");
    Expect(r.f == 0 && float.IsNegativeInfinity(1 / r.f), "f is -0");
    Expect(double.IsNaN(r.d), "d is NaN");
    Expect(r.l == 1234567890123L && r.b == 255 && r.flag, "l b flag");
    Expect(r.text == "中文 text \"quoted\"\n", "text");
    Expect(r.maybe == null, "maybe is null");
    Expect(r.mode == SampleRoot.Mode.C, "mode");
    Expect(r.pt.x == 3 && r.pt.y == -4, "pt");
    Expect(r.stats.atk == 1.5f && float.IsNaN(r.stats.hp) && r.stats.name == "勇者", "stats");
    Expect(r.ints.Length == 3 && r.ints[0] == 1 && r.ints[1] == -2 && r.ints[2] == int.MaxValue, "ints");
    Expect(r.floats.Length == 5 && Bits(r.floats[0], 0.1f) && Bits(r.floats[1], 123456.8125f) &&
           Bits(r.floats[2], float.MaxValue) && Bits(r.floats[3], float.Epsilon) &&
           float.IsNegativeInfinity(r.floats[4]), "floats");
    Expect(r.bytes.Length == 4 && r.bytes[3] == 255, "bytes");
    Expect(r.strings.Length == 4 && r.strings[0] == "a" && r.strings[1] == "" && r.strings[2] == "中" && r.strings[3] == "a", "strings");
    Expect(r.keys.Length == 3 && r.keys[0] == KeyCode.A && r.keys[1] == KeyCode.Space && r.keys[2] == KeyCode.Joy0, "keys");
    Expect(r.treasureArray.Length == 4 && r.treasureArray[1] == null && r.treasureArray[2] == null, "treasureArray");
    var t1 = r.treasureArray[0];
    var t2 = r.treasureArray[3];
    Expect(t1.id == 101 && t1.lv == 5 && t1.attrs.Count == 3 && t1.attrs[2] == 3 && !t1.cursed, "t1");
    Expect(t1.actions.Count == 1 && ReferenceEquals(t1.actions[0].treasure, t1) && t1.actions[0].id == 7 && t1.actions[0].cd == 2.5f, "t1 hit action");
    Expect(t2.id == 102 && t2.lv == 0 && t2.attrs.Count == 0 && t2.actions == null && t2.cursed, "t2");
    Expect(r.intList.Count == 3 && r.intList[0] == 5 && r.intList[2] == 7, "intList");
    Expect(r.treasureList.Count == 3 && ReferenceEquals(r.treasureList[0], t1) && ReferenceEquals(r.treasureList[1], t2) && ReferenceEquals(r.treasureList[2], t1), "treasureList shares");
    var keys = new List<int>(r.treasureDic.Keys);
    Expect(keys.Count == 2 && keys[0] == 3 && keys[1] == 1 && ReferenceEquals(r.treasureDic[3], t1) && ReferenceEquals(r.treasureDic[1], t2), "treasureDic");
    var names = new List<string>(r.names.Keys);
    Expect(names.Count == 2 && names[0] == "slime" && names[1] == "boss" && r.names["boss"] == "Prefabs/Boss", "names");
    Expect(r.attrDic.Count == 2 && r.attrDic[0] == 0.5f && r.attrDic[29] == -1f, "attrDic");
    Expect(r.textures.Count == 1 && r.textures["Level_1"].Length == 64 && r.textures["Level_1"][63] == 189, "textures");
    var bagKeys = new List<int>(r.bags.Keys);
    Expect(bagKeys.Count == 2 && bagKeys[0] == 0 && bagKeys[1] == 2 && ReferenceEquals(r.bags[0][0], t1) && r.bags[2].Count == 0, "bags");
    Expect(r.wallet.Count == 2 && r.wallet[1] == 100 && r.wallet[2] == 5 && ReferenceEquals(r.wallet, r.walletAlias), "wallet shared");
    Expect(r.emptyDic != null && r.emptyDic.Count == 0, "emptyDic");
    Expect(r.grid.GetLength(0) == 2 && r.grid.GetLength(1) == 3 && r.grid[0, 1] && r.grid[1, 2] && !r.grid[0, 0] && !r.grid[1, 1], "grid");
    Expect(r.start.name == "A" && r.start.back == null && r.start.front.name == "B" && r.start.front.pos.x == 1 &&
           ReferenceEquals(r.start.front.back, r.start) && r.start.front.front == null, "links");
    Expect(ReferenceEquals(r.self, r), "self");
  }

  static void CheckBig(SampleRoot r, int treasures, int byteArrays, int byteArraySize) {
    Expect(r.treasureList.Count == treasures && r.treasureDic.Count == treasures, "big counts");
    for (int k = 0; k < r.treasureList.Count; ++k) {
      var t = r.treasureList[k];
      if (t.id != k || !ReferenceEquals(r.treasureDic[k], t) || !ReferenceEquals(t.actions[0].treasure, t) || t.attrs[3] != k + 3) {
        Expect(false, "big treasure " + k);
        break;
      }
    }
    Expect(r.textures.Count == byteArrays && r.textures["Level_1"].Length == byteArraySize && r.textures["Level_1"][10] == (byte)((70 + 1) & 0xFF), "big textures");
  }

  // Removes and adds past the size where lookups hash; the same steps as the C++ test's.
  public static Dictionary<int, int> MakeDictOrder() {
    var d = new Dictionary<int, int>();
    for (int k = 0; k < 12; ++k) d.Add(k, k * 10);
    d.Remove(3);
    d.Remove(7);
    d.Remove(10);
    d.Add(20, 200);
    d[21] = 210;
    d.Add(22, 220);
    d.Add(23, 230);
    d.Remove(0);
    d[5] = 55;
    d[30] = 300;
    d.Remove(23);
    d.Remove(1);
    d.Remove(2);
    d.Add(40, 400);
    return d;
  }

  // The process's peak resident memory (VmHWM), in MiB.
  static double PeakMiB() {
    foreach (string line in File.ReadAllLines("/proc/self/status"))
      if (line.StartsWith("VmHWM:")) return double.Parse(line.Substring(6).Trim().Split(' ')[0], CultureInfo.InvariantCulture) / 1024.0;
    return 0;
  }

  static ulong state;
  static ulong Next() {
    state = state * 6364136223846793005UL + 1442695040888963407UL;
    return state;
  }

  public static int Main(string[] args) {
    var inv = CultureInfo.InvariantCulture;
    switch (args[0]) {
      case "write":
        File.WriteAllBytes(Path.Combine(args[1], "sample.bin"), Serialize(MakeSample()));
        File.WriteAllBytes(Path.Combine(args[1], "names.bin"), Serialize(MakeSample().names));
        File.WriteAllBytes(Path.Combine(args[1], "big.bin"), Serialize(MakeBig(3000, 4, 131072)));
        return 0;
      case "dictorder":
        File.WriteAllBytes(Path.Combine(args[1], "dictorder.bin"), Serialize(MakeDictOrder()));
        return 0;
      case "check": {
        var r = (SampleRoot)Deserialize(File.ReadAllBytes(args[1]));
        Check(r);
        File.WriteAllBytes(args[2], Serialize(r));
        break;
      }
      case "checknames": {
        var d = (Dictionary<string, string>)Deserialize(File.ReadAllBytes(args[1]));
        var keys = new List<string>(d.Keys);
        Expect(keys.Count == 2 && keys[0] == "slime" && d["slime"] == "Prefabs/Slime" && d["boss"] == "Prefabs/Boss", "names root");
        break;
      }
      case "checkbig":
        CheckBig((SampleRoot)Deserialize(File.ReadAllBytes(args[1])), 3000, 4, 131072);
        break;
      case "floats": {
        state = ulong.Parse(args[1], inv);
        int n = int.Parse(args[2], inv);
        for (int k = 0; k < n; ++k) {
          float f = BitConverter.ToSingle(BitConverter.GetBytes((uint)(Next() >> 32)), 0);
          Console.WriteLine(f.ToString("R", inv));
        }
        return 0;
      }
      case "doubles": {
        state = ulong.Parse(args[1], inv);
        int n = int.Parse(args[2], inv);
        for (int k = 0; k < n; ++k) {
          double d = BitConverter.Int64BitsToDouble((long)Next());
          Console.WriteLine(d.ToString("R", inv));
        }
        return 0;
      }
      case "bench": {
        int n = int.Parse(args[1], inv);
        var big = MakeBig(3000, 4, 131072);
        byte[] bytes = Serialize(big);
        Deserialize(bytes);
        var sw = Stopwatch.StartNew();
        for (int k = 0; k < n; ++k) bytes = Serialize(big);
        double ser = sw.Elapsed.TotalMilliseconds / n;
        sw = Stopwatch.StartNew();
        for (int k = 0; k < n; ++k) Deserialize(bytes);
        double de = sw.Elapsed.TotalMilliseconds / n;
        Console.WriteLine(string.Format(inv, "{0} {1:F3} {2:F3}", bytes.Length, ser, de));
        return 0;
      }
      case "writehuge":
        File.WriteAllBytes(args[1], Serialize(MakeBig(int.Parse(args[2], inv), 0, 0, int.Parse(args[3], inv))));
        return 0;
      case "benchhuge": {
        byte[] bytes = File.ReadAllBytes(args[1]);
        int n = int.Parse(args[2], inv);
        var sw = Stopwatch.StartNew();
        for (int k = 0; k < n; ++k) bytes = Serialize(Deserialize(bytes));
        double round = sw.Elapsed.TotalMilliseconds / n;
        Console.WriteLine(string.Format(inv, "{0} {1:F3} {2:F1}", bytes.Length, round, PeakMiB()));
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
