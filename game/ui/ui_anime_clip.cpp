/*
 * Drives one tween on a scene object from a time its caller supplies. `init` resolves the target,
 * measures the start state into `orgPoint` and writes the first pose, so it has to run before
 * UpTime or ToEnd can act. UpTime turns the time into a position within the current pass, writes
 * the blended state, then either counts the finished pass or sets `isEnd`. The object, its rect
 * and its group alpha are held as engine references and fetched again at each step, so each is
 * checked before it is written.
 */
#include "game/ui/ui_anime_clip.hpp"

#include <algorithm>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/sundries.hpp"
#include "game/ui/ui_anime_assets.hpp"

namespace {

// `v` is not limited to 0..1: from 0 to 10 with v = 1.2 gives 12.
eng::Vec3 Lerp(eng::Vec3 from, eng::Vec3 to, float v) { return from + (to - from) * v; }

eng::Vec2 Xy(eng::Vec3 v) { return {v.x, v.y}; }

bool IsZero(eng::Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// Whether the clip writes through the object's rect.
bool NeedsRect(const UIAnimeClip& c) {
  return c.animeType == UIAnimeClip::AnimeType::rect || (c.animeType == UIAnimeClip::AnimeType::move && c.isAnchor);
}

}  // namespace

const std::shared_ptr<const eng::AnimCurve>& UIAnimeClip::DefaultCurve() {
  // Built at the first call, so a clip constructed during static initialisation already gets a
  // valid curve.
  static const std::shared_ptr<const eng::AnimCurve> curve =
      std::make_shared<const eng::AnimCurve>(eng::AnimCurve::EaseInOut(0, 0, 1, 1));
  return curve;
}

std::shared_ptr<UIAnimeClip> UIAnimeClip::Load(std::string_view name) {
  if (name.empty()) return nullptr;
  auto asset = eng::Assets::Load<UIAnimeClipSObj>("UIAnime/Clip/" + std::string(name));
  if (!asset) {
    eng::LogError("没有动画：" + std::string(name));
    return nullptr;
  }
  // The caller gets its own clip, so playing it does not write run-time state into the asset.
  return asset->options.Copy();
}

// The other run-time fields are copied as they stand; `init` sets most of them again but keeps a
// live `canvasGroup`.
std::shared_ptr<UIAnimeClip> UIAnimeClip::Copy() {
  isEnd = false;
  orgPoint = {};
  return std::make_shared<UIAnimeClip>(*this);
}

void UIAnimeClip::init(eng::SceneObject* obj) {
  if (obj && !nameTargetChild.empty()) {
    eng::Transform* child = obj->transform.Find(nameTargetChild);
    if (!child) eng::LogError("UIAnimeClip " + animeName + ": no child \"" + nameTargetChild + "\" under " + obj->name);
    // A missing child leaves no target instead of falling back to the parent, so the wrong object
    // is never moved.
    obj = child ? child->sceneObject() : nullptr;
  }
  eng::UiRect* ui = obj ? obj->Get<eng::UiRect>() : nullptr;
  if (obj && !ui && NeedsRect(*this)) {
    eng::LogError("UIAnimeClip " + animeName + ": " + obj->name + " has no UI rect to animate");
    obj = nullptr;
  }
  target = obj;
  rect = ui;
  orgPoint = {};

  nowRandom = {};
  // With both bounds at zero, no random number is drawn. Bounds of -5 and 5 in x shift the path
  // sideways by a value in that range.
  if (!IsZero(randomMax) || !IsZero(randomMin)) {
    nowRandom.x = eng::Random::Range(randomMin.x, randomMax.x);
    nowRandom.y = eng::Random::Range(randomMin.y, randomMax.y);
  }

  if (obj) {
    eng::Transform& node = obj->transform;
    switch (animeType) {
      case AnimeType::alpha:
        // A restart that still has its group skips this block, so the alpha keeps its value until
        // UpTime writes it.
        if (!canvasGroup.IsAlive()) {
          eng::UiGroupAlpha* group = obj->Get<eng::UiGroupAlpha>();
          if (!group) group = obj->Add<eng::UiGroupAlpha>();
          group->alpha = startValue;
          canvasGroup = group;
        }
        obj->SetActive(true);
        break;
      case AnimeType::hide: obj->SetActive(true); break;
      case AnimeType::move:
        if (isAnchor) {
          const eng::Vec2 at = ui->anchoredPosition();
          // Measured before the position is changed. A rect at (10, 20) with `startVec` (5, 0)
          // gives (15, 20), where a relative clip starts; an absolute one starts at (5, 0).
          orgPoint = {at.x + startVec.x, at.y + startVec.y, 0};
          ui->SetAnchoredPosition(Xy(isAdd ? orgPoint : startVec));
        } else {
          orgPoint = node.localPosition + startVec;
          node.SetLocalPosition(isAdd ? orgPoint : startVec);
        }
        break;
      case AnimeType::rotate:
        orgPoint = node.localEulerAngles() + startVec;
        node.SetLocalEulerAngles(isAdd ? orgPoint : startVec);
        break;
      case AnimeType::scale:
        orgPoint = node.localScale + startVec;
        node.SetLocalScale(isAdd ? orgPoint : startVec);
        break;
      case AnimeType::rect:
        orgPoint = {ui->width() + startVec.x, ui->height() + startVec.y, startVec.z};
        Sundries::SetRectTransformSize(ui, Xy(isAdd ? orgPoint : startVec));
        break;
    }
  }
  isEnd = false;
  times = 0;
  m_duration = duration;
}

void UIAnimeClip::UpTime(float time) {
  eng::SceneObject* obj = target.Get();
  // A lost target just ends the clip. An inactive one with `isAutoStop` is first put in its end
  // state, so it shows that when it is activated again.
  if (!obj || (!obj->IsActiveInTree() && isAutoStop)) {
    if (obj) ToEnd();
    isEnd = true;
  }
  if (time <= 0.001f || isEnd) return;
  if (time < delyTime) return;

  const float e = time - delyTime;
  // Position within the current pass. With a delay of 1, a duration of 2 and one pass done, time
  // 4.5 gives e = 3.5 and u = 1.75 - 1 = 0.75. After a long frame u can exceed 1, since `times`
  // rises by at most one a step.
  const float u = e / duration - static_cast<float>(times);
  const float v = curve->Evaluate(u);
  const float clamped = std::clamp(v, 0.0f, 1.0f);

  eng::Vec3 from = startVec + nowRandom, to = endVec + nowRandom;
  float a = startValue, b = endValue;
  // `times` counts finished passes, so passes 0 and 2 run forward and pass 1 runs back.
  if (loopType == LoopType::toback && times % 2 == 1) {
    from = endVec;
    to = startVec;
    a = endValue;
    b = startValue;
  }
  // Replaces both ends chosen above. `orgPoint` already includes `startVec`: an object at x = 10
  // with start 5 and end 20 runs from 15 to 35.
  if (isAdd) {
    from = orgPoint;
    to = orgPoint + endVec;
  }

  eng::Transform& node = obj->transform;
  switch (animeType) {
    case AnimeType::alpha:
      if (eng::UiGroupAlpha* group = canvasGroup.Get()) group->alpha = a + (b - a) * clamped;
      break;
    case AnimeType::move:
      // Not clamped, so a curve may overshoot.
      if (isAnchor) {
        if (eng::UiRect* ui = rect.Get()) ui->SetAnchoredPosition(Xy(Lerp(from, to, v)));
      } else {
        node.SetLocalPosition(Lerp(from, to, v));
      }
      break;
    case AnimeType::rotate: node.SetLocalEulerAngles(Lerp(from, to, clamped)); break;
    case AnimeType::scale: node.SetLocalScale(Lerp(from, to, clamped)); break;
    case AnimeType::rect:
      if (eng::UiRect* ui = rect.Get()) Sundries::SetRectTransformSize(ui, Xy(Lerp(from, to, clamped)));
      break;
    case AnimeType::hide: break;
  }

  // Tested after the write, so the last step of a pass is still shown.
  if (e >= duration * static_cast<float>(times + 1)) {
    if (animeType == AnimeType::hide) obj->SetActive(false);
    // A `hide` clip never ends here, even with `non`. Once its object is inactive, `isAutoStop`
    // ends it at the next step; without that, it hides the object again after each further pass.
    if (loopType != LoopType::non || animeType == AnimeType::hide) {
      ++times;
    } else {
      isPlay = false;
      isEnd = true;
    }
  }
}

// Does not set `isEnd`; UpTime does that itself after calling this.
void UIAnimeClip::ToEnd() {
  eng::SceneObject* obj = target.Get();
  if (!obj) return;
  const eng::Vec3 e = isAdd ? endVec + orgPoint : endVec;
  eng::Transform& node = obj->transform;
  switch (animeType) {
    case AnimeType::alpha:
      if (eng::UiGroupAlpha* group = canvasGroup.Get()) group->alpha = endValue;
      break;
    case AnimeType::move:
      if (isAnchor) {
        if (eng::UiRect* ui = rect.Get()) ui->SetAnchoredPosition(Xy(e));
      } else {
        node.SetLocalPosition(e);
      }
      break;
    case AnimeType::rotate: node.SetLocalEulerAngles(e); break;
    case AnimeType::scale: node.SetLocalScale(e); break;
    case AnimeType::rect:
      if (eng::UiRect* ui = rect.Get()) Sundries::SetRectTransformSize(ui, Xy(e));
      break;
    case AnimeType::hide: break;
  }
}
