#pragma once
// Row classes of the tables in "Config/Treasures".
#include <string>
#include <string_view>

#include "game/config/config_types.hpp"

namespace CFGName {

/// A shuriken kind (key: bullet id, the effetID of a shuriken treasure).
struct Bullets {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "Bullets";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  std::string name;
  int capacity = 0;
  float capacityUp = 0;
  float capacityMax = 0;
  float chargeTime = 0;
  int type = 0;
  float pct = 0;
  float upPct = 0;
  float maxPct = 0;
  float power = 0;
  std::string template_;  // column "template"
  float shotSpd = 0;
  FloatArray bulletPos;
  std::string describe;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("name", name);
    v("capacity", capacity);
    v("capacityUp", capacityUp);
    v("capacityMax", capacityMax);
    v("chargeTime", chargeTime);
    v("type", type);
    v("pct", pct);
    v("upPct", upPct);
    v("maxPct", maxPct);
    v("power", power);
    v("template", template_);
    v("shotSpd", shotSpd);
    v("bulletPos", bulletPos);
    v("describe", describe);
  }
};

/// A dash effect (key: dash effect id, 0 to Count-1).
struct DashEffect : SlotBlock {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "DashEffect";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = true;

  int id = 0;
  int describeID = 0;
  std::string describeStr;
  float plusRate = 0;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("describeID", describeID);
    v("describeStr", describeStr);
    v("plusRate", plusRate);
    VisitSlotBlock(v, *this);
  }
};

/// A hit action, the extra skill of a treasure (key: hit action id).
struct HitAction : SlotBlock {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "HitAction";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  int nameID = 0;
  std::string nameStr;
  std::string icon;
  int describeID = 0;
  std::string describeStr;
  float cd = 0;
  bool isDownCD = false;
  int cdType = 0;
  float plusRate = 0;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("nameID", nameID);
    v("nameStr", nameStr);
    v("icon", icon);
    v("describeID", describeID);
    v("describeStr", describeStr);
    v("cd", cd);
    v("isDownCD", isDownCD);
    v("cdType", cdType);
    v("plusRate", plusRate);
    VisitSlotBlock(v, *this);
  }
};

/// A treasure (key: treasure id).
struct Treasures {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "Treasures";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  int tid = 0;
  int nameID = 0;
  std::string nameStr;
  std::string icon;
  std::string triggerType;
  std::string text;
  int type = 0;  // equipment slot: 0 weapon, 1 shuriken, 2 ninjutsu, 3 dash, 4 extra skill, 5
  int qua = 0;
  int effetID = 0;
  int skill = 0;
  int attrID = 0;
  std::string describe;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("tid", tid);
    v("nameID", nameID);
    v("nameStr", nameStr);
    v("icon", icon);
    v("triggerType", triggerType);
    v("text", text);
    v("type", type);
    v("qua", qua);
    v("effetID", effetID);
    v("skill", skill);
    v("attrID", attrID);
    v("describe", describe);
  }
};

/// The columns shared by the two group tables: a group id, its name, the member every treasure of
/// the group has (`inherent`, -1 for none) and the members it may roll (`types`).
struct TreasuresGroupRow {
  int id = 0;
  std::string name;
  int inherent = 0;
  IntArray types;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("name", name);
    v("inherent", inherent);
    v("types", types);
  }
};

/// An attribute group of treasures (key: group id); members are TreasuresAttrBase ids.
struct TreasuresAttr : TreasuresGroupRow {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "TreasuresAttr";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = true;
};

/// The value of one treasure attribute (key: attribute id, 0 to Count-1).
struct TreasuresAttrBase {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "TreasuresAttrBase";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = true;

  int id = 0;
  std::string name;
  float baseAttr = 0;
  float upAttr = 0;
  float maxAttr = 0;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("name", name);
    v("baseAttr", baseAttr);
    v("upAttr", upAttr);
    v("maxAttr", maxAttr);
  }
};

/// A dash-effect group of dash treasures (key: group id, the effetID of a dash treasure);
/// members are DashEffect ids.
struct TreasuresDash : TreasuresGroupRow {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "TreasuresDash";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;
};

/// The price of a treasure level (key: level 0 to 5).
struct TreasuresPrice {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "TreasuresPrice";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int level = 0;
  int cost = 0;

  template <class V>
  void VisitColumns(V& v) {
    v("level", level);
    v("cost", cost);
  }
};

/// Rank weights of random treasures in one stage (key: stage index 0 to 5).
struct TreasuresRate {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "TreasuresRate";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int stage = 0;
  FloatArray rates;

  template <class V>
  void VisitColumns(V& v) {
    v("stage", stage);
    v("rates", rates);
  }
};

/// A player skill given by a weapon or ninjutsu treasure (key: skill id).
struct TreasuresSkill : SlotBlock {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "TreasuresSkill";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  int nameID = 0;
  std::string nameStr;
  std::string icon;
  std::string animeName;
  std::string template_;  // column "template"
  FloatArray pos;
  float cd = 0;
  float cost = 0;
  bool isInvert = false;
  int describeId = 0;
  std::string describeStr;
  IntArray dmgUseWord;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("nameID", nameID);
    v("nameStr", nameStr);
    v("icon", icon);
    v("animeName", animeName);
    v("template", template_);
    v("pos", pos);
    v("cd", cd);
    v("cost", cost);
    v("isInvert", isInvert);
    v("describeId", describeId);
    v("describeStr", describeStr);
    v("dmgUseWord", dmgUseWord);
    VisitSlotBlock(v, *this);
  }
};

/// Effects of the player's attack steps (key: weapon id; row 0 is the one in use).
struct Weapon {
  static constexpr std::string_view kFolder = "Config/Treasures";
  static constexpr std::string_view kName = "Weapon";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = false;

  int id = 0;
  std::string name;
  std::string templateA;
  FloatArray posA;
  FloatArray eulA;
  std::string templateB;
  FloatArray posB;
  FloatArray eulB;
  std::string templateC;
  FloatArray posC;
  FloatArray eulC;

  template <class V>
  void VisitColumns(V& v) {
    v("id", id);
    v("name", name);
    v("templateA", templateA);
    v("posA", posA);
    v("eulA", eulA);
    v("templateB", templateB);
    v("posB", posB);
    v("eulB", eulB);
    v("templateC", templateC);
    v("posC", posC);
    v("eulC", eulC);
  }
};

}  // namespace CFGName
