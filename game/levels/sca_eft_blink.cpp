#include "game/levels/sca_eft_blink.hpp"

#include "engine/core/scene_object.hpp"

void SCA_EFT_Blink::init(float time) {
  eng::SceneObject* obj = sceneObject();
  if (!obj) return;
  if (!render.IsAlive()) render = obj->Get<eng::SpriteView>();
  lifeTime = time;
  timer = 0;
  ++initCount;
  if (eng::SpriteView* view = render.Get()) {
    if (view->material)
      view->material->color.a = 1;
    else
      view->color.a = 1;
  }
  obj->SetActive(true);
}
