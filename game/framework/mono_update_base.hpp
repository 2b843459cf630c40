#pragma once
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/scene_instance.hpp"

/// Base of components whose per-frame and fixed-step work runs from the game manager's lists.
/// `OnUpdateFunc(on)` and `OnFixedUpdateFunc(on)` switch that work on or off and mark it;
/// enabling re-adds the marked work, disabling or destroying removes both. Overrides of
/// OnEnabled, OnDisabled and OnDestroyed must call these.
template <class T>
class MonoUpdateBase : public eng::Component {
 public:
  /// The cached object, else one found in the loaded scenes, else (while auto-creation is on)
  /// what a fresh detached T's `initCreate` makes.
  static T* instance() {
    return FindOrCreateInstance(cached_, isAutoCreate, [](T& fresh) { return fresh.initCreate(); });
  }

  /// Creation hook; the base turns auto-creation off.
  virtual bool initCreate() {
    isAutoCreate = false;
    return false;
  }
  virtual void UpdateFunc() { eng::Log("UpdateFunc"); }
  virtual void FixedUpdateFunc() { eng::Log("FixedUpdateFunc"); }

  void OnUpdateFunc(bool isOn) {
    isOnUpdate = isOn;
    if (isOn)
      GameManager::AddUpdate(UpdateAction());
    else
      GameManager::RemoveUpdate(UpdateAction());
    instance();
  }
  void OnFixedUpdateFunc(bool isOn) {
    isOnFixedUpdate = isOn;
    OnEnabled();
    if (isOn)
      GameManager::AddFixedUpdate(FixedUpdateAction());
    else
      GameManager::RemoveFixedUpdate(FixedUpdateAction());
  }

  /// The enable step: puts back the marked work.
  void OnEnabled() override {
    if (isOnUpdate) GameManager::AddUpdate(UpdateAction());
    if (isOnFixedUpdate) GameManager::AddFixedUpdate(FixedUpdateAction());
  }
  /// The disable step: takes both kinds of work out; the marks stay.
  void OnDisabled() override { RemoveWork(); }
  /// Work added while disabled is taken out too, so nothing outlives the component.
  void OnDestroyed() override { RemoveWork(); }

  bool isOnUpdate = false;
  bool isOnFixedUpdate = false;
  static inline bool isAutoCreate = true;

  /// Forgets the cached instance and allows creation again (ResetGameState).
  static void ResetInstanceForTests() {
    cached_ = nullptr;
    isAutoCreate = true;
  }

 protected:
  GameAction UpdateAction() { return GameAction::Bind<&MonoUpdateBase::UpdateFunc>(this); }
  GameAction FixedUpdateAction() { return GameAction::Bind<&MonoUpdateBase::FixedUpdateFunc>(this); }
  void RemoveWork() {
    GameManager::RemoveUpdate(UpdateAction());
    GameManager::RemoveFixedUpdate(FixedUpdateAction());
  }

 private:
  static inline eng::Ref<T> cached_;
};
