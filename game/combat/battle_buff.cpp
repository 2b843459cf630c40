#include "game/combat/battle_buff.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/log.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/treasures_data.hpp"

namespace {

constexpr float kPermanent = -999;

// A decimal number such as 10, -2.5 or +3, read without the locale; the whole text must be it.
bool ParseNumber(std::string_view text, float& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  if (first < last && *first == '+') ++first;
  float v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last || first == last || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// ParseNumber of the text with every '%' left out. Values are short; one too long for the
// buffer is no number a buff carries.
bool ParsePercentNumber(std::string_view text, float& out) {
  std::array<char, 64> kept{};
  std::size_t n = 0;
  for (char c : text) {
    if (c == '%') continue;
    if (n == kept.size()) return false;
    kept[n++] = c;
  }
  return ParseNumber(std::string_view(kept.data(), n), out);
}

// The opening bracket at or after `from`, half or full width: its position and its length in
// bytes, npos when there is none.
std::size_t FindMark(std::string_view text, std::size_t from, char half, std::string_view full, std::size_t& length) {
  const std::size_t h = text.find(half, from), f = text.find(full, from);
  length = f < h ? full.size() : 1;
  return std::min(h, f);
}

// Splits KEY(VALUE) as StringTools::GetData does, without copying: the key is the text before
// the first opening bracket, the value what stands up to the next closing one; "KEY()" with
// nothing after gives the value "1". False where GetData gives no value (no brackets, or an
// entry holding "//", which is logged).
bool SplitEntry(std::string_view entry, std::string_view& key, std::string_view& value) {
  if (entry.find("//") != std::string_view::npos) {
    eng::Log("// Detected");
    return false;
  }
  std::size_t openLength = 0, closeLength = 0;
  const std::size_t open = FindMark(entry, 0, '(', "（", openLength);
  if (open == std::string_view::npos) return false;
  const std::size_t valueStart = open + openLength;
  const std::size_t close = FindMark(entry, valueStart, ')', "）", closeLength);
  if (close == std::string_view::npos) return false;
  key = entry.substr(0, open);
  // Opening and closing bracket with nothing after: the text from the bracket on is too short to
  // hold a value.
  static constexpr std::string_view kOne = "1";
  value =
      close == valueStart && close + closeLength == entry.size() ? kOne : entry.substr(valueStart, close - valueStart);
  return true;
}

// The seven indexed stats of `d` times `n`; the damage bonuses and the label stay.
void ScaleStats(Datas& d, float n) {
  for (const auto& body : d.Enumerate())
    if (body.v != 0) d.SetAttr(body.index, body.v * n);
}

}  // namespace

BattleBuff::BattleBuff(int _id, CharacterEntity* creator, Datas _creatorData) : creatorData(std::move(_creatorData)) {
  Refill(_id, creator, creatorData);
}

void BattleBuff::Refill(int _id, CharacterEntity* creator, const Datas& _creatorData) {
  creatorUID = creator ? creator->uid() : -1;
  if (&_creatorData != &creatorData) creatorData = _creatorData;  // into the room it has
  id = _id;
  // What a row does not set starts as in a new buff.
  pct = 1;
  overCount = 0;
  timeCount = 0;
  auto row = Configs::buffs.Item(_id);
  if (!row) {
    name.clear();
    icon.clear();
    datas.clear();
    duration = maxDuration = 0;
    details.clear();
    exCount = 0;
    buffType = BuffType::增益;
    pos.clear();
    eft.clear();
    posV.reset();
    rotV.reset();
    isOver = false;
    isTimeCount = false;
    type = 0;
    buffSubType = 0;
    eng::LogError("Buffs: no row for buff " + std::to_string(_id));
    return;
  }
  name = row->name;
  icon.assign("Image/Icon/Buffs/").append(row->icon);
  StringTools::GetBuffsInto(row->datas, datas);
  duration = row->duration;
  maxDuration = duration;
  details = row->details;
  exCount = row->exCount;
  buffType = row->type == 1 ? BuffType::减益 : BuffType::增益;
  pos = row->pos;
  eft = row->eft;
  posV = row->posV;
  rotV = row->rotV;
  isOver = row->isOver;
  isTimeCount = row->isTimeCount;
  type = row->type;
  buffSubType = row->buffType;
}

CharacterEntity* BattleBuff::creator() const {
  return creatorUID < 0 ? nullptr : BattleManager::GetCharacterByUid(creatorUID);
}

const std::string& BattleBuff::FirstEntry() const {
  static const std::string none;
  return datas.empty() ? none : datas.front();
}

void BattleBuff::UpDuration() {
  CharacterEntity* c = creator();
  // Scaling -999 would turn a permanent buff into a long timed one.
  if (c && c->isPlayer() && duration != kPermanent) {
    const TreasuresAttr& attr = PlayerData::treasuresAttr();
    if (type == 1) {
      duration *= 1 + attr.GetAttr(18);
      const int balance = UserSaveData::body ? UserSaveData::body->gameBalance() : 0;
      if (auto row = Configs::gameBalance.Item(balance))
        duration *= row->abnormal;
      else
        eng::LogError("GameBalance: no row for difficulty " + std::to_string(balance));
    } else {
      duration *= 1 + attr.GetAttr(15);
    }
  }
  maxDuration = duration;
}

void BattleBuff::ApplyBuffData(Datas& plusData, Datas& pctData, float& dmgPct, float& dmgData) {
  Datas extraPlus, extraPct;
  for (const std::string& entry : datas) {
    ApplyBuffData(entry, plusData, pctData, dmgPct, dmgData);
    if (overCount >= 1) ApplyBuffData(entry, extraPlus, extraPct, dmgPct, dmgData);
  }
  if (overCount < 0) {
    overCount = 0;
    return;
  }
  if (overCount == 0) return;
  // overCount counts the stacks beyond the first, so the extra block counts that many times.
  ScaleStats(extraPlus, static_cast<float>(overCount));
  ScaleStats(extraPct, static_cast<float>(overCount));
  plusData = plusData + extraPlus;
  pctData = pctData + extraPct;
}

void BattleBuff::ApplyBuffData(const std::string& msg, Datas& plusData, Datas& pctData, float& dmgPct, float& dmgData) {
  // Read in place every time the stats are recomputed: KEY(VALUE), brackets half or full width.
  std::string_view key, value;
  if (!SplitEntry(msg, key, value) || value.empty()) return;
  struct Stat {
    std::string_view key;
    float Datas::*field;
  };
  static constexpr Stat kStats[] = {{"ATK", &Datas::atk},        {"ATK_DMG", &Datas::atkDMG}, {"MGC", &Datas::mgc},
                                    {"MGC_DMG", &Datas::mgcDMG}, {"SPD", &Datas::spd},        {"MP", &Datas::mp},
                                    {"HPMAX", &Datas::hpMax},    {"MPMAX", &Datas::mpMax}};
  for (const Stat& s : kStats)
    if (key == s.key) {
      DataSet(plusData.*s.field, pctData.*s.field, value);
      return;
    }
  if (key != "HP") return;
  float f = 0, p = 0;
  if (const std::size_t open = value.find('['); open != std::string_view::npos) {
    const std::size_t close = value.find(']', open + 1);
    if (value.substr(0, open) == "CMGC" && close != std::string_view::npos)
      DataSet(f, static_cast<float>(creatorData.mgc), value.substr(open + 1, close - open - 1));
  } else {
    DataSet(f, p, value);
  }
  if (f > 0)
    plusData.hp += f;
  else if (f < 0)
    dmgData = f;
  if (p > 0)
    pctData.hp += p;
  else if (p < 0)
    dmgPct = p;
}

void BattleBuff::DataSet(float& plusData, float& pctData, std::string_view parameter) const {
  const bool percent = parameter.find('%') != std::string_view::npos;
  float n = 0;
  if (!ParsePercentNumber(parameter, n)) {
    eng::LogError("错误的BUFF数据: buff " + std::to_string(id) + " value \"" + std::string(parameter) +
                  "\" is no number");
    return;
  }
  if (percent)
    pctData += n / 100 * pct;
  else
    plusData += n * pct;
}

void BattleBuff::DataSet(float& plusData, const float& data, std::string_view parameter) const {
  if (parameter.find('%') == std::string_view::npos) {
    eng::LogError("错误的BUFF数据");
    return;
  }
  float n = 0;
  if (!ParsePercentNumber(parameter, n)) {
    eng::LogError("错误的BUFF数据: buff " + std::to_string(id) + " value \"" + std::string(parameter) +
                  "\" is no number");
    return;
  }
  plusData += n / 100 * data * pct;
}
