/*
 * Gives buff tests a prepared set of data files on top of the damage world, plus helpers to make a
 * monster with known stats and to read what hangs under an anchor. Set-up turns a compact row list
 * into JSON, writes it with the balance, material and effect files, then empties the caches so
 * that later lookups read these files. A test then picks a buff by its row id and compares the
 * outcome with the stats it passed in.
 */
#pragma once
#include <string>

#include "damage_fixture.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/levels/sca_eft_blink.hpp"

namespace buff_test {

/// The damage world with a small Buffs table and one effect template per anchor.
class BuffWorld : public damage_test::DamageWorld {
 protected:
  void SetUp() override {
    DamageWorld::SetUp();
    // The defaults let a row name only what differs from a plain buff; the order of the fields
    // matters, as the rows below are filled by position.
    struct Row {
      int id;
      const char* datas;
      float duration;
      int type = 0;
      bool isTimeCount = false;
      bool isOver = false;
      int exCount = 0;
      const char* pos = "";
      const char* eft = "";
      const char* posV = "[\"\"]";
    };
    const Row rows[] = {
        {1, "ATK(10)", 4},
        {2, "SPD(10)", 5, 0, false, true},
        {3, "BLOCK()", 10, 0, false, false, 3, "RHand", "EFT_Hand"},
        {4, "SPD(-10%)", 4, 1, false, false, 0, "Foot", "EFT_Foot"},
        {5, "ATK(1)", -999},
        {6, "HP(-5%)", 10, 1, true, false, 0, "Body", "EFT_Body"},
        {7, "ATK(20%)", 10, 0, false, false, 0, "Head", "EFT_Head"},
        {8, "HPMAX(50%)", 10},
        {9, "VTGO", 4, 1},
        {10, "ATK(abc)", 10},
        {11, "HP(-0.2)", 10, 1, true},
        {12, "HPMAX(-99.9%)", 10, 1},
        {13, "ATK(5)", 10, 0, false, false, 0, "WP", "EFT_WP", "[0, 0.5, 0]"},
        {14, "HP(10)", 10, 0, true},
        {15, "ATK(1)", -999, 0, false, false, 2},
    };
    // Texts go in unescaped, so a row must not hold quotes or backslashes, except posV, which is
    // pasted as a raw JSON array: row 13 gives [0, 0.5, 0], the others [""].
    std::string table = "{";
    for (const Row& r : rows) {
      const std::string n = std::to_string(r.id);
      // Only the opening brace is there before the first row, so that row gets no comma.
      if (table.size() > 1) table += ",";
      table += "\"" + n + "\": {\"id\": " + n + ", \"nameID\": 0, \"name\": \"b" + n +
               "\", \"icon\": \"I\", \"buffType\": 2, \"datas\": \"" + r.datas +
               "\", \"isTimeCount\": " + (r.isTimeCount ? "true" : "false") +
               ", \"isOver\": " + (r.isOver ? "true" : "false") + ", \"duration\": " + std::to_string(r.duration) +
               ", \"exCount\": " + std::to_string(r.exCount) +
               ", \"details\": \"\", \"type\": " + std::to_string(r.type) + ", \"pos\": \"" + r.pos +
               "\", \"eft\": \"" + r.eft + "\", \"posV\": " + r.posV + ", \"rotV\": [\"\"]}";
    }
    Write("Config/Buffs.json", table + "}");
    // Only key 3 has an abnormal other than 1, which makes its effect visible in a result.
    Write("Config/GameBalance.json", R"({
      "0": {"id": 0, "atkRate": 1, "hpRate": 1, "desc": 0, "abnormal": 1, "descStr": ""},
      "3": {"id": 3, "atkRate": 1, "hpRate": 1, "desc": 0, "abnormal": 1.2, "descStr": ""},
      "4": {"id": 4, "atkRate": 1, "hpRate": 1, "desc": 0, "abnormal": 1, "descStr": ""}
    })");
    Write("Mat/Mat_white.json", R"({"color": [1, 1, 1, 0.6], "floats": {"_HitEffectBlend": 1}})");
    for (const char* name : {"EFT_Hand", "EFT_Foot", "EFT_Body", "EFT_Head", "EFT_WP"}) {
      Write(std::string("Prefabs/") + name + ".json",
            std::string(R"({"name": ")") + name +
                R"(", "position": [0, 0.25], "components": [{"type": "SpriteView"}, {"type": "SCA_EFT_Blink"}]})");
      // The pool's key is the lower-case name: "eft_hand" leads to "Prefabs/EFT_Hand".
      std::string lower = name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      ObjectPool::nameDic.Add(lower, std::string("Prefabs/") + name);
    }
    eng::Assets::ClearCache();
    Configs::Clear();
  }

  /// A monster whose base and battle stats are `stats`, HP and MP full.
  CharacterEntity* MonsterWith(float atk, float hpMax, float mpMax = 50, int eid = 1) {
    CharacterEntity* m = MakeMonster({}, eid);
    Datas& base = m->entityData->charData;
    base.atk = atk;
    base.hpMax = hpMax;
    base.mpMax = mpMax;
    Datas& battle = m->entityData->battleDatas;
    // The copy replaces the whole battle record, so full HP and MP must be set after it.
    battle = base;
    battle.hp = hpMax;
    battle.mp = mpMax;
    battle.atkDMG = battle.mgcDMG = 1;
    return m;
  }

  /// The children of `anchor` by name.
  static std::vector<std::string> Children(const eng::Ref<eng::SceneObject>& anchor) {
    std::vector<std::string> out;
    // An anchor that is gone gives an empty list, the same as one without children.
    if (eng::SceneObject* a = anchor.Get())
      for (int i = 0; i < a->transform.childCount(); ++i) out.push_back(a->transform.GetChild(i)->sceneObject()->name);
    return out;
  }
};

}  // namespace buff_test
