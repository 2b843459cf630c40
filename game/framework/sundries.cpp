/*
 * Works on scene hierarchies, colours, vectors, times and textures for callers across the game.
 * Clearing children goes through the object pool or immediate destruction, while the tree listing
 * is a recursion between GetAll and AddAllChild. Text parsers report bad input to the log and
 * return a neutral value instead of failing. The state kept here is the screen centre, which init
 * computes from screenSizeSource and which is stale until init runs again, and the colour cache
 * that HexToColor fills.
 */
#include "game/framework/sundries.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text_format.hpp"
#include "game/framework/object_pool.hpp"

namespace {

bool IsLive(const eng::SceneObject* o) { return o && !o->IsDestroyed(); }

// Unit quaternion blend along the shorter arc, normalised afterwards.
eng::Quat Nlerp(eng::Quat a, eng::Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so a negative dot flips `b` to take the short way round. It
  // also keeps the sum of two unit quaternions well away from zero length, which Normalized needs.
  const float sign = dot < 0 ? -1.0f : 1.0f;
  const float s = 1.0f - t, u = t * sign;
  return eng::Quat{a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u}.Normalized();
}

// Accepts upper case only, so callers pass the text through UpperAscii first; -1 marks anything
// else.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Numbers between parentheses and commas, parsed with '.' whatever the locale. False when a
// part is not a number or fewer than `count` parts are given.
bool ParseNumbers(const std::string& str, float* out, int count) {
  std::string text;
  for (char c : str)
    if (c != '(' && c != ')') text.push_back(c);
  // `at` is where the next part starts. Parts beyond `count` are ignored, and on failure `out` may
  // already hold some of the numbers, so callers must discard it.
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    if (at > text.size()) return false;
    std::size_t comma = text.find(',', at);
    std::string_view part(text.data() + at, (comma == std::string::npos ? text.size() : comma) - at);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
    // from_chars accepts a leading minus but neither a plus nor spaces, hence the trimming here.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
    // Checking that `ptr` reached the end rejects a part such as "1.5x", which from_chars alone
    // would read as 1.5.
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) return false;
    // One past the end marks that no part is left, so a further round returns false. A trailing
    // comma instead leaves `at` at the end, where the empty part fails.
    at = comma == std::string::npos ? text.size() + 1 : comma + 1;
  }
  return true;
}

}  // namespace

void Sundries::init() {
  const eng::Vec2 size = screenSizeSource ? screenSizeSource() : eng::Vec2{};
  screenPoint = {size.x / 2.0f, size.y / 2.0f, 0.0f};
}

void Sundries::ChildClear(eng::Transform* transform, bool isDel) {
  if (!transform) return;
  // Each step re-reads the list, since destroying or pooling a child removes it; a child that
  // stays (no pool root to take it) is stepped over instead of being retried for ever.
  int index = 0;
  while (index < transform->childCount()) {
    eng::Transform* child = transform->GetChild(index);
    eng::SceneObject* o = child->sceneObject();
    if (isDel)
      eng::DestroyNow(o);
    else
      ObjectPool::Return(o);
    // `child` may be gone by now, so it is only compared, never dereferenced. With A, B, C where B
    // stays: A leaves and B moves to 0, B stays so index becomes 1, then C at 1 is taken.
    if (transform->GetChild(index) == child) ++index;
  }
}

void Sundries::ChildClear(const std::vector<eng::Ref<eng::SceneObject>>& objects) {
  // A copy, so a hook that edits the caller's list cannot disturb the walk.
  const std::vector<eng::Ref<eng::SceneObject>> list = objects;  // NOLINT(performance-unnecessary-copy-initialization)
  // Each reference is resolved only at its turn, so an object that an earlier return destroyed is
  // passed over.
  for (const auto& ref : list)
    if (eng::SceneObject* o = ref.Get()) ObjectPool::Return(o);
}

void Sundries::ChildClear(const std::vector<eng::Transform*>& transforms) {
  // A copy, as above.
  const std::vector<eng::Transform*> list = transforms;  // NOLINT(performance-unnecessary-copy-initialization)
  // The copy protects the list, not what it points to: each transform must still exist when its
  // turn comes.
  for (eng::Transform* t : list)
    if (t && IsLive(t->sceneObject())) ObjectPool::Return(t->sceneObject());
}

void Sundries::ApplayTransform(eng::Transform* self, eng::Transform* target) {
  if (!self || !target) return;
  self->SetPosition(target->position());
  self->SetEulerAngles(target->eulerAngles());
  // Scale is copied as a local value, so the two match in size only when their parents are scaled
  // alike.
  self->SetLocalScale(target->localScale);
}

void Sundries::ApplayTransformLerp(eng::Transform* self, eng::Transform* target, float l, float r) {
  if (!self || !target) return;
  // The step is a fraction of the remaining gap, so repeated calls slow down near the target: with
  // `l` 0.5, a gap of 10 becomes 5, then 2.5. Scale is left alone.
  self->SetPosition(eng::Vec3::Lerp(self->position(), target->position(), l));
  self->SetRotation(Nlerp(self->rotation(), target->rotation(), r));
}

void Sundries::ReTransform(eng::Transform* tar) {
  if (!tar) return;
  tar->SetLocalPosition({});
  tar->SetLocalRotation(eng::Quat::Identity());
}

void Sundries::GetAll(eng::Transform* tar, std::vector<eng::Transform*>& list) {
  if (!tar) return;
  // The node goes in before its children, so A with children B (holding C) and D lists as A, B, C,
  // D. `list` is appended to, not cleared.
  list.push_back(tar);
  AddAllChild(tar, list);
}

std::vector<eng::Transform*> Sundries::GetAllChild(eng::Transform* tra) {
  std::vector<eng::Transform*> list;
  GetAll(tra, list);
  return list;
}

void Sundries::AddAllChild(eng::Transform* tra, std::vector<eng::Transform*>& list) {
  if (!tra) return;
  // Children marked destroyed are left out together with everything below them.
  for (const auto& child : tra->sceneObject()->children())
    if (!child->IsDestroyed()) GetAll(&child->transform, list);
}

eng::Color Sundries::HexToColor(const std::string& hex) {
  // Completing and upper-casing the text before the lookup lets "ff0000" and "FF0000FF" share one
  // cache entry.
  std::string key = eng::Utf16Length(hex) <= 7 ? hex + "ff" : hex;
  key = UpperAscii(std::move(key));
  if (auto it = colorDic.find(key); it != colorDic.end()) return it->second;
  float channel[4] = {};
  // The byte count guards the indexing below, since a short text such as "fff" is still only 5
  // long after the suffix. Characters past the eighth are not read but remain part of the cache
  // key.
  bool ok = key.size() >= 8;
  for (int i = 0; ok && i < 4; ++i) {
    const int hi = HexDigit(key[static_cast<std::size_t>(2 * i)]);
    const int lo = HexDigit(key[static_cast<std::size_t>(2 * i + 1)]);
    ok = hi >= 0 && lo >= 0;
    // "80" gives 8 * 16 + 0 = 128, or about 0.502. After a bad digit this value is meaningless,
    // but `ok` is false and the channels are dropped.
    channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  if (!ok) {
    eng::LogError("HexToColor: not a colour: " + hex);
    return eng::Color::White();
  }
  const eng::Color color{channel[0], channel[1], channel[2], channel[3]};
  colorDic.emplace(std::move(key), color);
  return color;
}

std::string Sundries::ColorToHex(eng::Color color) {
  // Rounding comes before the clamp: 0.5 gives 127.5 and so 128, "80", while an over-bright 1.2
  // gives 306 and is held at 255.
  const auto byte = [](float channel) { return std::clamp(eng::RoundToInt(channel * 255.0f), 0, 255); };
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

eng::Vec2 Sundries::GetSpriteRendererSize(const eng::SpriteView* spriterenderer) {
  if (!spriterenderer || !spriterenderer->sprite || !spriterenderer->sceneObject()) return {};
  // Only the object's own scale counts, not its parents'; a mirrored object with a negative scale
  // gives a negative size.
  const eng::Vec3 scale = spriterenderer->sceneObject()->transform.localScale;
  return {static_cast<float>(spriterenderer->sprite->w) * scale.x,
          static_cast<float>(spriterenderer->sprite->h) * scale.y};
}

void Sundries::ChangeMode(eng::Transform* btn, const std::string& mode) {
  if (!btn) return;
  const bool isA = mode == "A";
  if (eng::Transform* a = btn->Find("A")) a->sceneObject()->SetActive(isA);
  if (eng::Transform* b = btn->Find("B")) b->sceneObject()->SetActive(!isA);
}

eng::Vec3 Sundries::ChangeToVec3(const std::string& str) {
  // Text without a comma, an empty one included, counts as "no value" and is not logged; only text
  // that looks like a vector but fails to parse is.
  if (str.find(',') == std::string::npos) return {};
  float v[3] = {};
  if (!ParseNumbers(str, v, 3)) {
    eng::LogError("ChangeToVec3: not a vector: " + str);
    return {};
  }
  return {v[0], v[1], v[2]};
}

eng::Quat Sundries::ChangeToQua(const std::string& str) {
  if (str.find(',') == std::string::npos) return eng::Quat::Identity();
  float v[4] = {};
  if (!ParseNumbers(str, v, 4)) {
    eng::LogError("ChangeToQua: not a rotation: " + str);
    return eng::Quat::Identity();
  }
  // The four numbers are not normalised, so the text has to hold a unit quaternion already.
  return {v[0], v[1], v[2], v[3]};
}

std::vector<eng::SceneObject*> Sundries::ArrToObjs(const std::vector<eng::EngineObject*>& array) {
  std::vector<eng::SceneObject*> out;
  out.reserve(array.size());
  for (eng::EngineObject* o : array) {
    auto* so = dynamic_cast<eng::SceneObject*>(o);
    // A null is pushed for a rejected entry rather than skipping it, so indices still match those
    // of `array`.
    out.push_back(IsLive(so) ? so : nullptr);
  }
  return out;
}

eng::Vec3 Sundries::LerpMove(eng::Vec3 sel, eng::Vec3 target, float speed, bool& isChange, bool isDeltaTime) {
  const eng::Vec3 step = eng::Vec3::Lerp(sel, target, speed * (isDeltaTime ? eng::Clock::frameDelta : 1.0f));
  // This tests the length of the step, not the distance left. With speed 5 and a frame of 0.02 s
  // the fraction is 0.1, so 20 units away the step is 2 and the flag drops with 18 to go. The flag
  // is never set to true here; the caller does that.
  if (eng::Vec3::Distance(step, sel) <= 3.0f) isChange = false;
  return step;
}

std::shared_ptr<eng::Sprite> Sundries::createSprite(std::shared_ptr<eng::Texture> texture) {
  if (!texture) return nullptr;
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->name = texture->name;
  sprite->w = texture->width();
  sprite->h = texture->height();
  sprite->pivot = {0.5f, 0.5f};
  // Moved last, because the lines above still read the name and size through `texture`.
  sprite->texture = std::move(texture);
  return sprite;
}

int Sundries::Rounding(float f) {
  const int whole = eng::SaturatingInt(f);
  const bool fractional = std::isfinite(f) && f != std::trunc(f);
  // 2.1 gives 3 and 3.0 stays 3. The integer part drops the fraction toward zero, so -2.5 gives -2
  // + 1 = -1. Infinities and NaN skip the increment.
  return fractional && whole < std::numeric_limits<int>::max() ? whole + 1 : whole;
}

std::string Sundries::GetRoot(eng::Transform* tra, const std::string& lastName) {
  std::vector<const std::string*> names;
  // Starts at the parent, so the name of `tra` itself is not in the path. For Root/Panel/List/Item
  // with "Panel", this collects List, Panel, and the reversed walk below gives 'Panel/List'.
  // Without a parent the result is just the two quotes.
  for (eng::Transform* p = tra ? tra->parent() : nullptr; p; p = p->parent()) {
    names.push_back(&p->sceneObject()->name);
    if (p->sceneObject()->name == lastName) break;
  }
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += "/";
    path += **it;
  }
  return "'" + path + "'";
}

std::string Sundries::Change2TimeStamp(std::chrono::system_clock::time_point time) {
  // duration_cast drops the fraction toward zero, so a moment 1.5 s before 1970 gives "-1".
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
}

std::string Sundries::ChangeStamp2Time(double unixTimeStamp) {
  // The years 1 to 9999, the range of a calendar date the game can show.
  constexpr double kFirst = -62135596800.0, kLast = 253402300799.0;
  // Written as a negated range test so that NaN, which fails every comparison, is rejected too. It
  // must precede the conversion to time_t, which is undefined for values that do not fit.
  if (!(unixTimeStamp >= kFirst && unixTimeStamp <= kLast)) {
    eng::LogError("ChangeStamp2Time: time stamp out of range: " + eng::FormatFixed(unixTimeStamp, 0));
    return "";
  }
  // floor keeps a negative stamp in the right second: -0.5 belongs to second -1, where a plain
  // cast would give 0.
  const std::time_t seconds = static_cast<std::time_t>(std::floor(unixTimeStamp));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) {
    eng::LogError("ChangeStamp2Time: no local time for " + std::to_string(seconds));
    return "";
  }
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min);
}

std::shared_ptr<eng::Texture> Sundries::ScaleTexture(std::shared_ptr<eng::Texture>& source, int targetWidth,
                                                     int targetHeight) {
  if (!source) return nullptr;
  // Bounded so a bad size cannot ask for gigabytes.
  const int w = std::clamp(targetWidth, 0, 8192), h = std::clamp(targetHeight, 0, 8192);
  auto result = std::make_shared<eng::Texture>(w, h);
  result->name = source->name;
  result->filter = source->filter;
  const float sw = static_cast<float>(source->width()), sh = static_cast<float>(source->height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixel centres map onto pixel centres; edges clamp.
      const float sx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * sw - 0.5f;
      // Shrinking 4 rows to 2 puts row 0 at 0.5 / 2 * 4 - 0.5 = 0.5, halfway between source rows 0
      // and 1. With a target size of 0 the loops do not run, so nothing is divided by zero.
      const float sy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * sh - 0.5f;
      // floor, not a cast, because enlarging gives negative positions at the edge: -0.25 must
      // become -1 with a fraction of 0.75, not 0 with -0.25.
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
      const eng::Color top = eng::Color::Lerp(source->GetPixel(x0, y0), source->GetPixel(x0 + 1, y0), fx);
      const eng::Color bottom = eng::Color::Lerp(source->GetPixel(x0, y0 + 1), source->GetPixel(x0 + 1, y0 + 1), fx);
      result->SetPixel(x, y, eng::Color::Lerp(top, bottom, fy));
    }
  }
  result->Apply();
  // Empties the caller's pointer, which may be the last owner, so it has to follow the last read
  // of `source`. Other owners keep the texture alive.
  source.reset();
  return result;
}
