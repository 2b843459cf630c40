/*
 * Rolls a treasure's contents from the config tables, prices it, and recomputes its attribute
 * values after a load. Roll settles the damnation first, because the attribute roll depends on it,
 * then draws attributes, dash effects and hit actions by the row's type and rank. Attribute values
 * are computed from the tables, the rank and the position in the id list, so a reload can derive
 * them again from the saved lists. The book has no row and skips both rolling and reloading.
 */
#include "game/treasures/treasures_data.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/config/configs.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/treasures/weighted_pick.hpp"

namespace {

// Indexed by the row's type, while the count tables below are indexed by rank.
constexpr float kPriceFactor[6] = {1.25f, 1.1f, 1.25f, 1.0f, 1.1f, 0.9f};
constexpr int kAttrCount[6] = {0, 1, 1, 2, 3, 4};
constexpr int kShurikenAttrCount[6] = {0, 1, 2, 3, 4, 5};
constexpr int kDashCount[6] = {0, 0, 1, 2, 3, 4};
constexpr int kFirstRandomHitAction = 5001, kLastRandomHitAction = 5041;

// Keeps a rank outside 0 to 5 from indexing past the tables; the attribute formula uses the raw
// lv.
int Rank(int lv) { return std::clamp(lv, 0, 5); }

std::string Who(const TreasuresData& t) {
  return "treasure " + std::to_string(t.id) + " (rank " + std::to_string(t.lv) + ")";
}

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

}  // namespace

// Rolling has to wait until a shared pointer owns the treasure, since RollHitActions hands out
// weak_from_this, which would be empty in the constructor.
std::shared_ptr<TreasuresData> TreasuresData::Create(int _id, int _lv) {
  auto t = std::make_shared<TreasuresData>(_id, _lv);
  t->Roll();
  return t;
}

std::shared_ptr<const CFGName::Treasures> TreasuresData::data() const {
  if (id == bookID) return nullptr;
  return Configs::treasures.Item(id);
}

const char* TreasuresData::lvName() const { return LV_NAME[static_cast<std::size_t>(Rank(lv))]; }

int TreasuresData::truePrice() const {
  auto row = data();
  auto cost = Configs::treasuresPrice.Item(Rank(lv));
  if (!row || !cost) {
    eng::LogError("TreasuresData: no price for " + Who(*this) +
                  (row ? ": no TreasuresPrice row" : ": no Treasures row"));
    return 0;
  }
  const int type = std::clamp(row->type, 0, 5);
  // The fraction is dropped: type 0 at a cost of 100 gives 125.
  return static_cast<int>(kPriceFactor[type] * static_cast<float>(cost->cost));
}

int TreasuresData::price() const {
  // Talent 108 is a fraction taken off: 0.25 turns 200 into 150.
  return static_cast<int>((1.0f - TalentTreeSaveData::GetTalentData(108, 0)) * static_cast<float>(truePrice()));
}

// Based on the undiscounted price, so the talent that makes buying cheaper does not lower what a
// sale brings.
int TreasuresData::sellPrice() const { return static_cast<int>(static_cast<float>(truePrice()) * 0.4f); }

// The number of drawn attributes, without the inherent one: at rank 3 type 1 draws 3 and the
// others 2.
int TreasuresData::GetAttrCount() const {
  auto row = data();
  const auto r = static_cast<std::size_t>(Rank(lv));
  return row && row->type == 1 ? kShurikenAttrCount[r] : kAttrCount[r];
}

// May be called again on a rolled treasure: the lists are emptied first so that results do not
// pile up.
void TreasuresData::Roll() {
  attrIDList.clear();
  attrStateList.clear();
  dashList.clear();
  hitActionDataList.clear();
  damnationIndex = -1;
  if (id == bookID) return;
  attr = std::make_shared<TreasuresAttr>();
  isDamnation = false;
  auto row = data();
  if (!row) {
    eng::LogError("TreasuresData: no Treasures row for " + Who(*this) + "; it rolls nothing");
    return;
  }
  if (lv > 0 && row->type != 3) {
    float c = TalentTreeSaveData::GetTalentData(111, 0) * 100;
    // Without the talent the chance value is 10, and a draw of 0 to 10 damns the treasure. Rank 0
    // and type 3 are never damned.
    if (c == 0) c = 10;
    isDamnation = c >= static_cast<float>(eng::Random::Range(0, 100));
  }
  if (row->attrID >= 0) RollAttributes(*row);
  if (row->type == 3) RollDashEffects(*row);
  RollHitActions(*row);
}

void TreasuresData::RollAttributes(const CFGName::Treasures& row) {
  auto group = Configs::treasuresAttr.Item(row.attrID);
  if (!group) {
    eng::LogError("TreasuresData: no TreasuresAttr group " + std::to_string(row.attrID) + " for " + Who(*this) +
                  "; it rolls no attributes");
    return;
  }
  inherentID = group->inherent;
  std::vector<int> ids;
  std::vector<float> weights;
  // A favoured id weighs a tenth of the number of groups against 1 for the others: with 30 groups
  // it is three times as likely.
  const float favoured = static_cast<float>(Configs::treasuresAttr.Count()) * 0.1f;
  if (group->types)
    for (int k : *group->types) {
      ids.push_back(k);
      weights.push_back(favoured);
    }
  const int bases = Configs::treasuresAttrBase.Count();
  for (int k = 0; k < bases; ++k) {
    // Favoured ids are in the pool already and the inherent one is given separately, so neither is
    // added here.
    if (Contains(ids, k) || k == inherentID) continue;
    auto base = Configs::treasuresAttrBase.Item(k);
    if (!base) {
      eng::LogError("TreasuresData: no TreasuresAttrBase row " + std::to_string(k) + "; attribute " +
                    std::to_string(k) + " is left out of the roll of " + Who(*this));
      continue;
    }
    if (base->name.find("NULL") != std::string::npos) continue;
    ids.push_back(k);
    weights.push_back(1.0f);
  }

  // The inherent attribute is never drawn: it is always given, last, below.
  WeightedPick pick(std::move(ids), std::move(weights));
  std::vector<int> rolled;
  // A pick that yields nothing is skipped, so a small pool gives fewer attributes than the count
  // asks for.
  for (int n = GetAttrCount(); n > 0; --n)
    if (auto got = pick.Pick(inherentID)) rolled.push_back(*got);
  if (inherentID >= 0) rolled.push_back(inherentID);
  // The upper bound is exclusive, so this is a position in the list; the inherent attribute can be
  // the damned one too.
  if (isDamnation && !rolled.empty()) damnationIndex = eng::Random::Range(0, static_cast<int>(rolled.size()));

  for (std::size_t p = 0; p < rolled.size(); ++p) {
    // Has to come before GetAttr, which returns 0 for an id that is not in the list yet.
    attrIDList.Add(rolled[p]);
    int state = 0;
    const float v = GetAttr(rolled[p], static_cast<int>(p), *this, state);
    attr->SetAttr(rolled[p], v);
    attrStateList.Add(state);
  }
  // Sorting by state moves the ids along, so damnationIndex may now point at another attribute.
  // The loop below finds it again by its negative value, which works as long as the table values
  // themselves are positive. ReLoad depends on the index matching the sorted order.
  MyMathf::ShellSortCorrect(attrStateList, attrIDList, false);
  for (std::size_t p = 0; p < attrIDList.size(); ++p)
    if (attr->GetAttr(attrIDList[p]) < 0) damnationIndex = static_cast<int>(p);
}

void TreasuresData::RollDashEffects(const CFGName::Treasures& row) {
  auto group = Configs::treasuresDash.Item(row.effetID);
  if (!group) {
    eng::LogError("TreasuresData: no TreasuresDash group " + std::to_string(row.effetID) + " for " + Who(*this) +
                  "; it rolls no dash effects");
    return;
  }
  const int i0 = group->inherent;
  const int effects = Configs::dashEffect.Count();
  std::vector<int> ids;
  std::vector<float> weights;
  if (group->types)
    for (int k : *group->types) {
      ids.push_back(k);
      // With 40 effects a favoured one weighs 12 against 1.
      weights.push_back(static_cast<float>(effects) * 0.3f);
    }
  for (int k = 0; k < effects; ++k)
    if (k != i0 && !Contains(ids, k)) {
      ids.push_back(k);
      weights.push_back(1.0f);
    }
  WeightedPick pick(std::move(ids), std::move(weights));
  std::vector<int> rolled;
  // The inherent effect comes on top of the count: rank 3 has it plus two drawn ones.
  if (i0 >= 0) rolled.push_back(i0);
  for (int n = kDashCount[static_cast<std::size_t>(Rank(lv))]; n > 0; --n)
    if (auto got = pick.Pick()) rolled.push_back(*got);
  for (int d : rolled) dashList.Add(std::make_shared<TreasuresDashData>(d, lv));
}

void TreasuresData::RollHitActions(const CFGName::Treasures& row) {
  // The actions get a weak link back, so a treasure and its own actions do not keep each other
  // alive.
  const std::weak_ptr<TreasuresData> self = weak_from_this();
  // Type 1 has just the action that shares its own id, at any rank, and draws nothing.
  if (row.type == 1) {
    if (Configs::hitAction.Item(id)) hitActionDataList.Add(std::make_shared<HitActionData>(id, lv, self));
    return;
  }
  // Type 4 has its skill at every rank; a random action needs rank 2 or higher for all remaining
  // types.
  if (row.type != 4 && lv < 2) return;
  const int s = row.type == 4 ? row.skill : -1;
  std::vector<int> ids;
  for (int k = kFirstRandomHitAction; k <= kLastRandomHitAction; ++k) {
    // The skill is added on its own below, so leaving it out here prevents a duplicate.
    if (k == s) continue;
    if (!Configs::hitAction.Item(k)) {
      eng::LogError("TreasuresData: no HitAction row " + std::to_string(k) + "; it is left out of the roll of " +
                    Who(*this));
      continue;
    }
    ids.push_back(k);
  }
  std::vector<int> rolled;
  if (s >= 0) {
    if (Configs::hitAction.Item(s))
      rolled.push_back(s);
    else
      eng::LogError("TreasuresData: no HitAction row " + std::to_string(s) + " for the skill of " + Who(*this));
  }
  if (lv > 1 && !ids.empty()) {
    std::vector<float> weights(ids.size(), 1.0f);
    if (auto got = WeightedPick(std::move(ids), std::move(weights)).Pick()) rolled.push_back(*got);
  }
  for (int h : rolled) hitActionDataList.Add(std::make_shared<HitActionData>(h, lv, self));
}

// Static in effect: it works on treData alone and reads its id list, damnation flag and index,
// which must be set beforehand. On the early returns attrState is left untouched, so callers start
// it at 0.
float TreasuresData::GetAttr(int attrID, int index, const TreasuresData& treData, int& attrState) {
  if (!Contains(treData.attrIDList, attrID)) return 0;
  auto row = treData.data();
  auto group = row ? Configs::treasuresAttr.Item(row->attrID) : nullptr;
  auto base = Configs::treasuresAttrBase.Item(attrID);
  if (!group || !base) {
    eng::LogError("TreasuresData: attribute " + std::to_string(attrID) + " of " + Who(treData) + " has no " +
                  (!row     ? "Treasures row"
                   : !group ? "TreasuresAttr group"
                            : "TreasuresAttrBase row") +
                  "; it is 0");
    return 0;
  }
  const bool favoured = attrID == group->inherent || (group->types && Contains(*group->types, attrID));
  // Damnation has an upside: every attribute except the damned one is raised.
  const bool lifted = treData.isDamnation && index != treData.damnationIndex;
  float v = base->baseAttr + base->upAttr * static_cast<float>(treData.lv);
  // Being both favoured and lifted raises the value once, not twice. Base 10 with 2 per rank at
  // rank 3 is 16, raised to 20; type 0 then makes it 15, and if it is the damned one it ends at
  // -7.5.
  if (favoured || lifted) v *= 1.25f;
  if (row->type == 0 || row->type == 2) v *= 0.75f;
  if (row->type == 5) v *= 1.5f;
  // States: 0 inherent, 1 raised, 2 plain, 3 damned. Later assignments win, so a damned inherent
  // attribute reports 3.
  attrState = favoured || lifted ? 1 : 2;
  if (attrID == group->inherent) attrState = 0;
  if (index == treData.damnationIndex) {
    attrState = 3;
    return v * -0.5f;
  }
  return v;
}

std::shared_ptr<TreasuresData> TreasuresData::Copy() const {
  auto c = std::make_shared<TreasuresData>(*this);
  if (attr) {
    // The copied pointer would share one set between both treasures; a new one lets their values
    // change separately. Zeros need no copying, as a new set reads 0 for them.
    c->attr = std::make_shared<TreasuresAttr>();
    for (const auto& [k, v] : attr->attrDic)
      if (v != 0) c->attr->SetAttr(k, v);
  }
  return c;
}

void TreasuresData::ReLoad() {
  if (id == bookID) return;
  auto row = data();
  // The lists are matched by position, so unequal lengths mean the saved indexes cannot be relied
  // on; the stored values are then kept.
  if (!row || lv < 0 || lv > 5 || attrIDList.size() != attrStateList.size()) {
    eng::LogError("TreasuresData: the saved " + Who(*this) + " " +
                  (!row                                        ? "has no Treasures row"
                   : attrIDList.size() != attrStateList.size() ? "has unequal attribute lists"
                                                               : "has a rank outside 0 to 5") +
                  "; its attributes stay as saved");
  } else {
    attr = std::make_shared<TreasuresAttr>();
    for (std::size_t p = 0; p < attrIDList.size(); ++p) {
      int state = 0;
      // Values follow the current tables while ids, order and saved states stay; the state
      // computed here is discarded.
      attr->SetAttr(attrIDList[p], GetAttr(attrIDList[p], static_cast<int>(p), *this, state));
    }
  }
  // Runs even when the attributes were left as saved.
  for (const auto& dash : dashList)
    if (dash) dash->ReLoad();
}

bool TreasuresData::GetHitActData(int hitId, std::shared_ptr<HitActionData>& out) {
  // The lookup goes by hitId in the manager; this treasure's own action list is not consulted.
  return TreasuresManager::GetHitActData(hitId, out);
}
