/*
 * Describes the rows of the monster, skill and player tables for ConfigTable. The static constants
 * name the document and decide which lookups the table offers. On the first successful lookup of a
 * key, ConfigTable creates the struct with its defaults and passes a reader to VisitColumns, which
 * pairs each column name with the field to fill. If the reader reports a failure, the whole row is
 * discarded, so callers never see a half-filled one.
 */
#pragma once
// Row classes of the tables in "Config/Char".
#include <string>
#include <string_view>

#include "game/config/config_types.hpp"
#include "game/config/datas.hpp"

namespace CFGName {

/// A monster kind (key: enemy id; random placement probes ids 0 to Count-1).
struct EnemyData {
  static constexpr std::string_view kFolder = "Config/Char";
  static constexpr std::string_view kName = "EnemyData";
  // Enables Item(int), which looks up the id's decimal text: 7 finds the row with key "7".
  static constexpr bool kIntKey = true;
  // Enables ConfigTable::Count through its requires clause; where this is false, calling Count
  // does not compile.
  static constexpr bool kHasCount = true;

  // Filled from its column like the other fields; the lookup goes by the document's key and never
  // compares it with this value.
  int id = 0;
  int nameID = 0;
  std::string nameStr;
  std::string template_;  // column "template" (a C++ keyword)
  bool isBoss = false;
  bool isRandom = false;
  float gold = 0;
  float atkPct = 0;
  float hpPct = 0;
  float mpMax = 0;
  float attackCD = 0;
  // An array column may hold no value, so test it before reading elements.
  IntArray skills;
  BoolArray skillStoic;
  int attackType = 0;  // 0 melee, 1 ranged, 2 flying
  int rank = 0;
  IntArray secneType;
  std::string remaek;
  Datas datas;

  template <class V>
  void VisitColumns(V& v) {
    // The quoted names belong to the document: a field may be renamed freely, but odd spellings
    // such as "secneType" must match the table.
    v("id", id);
    v("nameID", nameID);
    v("nameStr", nameStr);
    v("template", template_);
    v("isBoss", isBoss);
    v("isRandom", isRandom);
    v("gold", gold);
    v("atkPct", atkPct);
    v("hpPct", hpPct);
    v("mpMax", mpMax);
    v("attackCD", attackCD);
    v("skills", skills);
    v("skillStoic", skillStoic);
    v("attackType", attackType);
    v("rank", rank);
    v("secneType", secneType);
    v("remaek", remaek);
    v("datas", datas);
  }
};

/// Base stats of every monster at one level (key: monster level).
struct MonsterAttr {
  static constexpr std::string_view kFolder = "Config/Char";
  static constexpr std::string_view kName = "MonsterAttr";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int lv = 0;
  int hpMax = 0;
  Datas datas;

  template <class V>
  void VisitColumns(V& v) {
    v("lv", lv);
    v("hpMax", hpMax);
    v("datas", datas);
  }
};

/// A monster skill (key: skill id).
struct MonsterSkills {
  static constexpr std::string_view kFolder = "Config/Char";
  static constexpr std::string_view kName = "MonsterSkills";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  std::string name;
  float pct = 0;
  std::string fileName;
  float power = 0;
  int bulletID = 0;
  float speed = 0;
  int mpCost = 0;
  float cd = 0;
  // May hold no value, as may aiPars, conditions and condPar.
  FloatArray bulletPos;
  std::string describe;
  bool useCache = false;
  bool useLock = false;
  std::string ai;
  FloatArray aiPars;
  TextArray conditions;
  FloatArray condPar;
  std::string aiReamke;

  template <class V>
  void VisitColumns(V& v) {
    // A new field needs its own entry here, or it keeps its default in every row.
    v("id", id);
    v("name", name);
    v("pct", pct);
    v("fileName", fileName);
    v("power", power);
    v("bulletID", bulletID);
    v("speed", speed);
    v("mpCost", mpCost);
    v("cd", cd);
    v("bulletPos", bulletPos);
    v("describe", describe);
    v("useCache", useCache);
    v("useLock", useLock);
    v("ai", ai);
    v("aiPars", aiPars);
    v("conditions", conditions);
    v("condPar", condPar);
    v("aiReamke", aiReamke);
  }
};

/// The player's base stats at one level (key: player level).
struct PlayerData {
  static constexpr std::string_view kFolder = "Config/Char";
  static constexpr std::string_view kName = "PlayerData";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  std::string name;
  int hpMax = 0;
  int mpMax = 0;
  Datas datas;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("name", name);
    v("hpMax", hpMax);
    v("mpMax", mpMax);
    v("datas", datas);
  }
};

}  // namespace CFGName
