/*
 * Checks the small UI widgets one at a time, on objects built or spawned under a canvas that is
 * made afresh for each test. The widgets act at different moments, and the tests follow that:
 * SliderPro redraws its fill once a frame, UI_StateSlider changes inside its update call, the
 * multilingual image picks its sprite when it is enabled, and the auto-size component scales its
 * object as it is added. A test therefore sets fields first, then triggers that moment, then reads
 * the image, label or transform.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/templates.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/config/cfg_text.hpp"
#include "game/ui/an_image_auto_size.hpp"
#include "game/ui/slider_pro.hpp"
#include "game/ui/ui_multilingual_imgae.hpp"
#include "game/ui/ui_state_slider.hpp"
#include "tests/support/game_world.hpp"

namespace {

using eng::SceneObject;

class WidgetsTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    canvas = SceneObject::Create("Canvas");
    canvas->Add<eng::Canvas>();
  }
  // A bar image of `width` by 20 pinned at its left edge.
  eng::UiImage* Bar(const std::string& name, float width, SceneObject* parent = nullptr) {
    auto* o = SceneObject::Create(name, parent ? parent : canvas);
    auto* r = o->Add<eng::UiRect>();
    // With the pivot on the left edge, a change of width moves only the right end of the bar.
    r->SetPivot({0, 0.5f});
    r->SetSizeDelta({width, 20});
    auto* image = o->Add<eng::UiImage>();
    // The fill amount is what SliderPro drives, while the state slider changes the width of the
    // rect instead.
    image->SetType(eng::ImageType::Filled);
    return image;
  }
  SceneObject* canvas = nullptr;
};

TEST_F(WidgetsTest, SetVHoldsTheValueBetweenTheMinimumAndTheMaximum) {
  auto* s = SceneObject::Create("Volume", canvas)->Add<SliderPro>();
  s->minValue = 2;
  // The maximum is left at its default of 10, so 12 comes back as 10 and -3 is raised to the
  // minimum of 2.
  for (auto [in, out] : {std::pair{-3.0f, 2.0f}, {5.0f, 5.0f}, {12.0f, 10.0f}}) {
    s->SetV(in);
    EXPECT_EQ(s->value, out) << in;
  }
}

TEST_F(WidgetsTest, SliderFillFollowsValueOverMaximumUnlessHeldOrWithoutWidth) {
  auto* s = SceneObject::Create("Volume", canvas)->Add<SliderPro>();
  s->bar = Bar("Fill", 300);
  auto* flat = SceneObject::Create("Flat", canvas)->Add<SliderPro>();
  flat->bar = Bar("FlatFill", 0);
  // Both sliders get 2.5 of the default maximum 10, a fill of 0.25, so the bar without width shows
  // by its fill of 1 that it was skipped.
  s->value = flat->value = 2.5f;
  Frames(1);
  EXPECT_FLOAT_EQ(s->bar->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(flat->bar->fillAmount(), 1) << "a bar with no width at the start is left alone";

  s->SetHold(true);
  // Without the hold this value would take the fill to 5 / 10 = 0.5.
  s->value = 5;
  Frames(1);
  EXPECT_FLOAT_EQ(s->bar->fillAmount(), 0.25f) << "held";
  s->sceneObject()->SetActive(false);
  s->sceneObject()->SetActive(true);  // enabling lets go
  // A maximum of 0 must give an empty bar, not the infinite ratio of 5 / 0.
  s->maxValue = 0;
  Frames(1);
  EXPECT_FLOAT_EQ(s->bar->fillAmount(), 0);
}

TEST_F(WidgetsTest, StateSliderBarAndLabel) {
  struct Case {
    StateSliderType type;
    float max, now;
    float width;  // of a 200-unit bar
    const char* label;
  };
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // minMax drops fractions before it works out the bar: 35.7 becomes 35, so the width is 200 * 35
  // / 120, about 58.3. The bar stays between empty and full, but the label keeps the real numbers,
  // as in "80/50" and "-10/50". With a maximum of 0, a positive value fills the bar and 0 leaves
  // it empty. NaN and infinity give the same results as 0 on either side.
  const Case cases[] = {
      {StateSliderType::minMax, 100, 0.5f, 2, "1/100"},  // between 0 and 1 counts as 1
      {StateSliderType::minMax, 120, 35.7f, 200 * 35 / 120.0f, "35/120"},
      {StateSliderType::minMax, 0, 0, 0, "0/0"},
      {StateSliderType::minMax, 0, 5, 200, "5/0"},
      {StateSliderType::minMax, 50, 80, 200, "80/50"},
      {StateSliderType::minMax, 50, -10, 0, "-10/50"},
      {StateSliderType::pct, 200, 50, 50, "25%"},
      {StateSliderType::pct, 0.5f, 3, 200, "100%"},  // a maximum below 1: no infinite ratio
      {StateSliderType::pct, 0.5f, 0, 0, "0%"},
      {StateSliderType::pct, nan, 5, 200, "100%"},
      {StateSliderType::pct, 100, inf, 0, "0%"},
      {StateSliderType::minMax, inf, nan, 0, "0/0"},
  };
  for (const Case& c : cases) {
    auto* o = SceneObject::Create("HP", canvas);
    auto* s = o->Add<UI_StateSlider>();
    s->image = Bar("Bar", 200, o);
    // The label is added after the slider and not assigned to it, so the slider has to find it
    // below itself.
    auto* label = SceneObject::Create("Text", o)->Add<eng::UiLabel>();
    s->type = c.type;
    // The last argument makes the bar jump to its value; with false it would cover only part of
    // the way.
    s->update(c.max, c.now, true);
    const std::string what = std::to_string(c.max) + " " + std::to_string(c.now);
    EXPECT_NEAR(s->image->rect()->width(), c.width, 0.01f) << what;
    EXPECT_EQ(s->image->rect()->height(), 20) << what;
    EXPECT_EQ(label->text(), c.label) << what;
    eng::DestroyNow(o);
  }
}

TEST_F(WidgetsTest, StateSliderEasesTowardTheValueAndSkipsARepeat) {
  auto* o = SceneObject::Create("HP", canvas);
  auto* s = o->Add<UI_StateSlider>();
  s->image = Bar("Bar", 100, o);
  auto* label = SceneObject::Create("Text", o)->Add<eng::UiLabel>();
  Frames(1);  // a frame time of 1/60: a sixth of the way per update
  s->update(60, 60, false);
  // The step is the distance times ten frame times: (60 - 0) * 10 / 60 = 10, and 10 of 60 on a
  // 100-unit bar is a width of 16.67.
  EXPECT_NEAR(s->lastNow, 10, 0.001f);
  EXPECT_NEAR(s->image->rect()->width(), 100 / 6.0f, 0.01f);
  EXPECT_EQ(label->text(), "60/60") << "the label shows the target value";
  s->update(60, 30, true);
  EXPECT_EQ(s->image->rect()->width(), 50);
  // A marker text: if the repeated update did any work, it would write "30/60" over it.
  label->SetText("kept");
  s->update(60, 30, true);
  EXPECT_EQ(label->text(), "kept") << "the same integral value again does nothing";
}

TEST_F(WidgetsTest, TheValueBarTemplateShowsItsValueOnItsFill) {
  eng::SceneObject* bar = eng::Templates::Spawn("Prefabs/UI/StateSlider", canvas);
  ASSERT_NE(bar, nullptr);
  auto* s = bar->Get<UI_StateSlider>();
  ASSERT_NE(s, nullptr);
  s->update(120, 30, true);
  // The template's fill is 412 wide when full, so 30 of 120 leaves a quarter of it, 103.
  EXPECT_NEAR(s->image->rect()->width(), 412 / 4.0f, 0.01f);
  EXPECT_EQ(s->text->text(), "30/120");
  s->type = StateSliderType::pct;
  // The value changes along with the type, since a repeat of 30 could be skipped and leave the old
  // label standing.
  s->update(120, 90, true);
  EXPECT_EQ(s->text->text(), "75%");
  // A spawn or an update may log an error and still give the right numbers, so the log is checked
  // too.
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

TEST_F(WidgetsTest, StateSliderGetFindsTheBarByPath) {
  auto* hud = SceneObject::Create("Hud", canvas);
  auto* bar = SceneObject::Create("HP", SceneObject::Create("State", hud))->Add<UI_StateSlider>();
  EXPECT_EQ(UI_StateSlider::Get(hud, "State/HP"), bar);
  // A path whose last step is missing gives null, as does a null root below.
  EXPECT_EQ(UI_StateSlider::Get(hud, "State/NP"), nullptr);
  EXPECT_EQ(UI_StateSlider::Get(nullptr, "State/HP"), nullptr);
}

TEST_F(WidgetsTest, MultilingualImageTakesTheSpriteOfTheLanguageAtItsNativeSize) {
  auto sprite = [](int w, int h) {
    auto s = std::make_shared<eng::Sprite>();
    s->w = w;
    s->h = h;
    return s;
  };
  auto* o = SceneObject::Create("Title", canvas);
  // The object stays inactive until the sprites and the language provider are set, because
  // enabling it is what picks the sprite.
  o->SetActive(false);
  auto* image = o->Add<eng::UiImage>();
  auto* m = o->Add<UI_MultilingualImgae>();
  m->cn = sprite(40, 20);
  m->en = sprite(90, 30);
  int language = 0;
  // The provider reads the local variable by reference, so assigning to it later changes the
  // language.
  CFG_Text::SetLanguageProvider([&] { return language; });
  o->SetActive(true);
  EXPECT_EQ(image->sprite(), m->cn);
  EXPECT_EQ(image->rect()->size(), (eng::Vec2{40, 20}));
  // Language 0 takes cn, and both other values take en; switching the object off and on makes it
  // choose again.
  for (int other : {1, 2}) {
    language = other;
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(image->sprite(), m->en) << other;
    EXPECT_EQ(image->rect()->size(), (eng::Vec2{90, 30}));
  }
}

TEST_F(WidgetsTest, AutoSizeScalesForScreensThatAreNot16By9) {
  // The scale is the screen's aspect ratio divided by 16:9: 1024 / 768 = 1.333 over 1.778 gives
  // 0.75, and 2340 / 1080 = 2.167 gives 1.21875.
  for (auto [w, h, scale] :
       {std::tuple{1280, 720, 1.0f}, {1920, 1080, 1.0f}, {1024, 768, 0.75f}, {2340, 1080, 1.21875f}}) {
    renderer = eng::NullRenderer(w, h);
    // A frame runs on the new renderer before the component is added, because the scale is read
    // with no frame in between.
    Frames(1);
    auto* o = SceneObject::Create("Backdrop", canvas);
    o->Add<AN_ImageAutoSize>();
    EXPECT_NEAR(o->transform.localScale.x, scale, 1e-5f) << w << "x" << h;
    EXPECT_EQ(o->transform.localScale.y, o->transform.localScale.x);
    EXPECT_EQ(o->transform.localScale.z, o->transform.localScale.x);
  }
}

}  // namespace
