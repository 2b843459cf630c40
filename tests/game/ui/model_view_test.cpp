// The model views: a shared clone and texture per template, a resized image's new texture, an
// effect drawn once a frame however often it is shown, the drag's turn, the world camera leaving
// the model layers alone, and the missing or doubled model camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/pointer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_raw_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/model_camera.hpp"
#include "game/ui/model_image.hpp"
#include "tests/support/game_ui_world.hpp"

namespace {

using testing_support::Centred;

// Each test starts with a world camera, one model camera, a canvas and two inactive templates. The
// tests then make images that point at a template and read the results from the clone and texture
// that ModelCamera keeps for it.
class ModelViewTest : public testing_support::GameUiWorld {
 protected:
  void SetUp() override {
    GameUiWorld::SetUp();
    // The world camera, then the model camera with its effect camera and root.
    eng::SceneObject::Create("Main")->Add<eng::Camera>();
    MakeModelCamera();
    canvas = MakeCanvas("Canvas")->sceneObject();
    model = MakeTemplate("Ninja");
    effect = MakeTemplate("Spark");
  }
  static eng::SceneObject* MakeModelCamera() {
    eng::SceneObject* o = eng::SceneObject::Create("ModelCamera");
    // Stays inactive until the masks, the effect camera and the Root child exist, so ModelCamera
    // is first enabled on a finished hierarchy.
    o->SetActive(false);
    auto* cam = o->Add<eng::Camera>();
    cam->renderOnDemand = true;
    // The mask is a bit field, so shifting 1 by the layer number selects that one layer and leaves
    // out the rest.
    cam->cullingMask = 1 << eng::kModelViewLayer;
    eng::SceneObject* eft = eng::SceneObject::Create("EffectCamera", o);
    auto* ecam = eft->Add<eng::Camera>();
    ecam->renderOnDemand = true;
    ecam->cullingMask = 1 << eng::kModelViewLayer;
    eng::SceneObject::Create("Root", eft);
    o->Add<ModelCamera>();
    o->SetActive(true);
    return o;
  }
  static eng::SceneObject* MakeTemplate(const std::string& name) {
    eng::SceneObject* o = eng::SceneObject::Create(name);
    // One sprite means one draw per render, so a draw count equals the number of times a target
    // was rendered.
    o->Add<eng::SpriteView>()->size = {1, 1};
    // The template itself stays hidden, so what the tests count comes from its clone.
    o->SetActive(false);
    return o;
  }
  // Target and flags are set while the object is inactive, and activation then sets the image up
  // with them. For a real template the texture can be read as soon as this returns, with no frame
  // in between; a null tmpl is allowed and leaves rawImage unset.
  ModelImage* MakeImage(eng::SceneObject* tmpl, eng::Vec2 size, bool eft = false) {
    eng::SceneObject* o = MakeRect("View", canvas, Centred(size))->sceneObject();
    o->SetActive(false);
    auto* img = o->Add<ModelImage>();
    img->target = eng::Ref<eng::SceneObject>(tmpl);
    img->isEft = eft;
    img->isRotate = true;
    o->SetActive(true);
    return img;
  }
  // Find can return null, so this may be used only once an image has had its template cloned. The
  // entry outlives hiding: the sharing test still reads it with both images inactive.
  static const ModelCamera::Clone& CloneOf(ModelImage& img) { return *ModelCamera::Find(img.TemplateKey()); }
  // The count adds up over frames and is looked up by the texture's address. A texture that was
  // never drawn has no entry and counts as 0. The image must have a live rawImage with a texture.
  int DrawsOf(const ModelImage& img) const {
    auto it = renderer.targetDraws.find(img.rawImage->texture().get());
    return it == renderer.targetDraws.end() ? 0 : it->second;
  }

  eng::SceneObject* canvas = nullptr;
  eng::SceneObject* model = nullptr;
  eng::SceneObject* effect = nullptr;
};

// Two visible images still cost one draw per frame, since the draw belongs to the clone. Hiding b
// changes nothing for it; hiding a, the last one, deactivates the clone and empties the render
// list.
TEST_F(ModelViewTest, TwoImagesShareOneCloneAndHidingOneKeepsItDrawn) {
  ModelImage* a = MakeImage(model, {256, 256});
  ModelImage* b = MakeImage(model, {256, 256});
  ASSERT_NE(ModelCamera::Find(a->TemplateKey()), nullptr);
  EXPECT_EQ(a->TemplateKey(), b->TemplateKey());
  EXPECT_EQ(a->rawImage->texture(), b->rawImage->texture());
  EXPECT_EQ(a->rawImage->texture()->width(), 256);
  EXPECT_EQ(ModelCamera::renderList.size(), 1u);
  b->sceneObject()->SetActive(false);
  Frames(2);
  EXPECT_TRUE(CloneOf(*a).object->IsActiveSelf());
  EXPECT_EQ(DrawsOf(*a), 2);
  a->sceneObject()->SetActive(false);
  EXPECT_FALSE(CloneOf(*a).object->IsActiveSelf()) << "no image shows it";
  EXPECT_TRUE(ModelCamera::renderList.empty());
}

TEST_F(ModelViewTest, AnImageOfAnotherSizeGetsANewTextureAndTheOldOneIsNoLongerDrawn) {
  ModelImage* a = MakeImage(model, {256, 256});
  // A copy, not a reference: it keeps the first texture alive, so its address stays a sound key
  // for the draw lookup below even though b has brought in another one.
  const auto first = a->rawImage->texture();
  ModelImage* b = MakeImage(model, {128, 64});
  ASSERT_NE(b->rawImage->texture(), first);
  EXPECT_EQ(b->rawImage->texture()->width(), 128);
  EXPECT_EQ(b->rawImage->texture()->height(), 64);
  EXPECT_EQ(a->rawImage->texture(), first) << "kept";
  Frames(1);
  EXPECT_EQ(renderer.targetDraws.count(first.get()), 0u);
  EXPECT_EQ(DrawsOf(*b), 1);
}

// The effect is shown five times in all: once on activation, three times by init and once by
// initEffect. Three frames must still give 3 draws, not 15.
TEST_F(ModelViewTest, AnEffectShownAgainAndAgainIsDrawnOnceAFrameByTheEffectCamera) {
  ModelImage* e = MakeImage(effect, {128, 128}, true);
  for (int i = 0; i < 3; ++i) e->init(false);
  e->initEffect(effect, false);
  EXPECT_EQ(ModelCamera::effectList.size(), 1u);
  EXPECT_EQ(CloneOf(*e).object->parent(), ModelCamera::uiRoot.Get());
  Frames(3);
  EXPECT_EQ(DrawsOf(*e), 3);
  EXPECT_EQ(ModelCamera::effectCamera->targetTexture, e->rawImage->texture());
  // Size rescales the clone on the next frame.
  e->size = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(CloneOf(*e).object->transform.localScale.x, 2);
}

TEST_F(ModelViewTest, ADragTurnsTheModelOneDegreeAgainstEachPixel) {
  ModelImage* img = MakeImage(model, {256, 256});
  eng::Pointer::MoveTo({100, 100});
  eng::Pointer::SetPrimary(true);
  img->OnPointerDown({});
  Frames(1);  // the first step only records the pointer
  eng::Pointer::MoveTo({110, 100});
  Frames(1);
  const eng::Vec3 e = CloneOf(*img).object->transform.localEulerAngles();
  // The angle may come back as -10 or as 350; adding 360 and taking the remainder turns both into
  // 350. Ten pixels to the right is ten degrees down from zero.
  EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), 350, 1e-3f);
  // The test calls no OnPointerUp: one frame with the button released is enough to clear isDown,
  // and the later 40 pixel move then leaves the angle at 350.
  eng::Pointer::SetPrimary(false);
  Frames(1);
  EXPECT_FALSE(img->isDown);
  eng::Pointer::MoveTo({150, 100});
  Frames(1);
  EXPECT_NEAR(std::fmod(CloneOf(*img).object->transform.localEulerAngles().y + 360.0f, 360.0f), 350, 1e-3f);
}

// The scene holds a live clone beside the plain sprite, so a count of 2 would mean the clone had
// leaked into the world camera's pass.
TEST_F(ModelViewTest, TheWorldCameraNeverDrawsTheModelLayers) {
  MakeImage(model, {256, 256});
  eng::SceneObject* plain = eng::SceneObject::Create("Plain");
  plain->Add<eng::SpriteView>()->size = {1, 1};
  Frames(1);
  EXPECT_EQ(eng::Camera::Main()->sceneObject()->name, "Main");
  EXPECT_EQ(eng::RenderSystem::LastDrawCount(), 1) << "the plain sprite only";
}

TEST_F(ModelViewTest, NoModelCameraLogsOnceAndASecondOneDestroysItself) {
  eng::LogCapture log;
  MakeModelCamera();
  Frames(1);
  EXPECT_TRUE(log.HasOrdinary("destroys itself"));
  EXPECT_EQ(eng::Scene::FindAll<ModelCamera>().size(), 1u);

  // Destroyed at once, not at the end of a frame, so both images below are set up with no model
  // camera. Two failures must give one log line.
  eng::DestroyNow(ModelCamera::instance->sceneObject());
  MakeImage(model, {64, 64});
  MakeImage(effect, {64, 64}, true);
  EXPECT_EQ(log.Count("no ModelCamera in the scene"), 1);
  // An image without a template does nothing.
  ModelImage* none = MakeImage(nullptr, {64, 64});
  EXPECT_FALSE(none->rawImage.IsAlive());
  Frames(2);
}

}  // namespace
