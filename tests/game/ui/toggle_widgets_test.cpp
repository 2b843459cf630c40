// The toggle, the switch and the accordion: clicks flip them with the matching look and one
// report, enabling turns them off, the knob's places and the sections' stacking.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/flex_bar_pro.hpp"
#include "game/ui/flex_bar_pro_list.hpp"
#include "game/ui/slider_bar_pro.hpp"
#include "game/ui/toggle_pro.hpp"
#include "tests/support/game_ui_world.hpp"

namespace {

using State = ButtonPro::ButtonState;
using testing_support::Centred;

// The name is the point: the tests compare names to tell which look is showing.
std::shared_ptr<eng::Sprite> NamedSprite(const std::string& name) {
  auto s = std::make_shared<eng::Sprite>();
  s->name = name;
  s->w = 20;
  s->h = 20;
  return s;
}

// The widgets here are driven by calling their pointer handlers directly, so no pointer position
// or hit test takes part.
class ToggleWidgetsTest : public testing_support::GameUiWorld {
 protected:
  void SetUp() override {
    GameUiWorld::SetUp();
    canvas = MakeCanvas("Canvas")->sceneObject();
  }
  // A widget on a 200 x 60 image with sprites "Normal" and "On"; configure runs before set-up.
  template <class W>
  W* Make(const std::string& name, const std::function<void(W&, eng::SceneObject&)>& configure) {
    auto* image = MakeImage(name, canvas, Centred({200, 60}));
    // The widget is handed only its pressed sprite. The normal one is what the image already
    // carries, and the tests expect it back when a toggle goes off.
    image->SetSprite(NamedSprite("Normal"));
    eng::SceneObject* o = image->sceneObject();
    o->SetActive(false);
    auto* w = o->Add<W>();
    w->press = NamedSprite("On");
    configure(*w, *o);
    o->SetActive(true);
    return w;
  }
  // A missing sprite reads as an empty name, so a comparison fails with a message instead of
  // dereferencing null.
  static std::string SpriteOf(const eng::UiImage& image) { return image.sprite() ? image.sprite()->name : ""; }

  eng::SceneObject* canvas = nullptr;
};

TEST_F(ToggleWidgetsTest, ATogglesClickFlipsItReportsOnceAndGoesBack) {
  std::vector<bool> reports;
  // The parameter t hides the outer t on purpose of timing: the outer one has no value until Make
  // returns, so configure must use the reference it is given.
  auto* t = Make<TogglePro>("Toggle", [&](TogglePro& t, eng::SceneObject& o) {
    t.mainImage = eng::Ref<eng::UiImage>(o.Get<eng::UiImage>());
    t.isOn = true;
    t.valueChange = [&](bool on) { reports.push_back(on); };
  });
  // Enabling shows the normal look, which turns a toggle made on off again.
  EXPECT_FALSE(t->isOn);
  eng::UiImage& image = *t->sceneObject()->Get<eng::UiImage>();
  EXPECT_EQ(SpriteOf(image), "Normal");
  // Pressing alone leaves the look: only the state shows.
  t->OnPointerDown({});
  EXPECT_EQ(SpriteOf(image), "Normal");
  t->OnPointerUp({});
  t->OnPointerClick({});
  EXPECT_TRUE(t->isOn);
  EXPECT_EQ(SpriteOf(image), "On");
  // The single entry covers everything so far: the reset on enabling, the press and the release
  // reported nothing, only the click did.
  EXPECT_EQ(reports, std::vector<bool>{true});
  t->ToLastState();
  EXPECT_FALSE(t->isOn);
  EXPECT_EQ(SpriteOf(image), "Normal");
}

// With a pressImage set, the toggle shows one of two images instead of swapping sprites. The mark
// is a child of the main image's object, so only the main image component is disabled;
// deactivating its whole object would hide the mark too.
TEST_F(ToggleWidgetsTest, AnOverlayToggleSwapsTheMainImageForTheOverlay) {
  eng::UiImage* overlay = nullptr;
  auto* t = Make<TogglePro>("Toggle", [&](TogglePro& t, eng::SceneObject& o) {
    overlay = MakeImage("Mark", &o, Centred({20, 20}));
    t.mainImage = eng::Ref<eng::UiImage>(o.Get<eng::UiImage>());
    t.pressImage = eng::Ref<eng::UiImage>(overlay);
  });
  EXPECT_FALSE(overlay->sceneObject()->IsActiveSelf());
  t->OnPointerClick({});
  EXPECT_TRUE(overlay->sceneObject()->IsActiveSelf());
  EXPECT_FALSE(t->sceneObject()->Get<eng::UiImage>()->IsEnabled());
  t->OnPointerClick({});
  EXPECT_FALSE(overlay->sceneObject()->IsActiveSelf());
  EXPECT_TRUE(t->sceneObject()->Get<eng::UiImage>()->IsEnabled());
}

// The off place mirrors the on place around the centre: the x offset of 5 is kept from either end,
// giving 75 and -75. Disabled is a third place, at x 0.
TEST_F(ToggleWidgetsTest, TheKnobSitsAtTheEndsOrTheMiddleAndTenTogglesLeaveItsHeight) {
  eng::SceneObject* knob = nullptr;
  std::vector<bool> reports;
  auto* s = Make<SliderBarPro>("Switch", [&](SliderBarPro& s, eng::SceneObject& o) {
    knob = MakeImage("Knob", &o, Centred({40, 40}, {0, 3}))->sceneObject();
    s.slider = eng::Ref<eng::SceneObject>(knob);
    s.offset = {5, 7};
    s.valueChange = [&](bool on) { reports.push_back(on); };
  });
  // 200 / 2 - 40 / 2 - 5.
  EXPECT_FLOAT_EQ(s->targetPosX, 75);
  EXPECT_FLOAT_EQ(knob->transform.localPosition.x, -75);
  for (int i = 0; i < 10; ++i) {
    s->OnPointerClick({});
    // The switch starts off, so the clicks with even i turn it on and those with odd i turn it
    // off.
    EXPECT_FLOAT_EQ(knob->transform.localPosition.x, i % 2 == 0 ? 75.0f : -75.0f);
    // The knob's own 3 plus the offset's 7. The offset must be added once only: adding it again on
    // a click would give 17 after the first.
    EXPECT_FLOAT_EQ(knob->transform.localPosition.y, 10) << "click " << i;
  }
  EXPECT_EQ(reports.size(), 10u);
  // The tenth click has i = 9 and so turns the switch off.
  EXPECT_FALSE(reports.back());
  s->SetState(State::Disabled);
  EXPECT_FLOAT_EQ(knob->transform.localPosition.x, 0);
  EXPECT_FLOAT_EQ(knob->transform.localPosition.y, 10);
}

TEST_F(ToggleWidgetsTest, ASwitchWithoutAKnobIsLogged) {
  // Capturing has to start before Make, because the message is logged while the widget is being
  // set up.
  eng::LogCapture log;
  Make<SliderBarPro>("Switch", [](SliderBarPro&, eng::SceneObject&) {});
  EXPECT_TRUE(log.HasError("no knob"));
}

// Adds an accordion builder to the toggle fixture and reuses its canvas and named sprites.
// Positions are local to the list, with y falling as sections stack downwards.
class AccordionTest : public ToggleWidgetsTest {
 protected:
  // A list at the canvas centre with `count` sections: titles 200 x 40, content 200 x 100 at
  // local y -40, each section started at x 0.
  FlexBarProList* MakeList(int count, eng::Vec2 spacing = {3, 10}) {
    eng::SceneObject* o = MakeRect("List", canvas, Centred({200, 400}))->sceneObject();
    // Inactive while the sections are built under it, so their bars are first enabled, with arrow
    // and content already set, when the list itself is activated.
    o->SetActive(false);
    for (int i = 0; i < count; ++i) AddSection(o, "Bar" + std::to_string(i));
    // The template hangs on the canvas and not under the list, so it is not taken for a section.
    // The list copies it when it needs more of them.
    section = MakeSection("Template");
    section->SetActive(false);
    auto* list = o->Add<FlexBarProList>();
    list->spacing = spacing;
    list->barTemplate = eng::Ref<eng::SceneObject>(section);
    o->SetActive(true);
    list->init();
    return list;
  }
  eng::SceneObject* MakeSection(const std::string& name, eng::SceneObject* parent = nullptr) {
    // Without a parent the section goes on the canvas, which is how the template is made.
    auto* image = MakeImage(name, parent ? parent : canvas, Centred({200, 40}));
    eng::SceneObject* o = image->sceneObject();
    auto* arrow = MakeImage("Arrow", o, Centred({10, 10}));
    arrow->SetSprite(NamedSprite("Right"));
    auto* content = MakeRect("Content", o, Centred({200, 100}, {0, -40}))->sceneObject();
    auto* bar = o->Add<FlexBarPro>();
    bar->arrowImage = eng::Ref<eng::UiImage>(arrow);
    bar->arrowPress = NamedSprite("Down");
    bar->dataList = eng::Ref<eng::SceneObject>(content);
    return o;
  }
  void AddSection(eng::SceneObject* list, const std::string& name) { MakeSection(name, list); }
  // The index is checked by at(), which throws when it is out of range; the reference behind it
  // must still be alive, as it is dereferenced unchecked.
  static FlexBarPro& Bar(FlexBarProList& list, std::size_t i) { return *list.flexBarProList.at(i).Get(); }
  static float Y(FlexBarPro& b) { return b.sceneObject()->transform.localPosition.y; }

  eng::SceneObject* section = nullptr;
};

TEST_F(AccordionTest, SoloSectionsCloseEachOtherAndTheOnesBelowMove) {
  FlexBarProList* list = MakeList(3);
  std::vector<std::pair<int, bool>> reports;
  // Set after MakeList has run init, so the list holds only what the clicks report.
  list->valueChange = [&](int i, bool on) { reports.emplace_back(i, on); };
  ASSERT_EQ(list->flexBarProList.size(), 3u);
  FlexBarPro& a = Bar(*list, 0);
  FlexBarPro& b = Bar(*list, 1);
  FlexBarPro& c = Bar(*list, 2);
  EXPECT_EQ(b.last.Get(), &a);
  EXPECT_EQ(b.next.Get(), &c);
  // Closed: each title 40 high and a gap of 10.
  EXPECT_FLOAT_EQ(Y(a), 0);
  EXPECT_FLOAT_EQ(Y(b), -50);
  EXPECT_FLOAT_EQ(Y(c), -100);

  a.OnPointerClick({});
  EXPECT_TRUE(a.isOn);
  EXPECT_TRUE(a.dataList->IsActiveSelf());
  EXPECT_EQ(a.arrowImage->sprite()->name, "Down");
  // Open: the content's top at -40 and its 100 of height, then the gap.
  EXPECT_FLOAT_EQ(Y(b), -150);
  // One closed title and a gap below b: -150 - 40 - 10.
  EXPECT_FLOAT_EQ(Y(c), -200);

  b.OnPointerClick({});
  EXPECT_FALSE(a.isOn);
  EXPECT_FALSE(a.dataList->IsActiveSelf());
  EXPECT_EQ(a.arrowImage->sprite()->name, "Right");
  EXPECT_EQ(list->lastOn.Get(), &b);
  // With a closed, b is back at -50. Its own open content now pushes c down: -50 - 40 - 100 - 10 =
  // -200, the same place as before.
  EXPECT_FLOAT_EQ(Y(b), -50);
  EXPECT_FLOAT_EQ(Y(c), -200);

  b.OnPointerClick({});
  // Closing the open section by its own click leaves no section open, so lastOn is cleared and not
  // left on b.
  EXPECT_EQ(list->lastOn.Get(), nullptr);
  EXPECT_FLOAT_EQ(Y(c), -100);
  // Closing a because b opened is not reported: there is no {0, false} between the first two
  // entries. Only the clicked section reports.
  EXPECT_EQ(reports, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {1, false}}));
  // The horizontal step applies once, however often the sections are laid out.
  EXPECT_FLOAT_EQ(c.sceneObject()->transform.localPosition.x, 3);
}

TEST_F(AccordionTest, InitByCountAddsACopyAndOpensTheAskedPage) {
  FlexBarProList* list = MakeList(2);
  // Two sections exist and three are asked for, so one copy of barTemplate is added. The page
  // index counts from 0, so 1 opens the middle one.
  list->initByCount(3, 1);
  ASSERT_EQ(list->flexBarProList.size(), 3u);
  EXPECT_EQ(list->sceneObject()->children().size(), 3u);
  EXPECT_FALSE(Bar(*list, 0).dataList->IsActiveSelf());
  EXPECT_TRUE(Bar(*list, 1).dataList->IsActiveSelf());
  EXPECT_FALSE(Bar(*list, 2).dataList->IsActiveSelf());
  // The open middle section starts at -50 and takes 40 + 100 + 10, so the copy lands at -200:
  // added sections are stacked like the first ones.
  EXPECT_FLOAT_EQ(Y(Bar(*list, 2)), -200);
  // Fewer asked: the later children hide and leave the list.
  list->initByCount(1, -1);
  EXPECT_EQ(list->flexBarProList.size(), 1u);
  EXPECT_FALSE(list->sceneObject()->children().back()->IsActiveSelf());
}

}  // namespace
