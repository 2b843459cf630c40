#pragma once
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/framework/game_manager.hpp"

/// Base of components whose per-frame and fixed-step work runs from the game manager's lists.
/// `OnUpdateFunc(on)` and `OnFixedUpdateFunc(on)` switch that work on or off and mark it;
/// enabling re-adds the marked work, disabling or destroying removes both. Overrides of
/// OnEnabled, OnDisabled and OnDestroyed must call these.
template <class T>
class MonoUpdateBase : public eng::Component {
 public:
  static T* instance() {
    if (!cached_.IsAlive()) cached_ = eng::Scene::FindFirst<T>();
    if (isAutoCreate && !cached_.IsAlive()) {
      T fresh;
      isAutoCreate = fresh.initCreate();
      if (!cached_.IsAlive()) cached_ = eng::Scene::FindFirst<T>();
    }
    return cached_.Get();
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
