#include "engine/ui/ui_label.hpp"

#include <fstream>

#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/drawable.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/sdl/sdl_font_backend.hpp"
#include "engine/ui/ui_counters.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_rect.hpp"
#include "tests/engine/ui/recording_renderer.hpp"
#include "tests/support/headless_world.hpp"
#include "tests/support/ui_world.hpp"

namespace {

// Labels on the null font (size 10: ascent 8, line skip 10; Latin advances 5, CJK 10) unless a
// test picks the real one.
class UiLabelTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    eng::Fonts::SetBackend(nullptr);
  }
  void TearDown() override {
    HeadlessWorld::TearDown();
    eng::Fonts::SetBackend(nullptr);
  }

  eng::UiLabel* MakeLabel(eng::Vec2 size, const char* text = "") {
    auto* label = eng::SceneObject::Create("Label")->Add<eng::UiLabel>();
    label->rect()->SetSize(size);
    label->SetFontSize(10);
    label->SetText(text);
    return label;
  }

  static eng::UiMesh Build(eng::UiLabel& label) {
    eng::UiMesh mesh;
    eng::UiMeshContext ctx;
    ctx.rect = label.rect()->rect();
    label.BuildMesh(mesh, ctx);
    return mesh;
  }
};

TEST_F(UiLabelTest, PreferredHeightIsCurrentRightAfterAChange) {
  auto* label = MakeLabel({40, 100}, "一二三四五六七八");
  EXPECT_EQ(label->preferredHeight(), 20);
  label->SetText("一二三四五六七八九");
  EXPECT_EQ(label->preferredHeight(), 30);
  label->rect()->SetWidth(90);
  EXPECT_EQ(label->preferredHeight(), 10);
  label->SetFontSize(20);
  EXPECT_EQ(label->preferredHeight(), 60);  // 20-wide glyphs, four to a line of 90
  label->SetWrap(false);
  EXPECT_EQ(label->preferredHeight(), 20);
  EXPECT_EQ(label->preferredWidth(), 180);
  label->SetText("");
  EXPECT_EQ(label->preferredHeight(), 0);
}

TEST_F(UiLabelTest, PreferredHeightOnTheRealFontHeadless) {
  auto backend = std::make_unique<eng::SdlFontBackend>();
  ASSERT_TRUE(backend->ok()) << backend->error();
  eng::Fonts::SetBackend(std::move(backend));
  auto* label = MakeLabel({96, 100}, "攻击力提高<color=#FFB400>12%</color>，持续时间。");
  label->SetFontSize(24);
  // Ideographs advance 24 at size 24, lines are 29 tall: "攻击力提", "高12%，", "持续时", "间。"
  // ("。" may not start a line, so "间" goes down with it).
  EXPECT_EQ(label->preferredHeight(), 29 * 4);
}

TEST_F(UiLabelTest, MeshSitsInTheRectWithTheLabelsColour) {
  auto* label = MakeLabel({100, 50}, "ab");
  label->SetColor(eng::Color(0, 0, 1, 1));
  eng::UiMesh mesh = Build(*label);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  ASSERT_EQ(mesh.parts.size(), 1u);
  EXPECT_EQ(mesh.parts[0].texture, eng::Fonts::Atlas().Page(0));
  // The rect spans -50..50 by -25..25 about its centred pivot; "a" is a box 3 wide and 8 tall,
  // one pixel in from the top left corner's pen, standing on the first baseline (8 down).
  EXPECT_EQ(mesh.vertices[0].position, (eng::Vec2{-49, 17}));
  EXPECT_EQ(mesh.vertices[2].position, (eng::Vec2{-46, 25}));
  EXPECT_EQ(mesh.vertices[0].color, eng::Color(0, 0, 1, 1));

  label->SetAlignment(eng::TextAlign::BottomRight);
  mesh = Build(*label);
  EXPECT_EQ(mesh.vertices[4].position, (eng::Vec2{50 - 4, -25 + 2}));  // "b" ends the line at the right
}

TEST_F(UiLabelTest, RichTextModeDecidesWhatTagsAre) {
  auto* label = MakeLabel({1000, 50}, "<color=#FF0000>hp</color> <size=20>3</size>");
  EXPECT_EQ(label->layout().glyphs.size(), 4u);  // "hp", the space, "3"
  EXPECT_EQ(Build(*label).vertices[0].color, eng::Color(1, 0, 0, 1));
  label->SetRichText(false);
  EXPECT_EQ(label->layout().glyphs.size(), std::string("<color=#FF0000>hp</color> <size=20>3</size>").size());
  label->SetRichText(true);
  label->SetText("<color=#FF0000>broken");
  EXPECT_EQ(label->layout().glyphs.size(), std::string("<color=#FF0000>broken").size());
}

TEST_F(UiLabelTest, OnlyRealChangesAskForANewMesh) {
  auto* label = MakeLabel({100, 50}, "12");
  struct Change {
    const char* name;
    std::function<void(eng::UiLabel&)> apply;
    bool changes;
  };
  const Change changes[] = {
      {"same text", [](eng::UiLabel& l) { l.SetText("12"); }, false},
      {"new text", [](eng::UiLabel& l) { l.SetText("13"); }, true},
      {"same size", [](eng::UiLabel& l) { l.SetFontSize(10); }, false},
      {"new size", [](eng::UiLabel& l) { l.SetFontSize(12); }, true},
      {"rich text off", [](eng::UiLabel& l) { l.SetRichText(false); }, true},
      {"alignment", [](eng::UiLabel& l) { l.SetAlignment(eng::TextAlign::Center); }, true},
      {"wrap off", [](eng::UiLabel& l) { l.SetWrap(false); }, true},
      {"line spacing", [](eng::UiLabel& l) { l.SetLineSpacing(1.5f); }, true},
      {"same line spacing", [](eng::UiLabel& l) { l.SetLineSpacing(1.5f); }, false},
      {"font", [](eng::UiLabel& l) { l.SetFont("Fonts/other"); }, true},
      {"colour", [](eng::UiLabel& l) { l.SetColor(eng::Color(1, 0, 0, 1)); }, true},
  };
  for (const Change& c : changes) {
    const auto before = label->meshVersion();
    c.apply(*label);
    EXPECT_EQ(label->meshVersion() != before, c.changes) << c.name;
  }
}

TEST_F(UiLabelTest, AtlasRestartOrNewBackendRebuildsLabelsNextFrame) {
  auto* shown = MakeLabel({100, 50}, "ab");
  auto* hidden = MakeLabel({100, 50}, "cd");
  Build(*shown);
  Build(*hidden);
  Frames(1);
  const auto shownVersion = shown->meshVersion(), hiddenVersion = hidden->meshVersion();
  hidden->sceneObject()->SetActive(false);

  eng::Fonts::Atlas().Clear();
  Frames(1);
  EXPECT_NE(shown->meshVersion(), shownVersion);
  EXPECT_EQ(hidden->meshVersion(), hiddenVersion);  // caught when it shows again
  hidden->sceneObject()->SetActive(true);
  EXPECT_NE(hidden->meshVersion(), hiddenVersion);

  // Nothing changed since: no label asks again.
  Build(*shown);
  Build(*hidden);
  const auto settled = shown->meshVersion();
  Frames(3);
  EXPECT_EQ(shown->meshVersion(), settled);

  eng::Fonts::SetBackend(nullptr);
  Frames(1);
  EXPECT_NE(shown->meshVersion(), settled);
}

TEST_F(UiLabelTest, AShownDigitPacksAllTenOncePerAtlasSoALaterNumberRasterisesNothing) {
  eng::GlyphAtlas& atlas = eng::Fonts::Atlas();
  atlas.Clear();
  auto* hp = MakeLabel({100, 50}, "HP 1");
  auto count = atlas.RasterisedCount();
  Build(*hp);
  EXPECT_EQ(atlas.RasterisedCount() - count, 13u) << "H, P, the space and all ten digits";
  count = atlas.RasterisedCount();
  hp->SetText("HP 98760");
  Build(*hp);
  EXPECT_EQ(atlas.RasterisedCount(), count);
  // Text without digits packs only its own glyphs.
  Build(*MakeLabel({100, 50}, "abc"));
  EXPECT_EQ(atlas.RasterisedCount() - count, 3u);
  // After the atlas starts over, the digits are packed again with the first shown.
  atlas.Clear();
  count = atlas.RasterisedCount();
  Build(*hp);
  EXPECT_EQ(atlas.RasterisedCount() - count, 13u);
}

TEST_F(UiLabelTest, TemplatesCarryLabels) {
  const auto root = testing_support::MakeTempDir("ashblade-label-");
  eng::Assets::SetRoots({root});
  std::filesystem::create_directories(root / "Prefabs");
  std::ofstream(root / "Prefabs" / "Tip.json") << R"({
    "name": "Tip", "components": [
      { "type": "UiRect", "fields": { "sizeDelta": [40, 10] } },
      { "type": "UiLabel", "fields": {
          "text": "<size=20>金币</size>+5", "richText": true, "font": "Fonts/wqy-microhei",
          "fontSize": 10, "alignment": "BottomRight", "wrap": false, "lineSpacing": 1.25,
          "color": "#00FF1DFF", "pointerHit": false } } ] })";
  auto* tip = eng::Templates::Spawn("Prefabs/Tip");
  ASSERT_NE(tip, nullptr);
  auto* label = tip->Get<eng::UiLabel>();
  ASSERT_NE(label, nullptr);
  auto* copy = eng::Templates::Clone(*tip)->Get<eng::UiLabel>();
  for (eng::UiLabel* l : {label, copy}) {
    EXPECT_EQ(l->text(), "<size=20>金币</size>+5");
    EXPECT_EQ(l->fontSize(), 10);
    EXPECT_EQ(l->alignment(), eng::TextAlign::BottomRight);
    EXPECT_FALSE(l->wrap());
    EXPECT_EQ(l->lineSpacing(), 1.25f);
    EXPECT_EQ(l->color(), eng::Color(0, 1, 29 / 255.0f, 1));
    EXPECT_FALSE(l->pointerHit());
    EXPECT_EQ(l->preferredWidth(), 50);  // two 20-wide ideographs and "+5"
    EXPECT_EQ(l->preferredHeight(), 20);
  }
  eng::Assets::SetRoots({});
  std::filesystem::remove_all(root);
}

// Labels drawn by a canvas on the 1280 x 720 test screen, on the null font.
class UiLabelCanvasTest : public testing_support::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    eng::Fonts::SetBackend(nullptr);
    canvas = MakeCanvas("Canvas");
  }
  void TearDown() override {
    UiWorld::TearDown();
    eng::Fonts::SetBackend(nullptr);
  }
  eng::UiLabel* MakeLabel(eng::Vec2 at, const std::string& text) {
    auto* label = MakeRect("Label", canvas->sceneObject(), testing_support::Centred({100, 50}, at))
                      ->sceneObject()
                      ->Add<eng::UiLabel>();
    label->SetFontSize(10);
    label->SetText(text);
    return label;
  }
  /// Quads drawn from the font atlas this frame: one per glyph.
  static std::size_t GlyphsDrawn() {
    ui_test::RecordingRenderer recorder;
    eng::RenderSystem::Render(recorder);
    const eng::GlyphAtlas& atlas = eng::Fonts::Atlas();
    std::size_t quads = 0;
    for (const auto& call : recorder.calls)
      for (int page = 0; page < atlas.PageCount(); ++page)
        if (call.texture == atlas.Page(page).get()) quads += call.indices.size() / 6;
    return quads;
  }
  eng::Canvas* canvas = nullptr;
};

TEST_F(UiLabelCanvasTest, TextIsDrawnInsideItsRectOnScreen) {
  MakeLabel({0, 0}, "ab");
  Frames(1);
  ui_test::RecordingRenderer recorder;
  eng::RenderSystem::Render(recorder);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].texture, eng::Fonts::Atlas().Page(0).get());
  // The rect covers 590..690 by 335..385 on screen (y down); "a" stands 1 in from its left,
  // from the top edge down to the baseline 8 below it.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 4; ++i) {
    const eng::Vec2 p = recorder.calls[0].vertices[static_cast<std::size_t>(i)].position;
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  EXPECT_EQ(x0, 591);
  EXPECT_EQ(x1, 594);
  EXPECT_EQ(y0, 335);
  EXPECT_EQ(y1, 343);
}

TEST_F(UiLabelCanvasTest, UnchangedLabelsCostNoBuildsAndNoRasterising) {
  std::vector<eng::UiLabel*> labels;
  labels.reserve(20);
  for (int i = 0; i < 20; ++i)
    labels.push_back(MakeLabel({0, static_cast<float>(i * 20 - 200)}, "攻击 " + std::to_string(i * 37)));
  Frames(2);
  auto before = eng::UiWork();
  const auto rasterised = eng::Fonts::Atlas().RasterisedCount();
  Frames(5);
  EXPECT_EQ(eng::UiWork().meshBuilds, before.meshBuilds);
  EXPECT_EQ(eng::UiWork().batchBuilds, before.batchBuilds);
  EXPECT_EQ(eng::UiWork().drawCalls - before.drawCalls, 5u) << "every label on one atlas page: one draw a frame";
  EXPECT_EQ(eng::Fonts::Atlas().RasterisedCount(), rasterised);

  // A new number rebuilds that label only, from glyphs already in the atlas.
  before = eng::UiWork();
  labels[4]->SetText("攻击 " + std::to_string(73));
  Frames(1);
  EXPECT_EQ(eng::UiWork().meshBuilds - before.meshBuilds, 1u);
  EXPECT_EQ(eng::Fonts::Atlas().RasterisedCount(), rasterised);

  // After the atlas starts over, every shown label is rebuilt once, then all is quiet again.
  eng::Fonts::Atlas().Clear();
  before = eng::UiWork();
  Frames(1);
  EXPECT_EQ(eng::UiWork().meshBuilds - before.meshBuilds, labels.size());
  before = eng::UiWork();
  Frames(2);
  EXPECT_EQ(eng::UiWork().meshBuilds, before.meshBuilds);
}

// A label written while it or a panel above it is hidden shows the new text once shown, however
// the hide, the write and the show fall across frames, also under a grid, a faded group and a
// canvas that draws on its own.
TEST_F(UiLabelCanvasTest, TextWrittenWhileHiddenShowsWhenShown) {
  enum class Hide { Label, Panel, Subcanvas };
  struct Case {
    const char* what;
    Hide hide;
    bool framesBetween;  // frames run between the hide, the write and the show
    bool drawnBefore;    // the label was drawn once before it was hidden
  };
  const Case cases[] = {
      {"the label, across frames", Hide::Label, true, true},
      {"the label, within a frame", Hide::Label, false, true},
      {"the panel, across frames", Hide::Panel, true, true},
      {"the panel, within a frame", Hide::Panel, false, true},
      {"the panel, hidden from the start", Hide::Panel, true, false},
      {"a canvas of its own", Hide::Subcanvas, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SceneObject* panel =
        MakeRect("Panel", canvas->sceneObject(), testing_support::Centred({400, 400}))->sceneObject();
    panel->Add<eng::UiGroupAlpha>()->alpha = 0.5f;
    if (c.hide == Hide::Subcanvas) {
      auto* own = panel->Add<eng::Canvas>();
      own->overrideSorting = true;
      own->sortingOrder = 3;
    }
    eng::SceneObject* grid = MakeRect("Grid", panel, testing_support::Centred({300, 300}))->sceneObject();
    grid->Add<eng::UiGrid>();
    eng::SceneObject* button = MakeImage("Button", grid, testing_support::Centred({260, 60}))->sceneObject();
    auto* label = MakeRect("Text", button, testing_support::Centred({200, 40}))->sceneObject()->Add<eng::UiLabel>();
    label->SetFontSize(10);
    label->SetText("ab");
    eng::SceneObject* hidden = c.hide == Hide::Label ? label->sceneObject() : panel;
    if (c.drawnBefore) {
      Frames(1);
      ASSERT_EQ(GlyphsDrawn(), 2u);
    }
    hidden->SetActive(false);
    if (c.framesBetween) Frames(1);
    label->SetText("abcde");
    if (c.framesBetween) {
      Frames(1);
      EXPECT_EQ(GlyphsDrawn(), 0u);
    }
    hidden->SetActive(true);
    Frames(1);
    EXPECT_EQ(GlyphsDrawn(), 5u);
    eng::DestroyNow(panel);
    Frames(1);
  }
}

}  // namespace
