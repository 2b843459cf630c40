/*
 * Draws UI models and effects off screen. AddModel finds or makes the clone for an image's
 * template key, gives it a render texture and puts the key on renderList; OnLateFrame then walks
 * that list and renders each clone into its texture. Remove takes a key off the list when its last
 * image leaves, but keeps the clone and texture in the map for the next AddModel. The state is
 * static and shared by the images, and AddModel does nothing until OnCreate has set instance.
 */
#include "game/ui/model_camera.hpp"

#include <algorithm>

#include "engine/anim/anim_state_machine.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_raw_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/model_image.hpp"

eng::Ref<ModelCamera> ModelCamera::instance;
eng::Ref<eng::Camera> ModelCamera::modelCamera;
eng::Ref<eng::Camera> ModelCamera::effectCamera;
eng::Ref<eng::SceneObject> ModelCamera::uiRoot;
std::unordered_map<std::string, ModelCamera::Clone> ModelCamera::clones;
std::vector<std::string> ModelCamera::renderList;
std::set<const eng::Texture*> ModelCamera::effectList;

namespace {

// Stops AddModel from logging the same error for each image; OnCreate clears it, so a later loss
// of the camera is logged again.
bool missingLogged = false;

void SetLayers(const std::vector<eng::Ref<eng::Drawable>>& renderers, int layer) {
  for (const auto& ref : renderers)
    if (eng::Drawable* d = ref.Get()) d->sceneObject()->layer = layer;
}

// Sizes are cut to whole pixels, so a rect 200.7 wide gets a texture 200 wide. A null rect asks
// for 0 by 0.
std::shared_ptr<eng::Texture> TextureFor(const eng::UiRect* rect) {
  const int w = rect ? static_cast<int>(rect->width()) : 0;
  const int h = rect ? static_cast<int>(rect->height()) : 0;
  return eng::Texture::MakeRenderTarget(w, h, 1);
}

// Cuts the rect's size exactly as TextureFor does; comparing 200 with the raw 200.7 would make a
// new texture on each AddModel.
bool SameSize(const eng::Texture& t, const eng::UiRect* rect) {
  const int w = rect ? static_cast<int>(rect->width()) : 0;
  const int h = rect ? static_cast<int>(rect->height()) : 0;
  return t.width() == w && t.height() == h;
}

}  // namespace

void ModelCamera::OnCreate() {
  if (ModelCamera* other = instance.Get(); other && other != this) {
    // The camera of an earlier scene stays; this scene's copy goes.
    eng::Log("ModelCamera: one is already running; this one on " + sceneObject()->name + " destroys itself");
    eng::DestroyLater(sceneObject());
    return;
  }
  // The clones of a camera that is gone went with it.
  Reset();
  // Reset clears these handles too, so they can be filled only after it.
  instance = eng::Ref<ModelCamera>(this);
  modelCamera = eng::Ref<eng::Camera>(sceneObject()->Get<eng::Camera>());
  effectCamera = {};
  uiRoot = {};
  if (eng::Transform* eft = sceneObject()->transform.Find("EffectCamera")) {
    effectCamera = eng::Ref<eng::Camera>(eft->sceneObject()->Get<eng::Camera>());
    if (eng::Transform* root = eft->Find("Root")) uiRoot = eng::Ref<eng::SceneObject>(root->sceneObject());
  }
  // The error does not stop set-up. Without "Root", MakeClone hangs effects under this object
  // instead, and OnLateFrame skips a clone whose camera is missing.
  if (!modelCamera.IsAlive() || !effectCamera.IsAlive() || !uiRoot.IsAlive())
    eng::LogError("ModelCamera on " + sceneObject()->name +
                  ": needs a Camera, a child \"EffectCamera\" with a Camera and its child \"Root\"");
  missingLogged = false;
  eng::KeepAcrossScenes(sceneObject());
}

void ModelCamera::OnDestroyed() {
  // A second camera destroying itself must not wipe the running one's clones: instance is then
  // another live object, so both tests fail. The second test also resets when the handle no longer
  // resolves.
  if (instance.Get() == this || !instance.IsAlive()) Reset();
}

void ModelCamera::Reset() {
  instance = {};
  modelCamera = {};
  effectCamera = {};
  uiRoot = {};
  clones.clear();
  renderList.clear();
  effectList.clear();
}

const ModelCamera::Clone* ModelCamera::Find(const std::string& key) {
  auto it = clones.find(key);
  return it == clones.end() ? nullptr : &it->second;
}

// Returns the clone inactive and on the hidden layer; AddModel has to give it a texture and show
// it. Needs a live instance. When the key's old clone has died, its map entry is reused, so the
// images listed there stay.
ModelCamera::Clone* ModelCamera::MakeClone(ModelImage& img, bool isEft, bool isSpecial) {
  const eng::SceneObject* source = img.TemplateObject();
  if (!source) return nullptr;
  eng::SceneObject* parent = isEft ? uiRoot.Get() : instance->sceneObject();
  if (!parent) parent = instance->sceneObject();
  eng::SceneObject* made = eng::Templates::Clone(*source, parent);
  if (!made) return nullptr;
  // The template goes only after the copy has succeeded, and source must not be read after this.
  // AddModel has already called TemplateKey, so the key used below is cached and does not need the
  // target.
  if (isSpecial)
    if (eng::SceneObject* live = img.target.Get()) eng::DestroyNow(live);
  made->layer = eng::kModelHiddenLayer;
  // Reaches direct children only; AddModel sets the layer of the collected drawables when it shows
  // the clone.
  for (const auto& child : made->children()) child->layer = eng::kModelHiddenLayer;
  Clone& c = clones[img.TemplateKey()];
  c.object = eng::Ref<eng::SceneObject>(made);
  made->SetActive(false);
  return &c;
}

void ModelCamera::AddModel(ModelImage& img, bool isEft, bool isSpecial) {
  if (!instance.IsAlive()) {
    if (!missingLogged)
      eng::LogError("ModelImage " + img.sceneObject()->name + ": no ModelCamera in the scene; nothing shows");
    missingLogged = true;
    return;
  }
  const std::string key = img.TemplateKey();
  if (key.empty()) return;
  const eng::UiRect* r = img.rect.Get();
  Clone* c = nullptr;
  auto it = clones.find(key);
  // An entry whose object has died counts as missing and is cloned again.
  if (it == clones.end() || !it->second.object.IsAlive()) {
    c = MakeClone(img, isEft, isSpecial);
    if (!c) {
      eng::LogError("ModelImage " + img.sceneObject()->name + ": its template could not be copied");
      return;
    }
    c->texture = TextureFor(r);
  } else {
    c = &it->second;
    // Only a model's texture follows its image's size: going from 200x200 to 300x200 makes a new
    // one. An effect keeps the texture it was first given.
    if (!isEft && !SameSize(*c->texture, r)) {
      // Images that hold the old texture keep it; it is no longer drawn.
      effectList.erase(c->texture.get());
      c->texture = TextureFor(r);
    }
  }
  eng::SceneObject* clone = c->object.Get();
  // Placed on every call, so when two images share a clone, the last one to register decides its
  // placement.
  clone->transform.SetLocalPosition(img.pos);
  clone->transform.SetEulerAngles(img.rot);
  clone->transform.SetLocalScale(img.scl);
  // Runs only when the clone goes from hidden to shown. A second image of the same template skips
  // it and so does not fire the animation trigger again.
  if (std::find(renderList.begin(), renderList.end(), key) == renderList.end()) {
    renderList.push_back(key);
    clone->SetActive(true);
    c->renderers.clear();
    for (eng::Drawable* d : clone->GetAllInChildren<eng::Drawable>()) c->renderers.emplace_back(d);
    SetLayers(c->renderers, eng::kModelHiddenLayer);
    if (!img.animeNmae.empty())
      if (auto* anim = clone->GetInChildren<eng::AnimStateMachine>()) anim->SetTrigger(eng::Name(img.animeNmae));
  }
  // Registering again, as each enabling does, must not list the image twice.
  if (std::none_of(c->images.begin(), c->images.end(), [&img](const auto& ref) { return ref.Get() == &img; }))
    c->images.emplace_back(&img);
  if (eng::UiRawImage* raw = img.rawImage.Get()) raw->SetTexture(c->texture);
  if (isEft) {
    effectList.insert(c->texture.get());
    PlayParticle(*clone);
    // Replaces the scale set from img.scl above: an effect with scl 2 and size 1 ends at scale 1.
    UpdateModelSize(img);
  }
}

void ModelCamera::PlayParticle(eng::SceneObject& go) {
  for (eng::ParticleEmitter* p : go.GetAllInChildren<eng::ParticleEmitter>(true)) p->Play(false);
}

void ModelCamera::UpdateModelSize(ModelImage& image) {
  const Clone* c = Find(image.TemplateKey());
  if (!c) return;
  if (eng::SceneObject* clone = c->object.Get()) clone->transform.SetLocalScale(eng::Vec3{1, 1, 1} * image.size);
}

void ModelCamera::Remove(ModelImage& img) {
  const std::string& key = img.TemplateKey();
  auto it = clones.find(key);
  if (it == clones.end()) return;
  Clone& c = it->second;
  // Dead images are dropped along with img, so one that was destroyed cannot keep the clone shown.
  c.images.erase(std::remove_if(c.images.begin(), c.images.end(),
                                [&img](const auto& ref) { return !ref.IsAlive() || ref.Get() == &img; }),
                 c.images.end());
  auto shown = std::find(renderList.begin(), renderList.end(), key);
  if (c.images.empty() && shown != renderList.end()) {
    if (eng::SceneObject* clone = c.object.Get()) clone->SetActive(false);
    renderList.erase(shown);
    // AddModel collects the drawables afresh when the clone is next shown.
    c.renderers.clear();
  }
}

void ModelCamera::ModelRotate(ModelImage& img, eng::Vec3 din) {
  const Clone* c = Find(img.TemplateKey());
  eng::SceneObject* clone = c ? c->object.Get() : nullptr;
  if (!clone) return;
  clone->transform.SetLocalRotation(clone->transform.localRotation * eng::Quat::Euler({0, din.x, 0}));
}

void ModelCamera::OnLateFrame() {
  // A second camera waiting for its destruction would otherwise draw the whole list again.
  if (instance.Get() != this) return;
  for (const std::string& key : renderList) {
    auto it = clones.find(key);
    if (it == clones.end() || !it->second.object.IsAlive()) continue;
    Clone& c = it->second;
    // The texture's address alone tells an effect from a model, which is why AddModel takes a
    // replaced texture out of effectList.
    eng::Camera* camera = effectList.count(c.texture.get()) ? effectCamera.Get() : modelCamera.Get();
    if (!camera) continue;
    // The clones stand together in front of the same cameras; without this switch around each
    // Render, the others would appear in this texture too.
    SetLayers(c.renderers, eng::kModelViewLayer);
    camera->targetTexture = c.texture;
    camera->Render();
    SetLayers(c.renderers, eng::kModelHiddenLayer);
  }
}
