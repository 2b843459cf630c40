/*
 * Turns timeline JSON into sorted tracks, then plays them by moving one clock forward and letting
 * the tracks catch up with it. Parse logs and drops broken pieces; Play finds the objects to drive
 * and resets the clock; AdvanceAnimation runs the tracks until the clock reaches the asset's
 * length. Callbacks along the way may stop or replay the timeline, so ending or restarting a run
 * raises playId_, and a pass that sees the number change gives up at once.
 */
#include "engine/anim/timeline.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace eng {
namespace {

bool ReadSeconds(const Json& j, float& out) {
  if (!j.is_number()) return false;
  // `out` is written even when the value is then refused, so callers must drop what they were
  // filling on false.
  out = j.get<float>();
  return std::isfinite(out) && out >= 0;
}

bool ReadClipItem(const Json& c, TimelineAsset::ClipItem& item, const std::string& at) {
  if (!c.is_object() || !c.contains("clip") || !c["clip"].is_string()) {
    LogError(at + " needs a \"clip\" path");
    return false;
  }
  std::string clipPath = c["clip"].get<std::string>();
  item.clip = Assets::Load<AnimClip>(clipPath);
  if (!item.clip) {
    LogError(at + ": missing clip \"" + clipPath + "\"");
    return false;
  }
  // The clip's own setting is the default; an explicit "loop" below overrides it.
  item.loop = item.clip->loop;
  if (c.contains("start") && !ReadSeconds(c["start"], item.start)) {
    LogError(at + ": \"start\" must be seconds, 0 or more");
    return false;
  }
  // Zero passes ReadSeconds but is refused here, as the default duration below divides by the
  // speed.
  if (c.contains("speed") && (!ReadSeconds(c["speed"], item.speed) || item.speed <= 0)) {
    LogError(at + ": \"speed\" must be above 0");
    return false;
  }
  if (c.contains("loop")) {
    if (!c["loop"].is_boolean()) {
      LogError(at + ": \"loop\" must be true or false");
      return false;
    }
    item.loop = c["loop"].get<bool>();
  }
  // Needs the final speed, so it comes after "speed" is read: a 3 second clip at speed 1.5 lasts 2
  // seconds.
  item.duration = item.clip->length / item.speed;
  if (c.contains("duration") && !ReadSeconds(c["duration"], item.duration)) {
    LogError(at + ": \"duration\" must be seconds, 0 or more");
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(std::string_view text, std::string_view path) {
  std::string file(path);
  // With exceptions off, a syntax error gives a discarded value, which the next test turns into
  // null.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("tracks") || !j["tracks"].is_array()) {
    LogError(file + ": broken timeline JSON (needs a \"tracks\" array)");
    return nullptr;
  }
  auto asset = std::make_shared<TimelineAsset>();
  asset->name = ResourceName(path);
  float end = 0;
  const Json& tracks = j["tracks"];
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const Json& t = tracks[i];
    std::string at = file + ": track " + std::to_string(i);
    Track track;
    if (!t.is_object()) {
      LogError(at + " must be an object");
      continue;
    }
    if (t.contains("binding")) {
      if (t["binding"].is_string())
        track.binding = t["binding"].get<std::string>();
      else
        LogError(at + ": \"binding\" must be an object name");
    }
    if (t.contains("clips")) {
      if (!t["clips"].is_array())
        LogError(at + ": \"clips\" must be an array");
      else
        for (std::size_t k = 0; k < t["clips"].size(); ++k) {
          ClipItem item;
          if (ReadClipItem(t["clips"][k], item, at + " clip " + std::to_string(k))) {
            end = std::max(end, item.start + item.duration);
            track.clips.push_back(std::move(item));
          }
        }
    }
    if (t.contains("active")) {
      bool ok = t["active"].is_array();
      if (ok)
        for (const Json& r : t["active"]) {
          float a = 0, b = 0;
          // A range with equal ends passes. It covers no time, yet it counts as activation, so a
          // track with only [2, 2] keeps its object inactive during play.
          if (!r.is_array() || r.size() != 2 || !ReadSeconds(r[0], a) || !ReadSeconds(r[1], b) || b < a) {
            ok = false;
            break;
          }
          track.active.emplace_back(a, b);
          end = std::max(end, b);
        }
      if (!ok) {
        LogError(at + ": \"active\" must be [[from, to], ...] in seconds");
        // One bad range drops the track's whole activation; its clips stay.
        track.active.clear();
      }
    }
    // AdvanceTrack walks the items forward and stops at the first one that starts later than now,
    // so order by start is required. Items with equal starts keep their file order.
    std::stable_sort(track.clips.begin(), track.clips.end(),
                     [](const ClipItem& a, const ClipItem& b) { return a.start < b.start; });
    asset->tracks.push_back(std::move(track));
  }
  asset->duration = end;
  // A given length wins over the computed end, whether it cuts the tracks short or holds them
  // longer; a bad one leaves the computed end.
  if (j.contains("duration")) {
    float d = 0;
    if (ReadSeconds(j["duration"], d))
      asset->duration = d;
    else
      LogError(file + ": \"duration\" must be seconds, 0 or more");
  }
  return asset;
}

void RegisterTimelineAssetType() {
  auto load = [](const std::filesystem::path& file, std::string_view path) {
    auto bytes = ReadFileBytes(file);
    if (!bytes) return std::shared_ptr<void>();
    std::string text(bytes->begin(), bytes->end());
    return std::static_pointer_cast<void>(TimelineAsset::Parse(text, path));
  };
  Assets::RegisterType(typeid(TimelineAsset), {{".json"}, load});
}

void Timeline::StartTracks() {
  // A new list is made instead of clearing the old one, because AdvanceAnimation may still be
  // walking the old one when a callback calls Play.
  auto tracks = std::make_shared<Tracks>();
  // The running asset is kept apart from the public field, so assigning `timeline` during play
  // changes the tracks only at the next Play.
  playingAsset_ = timeline;
  if (timeline) {
    tracks->resize(timeline->tracks.size());
    for (std::size_t i = 0; i < timeline->tracks.size(); ++i) {
      // The lookup goes from the component's own binding to a path below this object, then to a
      // search by name. A track that finds nothing keeps its slot with a null target, so states
      // and asset tracks share one index.
      SceneObject* target = i < bindings.size() ? bindings[i].Get() : nullptr;
      const std::string& name = timeline->tracks[i].binding;
      if (!target && !name.empty()) {
        Transform* below = sceneObject()->transform.Find(name);
        target = below ? below->sceneObject() : Scene::FindByName(name);
      }
      if (!target)
        LogError("Timeline on \"" + ObjectPathForLog() + "\": track " + std::to_string(i) + " drives no object" +
                 (name.empty() ? std::string() : " (\"" + name + "\" not found)"));
      (*tracks)[i].target = target;
    }
  }
  tracks_ = std::move(tracks);
}

void Timeline::Play() {
  // Raised before anything else changes, so a track pass that led here stops instead of going on
  // with the new clock.
  ++playId_;
  time_ = 0;
  playing_ = timeline != nullptr;
  StartTracks();
}

void Timeline::Stop() {
  if (!playing_) return;
  // Cleared before the listeners run, so one that calls Stop again returns at once, and one that
  // calls Play starts a run that lasts.
  playing_ = false;
  ++playId_;
  NotifyStopped();
}

int Timeline::AddStoppedListener(std::function<void(Timeline&)> listener) {
  int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Timeline::RemoveStoppedListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Timeline::NotifyStopped() {
  // Listeners may add or remove listeners, or destroy this object.
  auto snapshot = listeners_;
  Ref<Component> self(this);
  // Not a structured binding: Clang 14 cannot capture one in a lambda.
  for (auto& entry : snapshot) {
    // The copied list decides who is called: a listener removed by an earlier one in this round
    // still runs, and one added now waits for the next stop.
    if (!self.IsAlive()) return;
    World::SafeCall(this, "Timeline stopped", [&] { entry.second(*this); });
  }
}

void Timeline::OnEnabled() {
  if (playOnEnable) Play();
}

void Timeline::OnDisabled() {
  playing_ = false;
  // Ends a track pass that is under way when the component is disabled from a callback; listeners
  // are not told.
  ++playId_;
}

// Brings one track up to time_. Returns false only when a callback ended or restarted the run,
// which tells the caller to leave the remaining tracks alone; a track without a live target counts
// as done.
bool Timeline::AdvanceTrack(TrackState& state, const TimelineAsset::Track& track, std::uint64_t playId) {
  SceneObject* target = state.target.Get();
  if (!target) return true;
  if (track.HasActivation()) {
    // Ranges include their start and exclude their end: [1, 3] is on at 1 and off at 3.
    bool on = std::any_of(track.active.begin(), track.active.end(),
                          [&](const auto& r) { return time_ >= r.first && time_ < r.second; });
    target->SetActive(on);
    if (playId_ != playId) return false;
  }
  // Loops because one long frame can finish an item and enter the next.
  for (;;) {
    if (state.item >= 0) {
      const TimelineAsset::ClipItem& item = track.clips[static_cast<std::size_t>(state.item)];
      double end = static_cast<double>(item.start) + item.duration;
      // Time beyond the item's end is not played. For an item from 2 to 5 at speed 2, moving from
      // 4.5 to 5.5 gives a reach of 5 and a delta of 0.5, so the clip advances 1 second.
      double reach = std::min(time_, end);
      double delta = reach - state.itemClock;
      state.itemClock = reach;
      if (delta > 0) {
        state.playback.Advance(static_cast<float>(delta * item.speed), *this);
        if (playId_ != playId) return false;
      }
      if (time_ < end) return true;
      state.item = -1;  // done; its last pose holds
    }
    // The next item that covers the current time; items passed over entirely are skipped.
    while (state.nextItem < static_cast<int>(track.clips.size())) {
      const TimelineAsset::ClipItem& item = track.clips[static_cast<std::size_t>(state.nextItem)];
      if (item.start > time_) return true;
      ++state.nextItem;
      // An item of zero duration fails this test and is passed over.
      if (time_ < static_cast<double>(item.start) + item.duration) {
        state.item = state.nextItem - 1;
        // The clock begins at the item's start, not at now, so the next turn of the outer loop
        // plays the part already due. If one item runs 0 to 2 and the next 1 to 3, the second is
        // entered at 2.1 and advances 1.1 seconds at once.
        state.itemClock = item.start;
        state.playback.Start(item.clip, *target, item.loop);
        break;
      }
    }
    if (state.item < 0) return true;
  }
}

void Timeline::AdvanceAnimation(float scaledDelta, float unscaledDelta) {
  float dt = unscaledTime ? unscaledDelta : scaledDelta;
  // The negated comparison also refuses NaN; a paused game with a delta of 0 changes nothing.
  if (!playing_ || !(dt > 0) || !std::isfinite(dt)) return;
  std::uint64_t playId = playId_;
  // Held for the frame: a callback may replay or drop the timeline while its tracks run.
  std::shared_ptr<Tracks> tracks = tracks_;
  std::shared_ptr<TimelineAsset> asset = playingAsset_;
  if (!tracks || !asset) return;
  double length = asset->duration;
  // Clamped so that the last frame lands exactly on the end: 3.9 plus 0.2 in a 4 second timeline
  // gives 4.
  time_ = std::min(time_ + dt, length);
  for (std::size_t i = 0; i < tracks->size() && i < asset->tracks.size(); ++i)
    if (!AdvanceTrack((*tracks)[i], asset->tracks[i], playId)) return;
  if (time_ < length) return;
  // Looping restarts from 0 without telling the stopped listeners. A timeline of zero length stops
  // instead, as it would otherwise restart on every frame.
  if (loop && length > 0) {
    Play();
    return;
  }
  playing_ = false;
  // Raised before the listeners run, so the ended run's number is already stale if one of them
  // calls Play.
  ++playId_;
  NotifyStopped();
}

}  // namespace eng
