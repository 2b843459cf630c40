/*
 * Binds a clip's tracks to objects once in Start, then on each Advance moves the time, writes the
 * pose and fires the events passed over. Bindings, time and flags live in a shared Run, and
 * Advance holds its own reference to it for the whole call. Events and activation hooks may stop
 * or restart the playback; comparing run_ with the held run shows this, and the work left is
 * dropped. That relies on Start and Stop reusing a Run only when nothing else holds it. Bindings
 * point straight into the clip, which the Run keeps alive.
 */
#include "engine/anim/clip_playback.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/anim/anim_properties.hpp"
#include "engine/anim/event_methods.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_view.hpp"

namespace eng {

struct ClipPlayback::Run {
  std::shared_ptr<const AnimClip> clip;
  Ref<SceneObject> root;
  bool loop = false;
  double time = 0;
  bool startPending = true;
  bool finished = false;
  int cycles = 0;

  struct FloatBinding {
    Ref<SceneObject> target;
    const AnimProperties::Float* property;
    const AnimCurve* curve;
  };
  struct RotationBinding {
    Ref<SceneObject> target;
    Vec3 base;  // local Euler angles when the clip started, for channels the clip leaves alone
    const AnimCurve* channels[3] = {nullptr, nullptr, nullptr};
  };
  struct SpriteBinding {
    Ref<SceneObject> target;
    const AnimSpriteTrack* track;
  };
  struct ActiveBinding {
    Ref<SceneObject> target;
    const AnimActiveTrack* track;
  };
  std::vector<FloatBinding> floats;
  std::vector<RotationBinding> rotations;
  std::vector<SpriteBinding> sprites;
  std::vector<ActiveBinding> actives;

  /// Back to a fresh run's state, keeping the lists' storage.
  void Restart() {
    time = 0;
    startPending = true;
    finished = false;
    cycles = 0;
    floats.clear();
    rotations.clear();
    sprites.clear();
    actives.clear();
  }
};

namespace {

// Broken content is reported once per clip and detail, not every time a clip starts. Clips
// start and fire events every few frames: a detail (`what`, `kind`) of the same clip seen
// before is passed over before any text is built.
template <class Key, class Text>
void ReportOnce(const std::shared_ptr<const AnimClip>& clip, const void* what, int kind, Key key, Text text) {
  // The weak pointer keeps no clip alive and tells a new clip from a freed one whose track lay at
  // the same address.
  static std::map<std::pair<const void*, int>, std::weak_ptr<const AnimClip>> seen;
  auto [it, added] = seen.try_emplace({what, kind});
  if (!added && it->second.lock() == clip) return;
  it->second = clip;
  // The text key also silences a second clip object with the same name and the same problem.
  static std::set<std::string> reported;
  if (reported.insert(key()).second) LogError(text());
}

SceneObject* Resolve(SceneObject& root, const std::string& path, const std::shared_ptr<const AnimClip>& owner) {
  if (path.empty() || path == ".") return &root;
  Transform* t = root.transform.Find(path);
  if (!t) {
    const AnimClip& clip = *owner;
    ReportOnce(
        owner, &path, 0, [&] { return clip.name + "|path|" + path; },
        [&] { return "AnimClip \"" + clip.name + "\": no object \"" + path + "\" below \"" + root.name + "\""; });
    return nullptr;
  }
  return t->sceneObject();
}

int RotationAxis(const std::string& property) {
  if (property == "rotation.x") return 0;
  if (property == "rotation.y") return 1;
  if (property == "rotation.z") return 2;
  return -1;
}

// The key in force at `t`: the last one at or before it, else the first.
template <class Key>
const Key* KeyAt(const std::vector<Key>& keys, double t) {
  if (keys.empty()) return nullptr;
  const Key* found = &keys.front();
  for (const Key& k : keys) {
    // Needs keys in ascending time. With keys at 0.25 and 0.5, t = 0.1 and t = 0.3 both give the
    // first, t = 0.5 the second.
    if (k.time > t) break;
    found = &k;
  }
  return found;
}

}  // namespace

void ClipPlayback::Start(std::shared_ptr<const AnimClip> clip, SceneObject& root, bool loop) {
  if (!clip) {
    Stop();
    return;
  }
  // A run nothing else holds any more (no event of it is firing) is refilled in place, so
  // changing state keeps the binding lists' storage.
  std::shared_ptr<Run> run;
  if (run_ && run_.use_count() == 1) {
    run = std::move(run_);
    run->Restart();
  } else if (spare_) {
    run = std::move(spare_);
    run->Restart();
  } else {
    run = std::make_shared<Run>();
  }
  run->clip = std::move(clip);
  run->root = &root;
  // A zero-length clip cannot loop, as the wrap in Advance divides by the length.
  run->loop = loop && run->clip->length > 0;
  const AnimClip& c = *run->clip;
  for (const AnimFloatTrack& track : c.floatTracks) {
    SceneObject* target = Resolve(root, track.path, run->clip);
    if (!target) continue;
    int axis = RotationAxis(track.property);
    if (axis >= 0) {
      Run::RotationBinding* binding = nullptr;
      for (auto& r : run->rotations)
        if (r.target.Get() == target) binding = &r;
      if (!binding) {
        // The base angles are read now and not during play, so a clip turning only z on an object
        // at (10, 20, 30) keeps writing 10 and 20 for x and y.
        run->rotations.push_back({target, target->transform.localEulerAngles(), {}});
        binding = &run->rotations.back();
      }
      binding->channels[axis] = &track.curve;
      continue;
    }
    const AnimProperties::Float* property = AnimProperties::FindFloat(track.property);
    if (!property) {
      ReportOnce(
          run->clip, &track, 1, [&] { return c.name + "|property|" + track.property; },
          [&] { return "AnimClip \"" + c.name + "\": unknown property \"" + track.property + "\""; });
      continue;
    }
    // Checked only here, so a component added while the clip runs is not animated until the next
    // Start.
    if (!property->has(*target)) {
      ReportOnce(
          run->clip, &track, 2, [&] { return c.name + "|lacks|" + track.path + "|" + track.property; },
          [&] {
            return "AnimClip \"" + c.name + "\": \"" + target->name + "\" has nothing for \"" + track.property + "\"";
          });
      continue;
    }
    run->floats.push_back({target, property, &track.curve});
  }
  for (const AnimSpriteTrack& track : c.spriteTracks)
    if (SceneObject* target = Resolve(root, track.path, run->clip)) run->sprites.push_back({target, &track});
  for (const AnimActiveTrack& track : c.activeTracks)
    if (SceneObject* target = Resolve(root, track.path, run->clip)) run->actives.push_back({target, &track});
  run_ = std::move(run);
}

void ClipPlayback::Stop() {
  // Kept for the next Start when nothing else holds it: pooled effects stop and start again.
  if (run_ && run_.use_count() == 1) {
    spare_ = std::move(run_);
    // Lets go of the clip so an idle spare does not keep it in memory. The bindings left behind
    // still point into it; Restart clears them before the run is used again.
    spare_->clip.reset();
  }
  run_.reset();
}

const AnimClip* ClipPlayback::clip() const { return run_ ? run_->clip.get() : nullptr; }
float ClipPlayback::time() const { return run_ ? static_cast<float>(run_->time) : 0.0f; }
bool ClipPlayback::IsFinished() const { return run_ && run_->finished; }
int ClipPlayback::completedCycles() const { return run_ ? run_->cycles : 0; }

float ClipPlayback::normalizedTime() const {
  if (!run_) return 0;
  if (run_->finished || run_->clip->length <= 0) return 1;
  return static_cast<float>(run_->time / run_->clip->length);
}

void ClipPlayback::Sample(const std::shared_ptr<Run>& run) {
  double t = run->time;
  for (const auto& b : run->floats)
    if (SceneObject* o = b.target.Get()) b.property->set(*o, b.curve->Evaluate(static_cast<float>(t)));
  for (const auto& b : run->rotations) {
    SceneObject* o = b.target.Get();
    if (!o) continue;
    Vec3 e = b.base;
    float* axes[3] = {&e.x, &e.y, &e.z};
    for (int i = 0; i < 3; ++i)
      if (b.channels[i]) *axes[i] = b.channels[i]->Evaluate(static_cast<float>(t));
    o->transform.SetLocalEulerAngles(e);
  }
  for (const auto& b : run->sprites) {
    SceneObject* o = b.target.Get();
    const auto* key = KeyAt(b.track->keys, t);
    if (!o || !key) continue;
    if (auto* view = o->Get<SpriteView>()) view->sprite = key->sprite;
  }
  // Activation runs hooks, which may restart or stop this very playback.
  for (const auto& b : run->actives) {
    SceneObject* o = b.target.Get();
    const auto* key = KeyAt(b.track->keys, t);
    if (!o || !key) continue;
    o->SetActive(key->active);
    if (run_ != run) return;
  }
}

// Fires the events in (from, to], or in [from, to] with includeFrom. Returns false when no further
// range may fire: the root is gone, the owner is no longer active, or a receiver replaced the run.
bool ClipPlayback::FireEvents(const std::shared_ptr<Run>& run, double from, double to, bool includeFrom,
                              const Component& owner) {
  const AnimClip& clip = *run->clip;
  for (const AnimEvent& e : clip.events) {
    double t = e.time;
    // The events must be sorted by time, or this would skip earlier ones listed further on.
    if (t > to) break;
    if (t < from || (t == from && !includeFrom)) continue;
    SceneObject* root = run->root.Get();
    if (!root || !owner.IsActiveAndEnabled()) return false;
    EventArgs args{&e.stringParameter, e.intParameter, e.floatParameter, nullptr};
    if (!e.objectPath.empty()) {
      // A path that is not found gives a null object argument; the event is still sent.
      args.objectParameter = Resolve(*root, e.objectPath, run->clip);
    }
    if (EventMethods::Send(*root, e.functionName, args) == 0)
      ReportOnce(
          run->clip, &e, 3, [&] { return clip.name + "|event|" + e.functionName; },
          [&] {
            return "AnimClip \"" + clip.name + "\": event \"" + e.functionName + "\" has no receiver on \"" +
                   root->name + "\"";
          });
    if (run_ != run) return false;
  }
  return true;
}

bool ClipPlayback::Advance(float seconds, const Component& owner) {
  std::shared_ptr<Run> run = run_;
  if (!run || run->finished || !std::isfinite(seconds) || seconds <= 0) return true;
  double length = run->clip->length;
  double from = run->time;
  double to = from + seconds;
  // Only the first advance includes its start. Later ones begin where the last ended, so an event
  // at that time fires once.
  bool includeFrom = run->startPending;
  run->startPending = false;

  // Event ranges of this advance, in play order.
  struct Range {
    double from, to;
    bool includeFrom;
  };
  Range ranges[3];
  int count = 0;
  if (run->loop) {
    if (to < length) {
      ranges[count++] = {from, to, includeFrom};
      run->time = to;
    } else {
      ranges[count++] = {from, length, includeFrom};
      // With length 1 at time 0.75, advancing 0.5 fires (0.75, 1] and [0, 0.25], leaves the time
      // at 0.25 and adds one cycle. Advancing 3 gives a rest of 2.75, fires [0, 1] once in
      // between, ends at 0.75 and adds three cycles.
      double rest = to - length;
      int wraps = 1;
      if (rest >= length) {
        // A stalled frame: one whole pass fires, the passes beyond it are skipped.
        double whole = std::floor(rest / length);
        // The cap keeps the cast within int's range.
        wraps += whole < 1e6 ? static_cast<int>(whole) : 1000000;
        rest = std::fmod(rest, length);
        ranges[count++] = {0, length, true};
      }
      // Landing exactly on the end gives a rest of 0, so events at 0 fire now; the next advance
      // starts after 0 and does not repeat them.
      ranges[count++] = {0, rest, true};
      run->time = rest;
      run->cycles += wraps;
    }
  } else {
    // Clamping also makes a zero-length clip finish on its first advance, with its events at 0
    // fired.
    to = std::min(to, length);
    ranges[count++] = {from, to, includeFrom};
    run->time = to;
    if (to >= length) {
      run->finished = true;
      run->cycles = 1;
    }
  }

  // Time and cycles are set before this, so hooks and event receivers that ask for the time see
  // the end of the advance, not the time of their own event.
  Sample(run);
  if (run_ != run) return false;
  for (int i = 0; i < count; ++i)
    if (!FireEvents(run, ranges[i].from, ranges[i].to, ranges[i].includeFrom, owner)) return run_ == run;
  return run_ == run;
}

}  // namespace eng
