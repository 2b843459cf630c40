/*
 * Describes each configuration table as a plain row struct that a templated reader can fill
 * without knowing its fields. VisitColumns hands a visitor the column name and a reference to the
 * field, one call per column, while the static constants name the document and its key form.
 * RowReader is such a visitor and finds cells by name, so the quoted strings must equal the member
 * names in the document. The structs check nothing themselves; the visitor decides what an empty
 * or bad cell means.
 */
#pragma once
// Row classes of the tables in "Config": one struct per table, columns in document order.
#include <string>
#include <string_view>

#include "game/config/config_types.hpp"

namespace CFGName {

/// A buff or debuff (key: buff id).
struct Buffs {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "Buffs";
  // True where the key is a number, which is then also the first column; Levels and Scenes are
  // keyed by their name and set it to false.
  static constexpr bool kIntKey = true;
  // True just for Hints and InputSetings, whose keys run from 0 to Count-1; no such range may be
  // assumed for other tables.
  static constexpr bool kHasCount = false;

  // RowReader skips the columns after a failed one, and those fields keep these initial values. A
  // cell that is read but holds empty text does not: an int becomes -2147483648, not 0.
  int id = 0;
  int nameID = 0;
  std::string name;
  std::string icon;
  int buffType = 0;  // sub-kind tested by treasure hit actions
  std::string datas;
  bool isTimeCount = false;
  bool isOver = false;
  float duration = 0;  // seconds; -999 is permanent
  int exCount = 0;
  std::string details;
  int type = 0;  // 0 buff, 1 debuff
  std::string pos;
  std::string eft;
  // Array fields are optional vectors. A cell whose first element is empty text leaves the field
  // without a value, so test for one before indexing.
  FloatArray posV;
  FloatArray rotV;

  // V is a callable with an overload per field type, and the overload picks the conversion. It is
  // passed by reference so that a failure it records carries over to the next call.
  template <class V>
  void VisitColumns(V& v) {
    // With several bad cells RowReader reports the first in this order. A new field needs a call
    // here as well as a member, or it stays at its initial value.
    v("id", id);
    v("nameID", nameID);
    v("name", name);
    v("icon", icon);
    v("buffType", buffType);
    v("datas", datas);
    v("isTimeCount", isTimeCount);
    v("isOver", isOver);
    v("duration", duration);
    v("exCount", exCount);
    v("details", details);
    v("type", type);
    v("pos", pos);
    v("eft", eft);
    v("posV", posV);
    v("rotV", rotV);
  }
};

/// The stage template of the endless layers of one scene type (key: scene type index 1 to 6).
struct EndlessLevel {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "EndlessLevel";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  std::string templateName;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("templateName", templateName);
  }
};

/// One difficulty level (key: difficulty 0 to 5).
struct GameBalance {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "GameBalance";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  float atkRate = 0;
  float hpRate = 0;
  int desc = 0;
  float abnormal = 0;
  std::string descStr;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("atkRate", atkRate);
    v("hpRate", hpRate);
    v("desc", desc);
    v("abnormal", abnormal);
    v("descStr", descStr);
  }
};

/// A loading-screen hint (keys 0 to Count-1).
struct Hints {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "Hints";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = true;

  int id = 0;
  int textId = 0;
  std::string str;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("textId", textId);
    v("str", str);
  }
};

/// A bindable action of the key settings (keys 0 to Count-1, walked in order).
struct InputSetings {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "InputSetings";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = true;

  int id = 0;
  int nameId = 0;
  std::string defKey;
  std::string remake;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("nameId", nameId);
    v("defKey", defKey);
    v("remake", remake);
  }
};

/// A tile room of the level generator (key: room name).
struct Levels {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "Levels";
  static constexpr bool kIntKey = false;
  static constexpr bool kHasCount = false;

  // This text is the key, so the row has no id column; index is an ordinary number column.
  std::string name;
  int index = 0;
  int tileType = 0;
  int sceneType = 0;
  int subType = 0;

  template <class V>
  void VisitColumns(V& v) {
    v("name", name);
    v("index", index);
    v("tileType", tileType);
    v("sceneType", sceneType);
    v("subType", subType);
  }
};

/// A scene (key: scene name, "Level_" + number for the stages).
struct Scenes {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "Scenes";
  static constexpr bool kIntKey = false;
  static constexpr bool kHasCount = false;

  // Stage 12 has the key "Level_12", so a lookup by stage number must build that text first.
  std::string name;
  int sceneNameID = 0;
  std::string typeName;
  int typeId = 0;
  int lv = 0;
  std::string bgm;
  int minX = 0;
  int minY = 0;
  bool isCanCreateBack = false;
  IntArray dirCount;
  int mapBlakPos = 0;
  bool isBlakMap = false;
  int maxCount = 0;
  float maxRate = 0;
  float minDis = 0;

  template <class V>
  void VisitColumns(V& v) {
    v("name", name);
    v("sceneNameID", sceneNameID);
    v("typeName", typeName);
    v("typeId", typeId);
    v("lv", lv);
    v("bgm", bgm);
    v("minX", minX);
    v("minY", minY);
    v("isCanCreateBack", isCanCreateBack);
    v("dirCount", dirCount);
    v("mapBlakPos", mapBlakPos);
    v("isBlakMap", isBlakMap);
    v("maxCount", maxCount);
    v("maxRate", maxRate);
    v("minDis", minDis);
  }
};

/// A story page (key: 100 + 10 x scene type + difficulty).
struct Story {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "Story";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  // Scene type 3 at difficulty 2 gives 100 + 30 + 2 = 132. Difficulties stop at 5, so the keys of
  // neighbouring scene types cannot collide.
  int id = 0;
  int sid = 0;
  int timeLv = 0;
  int strID = 0;
  int nameID = 0;
  std::string name;
  std::string str;
  std::string flagName;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("sid", sid);
    v("timeLv", timeLv);
    v("strID", strID);
    v("nameID", nameID);
    v("name", name);
    v("str", str);
    v("flagName", flagName);
  }
};

/// A dialogue line (key: line id; consecutive ids form a dialogue).
struct StoryText {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "StoryText";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  int textId = 0;
  std::string textStr;
  bool isShake = false;
  std::string charName;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("textId", textId);
    v("textStr", textStr);
    v("isShake", isShake);
    v("charName", charName);
  }
};

/// A talent of the talent tree (key: talent id).
struct TalentTree {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "TalentTree";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  int nameID = 0;
  std::string nameStr;
  std::string icon;
  int type = 0;
  int unLock = 0;
  // RowReader stores either no value or at least one element here, never an empty vector.
  IntArray preconditions;
  int maxLv = 0;
  int cost = 0;
  int plusCost = 0;
  int sumCost = 0;
  int describeID = 0;
  std::string describeStr;
  IntArray typeA, typeB, typeC, typeD;
  // ParamSlotOf does not fit this row: it needs a single paraA with upA and checkA, while the
  // parameters here are arrays.
  FloatArray ar_paraA;
  FloatArray ar_paraB;
  FloatArray paraC;
  FloatArray paraD;
  int showA = 0, showB = 0, showC = 0, showD = 0;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("nameID", nameID);
    v("nameStr", nameStr);
    v("icon", icon);
    v("type", type);
    v("unLock", unLock);
    v("preconditions", preconditions);
    v("maxLv", maxLv);
    v("cost", cost);
    v("plusCost", plusCost);
    v("sumCost", sumCost);
    v("describeID", describeID);
    v("describeStr", describeStr);
    v("typeA", typeA);
    v("typeB", typeB);
    v("typeC", typeC);
    v("typeD", typeD);
    // The ar_ prefix belongs to the column names of A and B but not of C and D; without it the
    // lookup fails as a missing member.
    v("ar_paraA", ar_paraA);
    v("ar_paraB", ar_paraB);
    v("paraC", paraC);
    v("paraD", paraD);
    v("showA", showA);
    v("showB", showB);
    v("showC", showC);
    v("showD", showD);
  }
};

/// A text in each language (key: text id).
struct Text {
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "Text";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  // Each language column must be present and not null, or the row fails; an empty text is accepted
  // and stays empty.
  std::string cn;
  std::string en;
  std::string jp;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("cn", cn);
    v("en", en);
    v("jp", jp);
  }
};

// Tables without a document or columns.
struct Achievement {};
// These have no kName and no VisitColumns, so code that reads rows through them does not compile.
struct ConstConfig {};
struct Flags {};
struct Tiles {};

}  // namespace CFGName
