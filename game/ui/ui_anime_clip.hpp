#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/anim_curve.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace eng {
class SceneObject;
class UiGroupAlpha;
class UiRect;
}  // namespace eng

/// One tween of one property of one UI object: its group alpha, position, rotation, scale, rect
/// size, or a timed hide. Clips are authored as assets under "UIAnime/Clip/" and copied for each
/// use; a `UIAnimeArray` starts and steps them. Main thread only.
class UIAnimeClip {
 public:
  enum class AnimeType { alpha = 0, move = 1, rotate = 2, scale = 3, hide = 4, rect = 5 };
  enum class LoopType { non = 0, replay = 1, toback = 2 };

  // Authored fields, with the defaults of a new clip.
  std::string animeName;
  AnimeType animeType = AnimeType::alpha;
  LoopType loopType = LoopType::non;
  /// Shapes one pass (time 0..1 to a blend 0..1); shared between copies and never changed.
  /// Never null: the default eases in and out from (0, 0) to (1, 1).
  std::shared_ptr<const eng::AnimCurve> curve = DefaultCurve();
  /// Seconds of one pass.
  float duration = 1;
  /// A position, Euler angles in degrees, a scale, or a width and height in x and y.
  eng::Vec3 startVec{0, 0, 0};
  eng::Vec3 endVec{1, 1, 1};
  /// Bounds of a random offset drawn at each start; x and y are used.
  eng::Vec3 randomMax;
  eng::Vec3 randomMin;
  /// Start and end alpha.
  float startValue = 0;
  float endValue = 1;
  /// Seconds to wait before the first pass.
  float delyTime = 0;
  /// Relative mode: the vectors are offsets from the object's state at the start.
  bool isAdd = false;
  /// Path of a child to animate instead of the given object; "" animates the object itself.
  std::string nameTargetChild;
  /// Kept for content; nothing reads it.
  bool isAlter = false;
  /// `move` drives the rect's anchored position (x, y) instead of the local position.
  bool isAnchor = false;
  /// The clip ends as soon as its object is inactive.
  bool isAutoStop = true;

  // Run-time state, set by init and UpTime.
  bool isEnd = false;
  /// The start state plus `startVec`, measured at every start.
  eng::Vec3 orgPoint;
  /// The animated object's group alpha, found or added by the first start of an `alpha` clip
  /// and then kept by this clip object (and by its shallow copies).
  eng::Ref<eng::UiGroupAlpha> canvasGroup;
  /// The animated object (its transform is the node) and its rect, if it has one.
  eng::Ref<eng::SceneObject> target;
  eng::Ref<eng::UiRect> rect;
  /// Cleared when a `non` clip ends; nothing reads it.
  bool isPlay = false;
  /// Completed passes since the start.
  int times = 0;
  /// `duration` at the start; nothing reads it.
  float m_duration = 0;
  /// The random offset drawn at the start; z is always 0.
  eng::Vec3 nowRandom;

  /// A fresh copy of the clip asset "UIAnime/Clip/" + name, or null. A missing asset logs
  /// "没有动画：" + name. An empty name is the absent name: null, nothing logged.
  static std::shared_ptr<UIAnimeClip> Load(std::string_view name);
  /// Clears `isEnd` and `orgPoint` on this clip, then returns a shallow copy (the curve and any
  /// group alpha are shared).
  std::shared_ptr<UIAnimeClip> Copy();

  /// Starts the clip on `obj` (or on its child at `nameTargetChild`): measures the start state,
  /// draws the random offset and puts the object in the start state. A clip whose object is
  /// missing, or lacks the rect a `rect` or anchored `move` clip needs, is logged and ends at its
  /// first step.
  void init(eng::SceneObject* obj);
  /// Steps the clip to `time` seconds since its array started (already times the play speed).
  /// At most one pass ends per step, however long the frame.
  void UpTime(float time);
  /// Puts the object in the end state at once (an ended clip keeps its state otherwise).
  void ToEnd();

  /// The default curve of new clips.
  static const std::shared_ptr<const eng::AnimCurve>& DefaultCurve();
};
