/*
 * Keeps one playback and starts it from `clip`, from a name or from a given clip; starting another
 * replaces it. Each Play binds the tracks at once, but the pose is first written at the next
 * AdvanceAnimation, which scales the frame's time by `speed`. Disabling drops the run, so a later
 * Play starts from 0 and does not resume.
 */
#include "engine/anim/clip_player.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

// `clip` is asked first, so it wins over a listed clip of the same name.
std::shared_ptr<AnimClip> ClipPlayer::GetClip(std::string_view name) const {
  if (clip && clip->name == name) return clip;
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  return nullptr;
}

bool ClipPlayer::Play() {
  if (!clip) return false;
  playback_.Start(clip, *sceneObject(), clip->loop);
  return true;
}

bool ClipPlayer::Play(std::string_view name) {
  std::shared_ptr<AnimClip> found = GetClip(name);
  if (!found) {
    if (reported_.insert(std::string(name)).second)
      LogError("ClipPlayer on \"" + ObjectPathForLog() + "\": no clip \"" + std::string(name) + "\"");
    // An unknown name leaves the clip now playing untouched.
    return false;
  }
  playback_.Start(found, *sceneObject(), found->loop);
  return true;
}

bool ClipPlayer::Play(const std::shared_ptr<AnimClip>& c) {
  if (!c) return false;
  // A clip whose name is already taken still plays but is not added, so that name keeps finding
  // the earlier one.
  if (!GetClip(c->name)) clips.push_back(c);
  playback_.Start(c, *sceneObject(), c->loop);
  return true;
}

void ClipPlayer::Stop() { playback_.Stop(); }

void ClipPlayer::Stop(std::string_view name) {
  if (playback_.clip() && playback_.clip()->name == name) playback_.Stop();
}

bool ClipPlayer::IsPlaying() const { return playback_.HasClip() && !playback_.IsFinished(); }

bool ClipPlayer::IsPlaying(std::string_view name) const { return IsPlaying() && playback_.clip()->name == name; }

void ClipPlayer::OnEnabled() {
  if (playOnEnable) Play();
}

void ClipPlayer::OnDisabled() { playback_.Stop(); }

void ClipPlayer::AdvanceAnimation(float scaledDelta, float unscaledDelta) {
  float rate = std::isfinite(speed) && speed > 0 ? speed : 0.0f;
  float dt = (unscaledTime ? unscaledDelta : scaledDelta) * rate;
  if (!(dt > 0) || !std::isfinite(dt)) return;
  playback_.Advance(dt, *this);
}

}  // namespace eng
