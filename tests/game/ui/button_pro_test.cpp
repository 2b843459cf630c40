/*
 * Drives a button through direct pointer calls and simulated touches, and checks the event relay
 * beneath it. The fixture tests build a button on a fresh canvas, tell its sprites apart by name,
 * and compare image, label and action counts after each event. The relay tests need no scene: they
 * put recording functions into a bare listener's slots and compare which ran and in what order.
 * Slots come in two groups, plain ones for actions and ones ending in Anime for visuals. Settings
 * the button reads while initialising must go through MakeButton's callback.
 */
#include "game/ui/button_pro.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/texture.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "tests/support/game_ui_world.hpp"

namespace {

using eng::Color;
using eng::PointerButton;

// The name is what the tests compare. The 40 x 20 size differs from the 200 x 80 button, so a
// resize to the sprite shows up in the width.
std::shared_ptr<eng::Sprite> NamedSprite(const std::string& name) {
  auto s = std::make_shared<eng::Sprite>();
  s->name = name;
  s->w = 40;
  s->h = 20;
  return s;
}

// Neither normal colour is white, grey or yellow, so a restored colour can't be mistaken for a
// press colour or a plain white.
const Color kNormalImage{0.9f, 0.8f, 0.7f, 1};
const Color kNormalText{0.1f, 0.2f, 0.3f, 1};
const Color kGrey{186.0f / 255.0f, 186.0f / 255.0f, 186.0f / 255.0f, 1};
const Color kYellow{1, 0.9f, 0.2f, 1};

eng::PointerEvent Event(PointerButton button) {
  eng::PointerEvent e;
  e.button = button;
  return e;
}

class ButtonProTest : public testing_support::GameUiWorld {
 protected:
  // The base set-up runs first because MakeCanvas belongs to that base and builds in the world it
  // prepares.
  void SetUp() override {
    GameUiWorld::SetUp();
    canvas = MakeCanvas("Canvas");
  }

  // A 200 x 80 button at the screen centre with its own image, a label "Text" and an image
  // "Icon". `configure` runs before the button first initialises.
  ButtonPro* MakeButton(const std::function<void(ButtonPro&)>& configure = nullptr) {
    auto* image = MakeImage("Button", canvas->sceneObject(), testing_support::Centred({200, 80}));
    eng::SceneObject* o = image->sceneObject();
    image->SetSprite(NamedSprite("Normal"));
    image->SetColor(kNormalImage);
    auto* text = MakeRect("Text", o, testing_support::Centred({180, 40}))->sceneObject()->Add<eng::UiLabel>();
    text->SetText("OK");
    text->SetColor(kNormalText);
    MakeImage("Icon", o, testing_support::Centred({30, 30}, {-70, 0}));
    // The object is off while the button is added, which holds back initialisation until
    // SetActive(true) below. Added to an active object, the button could initialise before
    // `configure` had set its fields.
    o->SetActive(false);
    auto* button = o->Add<ButtonPro>();
    // Calling an empty std::function throws, and both the default argument and the first look case
    // pass none.
    if (configure) configure(*button);
    o->SetActive(true);
    return button;
  }
  static eng::UiImage& Image(ButtonPro& b) { return *b.sceneObject()->Get<eng::UiImage>(); }
  // Finds the label through the child's name and dereferences the result unchecked, so it works
  // only on buttons that have a "Text" child, as MakeButton's do.
  static eng::UiLabel& Label(ButtonPro& b) {
    return *b.sceneObject()->transform.Find("Text")->sceneObject()->Get<eng::UiLabel>();
  }

  eng::Canvas* canvas = nullptr;
};

// Compares channel by channel with a small tolerance, alpha included. `what` names the colour in
// the failure message, since the reported line is in this helper and not in the calling test.
void ExpectColor(Color actual, Color expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

TEST_F(ButtonProTest, InitFindsTheLabelTheImagesAndTheNormalLook) {
  ButtonPro* b = MakeButton();
  EXPECT_TRUE(b->isInit);
  EXPECT_EQ(b->mainImage.Get(), &Image(*b)) << "its own image before any child";
  EXPECT_EQ(b->mainText.Get(), &Label(*b));
  // An assertion that stops the test, because the next check reads element 0. The count of 1 also
  // shows that the button's own image is kept out of this list.
  ASSERT_EQ(b->allImage.size(), 1u);
  EXPECT_EQ(b->allImage[0]->sceneObject()->name, "Icon");
  EXPECT_EQ(b->normal->name, "Normal");
  ExpectColor(b->iconNormalColor, kNormalImage, "icon colour");
  ExpectColor(b->textNormalColor, kNormalText, "text colour");
  EXPECT_EQ(b->onDownName, "");
  EXPECT_EQ(b->onUpName, "");
}

// One press set-up and the look expected while held. The released look has no fields because it is
// the normal one in every row.
struct LookCase {
  const char* name;
  std::function<void(ButtonPro&)> configure;
  const char* pressedSprite;
  Color pressedImage;
  Color pressedText;
};

TEST_F(ButtonProTest, PressingShowsThePressedLookAndReleasingTheNormalOne) {
  const LookCase cases[] = {
      {"defaults: the grey press colour", nullptr, "Normal", kGrey, kNormalText},
      {"a press sprite with a white press colour",
       [](ButtonPro& b) {
         b.press = NamedSprite("Pressed");
         // White acts as "no tint": the image is expected to keep kNormalImage while pressed, not
         // to turn white. Without this line the grey default of the first row would apply.
         b.iconPressColor = Color::White();
       },
       "Pressed", kNormalImage, kNormalText},
      {"a label press colour",
       [](ButtonPro& b) {
         b.iconPressColor = Color::White();
         b.textPressColor = kYellow;
       },
       "Normal", kNormalImage, kYellow},
      {"all white and no press sprite: no reaction", [](ButtonPro& b) { b.iconPressColor = Color::White(); }, "Normal",
       kNormalImage, kNormalText},
      {"isLookState: the owner sets looks",
       [](ButtonPro& b) {
         b.press = NamedSprite("Pressed");
         // iconPressColor stays at its grey default here, so the row shows that both the sprite
         // and the tint are held back.
         b.isLookState = true;
       },
       "Normal", kNormalImage, kNormalText},
      {"a press sprite named Placeholder is never used",
       [](ButtonPro& b) {
         b.press = NamedSprite("Placeholder");
         b.iconPressColor = Color::White();
       },
       "Normal", kNormalImage, kNormalText},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonPro* b = MakeButton(c.configure);
    int downs = 0, ups = 0;
    // The counters are captured by reference and live for one pass of the loop; the button is
    // destroyed at the end of the same pass, before they go.
    b->onDown = [&downs] { ++downs; };
    b->onUp = [&ups] { ++ups; };
    b->OnPointerDown(Event(PointerButton::Primary));
    EXPECT_TRUE(b->isDown);
    EXPECT_EQ(Image(*b).sprite()->name, c.pressedSprite);
    ExpectColor(Image(*b).color(), c.pressedImage, "pressed image");
    ExpectColor(Label(*b).color(), c.pressedText, "pressed text");
    b->OnPointerUp(Event(PointerButton::Primary));
    EXPECT_FALSE(b->isDown);
    EXPECT_EQ(Image(*b).sprite()->name, "Normal");
    ExpectColor(Image(*b).color(), kNormalImage, "released image");
    ExpectColor(Label(*b).color(), kNormalText, "released text");
    EXPECT_EQ(downs, 1) << "the actions run whatever the look";
    EXPECT_EQ(ups, 1);
    // Removes this row's button at once, so the next row starts with a single "Button" on the
    // canvas.
    eng::DestroyNow(b->sceneObject());
  }
}

// The plain onDown slot runs for the right button, but isDown and the sprite don't change, and the
// release adds no "up". This agrees with the relay table below, where a right press runs onDown
// without onDownAnime.
TEST_F(ButtonProTest, ARightPressRunsOnDownButShowsNoPressAndARightReleaseDoesNothing) {
  ButtonPro* b = MakeButton([](ButtonPro& b) { b.press = NamedSprite("Pressed"); });
  std::vector<std::string> notes;
  b->onDown = [&] { notes.push_back("down"); };
  b->onUp = [&] { notes.push_back("up"); };
  b->OnPointerDown(Event(PointerButton::Right));
  EXPECT_FALSE(b->isDown);
  EXPECT_EQ(Image(*b).sprite()->name, "Normal");
  b->OnPointerUp(Event(PointerButton::Right));
  EXPECT_EQ(notes, std::vector<std::string>{"down"});
}

TEST_F(ButtonProTest, EnablingOrDisablingReturnsToTheNormalLook) {
  ButtonPro* b = MakeButton([](ButtonPro& b) { b.press = NamedSprite("Pressed"); });
  auto* marker = eng::SceneObject::Create("Marker", b->sceneObject());
  b->selectIMG = marker;
  // Two ways to leave: switching off the component alone, or the whole scene object. Both must
  // drop the pressed look.
  const std::function<void()> leave[] = {[b] { b->SetEnabled(false); }, [b] { b->sceneObject()->SetActive(false); }};
  for (const auto& off : leave) {
    marker->SetActive(true);
    b->OnPointerDown(Event(PointerButton::Primary));
    // Without a pressed look here, the check for the normal sprite after off() would pass without
    // proving anything.
    ASSERT_EQ(Image(*b).sprite()->name, "Pressed");
    off();
    EXPECT_EQ(Image(*b).sprite()->name, "Normal");
    EXPECT_FALSE(marker->IsActiveSelf()) << "the selection marker hides with the button";
    // Forces the pressed state while the button is off, so the normal sprite seen after coming
    // back must be the work of enabling and not left over from disabling.
    b->SetState(ButtonPro::ButtonState::Press);
    // Both switches are turned on whichever way was used; the one that was never off simply stays
    // on.
    b->SetEnabled(true);
    b->sceneObject()->SetActive(true);
    EXPECT_EQ(Image(*b).sprite()->name, "Normal") << "coming back shows the normal look too";
  }
}

TEST_F(ButtonProTest, StatesShowTheirSpritesAndAutoSizeFollowsTheSprite) {
  ButtonPro* b = MakeButton([](ButtonPro& b) {
    b.press = NamedSprite("Pressed");
    b.disabled = NamedSprite("Off");
    b.isAutoIconSize = true;
  });
  // This call goes through the int form of SetState, the later ones with Normal through the enum
  // form.
  b->SetState(static_cast<int>(ButtonPro::ButtonState::Disabled));
  EXPECT_EQ(Image(*b).sprite()->name, "Off");
  ExpectColor(Image(*b).color(), kNormalImage, "disabled keeps the colour");
  EXPECT_NEAR(b->sceneObject()->Get<eng::UiRect>()->width(), 40, 1e-4f) << "native size of a 40 x 20 sprite";
  b->SetState(7);  // no such state: no look, only the size
  EXPECT_EQ(Image(*b).sprite()->name, "Off");
  b->SetState(ButtonPro::ButtonState::Normal);
  EXPECT_EQ(Image(*b).sprite()->name, "Normal");
}

TEST_F(ButtonProTest, TextImagesAndChildrenByName) {
  ButtonPro* b = MakeButton();
  eng::SceneObject* text = b->sceneObject()->transform.Find("Text")->sceneObject();
  // An empty text hides the label's object, and the next non-empty text has to show it again.
  b->SetText("");
  EXPECT_FALSE(text->IsActiveSelf());
  b->SetText("Buy", "Text");
  EXPECT_TRUE(text->IsActiveSelf());
  EXPECT_EQ(Label(*b).text(), "Buy");
  b->SetText("x", "NoLabel");  // no such label: nothing

  // The sprite is kept in a variable so that the checks compare the very same object, not just its
  // name.
  auto icon = NamedSprite("Sword");
  b->SetImage(icon, "Icon", true);
  EXPECT_EQ(b->GetImage("Icon")->sprite(), icon);
  b->SetImage(nullptr, "Icon", true);
  EXPECT_FALSE(b->GetImage("Icon")->sceneObject()->IsActiveSelf()) << "isAuto hides an image given no sprite";
  EXPECT_EQ(b->GetImage("Icon")->sprite(), icon) << "and keeps the old sprite";
  b->SetImage(icon, "Nope");
  EXPECT_TRUE(log->HasError("no image \"Nope\""));
  EXPECT_EQ(b->GetImage("Nope"), nullptr);

  // Only alpha is switched, between 0 and 1: red stays at 0.9 while the image is invisible, so the
  // tint survives hiding.
  b->SetImageState(false);
  EXPECT_FLOAT_EQ(Image(*b).color().a, 0);
  EXPECT_FLOAT_EQ(Image(*b).color().r, kNormalImage.r);
  b->SetImageState(true);
  EXPECT_FLOAT_EQ(Image(*b).color().a, 1);

  // Two children share one name, and their creation order matters: the first is the one SetSelect
  // and GetChild are expected to pick.
  auto* select = eng::SceneObject::Create("Select", b->sceneObject());
  auto* twin = eng::SceneObject::Create("Select", b->sceneObject());
  b->SetSelect(false);
  EXPECT_FALSE(select->IsActiveSelf());
  EXPECT_TRUE(twin->IsActiveSelf()) << "SetSelect takes the first";
  b->SetActivate(false, "Select");
  EXPECT_FALSE(twin->IsActiveSelf()) << "SetActivate takes every child of the name";
  // `select` is inactive by now, so this also shows that GetChild finds children that are switched
  // off.
  EXPECT_EQ(b->GetChild("Select"), select);
  EXPECT_EQ(b->GetChild("Missing"), nullptr);
  // With no name given, the button's own object is switched off, which is why this step comes
  // last.
  b->SetActivate(false);
  EXPECT_FALSE(b->sceneObject()->IsActiveSelf());
}

TEST_F(ButtonProTest, TheClickClipPlaysOnClickAndAMissingOneIsLogged) {
  // The clip is looked up from onName during initialisation, so the name has to be set in the
  // callback.
  ButtonPro* b = MakeButton([](ButtonPro& b) { b.onName = "Btn_Click"; });
  ASSERT_NE(b->clip, nullptr);
  int clicks = 0;
  b->onClick = [&clicks] { ++clicks; };
  b->OnPointerClick(Event(PointerButton::Primary));
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(b->transform().localScale.x, 1) << "the clip's start state";
  // The animation is stepped by hand: 30 steps of 1/60 s make half a second, by which time the
  // scale must be back at 1.
  for (int i = 0; i < 30; ++i) UIAnimeManager::Update(1.0f / 60);
  EXPECT_NEAR(b->transform().localScale.x, 1, 1e-4f);
  b->OnPointerClick(Event(PointerButton::Right));
  EXPECT_EQ(clicks, 1) << "a right click is not a click";

  // Nothing is clicked on this second button; building it is enough to log the missing clip.
  MakeButton([](ButtonPro& b) { b.onName = "NoSuchClip"; });
  EXPECT_TRUE(log->HasError("没有动画：NoSuchClip"));
}

// Here the events come from touches routed by the canvas, not from direct calls. A frame runs
// after each Touch, before the result is checked.
TEST_F(ButtonProTest, ATapThroughTheCanvasClicksOnceAndShowsThenDropsThePressedLook) {
  ButtonPro* b = MakeButton([](ButtonPro& b) { b.press = NamedSprite("Pressed"); });
  int clicks = 0;
  b->onClick = [&clicks] { ++clicks; };
  Frames(1);
  Touch(0, {640, 360}, "begin");
  Frames(1);
  EXPECT_EQ(Image(*b).sprite()->name, "Pressed");
  Touch(0, {640, 360}, "end");
  Frames(1);
  EXPECT_EQ(Image(*b).sprite()->name, "Normal");
  EXPECT_EQ(clicks, 1);
  // Pressed, then released off the button: the look comes back, and no click.
  Touch(0, {640, 360}, "begin");
  Frames(1);
  // The finger moves 240 units from the press point, well beyond the button's half height of 40,
  // so the release lands outside it.
  Touch(0, {640, 600}, "move");
  Frames(1);
  Touch(0, {640, 600}, "end");
  Frames(1);
  EXPECT_EQ(Image(*b).sprite()->name, "Normal");
  EXPECT_EQ(clicks, 1);
}

// The relay from pointer events to the slots, on a plain listener.
struct RelayCase {
  const char* name;
  // A pointer to member lets one loop drive all five handlers.
  void (UIEventListener::*handler)(const eng::PointerEvent&);
  PointerButton button;
  std::vector<std::string> expected;
  // isDown is preset so that a handler which must leave it alone can be told from one that clears
  // it: "right up" and "exit" start true and stay true.
  bool isDownBefore;
  bool isDownAfter;
};

// In each row with a visual slot, the plain slot runs before it. The middle button clicks like the
// primary one, while the right button has a click slot of its own and no visuals.
TEST(UIEventListenerRelayTest, EachEventRunsItsSlotsInOrder) {
  const RelayCase cases[] = {
      {"click", &UIEventListener::OnPointerClick, PointerButton::Primary, {"onClick", "onClickAnime"}, false, false},
      {"middle click",
       &UIEventListener::OnPointerClick,
       PointerButton::Middle,
       {"onClick", "onClickAnime"},
       false,
       false},
      {"right click", &UIEventListener::OnPointerClick, PointerButton::Right, {"onRClick"}, false, false},
      {"down", &UIEventListener::OnPointerDown, PointerButton::Primary, {"onDown", "onDownAnime"}, false, true},
      {"right down", &UIEventListener::OnPointerDown, PointerButton::Right, {"onDown"}, false, false},
      {"up", &UIEventListener::OnPointerUp, PointerButton::Primary, {"onUp", "onUpAnime"}, true, false},
      {"right up", &UIEventListener::OnPointerUp, PointerButton::Right, {}, true, true},
      {"enter", &UIEventListener::OnPointerEnter, PointerButton::Primary, {"onEnter", "onEnterAnime"}, false, false},
      {"exit", &UIEventListener::OnPointerExit, PointerButton::Primary, {"onExit", "onExitAnime"}, true, true},
  };
  for (const RelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    UIEventListener l;
    std::vector<std::string> notes;
    // Builds a recorder for one slot. It keeps only the pointer `what`, which is fine because each
    // name is a string literal.
    auto note = [&notes](const char* what) { return [&notes, what] { notes.push_back(what); }; };
    l.onClick = note("onClick");
    l.onRClick = note("onRClick");
    l.onDown = note("onDown");
    l.onEnter = note("onEnter");
    l.onExit = note("onExit");
    l.onUp = note("onUp");
    l.onClickAnime = note("onClickAnime");
    l.onDownAnime = note("onDownAnime");
    l.onUpAnime = note("onUpAnime");
    l.onEnterAnime = note("onEnterAnime");
    l.onExitAnime = note("onExitAnime");
    l.isDown = c.isDownBefore;
    (l.*c.handler)(Event(c.button));
    // Comparing the whole list also catches a slot that ran when it should not have.
    EXPECT_EQ(notes, c.expected);
    EXPECT_EQ(l.isDown, c.isDownAfter);
  }
}

TEST(UIEventListenerRelayTest, EmptySlotsAreSkippedAndASlotMayReplaceItselfWhileItRuns) {
  UIEventListener l;
  l.OnPointerClick(Event(PointerButton::Primary));
  l.OnPointerDown(Event(PointerButton::Primary));
  EXPECT_TRUE(l.isDown);
  int runs = 0;
  // Assigning nullptr destroys the function stored in the slot while its call is still under way,
  // so the relay has to cope with a slot that changes beneath it. The second click then finds the
  // slot empty and `runs` stays at 1.
  l.onClick = [&] {
    ++runs;
    l.onClick = nullptr;
  };
  l.OnPointerClick(Event(PointerButton::Primary));
  l.OnPointerClick(Event(PointerButton::Primary));
  EXPECT_EQ(runs, 1);
}

TEST(UIEventListenerRelayTest, InitClearsThePlainSlotsAndKeepsTheVisualOnes) {
  UIEventListener l;
  int plain = 0, visual = 0;
  // Filling the slots through pointers lets one counter stand for each group: six plain slots,
  // five visual ones.
  for (auto* slot : {&l.onClick, &l.onRClick, &l.onDown, &l.onEnter, &l.onExit, &l.onUp}) *slot = [&] { ++plain; };
  for (auto* slot : {&l.onClickAnime, &l.onDownAnime, &l.onUpAnime, &l.onEnterAnime, &l.onExitAnime})
    *slot = [&] { ++visual; };
  l.isDown = true;
  l.init();
  EXPECT_FALSE(l.isDown);
  // Five handlers with the primary button run one visual slot each, which gives the 5 expected
  // below, while the cleared plain slots add nothing.
  for (auto handler : {&UIEventListener::OnPointerClick, &UIEventListener::OnPointerDown, &UIEventListener::OnPointerUp,
                       &UIEventListener::OnPointerEnter, &UIEventListener::OnPointerExit})
    (l.*handler)(Event(PointerButton::Primary));
  EXPECT_EQ(plain, 0);
  EXPECT_EQ(visual, 5);
  l._onClick();
  l._onExit();
  EXPECT_EQ(visual, 5) << "_onClick and _onExit run the plain slot only";
}

TEST_F(ButtonProTest, GetFindsAnyListenerOrAddsAnInitialisedButton) {
  auto* plain = eng::SceneObject::Create("Plain", canvas->sceneObject());
  UIEventListener* added = UIEventListener::Get(plain);
  ASSERT_NE(added, nullptr);
  // Get returns the base type, so the cast is what shows that the added component is a ButtonPro.
  auto* button = dynamic_cast<ButtonPro*>(added);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isInit);
  EXPECT_EQ(UIEventListener::Get(&plain->transform), added) << "the same listener again";

  auto* custom = eng::SceneObject::Create("Custom", canvas->sceneObject());
  auto* own = custom->Add<UIEventListener>();
  EXPECT_EQ(UIEventListener::Get(custom), own);
  // One listener on the object means that Get returned the existing one and added no button beside
  // it.
  EXPECT_EQ(custom->GetAll<UIEventListener>().size(), 1u);
  // The cast picks the overload: a bare nullptr would fit both the SceneObject and the Transform
  // pointer.
  EXPECT_EQ(UIEventListener::Get(static_cast<eng::SceneObject*>(nullptr)), nullptr);

  // Release takes the listener off its object at once; the next lookup, with no frame in between,
  // finds none.
  own->Release();
  EXPECT_EQ(custom->Get<UIEventListener>(), nullptr);
}

}  // namespace
