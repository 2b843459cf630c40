#pragma once
// Game-like classes used by the serial tests, the interop test (interop/SampleGame.cs declares
// the same classes in C#) and the benchmark: nested names, an enum, structs inline, lists and
// dictionaries of every kind a slot save uses, a back reference and a two-way linked pair.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/serial/dotnet_collections.hpp"

namespace sample {

/// The library the C# peer is compiled as (mcs -out:SampleGame.exe).
inline constexpr const char* kLibrary = "SampleGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

enum class KeyCode : std::int32_t { None = 0, Space = 32, A = 97, Joy0 = 330 };

struct Point {  // "SampleRoot+Point", a value type
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct Stats {  // "Stats", a value type
  float atk = 0;
  float hp = 0;
  std::string name;
};

struct Treasure;

struct HitAction {                   // "HitAction"
  std::weak_ptr<Treasure> treasure;  // back reference
  std::int32_t id = 0;
  float cd = 0;
};

struct Treasure {  // "Treasure"
  std::int32_t id = 0;
  std::int32_t lv = 0;
  std::shared_ptr<eng::List<std::int32_t>> attrs;
  std::shared_ptr<eng::List<std::shared_ptr<HitAction>>> actions;
  bool cursed = false;
};

struct Link {  // "LevelManager+LinkData"
  std::string name;
  Point pos;
  std::shared_ptr<Link> front;
  std::weak_ptr<Link> back;  // back reference
};

struct SampleRoot {                                        // "SampleRoot"
  enum class Mode : std::int32_t { A = 0, B = 1, C = 2 };  // "SampleRoot+Mode"

  std::int32_t i = 0;
  float f = 0;
  double d = 0;
  std::int64_t l = 0;
  std::uint8_t b = 0;
  bool flag = false;
  std::string text;
  std::optional<std::string> maybe;
  Mode mode = Mode::A;
  Point pt;
  Stats stats;
  std::vector<std::int32_t> ints;
  std::vector<float> floats;
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> strings;
  std::vector<KeyCode> keys;
  std::vector<std::shared_ptr<Treasure>> treasureArray;
  std::shared_ptr<eng::List<std::int32_t>> intList;
  std::shared_ptr<eng::List<std::shared_ptr<Treasure>>> treasureList;
  std::shared_ptr<eng::Dictionary<std::int32_t, std::shared_ptr<Treasure>>> treasureDic;
  std::shared_ptr<eng::Dictionary<std::string, std::string>> names;
  std::shared_ptr<eng::Dictionary<std::int32_t, float>> attrDic;
  std::shared_ptr<eng::Dictionary<std::string, std::vector<std::uint8_t>>> textures;
  std::shared_ptr<eng::Dictionary<std::int32_t, std::shared_ptr<eng::List<std::shared_ptr<Treasure>>>>> bags;
  std::shared_ptr<eng::Dictionary<std::int32_t, std::int32_t>> wallet;
  std::shared_ptr<eng::Dictionary<std::int32_t, std::int32_t>> walletAlias;  // the same object
  std::shared_ptr<eng::Dictionary<std::int32_t, bool>> emptyDic;
  eng::Array2D<bool> grid;
  std::shared_ptr<Link> start;
  std::weak_ptr<SampleRoot> self;  // a cycle back to the root
};

/// Registers every class above (idempotent).
void RegisterSampleTypes();

/// A dictionary after removes and adds, the same steps SampleGame.cs takes in MakeDictOrder().
std::shared_ptr<eng::Dictionary<int, int>> MakeDictOrder();

/// The sample graph, the same values SampleGame.cs builds in MakeSample().
std::shared_ptr<SampleRoot> MakeSample();

/// A graph of about `bytesTarget` bytes on the wire: thousands of small objects and a few large
/// byte arrays (the benchmark's graph; SampleGame.cs builds the same in MakeBig()).
std::shared_ptr<SampleRoot> MakeBig(int treasures, int byteArrays, int byteArraySize);

}  // namespace sample
