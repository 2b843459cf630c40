/*
 * Follows material settings from their JSON to the quads they cause to be drawn. A material is
 * loaded or parsed, copied into each sprite view that names it, and turned into extra draws that
 * use textures derived from the sprite's own. The drawing tests read those draws back from a
 * recording renderer, where the order of calls matters because later quads lie over earlier ones.
 * Each test clears the recorded calls before a further draw it means to count.
 */
#include "engine/render/material.hpp"

#include <gtest/gtest.h>

#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/derived_textures.hpp"
#include "engine/render/material_draw.hpp"
#include "engine/render/sprite_view.hpp"
#include "tests/engine/render/recording_renderer.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using MaterialTest = testing_support::HeadlessWorld;

// Three views get the material by different ways, as root, as child and through a clone, and a
// change to the first must reach neither the others nor the loaded asset.
TEST_F(MaterialTest, EveryRendererHoldsItsOwnCopy) {
  auto shared = eng::Assets::Load<eng::Material>("Mat/LumivexMat");
  ASSERT_NE(shared, nullptr);
  eng::FieldLoadContext ctx;
  auto tree = eng::Templates::BuildTree(eng::Json::parse(R"({"name": "Hero", "components": [
      {"type": "SpriteView", "fields": {"material": "Mat/LumivexMat"}}],
      "children": [{"name": "Shadow",
                    "components": [{"type": "SpriteView", "fields": {"material": "Mat/LumivexMat"}}]}]})"),
                                        ctx);
  // A field that failed to load would be counted here, which tells a load error apart from a
  // copying error below.
  ASSERT_EQ(ctx.errors, 0);
  eng::SceneObject* hero = eng::Templates::Attach(std::move(tree), nullptr);
  eng::SceneObject* copy = eng::Templates::Clone(*hero);
  auto* a = hero->Get<eng::SpriteView>();
  auto* b = hero->transform.Find("Shadow")->sceneObject()->Get<eng::SpriteView>();
  auto* c = copy->Get<eng::SpriteView>();
  ASSERT_TRUE(a->material && b->material && c->material);
  EXPECT_NE(a->material.get(), b->material.get());
  EXPECT_NE(a->material.get(), c->material.get());
  EXPECT_NE(a->material.get(), shared.get());

  // A float, a keyword and the colour are each changed, so a copy that shared just one of these
  // stores would be caught.
  a->material->SetFloat(eng::Material::kHitEffectBlend, 1);
  a->material->EnableKeyword(eng::Material::kOutline);
  a->material->color.a = 0.5f;
  for (const eng::Material* other : {b->material.get(), c->material.get(), shared.get()}) {
    EXPECT_EQ(other->GetFloat(eng::Material::kHitEffectBlend), 0);
    EXPECT_FALSE(other->IsKeywordEnabled(eng::Material::kOutline));
    EXPECT_EQ(other->color.a, 1);
  }
  // Assigning a material stores a copy too.
  b->material = *shared;
  // The assignment took the value of the shared material, so the view must again own a separate
  // object.
  EXPECT_NE(b->material.get(), shared.get());
}

// A bad entry costs only itself: its good neighbour is kept and an error names the asset. Only
// text that is not JSON at all gives no material.
TEST_F(MaterialTest, BrokenEntriesAreLoggedAndSkipped) {
  auto m = eng::Material::Parse(R"({"floats": {"_A": 1, "_B": "x"}, "keywords": ["OUTBASE_ON", 3], "color": "nope"})",
                                "Mat/Broken");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetFloat("_A"), 1);
  // Asks whether the entry exists rather than for its value, since an unset float can read as 0.
  EXPECT_FALSE(m->HasFloat("_B"));
  EXPECT_TRUE(m->IsKeywordEnabled("OUTBASE_ON"));
  EXPECT_TRUE(log->HasError("Mat/Broken: float \"_B\" must be a number"));
  EXPECT_TRUE(log->HasError("Mat/Broken: keywords must be names"));
  EXPECT_TRUE(log->HasError("Mat/Broken: \"color\""));
  EXPECT_EQ(eng::Material::Parse("{", "Mat/Cut"), nullptr);
  EXPECT_TRUE(log->HasError("Mat/Cut: broken material JSON"));
}

// A 5 by 5 texture with one opaque red pixel in the middle.
std::shared_ptr<eng::Texture> Dot() {
  // The tests rely on the 24 other pixels staying clear.
  auto t = std::make_shared<eng::Texture>(5, 5);
  t->SetPixel(2, 2, {1, 0, 0, 1});
  return t;
}

// Each kind is checked at pixels whose result can be worked out from the single dot, then the
// cache is checked for reuse and renewal.
TEST(DerivedTexturesTest, SilhouetteOutlineAndGreyComeFromTheSourcePixels) {
  auto source = Dot();
  using Kind = eng::DerivedTextures::Kind;
  const eng::Texture* white = eng::DerivedTextures::Get(source, Kind::Silhouette);
  const eng::Texture* ring = eng::DerivedTextures::Get(source, Kind::Outline, 1);
  const eng::Texture* grey = eng::DerivedTextures::Get(source, Kind::Grey);
  ASSERT_TRUE(white && ring && grey);
  EXPECT_EQ(white->GetPixel(2, 2), eng::Color(1, 1, 1, 1));
  EXPECT_EQ(white->GetPixel(0, 0).a, 0);
  EXPECT_EQ(ring->GetPixel(2, 2).a, 0);  // the outline lies outside the silhouette
  // At width 1 the outline takes the four pixels beside the dot but not the diagonal ones, which
  // are about 1.41 away; width 2 reaches those.
  for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}}) EXPECT_EQ(ring->GetPixel(x, y).a, 1) << x << "," << y;
  EXPECT_EQ(ring->GetPixel(1, 1).a, 0);
  EXPECT_EQ(eng::DerivedTextures::Get(source, Kind::Outline, 2)->GetPixel(1, 1).a, 1);
  eng::Color g = grey->GetPixel(2, 2);
  // Pure red weighs 0.299 in the usual luma sum; stored in eight bits that is 76 of 255, or 0.298.
  // The tolerance leaves room for such rounding.
  EXPECT_NEAR(g.r, 0.298f, 0.01f);
  EXPECT_EQ(g.r, g.b);

  EXPECT_EQ(eng::DerivedTextures::Get(source, Kind::Silhouette), white);  // cached
  // The silhouette is fetched again after this edit instead of being read through the earlier
  // pointer, which may no longer be the current texture.
  source->SetPixel(0, 0, {0, 0, 1, 1});
  source->Apply();
  EXPECT_EQ(eng::DerivedTextures::Get(source, Kind::Silhouette)->GetPixel(0, 0).a, 1);  // rebuilt
  EXPECT_EQ(eng::DerivedTextures::Get(nullptr, Kind::Grey), nullptr);
  // A texture with no width has no pixels to derive from, so the result is null, as for a missing
  // source.
  EXPECT_EQ(eng::DerivedTextures::Get(std::make_shared<eng::Texture>(0, 3), Kind::Grey), nullptr);
}

TEST(MaterialDrawTest, EffectsBecomeExtraQuadsInOrder) {
  render_test::RecordingRenderer r;
  auto tex = Dot();
  eng::Vertex quad[4];
  // An alpha below 1 shows whether each effect is scaled by the sprite's own: 0.8 turns up as a
  // factor in the expected values below.
  for (auto& v : quad) v.color = {1, 1, 1, 0.8f};
  using Kind = eng::DerivedTextures::Kind;

  eng::Material m;
  eng::DrawMaterialQuad(r, tex, quad, &m);
  ASSERT_EQ(r.calls.size(), 1u);  // nothing set: the plain sprite
  EXPECT_EQ(r.calls[0].texture, tex.get());

  r.calls.clear();
  m.SetFloat(eng::Material::kHitEffectBlend, 0.5f);
  // At saturation 0 the grey texture replaces the coloured one, so the base is still a single
  // call. With outline and flash that makes three.
  m.SetFloat(eng::Material::kHsvSaturation, 0);
  m.EnableKeyword(eng::Material::kOutline);
  m.SetColor(eng::Material::kOutlineColor, {1, 1, 0, 1});
  eng::DrawMaterialQuad(r, tex, quad, &m);
  ASSERT_EQ(r.calls.size(), 3u);
  EXPECT_EQ(r.calls[0].texture, eng::DerivedTextures::Get(tex, Kind::Grey));
  EXPECT_EQ(r.calls[1].texture, eng::DerivedTextures::Get(tex, Kind::Outline, 1));
  // The outline takes its own colour, but its alpha of 1 is multiplied by the sprite's 0.8.
  EXPECT_EQ(r.calls[1].vertices[0].color, eng::Color(1, 1, 0, 0.8f));
  EXPECT_EQ(r.calls[2].texture, eng::DerivedTextures::Get(tex, Kind::Silhouette));
  EXPECT_FLOAT_EQ(r.calls[2].vertices[0].color.a, 0.4f);  // flash at half of the sprite's alpha

  r.calls.clear();
  // A new material drops the flash, the outline and its colour, which would otherwise add calls to
  // the count.
  m = eng::Material();
  m.SetFloat(eng::Material::kHsvSaturation, 0.25f);
  eng::DrawMaterialQuad(r, tex, quad, &m);
  ASSERT_EQ(r.calls.size(), 2u);  // grey under the colour at a quarter
  // The grey goes down first and the coloured sprite over it at 0.25 * 0.8 = 0.2.
  EXPECT_FLOAT_EQ(r.calls[1].vertices[0].color.a, 0.2f);
}

// Extra material passes draw the same quad again, after the sprite's own material, in order.
TEST_F(MaterialTest, ExtraMaterialPassesDrawOverTheFirst) {
  render_test::RecordingRenderer r;
  eng::SceneObject* camObj = eng::SceneObject::Create("Camera");
  auto* cam = camObj->Add<eng::Camera>();
  eng::SceneObject* o = eng::SceneObject::Create("Sprite");
  auto* view = o->Add<eng::SpriteView>();
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->texture = Dot();
  sprite->w = sprite->h = 5;
  view->sprite = sprite;
  const eng::RenderContext ctx{r, *cam, r.Width(), r.Height(), {}, 0};

  // Drawn once without extra passes, to show that the further calls below come from them.
  view->Draw(ctx);
  ASSERT_EQ(r.calls.size(), 1u);

  eng::Material white;
  white.color = {1, 1, 1, 0.6f};
  white.SetFloat(eng::Material::kHitEffectBlend, 1);
  // Entries may be empty, and resizing leaves both so until the first is assigned.
  view->extraMaterials.resize(2);  // the second entry is empty and draws nothing
  view->extraMaterials[0] = white;
  r.calls.clear();
  view->Draw(ctx);
  ASSERT_EQ(r.calls.size(), 3u);  // the sprite, then the white pass: its colour and its flash
  EXPECT_EQ(r.calls[0].texture, sprite->texture.get());
  EXPECT_EQ(r.calls[1].texture, sprite->texture.get());
  EXPECT_FLOAT_EQ(r.calls[1].vertices[0].color.a, 0.6f);
  EXPECT_EQ(r.calls[2].texture, eng::DerivedTextures::Get(sprite->texture, eng::DerivedTextures::Kind::Silhouette));
  // The flash must lie exactly over the sprite, so a corner is compared with that of the first
  // call.
  EXPECT_EQ(r.calls[2].vertices[1].position, r.calls[0].vertices[1].position);

  // A copy of the renderer copies its passes, never sharing them.
  eng::SceneObject* copy = eng::SceneObject::Create("Copy");
  auto* other = copy->Add<eng::SpriteView>();
  other->extraMaterials = view->extraMaterials;
  // Changing the copied pass and then reading the first view's shows that the vector copied the
  // materials themselves, not pointers to them.
  other->extraMaterials[0]->color.a = 1;
  EXPECT_FLOAT_EQ(view->extraMaterials[0]->color.a, 0.6f);
}

}  // namespace
