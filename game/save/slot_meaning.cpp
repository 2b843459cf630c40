/*
 * Walks a slot save already read into memory and mends in place the numbers, row ids and names
 * that cannot be right, logging and counting each mend. One Pass object serves one check and goes
 * through player, characters, treasures, stage and progress in that order. Its sections share two
 * pointer sets, so an object reachable from several lists is judged at its first meeting and later
 * meetings repeat the verdict. The judging methods answer whether an entry stays, and the code
 * walking the container removes what was refused. Number checks run in any case; lookups of rows,
 * templates and scenes need the template-name map.
 */
#include "game/save/slot_meaning.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text_format.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/config/data_base.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/save/save_manager.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_save_data.hpp"

namespace {

// Bounds the ranks of skills, treasures, dash effects and the shuriken. Hit actions are the
// exception: their level starts at -1 and has no top.
constexpr int kMaxRank = 5;
constexpr int kSkillSlots = 4;  // the weapon's, the ninjutsu's and their two companions
// Used on fusion bag keys: a bag under a key outside 0 to 5 is removed once it is empty.
constexpr int kTreasureTypes = 6;
// As an upper bound this makes the integer clamp one-sided; kHuge below does the same for the
// lower bound of a current HP.
constexpr int kNoLimit = std::numeric_limits<int>::max();
constexpr float kHuge = std::numeric_limits<float>::infinity();

std::string Num(float v) { return eng::FormatFixed(v, 3); }

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a char past ASCII can have.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Keeps the entries `keep(entry, index)` says to, in order; `index` is the entry's place in the
// file, for the log.
template <class T, class Keep>
void KeepIf(std::vector<T>& list, Keep keep) {
  // Compacts in place: `keep` sees each entry once, in order, before it moves, and may change it.
  // With [a, b, c] and b refused, c moves from 2 to 1 and the list is cut to 2. The test on `out`
  // avoids moving an entry onto itself.
  std::size_t out = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!keep(list[i], i)) continue;
    if (out != i) list[out] = std::move(list[i]);
    ++out;
  }
  list.resize(out);
}

std::string At(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }
std::string At(const std::string& list, int key) { return list + "[" + std::to_string(key) + "]"; }

// What a table says of a row id.
enum class Names { Row, Nothing, Unknown };

// Callers drop an entry only on Nothing. For id 7: a row that builds gives Row; no text under "7"
// in a readable document gives Nothing; text under "7" that did not build gives Unknown, and the
// saved entry stays. `row` is filled only on Row, so it must not be dereferenced after the other
// two answers.
template <class Row>
Names Find(const ConfigTable<Row>& table, int id, std::shared_ptr<const Row>* row = nullptr) {
  const std::string key = std::to_string(id);
  auto found = table.Lookup(key);
  if (found && found.Value()) {
    if (row) *row = found.Value();
    return Names::Row;
  }
  // A table that cannot be read, or a row that is there but does not build, is the content's
  // fault: the save cannot be judged by it.
  const JsonData document = table.jsonData();
  if (document.IsNull()) return Names::Unknown;
  return DataBase::GetString(document, key).empty() ? Names::Nothing : Names::Unknown;
}

// State for a single check. `where_` is a reference, so a Pass must not outlive the caller's
// string, and `content_` is settled at construction, so every section of one check judges names by
// the same rule.
class Pass {
 public:
  Pass(SaveManager& save, const std::string& where)
      : save_(save), where_(where), content_(!ObjectPool::nameDic.empty()) {}

  int Run() {
    if (!content_)
      eng::Log("SaveManager: " + where_ +
               ": the template-name map is not loaded; the names in the slot are not checked");
    // The order decides under which path a shared object is logged. A buff list held by both the
    // run data and a character is reported as playerData.buffList, because the player comes first.
    Player();
    Characters();
    Treasures();
    Level();
    Progress();
    return fixes_;
  }

 private:
  SaveManager& save_;
  const std::string& where_;
  const bool content_;
  int fixes_ = 0;
  // Shared objects are judged once; one dropped where it was first met goes wherever it lies.
  std::unordered_set<const void*> seen_;
  // Addresses are enough as keys: the pass creates no object of the kinds it judges, so one freed
  // by a drop cannot return as a different entry still to be judged.
  std::unordered_set<const void*> dropped_;
  bool hasPlayer_ = false;
  // Saved rows given a name from the table, so every skill sharing one gets the same copy.
  std::unordered_map<const void*, std::shared_ptr<const void>> mendedRows_;

  // Callers mostly build the text before they change the value, so the log can show what was
  // there. A remark that changes nothing goes to the log directly, so that it does not raise the
  // count.
  void Fix(const std::string& text) {
    eng::LogError("SaveManager: " + where_ + ": " + text);
    ++fixes_;
  }
  bool First(const void* p) { return seen_.insert(p).second; }
  enum class Seen { New, Kept, Dropped };
  // The dropped set is asked first because the parts of a dropped treasure are put there without
  // having been judged themselves. A new object is marked as seen before its members are looked
  // at, so meeting it again on the way ends at once with Kept.
  Seen Once(const void* p) {
    if (dropped_.contains(p)) return Seen::Dropped;
    return First(p) ? Seen::New : Seen::Kept;
  }
  // Returns false so that a judging method can record the drop and refuse the entry in one
  // statement.
  bool Drop(const void* p) {
    dropped_.insert(p);
    return false;
  }

  // The name is lower-cased before the lookup, so "Fire" and "fire" get the same answer.
  bool HasTemplate(const std::string& name) const { return ObjectPool::nameDic.ContainsKey(Lower(name)); }

  // --- numbers --------------------------------------------------------------------------------

  void Range(float& v, const std::string& at, float lo, float hi, float notANumber) {
    // NaN has to be caught before the clamp, which would hand it back unchanged. An infinity goes
    // to the nearer bound. With 0 to 100 and a default of 0, 130 becomes 100 and NaN becomes 0.
    // `lo` must not exceed `hi`, or std::clamp is undefined, so callers mend a maximum before
    // using it here.
    float made = v;
    if (std::isnan(v))
      made = notANumber;
    else
      made = std::clamp(v, lo, hi);
    if (made == v) return;
    Fix(at + " " + Num(v) + " -> " + Num(made));
    v = made;
  }
  // Infinities take the default as well as NaN, since there is no bound here to bring them to; any
  // finite value stays, however large.
  void Finite(float& v, const std::string& at, float made) {
    if (std::isfinite(v)) return;
    Fix(at + " " + Num(v) + " -> " + Num(made));
    v = made;
  }
  void Range(int& v, const std::string& at, int lo, int hi) {
    const int made = std::clamp(v, lo, hi);
    if (made == v) return;
    Fix(at + " " + std::to_string(v) + " -> " + std::to_string(made));
    v = made;
  }
  void AtLeast(int& v, const std::string& at, int lo) { Range(v, at, lo, kNoLimit); }
  // A number of at least `lo`: less becomes `lo`, anything but a finite number `made`.
  void AtLeast(float& v, const std::string& at, float lo, float made) {
    if (std::isfinite(v) && v >= lo) return;
    // For a shuriken size, with `lo` 0 and `made` 1, a saved -2 becomes 0 while NaN or either
    // infinity becomes 1.
    const float fixed = std::isfinite(v) ? lo : made;
    Fix(at + " " + Num(v) + " -> " + Num(fixed));
    v = fixed;
  }
  void Position(MyVector3& v, const std::string& at, float made) {
    Finite(v.x, at + ".x", made);
    Finite(v.y, at + ".y", made);
    Finite(v.z, at + ".z", made);
  }

  // A stat block: no stat may be other than a number, and neither speed nor a maximum below 0.
  // `current` blocks hold a character's HP and MP in play, which stay within their maximum;
  // below 0 the HP is kept, as the restore gives it a meaning.
  void Stats(Datas& d, const std::string& at, bool current) {
    float* plain[] = {&d.atk, &d.atkDMG, &d.mgc, &d.mgcDMG, &d.mp};
    const char* names[] = {"atk", "atkDMG", "mgc", "mgcDMG", "mp"};
    for (std::size_t i = 0; i < std::size(plain); ++i) Finite(*plain[i], at + "." + names[i], 0);
    AtLeast(d.spd, at + ".spd", 0, 0);
    // Both maxima are settled before HP and MP are held against them: a negative or NaN maximum
    // would make the clamps below invalid.
    AtLeast(d.hpMax, at + ".hpMax", 0, 0);
    AtLeast(d.mpMax, at + ".mpMax", 0, 0);
    // NaN and minus infinity carry no usable "below 0" meaning, so they are replaced. In a current
    // block with hpMax 120 the HP becomes 120; in any other block, or with hpMax 0, it becomes 0.
    if (std::isnan(d.hp) || d.hp == -kHuge) {
      const float made = current && d.hpMax > 0 ? d.hpMax : 0;
      Fix(at + ".hp " + Num(d.hp) + " -> " + Num(made));
      d.hp = made;
    }
    if (!current) {
      Finite(d.hp, at + ".hp", 0);
      return;
    }
    // HP is capped only when the maximum is positive: 150 of 100 becomes 100, -20 stays, and 50
    // with hpMax 0 stays too. An infinite HP with hpMax 0 passes this line and is set to 0 by the
    // next.
    if (d.hpMax > 0 && d.hp > d.hpMax) Range(d.hp, at + ".hp", -kHuge, d.hpMax, d.hpMax);
    Finite(d.hp, at + ".hp", 0);
    // MP has no such exception: with mpMax 0 any MP becomes 0.
    Range(d.mp, at + ".mp", 0, d.mpMax, 0);
  }

  void Attributes(TreasuresAttr* attr, const std::string& at) {
    if (!attr || !First(attr)) return;
    for (auto& [id, v] : attr->attrDic) Finite(v, at + ".attrDic[" + std::to_string(id) + "]", 0);
  }

  // --- skills and buffs -------------------------------------------------------------------------

  // A saved row copy's name taken from the table row of its own id: only when the table's name
  // names a template; one shared copy per saved row.
  template <class Row>
  void RowName(std::shared_ptr<const Row>& saved, const std::shared_ptr<const Row>& row, std::string Row::*field,
               const std::string& at, const char* what) {
    // This lookup comes before the name tests, because another skill may still point at the old
    // row after the first was mended; it then receives the same copy and the sharing survives. The
    // raw key stays valid for as long as it matters, since a skill still to be visited keeps its
    // old row alive.
    if (auto it = mendedRows_.find(saved.get()); it != mendedRows_.end()) {
      saved = std::static_pointer_cast<const Row>(it->second);
      return;
    }
    const std::string& name = (*saved).*field;
    // Nothing changes when the saved name is good, or when the table's own name is no better.
    if (HasTemplate(name) || !HasTemplate((*row).*field)) return;
    Fix(at + " \"" + name + "\" names no template; it becomes the " + what + " row's \"" + (*row).*field + "\"");
    // The saved row is const and may be shared, so a copy is changed instead. Only the one name is
    // replaced; the other saved values are carried over even where the table now differs.
    auto copy = std::make_shared<Row>(*saved);
    (*copy).*field = (*row).*field;
    mendedRows_[saved.get()] = copy;
    saved = std::move(copy);
  }

  // False when the skill names no row and is to be dropped.
  bool Skill(SkillBase& s, const std::string& at) {
    // A skill with neither row part passes with just its numbers mended; one with both parts needs
    // a row for each.
    if (const Seen seen = Once(&s); seen != Seen::New) return seen == Seen::Kept;
    Finite(s.nowCD, at + ".nowCD", 0);
    Range(s.lv, at + ".lv", 0, kMaxRank);
    AtLeast(s.effectRate, at + ".effectRate", 0, 1);
    if (!content_) return true;
    if (s.monsterSkill) {
      std::shared_ptr<const CFGName::MonsterSkills> row;
      const Names n = Find(Configs::monsterSkills, s.monsterSkill->id, &row);
      if (n == Names::Nothing) {
        Fix(at + ".monsterSkill.id " + std::to_string(s.monsterSkill->id) +
            " names no MonsterSkills row; the skill is dropped");
        return Drop(&s);
      }
      // On Unknown `row` is still null, so the name comparison has to be limited to Row; the skill
      // then keeps its saved name.
      if (n == Names::Row)
        RowName(s.monsterSkill, row, &CFGName::MonsterSkills::fileName, at + ".monsterSkill.fileName", "MonsterSkills");
    }
    if (s.treasuresSkill) {
      std::shared_ptr<const CFGName::TreasuresSkill> row;
      const Names n = Find(Configs::treasuresSkill, s.treasuresSkill->id, &row);
      if (n == Names::Nothing) {
        Fix(at + ".treasuresSkill.id " + std::to_string(s.treasuresSkill->id) +
            " names no TreasuresSkill row; the skill is dropped");
        return Drop(&s);
      }
      if (n == Names::Row)
        RowName(s.treasuresSkill, row, &CFGName::TreasuresSkill::template_, at + ".treasuresSkill.template",
                "TreasuresSkill");
    }
    return true;
  }

  // False when the buff names no row and is to be dropped.
  bool Buff(BattleBuff& b, const std::string& at) {
    if (const Seen seen = Once(&b); seen != Seen::New) return seen == Seen::Kept;
    // Checked as a plain stat block, so an HP above its maximum stays as saved.
    Stats(b.creatorData, at + ".creatorData", false);
    Finite(b.duration, at + ".duration", 0);
    Finite(b.maxDuration, at + ".maxDuration", 0);
    Finite(b.timeCount, at + ".timeCount", 0);
    Finite(b.pct, at + ".pct", 1);
    AtLeast(b.exCount, at + ".exCount", 0);
    AtLeast(b.overCount, at + ".overCount", 0);
    if (!content_) return true;
    std::shared_ptr<const CFGName::Buffs> row;
    const Names n = Find(Configs::buffs, b.id, &row);
    if (n == Names::Nothing) {
      Fix(at + ".id " + std::to_string(b.id) + " names no Buffs row; the buff is dropped");
      return Drop(&b);
    }
    // An empty row name is accepted as a replacement, which leaves the buff without an effect
    // name. An empty saved name is left alone, and so is a bad one when the row's own name also
    // names no template.
    if (n == Names::Row && !b.eft.empty() && !HasTemplate(b.eft) && (row->eft.empty() || HasTemplate(row->eft))) {
      Fix(at + ".eft \"" + b.eft + "\" names no template; it becomes the Buffs row's \"" + row->eft + "\"");
      b.eft = row->eft;
    }
    return true;
  }

  void Buffs(eng::List<std::shared_ptr<BattleBuff>>* list, const std::string& at) {
    // The list object itself is marked, so one held by both the run data and a character is
    // filtered a single time.
    if (!list || !First(list)) return;
    KeepIf(*list, [&](const auto& b, std::size_t i) { return !b || Buff(*b, At(at, i)); });
  }

  // Skill lists are held by value and so are not shared as lists; a skill that lies in several of
  // them is settled by Skill itself.
  void SkillList(eng::List<std::shared_ptr<SkillBase>>& list, const std::string& at) {
    KeepIf(list, [&](const auto& s, std::size_t i) { return !s || Skill(*s, At(at, i)); });
  }

  // --- the player -------------------------------------------------------------------------------

  void Player() {
    PlayerData& p = *save_.playerData;
    // The maximum comes first because it bounds the next line: an npMax of -5 becomes 0, and an np
    // of 40 then becomes 0 as well.
    AtLeast(p.npMax, "playerData.npMax", 0, 100);
    Range(p.np, "playerData.np", 0, p.npMax, 0);
    AtLeast(p.lv, "playerData.lv", 0);
    AtLeast(p.reviveCount, "playerData.reviveCount", 0);
    Stats(p.playerData, "playerData.playerData", false);
    if (BulletData* b = p.bulletData.get()) {
      Range(b->lv, "playerData.bulletData.lv", 0, kMaxRank);
      AtLeast(b->size, "playerData.bulletData.size", 0, 1);
      AtLeast(b->shotSpd, "playerData.bulletData.shotSpd", 0, 0);
      Position(b->bulletPos, "playerData.bulletData.bulletPos", 0);
      if (content_) Shuriken(*b);
    }
    // Keys are collected and removed after the loop, because removing entries during the walk
    // would disturb the iteration.
    std::vector<int> dropped;
    for (auto& [slot, skill] : p._skillDic) {
      // A skill under a bad key, such as -1 or 4, goes without being judged. It is not marked as
      // dropped, so the same skill under a valid key can still stay.
      if (slot < 0 || slot >= kSkillSlots) {
        Fix("playerData._skillDic has a skill under " + std::to_string(slot) +
            ", which is no skill slot; it is dropped");
        dropped.push_back(slot);
      } else if (skill && !Skill(*skill, At("playerData._skillDic", slot))) {
        dropped.push_back(slot);
      }
    }
    for (int slot : dropped) p._skillDic.Remove(slot);
    Buffs(p.buffList.get(), "playerData.buffList");
  }

  // The shuriken of a Bullets row that is gone: the worn shuriken treasure's, else the basic one.
  void Shuriken(BulletData& b) {
    // Worn treasures have not been judged or refiled at this point, so the one under key 1 must
    // prove its type and have a Bullets row. If it gives effetID 12 with a row, the id becomes 12;
    // failing that, 0 is tried. When 0 has no row either, the saved id stays.
    if (Find(Configs::bullets, b.id) != Names::Nothing) return;
    int made = 0;
    if (const auto* worn = save_.treasuresSaveData->treasureDic.Find(1); worn && *worn)
      if (auto row = (*worn)->data(); row && row->type == 1 && Find(Configs::bullets, row->effetID) == Names::Row)
        made = row->effetID;
    if (Find(Configs::bullets, made) != Names::Row) return;
    Fix("playerData.bulletData.id " + std::to_string(b.id) + " names no Bullets row; it becomes " +
        std::to_string(made));
    b.id = made;
  }

  // --- characters -------------------------------------------------------------------------------

  void Characters() {
    auto& list = save_.levelSaveData->characterList;
    // The whole list is searched before any record is judged, because the player's record may lie
    // behind one whose enemy id names nothing.
    hasPlayer_ = std::any_of(list.begin(), list.end(),
                             [](const auto& c) { return c && c->entityData && c->entityData->eid == -1; });
    KeepIf(list,
           [&](const auto& c, std::size_t i) { return !c || Character(*c, At("levelSaveData.characterList", i)); });
  }

  bool Character(LevelSaveData::CharacterData& c, const std::string& at) {
    if (const Seen seen = Once(&c); seen != Seen::New) return seen == Seen::Kept;
    Finite(c.alertRange, at + ".alertRange", 5);
    Finite(c.patroMin, at + ".patroMin", -10);
    Finite(c.patroMax, at + ".patroMax", 10);
    Position(c.pos, at + ".pos", 0);
    // Scale falls back to 1, since 0 would shrink the character to nothing.
    Position(c.scl, at + ".scl", 1);
    EntityData* e = c.entityData.get();
    if (!e || !First(e)) return true;
    // An eid of -1 is the player's and is not looked up. For the others, the test below compares
    // the buff list pointers, not their contents, and asks for a non-null list first so that two
    // missing lists do not count as a match.
    if (content_ && e->eid != -1 && Find(Configs::enemyData, e->eid) == Names::Nothing) {
      // The save gives the player's character the run data's own buff list, so that list tells
      // the player's record from a monster's.
      if (!hasPlayer_ && e->buffList && e->buffList == save_.playerData->buffList) {
        Fix(at + ".entityData.eid " + std::to_string(e->eid) +
            " names no EnemyData row; the record holds the run's buffs, so it is the player's (-1)");
        e->eid = -1;
        // Set at once, so that no second record in the same slot is turned into the player.
        hasPlayer_ = true;
      } else {
        Fix(at + ".entityData.eid " + std::to_string(e->eid) + " names no EnemyData row; the character is dropped");
        return Drop(&c);
      }
    }
    Stats(e->charData, at + ".entityData.charData", false);
    Stats(e->battleDatas, at + ".entityData.battleDatas", true);
    Buffs(e->buffList.get(), at + ".entityData.buffList");
    SkillList(e->skillList, at + ".entityData.skillList");
    return true;
  }

  // --- treasures --------------------------------------------------------------------------------

  // Judges a treasure once; false when it names no row and is to be dropped wherever it lies.
  bool Treasure(TreasuresData& t, const std::string& at) {
    if (const Seen seen = Once(&t); seen != Seen::New) return seen == Seen::Kept;
    Range(t.lv, at + ".lv", 0, kMaxRank);
    // Ids and states are parallel lists, and dropping an attribute later erases the same index
    // from both, so their lengths must agree first. Five ids and three states are both cut to
    // three.
    if (t.attrIDList.size() != t.attrStateList.size()) {
      const std::size_t n = std::min(t.attrIDList.size(), t.attrStateList.size());
      Fix(at + " has " + std::to_string(t.attrIDList.size()) + " attribute ids and " +
          std::to_string(t.attrStateList.size()) + " states; both are cut to " + std::to_string(n));
      t.attrIDList.resize(n);
      t.attrStateList.resize(n);
    }
    Attributes(t.attr.get(), at + ".attr");
    // The book id is let through without a table row.
    if (content_ && t.id != TreasuresData::bookID && Find(Configs::treasures, t.id) == Names::Nothing) {
      Fix(at + ".id " + std::to_string(t.id) + " names no Treasures row; the treasure is dropped");
      // The parts are marked now because the lists that also hold them are walked after all
      // treasures; Hit and Dash then refuse them there without a second log line.
      DropParts(t);
      return Drop(&t);
    }
    if (content_) TreasureAttributeIds(t, at);
    KeepIf(t.dashList, [&](const auto& d, std::size_t i) { return !d || Dash(*d, At(at + ".dashList", i)); });
    KeepIf(t.hitActionDataList,
           [&](const auto& h, std::size_t i) { return !h || Hit(*h, At(at + ".hitActionDataList", i)); });
    return true;
  }

  // A dropped treasure's hit actions and dash effects go with it, from the worn list and the
  // extractions too.
  void DropParts(const TreasuresData& t) {
    // A null entry puts a null pointer into the set, which no lookup meets, since entries are
    // tested for null before they reach Hit or Dash.
    for (const auto& h : t.hitActionDataList) dropped_.insert(h.get());
    for (const auto& d : t.dashList) dropped_.insert(d.get());
  }

  // An attribute id without a row is left out with its state; the load's reload sums the rest.
  void TreasureAttributeIds(TreasuresData& t, const std::string& at) {
    // `i` is the place in the shrinking list, `file` the place in the saved one. With ids [3, 9,
    // 4] and no row for 9, the log names index 1; 4 then sits at 1 while `file` is already 2, so a
    // later message still gives the saved position.
    for (std::size_t i = 0, file = 0; i < t.attrIDList.size(); ++file) {
      if (Find(Configs::treasuresAttrBase, t.attrIDList[i]) != Names::Nothing) {
        ++i;
        continue;
      }
      Fix(At(at + ".attrIDList", file) + " " + std::to_string(t.attrIDList[i]) +
          " names no TreasuresAttrBase row; the attribute is dropped");
      t.attrIDList.erase(t.attrIDList.begin() + static_cast<std::ptrdiff_t>(i));
      t.attrStateList.erase(t.attrStateList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  bool Dash(TreasuresDashData& d, const std::string& at) {
    if (const Seen seen = Once(&d); seen != Seen::New) return seen == Seen::Kept;
    Range(d.lv, at + ".lv", 0, kMaxRank);
    if (content_ && Find(Configs::dashEffect, d.data.id) == Names::Nothing) {
      Fix(at + ".data.id " + std::to_string(d.data.id) + " names no DashEffect row; the dash effect is dropped");
      return Drop(&d);
    }
    return true;
  }

  bool Hit(HitActionData& h, const std::string& at) {
    if (const Seen seen = Once(&h); seen != Seen::New) return seen == Seen::Kept;
    // A level of -1 is allowed here: -2 becomes -1, and high levels stay as they are.
    Range(h.lv, at + ".lv", -1, kNoLimit);
    AtLeast(h.count, at + ".count", 0);
    Finite(h.cd, at + ".cd", 0);
    AtLeast(h.maxCD, at + ".maxCD", 0, 0);
    if (content_ && Find(Configs::hitAction, h.id) == Names::Nothing) {
      Fix(at + ".id " + std::to_string(h.id) + " names no HitAction row; the hit action is dropped");
      return Drop(&h);
    }
    return true;
  }

  // A null treasure counts as kept, so an empty place in a list or dictionary stays as saved.
  bool Judge(const std::shared_ptr<TreasuresData>& t, const std::string& at) { return !t || Treasure(*t, at); }

  void TreasureDic(eng::Dictionary<int, std::shared_ptr<TreasuresData>>& dic, const std::string& at) {
    std::vector<int> dropped;
    for (auto& [key, t] : dic)
      if (!Judge(t, At(at, key))) dropped.push_back(key);
    for (int key : dropped) dic.Remove(key);
  }

  // Every place a treasure lies, judged in the slot's order (a treasure in two places is logged
  // where it is first met), then the lists that hold their parts.
  void Treasures() {
    TreasuresSaveData& ts = *save_.treasuresSaveData;
    FusionSaveData& fusion = *save_.fusionSaveData;
    LevelSaveData& level = *save_.levelSaveData;
    AtLeast(ts.uidCount, "treasuresSaveData.uidCount", 0);
    AtLeast(ts.chestUidCount, "treasuresSaveData.chestUidCount", 0);
    Attributes(ts.treasuresAttr.get(), "treasuresSaveData.treasuresAttr");

    TreasureDic(ts.treasureDic, "treasuresSaveData.treasureDic");
    for (auto& [key, bag] : fusion.treasureBagDic) {
      const std::string at = At("fusionSaveData.treasureBagDic", key);
      KeepIf(bag, [&](const auto& t, std::size_t i) { return Judge(t, At(at, i)); });
    }
    TreasureDic(fusion.treasureEquipDic, "fusionSaveData.treasureEquipDic");
    // This is a single pointer rather than a list, so a refused treasure is cleared instead of
    // removed.
    if (!Judge(level.relifeTreasures, "levelSaveData.relifeTreasures")) level.relifeTreasures = nullptr;
    // A chest goes together with its refused treasure, while a chest that holds none stays.
    KeepIf(level.chestList, [&](const auto& c, std::size_t i) {
      if (!c) return true;
      const std::string at = At("levelSaveData.chestList", i);
      Finite(c->timeChest, at + ".timeChest", 0);
      Position(c->pos, at + ".pos", 0);
      return Judge(c->treasuresData, at + ".treasuresData");
    });
    KeepIf(level.treasuresList, [&](const auto& p, std::size_t i) {
      if (!p) return true;
      const std::string at = At("levelSaveData.treasuresList", i);
      Position(p->pos, at + ".pos", 0);
      // The restore skips a pickup without a treasure id with a line of its own.
      if (p->treasuresData && p->treasuresData->id == 0) return true;
      return Judge(p->treasuresData, at + ".treasuresData");
    });
    // Placement runs after the drops, so that a treasure without a row does not occupy a place,
    // and before the two lists below, because it can mark further parts as dropped.
    if (content_) Placement();

    // The worn treasures' hit actions, and the parts extracted from treasures.
    KeepIf(ts.hitActList,
           [&](const auto& h, std::size_t i) { return !h || Hit(*h, At("treasuresSaveData.hitActList", i)); });
    KeepIf(level.extractList, [&](const auto& e, std::size_t i) {
      if (!e) return true;
      const std::string at = At("levelSaveData.extractList", i);
      // Kept as saved: the windows list it empty and never inject it.
      if (!e->hitAction && !e->attr && !e->dashData)
        eng::LogError("SaveManager: " + where_ + ": " + at + " holds nothing; it is listed empty");
      Attributes(e->attr.get(), at + ".attr");
      // Both parts are judged before the results are joined, so the second is mended and logged
      // even when the first is refused. One refused part drops the whole extraction, its
      // attributes included.
      const bool hit = !e->hitAction || Hit(*e->hitAction, at + ".hitAction");
      const bool dash = !e->dashData || Dash(*e->dashData, at + ".dashData");
      return hit && dash;
    });
  }

  // The type of a treasure's row, or -1 without one.
  static int TypeOf(const TreasuresData& t) {
    // Both callers skip types below 0, so a treasure without a row stays under the key it has.
    auto row = t.data();
    return row ? row->type : -1;
  }

  // The equipment and the fusion bags file a treasure under its row's type: one under another
  // key moves to its own, or is dropped when its own is taken (`worn`: with its hit actions).
  void Refile(eng::Dictionary<int, std::shared_ptr<TreasuresData>>& dic, const std::string& at, bool worn) {
    // All taken out first, so two treasures that swapped places both find theirs.
    std::vector<std::pair<int, std::shared_ptr<TreasuresData>>> misfiled;
    // If key 1 holds type 2 and key 2 holds type 1, moving them one by one would find each place
    // taken; with both out first, each gets its own.
    for (const auto& [key, t] : dic)
      if (t && TypeOf(*t) >= 0 && TypeOf(*t) != key) misfiled.emplace_back(key, t);
    for (const auto& [key, t] : misfiled) dic.Remove(key);
    for (auto& [key, t] : misfiled) {
      const int type = TypeOf(*t);
      const std::string what =
          At(at, key) + " holds treasure " + std::to_string(t->id) + " of type " + std::to_string(type);
      // When two misfiled treasures share a type, the first one met takes the free place and the
      // second is dropped.
      if (!dic.ContainsKey(type)) {
        Fix(what + "; it moves to " + std::to_string(type));
        dic.Add(type, std::move(t));
      } else {
        Fix(what + ", whose place is taken; it is dropped");
        // Only this place is given up: the treasure itself is not marked as dropped, so the same
        // object elsewhere stays. Its parts are marked only for the worn equipment.
        if (worn) DropParts(*t);
      }
    }
  }

  void Placement() {
    Refile(save_.treasuresSaveData->treasureDic, "treasuresSaveData.treasureDic", true);
    Refile(save_.fusionSaveData->treasureEquipDic, "fusionSaveData.treasureEquipDic", false);

    auto& bags = save_.fusionSaveData->treasureBagDic;
    // Moved treasures wait here until the walk is over, so that no bag changes while the bags are
    // being iterated and none is visited twice. A bag is a list, so unlike the equipment it has no
    // place that can be taken.
    std::vector<std::pair<int, std::shared_ptr<TreasuresData>>> moved;
    for (auto& [key, bag] : bags)
      KeepIf(bag, [&, key = key](const std::shared_ptr<TreasuresData>& t, std::size_t) {
        const int type = t ? TypeOf(*t) : -1;
        if (type < 0 || type == key) return true;
        Fix(At("fusionSaveData.treasureBagDic", key) + " holds treasure " + std::to_string(t->id) + " of type " +
            std::to_string(type) + "; it moves to bag " + std::to_string(type));
        moved.emplace_back(type, t);
        return false;
      });
    std::vector<int> emptied;
    // A bag under 7 whose only treasure is of type 2 has just been emptied and is removed here. If
    // a treasure without a known type remains in it, the bag stays. Empty bags under 0 to 5 stay
    // too.
    for (const auto& [key, bag] : bags)
      if ((key < 0 || key >= kTreasureTypes) && bag.empty()) {
        Fix("fusionSaveData.treasureBagDic has an empty bag under " + std::to_string(key) +
            ", which is no treasure type; it is dropped");
        emptied.push_back(key);
      }
    for (int key : emptied) bags.Remove(key);
    for (auto& [type, t] : moved) bags[type].Add(std::move(t));
  }

  // --- the stage --------------------------------------------------------------------------------

  void Level() {
    LevelSaveData& level = *save_.levelSaveData;
    AtLeast(level.monsterCount, "levelSaveData.monsterCount", 0);
    AtLeast(level.shopRefCount, "levelSaveData.shopRefCount", 0);
    AtLeast(level.gameTime, "levelSaveData.gameTime", 0, 0);
    Range(level.demonBlod, "levelSaveData.demonBlod", 0, 100, 0);
    Stats(level.playerBattleData, "levelSaveData.playerBattleData", true);
    if (level.assetDic)
      for (auto& [key, amount] : *level.assetDic)
        AtLeast(amount, "levelSaveData.assetDic[" + std::to_string(key) + "]", 0);
    if (!content_) return;
    // An empty name is what this mend leaves behind, so it is passed over and a second check stays
    // quiet.
    if (!level.secenName.empty() && !eng::Scenes::Exists(level.secenName)) {
      Fix("levelSaveData.secenName \"" + level.secenName +
          "\" names no scene; it is cleared, so the stage cannot be continued");
      level.secenName.clear();
    }
  }

  // --- lasting progress -------------------------------------------------------------------------

  void Progress() {
    UserSaveData& user = *save_.userSaveData;
    // Each of the two is held to the range by itself; they are not compared with one another.
    Range(user._gameBalance, "userSaveData._gameBalance", 0, UserSaveData::kMaxBalance);
    Range(user.unLockGameBalance, "userSaveData.unLockGameBalance", 0, UserSaveData::kMaxBalance);

    RunTimeSaveData& run = *save_.runTimeSaveData;
    // Compared as integers because a value read from a file need not match an enumerator. The test
    // relies on normal being the lowest mode and speedRun the highest, so a mode added outside
    // them needs these bounds changed.
    const int mode = static_cast<int>(run.gameMode);
    if (mode < static_cast<int>(RunTimeSaveData::GameMode::normal) ||
        mode > static_cast<int>(RunTimeSaveData::GameMode::speedRun)) {
      Fix("runTimeSaveData.gameMode " + std::to_string(mode) + " -> 0");
      run.gameMode = RunTimeSaveData::GameMode::normal;
    }
    AtLeast(run.nowWave, "runTimeSaveData.nowWave", 0);
    AtLeast(run.maxWave, "runTimeSaveData.maxWave", 0);
    AtLeast(run.layerCount, "runTimeSaveData.layerCount", 0);
    // Only finiteness is asked for; a negative countdown stays.
    Finite(run.countDown, "runTimeSaveData.countDown", 0);

    TalentTreeSaveData& talents = *save_.talentTreeSaveData;
    std::vector<int> dropped;
    for (auto& [id, lv] : talents.talentDic) {
      const std::string at = "talentTreeSaveData.talentDic[" + std::to_string(id) + "]";
      std::shared_ptr<const CFGName::TalentTree> row;
      // Without the content the answer is Unknown, which keeps the talent and limits its level
      // only from below.
      const Names n = content_ ? Find(Configs::talentTree, id, &row) : Names::Unknown;
      if (n == Names::Nothing) {
        Fix(at + ": talent " + std::to_string(id) + " names no TalentTree row; it is dropped");
        dropped.push_back(id);
        continue;
      }
      // With maxLv 3 a saved 7 becomes 3; with the row unknown 7 stays, and -1 becomes 0 either
      // way. std::max keeps the upper bound from falling below 0 if the table holds a negative
      // maxLv.
      Range(lv, at, 0, n == Names::Row ? std::max(row->maxLv, 0) : kNoLimit);
    }
    for (int id : dropped) talents.talentDic.Remove(id);
    for (auto& [type, lv] : talents.talentLvDic)
      AtLeast(lv, "talentTreeSaveData.talentLvDic[" + std::to_string(type) + "]", 0);
  }
};

}  // namespace

// The sections dereference the save's parts without testing them, so a single missing part ends
// the check here. A result of 0 can therefore also mean that nothing was examined.
int SlotMeaning::Check(SaveManager& save, const std::string& where) {
  if (!save.playerData || !save.treasuresSaveData || !save.levelSaveData || !save.flagSaveData || !save.userSaveData ||
      !save.fusionSaveData || !save.talentTreeSaveData || !save.runTimeSaveData)
    return 0;  // Repair makes every part first
  return Pass(save, where).Run();
}
