#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"

/// The find-or-create behind InstanceBase and MonoUpdateBase. Returns `cached` when it is still
/// alive, else the first T in the loaded scenes; failing both, and while `isAutoCreate` holds,
/// runs `create` on a fresh detached T (its result becomes the new `isAutoCreate`) and searches
/// again. The detached T lives only for that call, so `create` must build the real object in a
/// scene rather than keep itself.
template <class T, class Create>
T* FindOrCreateInstance(eng::Ref<T>& cached, bool& isAutoCreate, Create create) {
  if (!cached.IsAlive()) cached = eng::Scene::FindFirst<T>();
  if (isAutoCreate && !cached.IsAlive()) {
    T fresh;
    isAutoCreate = create(fresh);
    if (!cached.IsAlive()) cached = eng::Scene::FindFirst<T>();
  }
  return cached.Get();
}
