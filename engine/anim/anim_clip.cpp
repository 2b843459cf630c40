/*
 * Turns the JSON text of an animation clip into an AnimClip. AnimClip::Parse reads the top-level
 * fields and passes each entry of "tracks" to ReadTrack and of "events" to ReadEvent; these append
 * to the clip after the whole entry has been read, so a broken entry is logged and leaves nothing
 * behind. The latest key time travels through the ReadTrack calls in lastTime, then takes in the
 * events, and becomes the length unless the file gives a valid one. Events are fitted to that
 * length last, so the steps at the end of Parse depend on their order.
 */
#include "engine/anim/anim_clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"

namespace eng {
namespace {

std::string Where(std::string_view path, std::string_view what) { return std::string(path) + ": " + std::string(what); }

// Accepts finite times of 0 or more. `out` is written even when the answer is false (-1 is stored,
// then refused), so callers must not use it after a failure.
bool ReadTime(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return std::isfinite(out) && out >= 0;
}

// A null or empty sprite name makes a key with no sprite. A name that fails to load is logged but
// its key is kept, also with no sprite, so the timing of the other keys holds. A malformed key
// returns false, and the caller then drops the whole track, including the keys already read.
bool ReadSpriteTrack(const Json& keys, AnimSpriteTrack& track, std::string_view file) {
  for (const Json& k : keys) {
    AnimSpriteTrack::Key key;
    if (!k.is_array() || k.size() != 2 || !ReadTime(k[0], key.time) || !(k[1].is_string() || k[1].is_null()))
      return false;
    if (k[1].is_string() && !k[1].get<std::string>().empty()) {
      std::string spritePath = k[1].get<std::string>();
      key.sprite = Assets::Load<Sprite>(spritePath);
      if (!key.sprite) LogError(Where(file, "missing sprite \"" + spritePath + "\""));
    }
    track.keys.push_back(std::move(key));
  }
  return true;
}

bool ReadActiveTrack(const Json& keys, AnimActiveTrack& track) {
  for (const Json& k : keys) {
    AnimActiveTrack::Key key;
    if (!k.is_array() || k.size() != 2 || !ReadTime(k[0], key.time) || !k[1].is_boolean()) return false;
    key.active = k[1].get<bool>();
    track.keys.push_back(key);
  }
  return true;
}

template <class Track>
void SortKeys(Track& track) {
  // Stable, so keys at the same time keep their order in the file. ReadTrack relies on the sort
  // when it takes keys.back() as the latest key.
  std::stable_sort(track.keys.begin(), track.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

void ReadTrack(const Json& t, AnimClip& clip, std::string_view file, std::size_t index, float& lastTime) {
  std::string at = "track " + std::to_string(index);
  // Each contains() comes before the matching [], because a const JSON object must not be indexed
  // with a key it lacks.
  if (!t.is_object() || !t.contains("property") || !t["property"].is_string() || !t.contains("keys") ||
      !t["keys"].is_array()) {
    LogError(Where(file, at + " needs \"property\" and \"keys\""));
    return;
  }
  std::string path;
  if (t.contains("path")) {
    if (!t["path"].is_string()) {
      LogError(Where(file, at + ": \"path\" must be a string"));
      return;
    }
    path = t["path"].get<std::string>();
  }
  std::string property = t["property"].get<std::string>();
  const Json& keys = t["keys"];
  if (property == "sprite") {
    AnimSpriteTrack track{path, {}};
    if (!ReadSpriteTrack(keys, track, file)) {
      LogError(Where(file, at + ": sprite keys are [time, \"Image/...\"]"));
      return;
    }
    SortKeys(track);
    // A track with an empty "keys" array is still added; the test is there because back() needs at
    // least one key.
    if (!track.keys.empty()) lastTime = std::max(lastTime, track.keys.back().time);
    clip.spriteTracks.push_back(std::move(track));
  } else if (property == "active") {
    AnimActiveTrack track{path, {}};
    if (!ReadActiveTrack(keys, track)) {
      LogError(Where(file, at + ": active keys are [time, true or false]"));
      return;
    }
    SortKeys(track);
    if (!track.keys.empty()) lastTime = std::max(lastTime, track.keys.back().time);
    clip.activeTracks.push_back(std::move(track));
  } else {
    // Other property names are not checked here: whatever the name, the track is kept if its keys
    // read as a curve. Curve keys may have negative times, unlike sprite and active keys, but
    // lastTime starts at 0 and so never drops below it.
    AnimFloatTrack track{path, property, {}};
    if (!ReadAnimCurve(keys, track.curve)) {
      LogError(Where(file, at + " (" + property + "): keys are [time, value] or [time, value, in, out]"));
      return;
    }
    lastTime = std::max(lastTime, track.curve.EndTime());
    clip.floatTracks.push_back(std::move(track));
  }
}

// The event is built in a local and appended at the end, so one bad optional argument drops the
// whole event instead of letting it fire with a default value.
void ReadEvent(const Json& e, AnimClip& clip, std::string_view file, std::size_t index) {
  std::string at = "event " + std::to_string(index);
  AnimEvent ev;
  if (!e.is_object() || !e.contains("time") || !ReadTime(e["time"], ev.time) || !e.contains("function") ||
      !e["function"].is_string() || e["function"].get<std::string>().empty()) {
    LogError(Where(file, at + " needs a \"time\" of 0 or more and a \"function\" name"));
    return;
  }
  ev.functionName = e["function"].get<std::string>();
  if (e.contains("string")) {
    if (!e["string"].is_string()) return LogError(Where(file, at + ": \"string\" must be text"));
    ev.stringParameter = e["string"].get<std::string>();
  }
  if (e.contains("int")) {
    const Json& v = e["int"];
    // A number written as 1.0 is refused too, since JSON parsing stores it as a float and not as
    // an integer.
    if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX)
      return LogError(Where(file, at + ": \"int\" must be a 32-bit whole number"));
    ev.intParameter = v.get<int>();
  }
  if (e.contains("float")) {
    if (!e["float"].is_number()) return LogError(Where(file, at + ": \"float\" must be a number"));
    ev.floatParameter = e["float"].get<float>();
  }
  if (e.contains("object")) {
    if (!e["object"].is_string()) return LogError(Where(file, at + ": \"object\" must be a child path"));
    ev.objectPath = e["object"].get<std::string>();
  }
  clip.events.push_back(std::move(ev));
}

}  // namespace

std::shared_ptr<AnimClip> AnimClip::Parse(std::string_view text, std::string_view path) {
  // The last argument turns exceptions off: broken text comes back as a discarded value, tested
  // next.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    LogError(Where(path, "broken animation clip JSON"));
    return nullptr;
  }
  auto clip = std::make_shared<AnimClip>();
  clip->name = ResourceName(path);
  if (j.contains("loop")) {
    if (j["loop"].is_boolean())
      clip->loop = j["loop"].get<bool>();
    else
      LogError(Where(path, "\"loop\" must be true or false"));
  }
  float lastTime = 0;
  if (j.contains("tracks")) {
    if (j["tracks"].is_array())
      for (std::size_t i = 0; i < j["tracks"].size(); ++i) ReadTrack(j["tracks"][i], *clip, path, i, lastTime);
    else
      LogError(Where(path, "\"tracks\" must be an array"));
  }
  if (j.contains("events")) {
    if (j["events"].is_array())
      for (std::size_t i = 0; i < j["events"].size(); ++i) ReadEvent(j["events"][i], *clip, path, i);
    else
      LogError(Where(path, "\"events\" must be an array"));
  }
  // Events can lengthen the clip as keys do: with the last key at 0.5 and an event at 0.8, the
  // length is 0.8 unless "length" says otherwise.
  for (const AnimEvent& e : clip->events) lastTime = std::max(lastTime, e.time);
  clip->length = lastTime;
  if (j.contains("length")) {
    float length = 0;
    if (ReadTime(j["length"], length))
      clip->length = length;
    else
      LogError(Where(path, "\"length\" must be a number of seconds, 0 or more"));
  }
  // Needs the final length, and runs before the sort. With length 0.5, events listed at 0.9 and
  // then 0.8 both move to 0.5, and the stable sort leaves them in file order.
  for (AnimEvent& e : clip->events) e.time = std::min(e.time, clip->length);
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  return clip;
}

void RegisterAnimClipAssetType() {
  // `file` is the file read from disk, while `path` is the resource path that gives the clip its
  // name and appears in the log. An unreadable file gives null, as broken JSON does. The
  // shared_ptr<void> still destroys the object as an AnimClip.
  Assets::RegisterType(typeid(AnimClip), {{".json"}, [](const std::filesystem::path& file, std::string_view path) {
                                            auto bytes = ReadFileBytes(file);
                                            if (!bytes) return std::shared_ptr<void>();
                                            std::string text(bytes->begin(), bytes->end());
                                            return std::static_pointer_cast<void>(AnimClip::Parse(text, path));
                                          }});
}

}  // namespace eng
