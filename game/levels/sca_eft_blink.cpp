/*
 * Counts a lifetime up each frame and, near its end, toggles the view between full and dim alpha
 * until the object is switched off; init comes first because it finds the view.
 */
#include "game/levels/sca_eft_blink.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_view.hpp"

void SCA_EFT_Blink::SetAlpha(float a) {
  eng::SpriteView* view = parRender.Get();
  if (!view) return;
  if (view->material)
    view->material->color.a = a;
  else
    view->color.a = a;
}

void SCA_EFT_Blink::init(float time) {
  eng::SceneObject* obj = sceneObject();
  if (!obj) return;
  parRender = obj->Get<eng::SpriteView>();
  lifeTime = time;
  nowTime = 0;
  v = 1;
  isShow = false;
  cd = 0;
  SetAlpha(1);
  obj->SetActive(true);
  OnUpdateFunc(true);
}

void SCA_EFT_Blink::UpdateFunc() {
  if (nowTime > lifeTime) return;
  const float dt = eng::Clock::frameDelta;
  nowTime += dt;
  cd -= dt;
  const float left = lifeTime - nowTime;
  if (cd < 0 && left <= kBlinkFrom) {
    isShow = !isShow;
    if (isShow) {
      // With 1.5 s left a bright phase lasts 0.15 s, with 0.5 s left only 0.05 s, so the blinking
      // quickens.
      cd = kDimPhase * left;
      v = 1;
    } else {
      cd = kDimPhase;
      v = kDimAlpha;
    }
    SetAlpha(v);
  }
  if (nowTime > lifeTime) sceneObject()->SetActive(false);
}
