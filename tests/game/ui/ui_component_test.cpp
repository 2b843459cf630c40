// Lookups by name on UIComponent, the text ids of UINode, and the UIProcessing setters with
// their missing targets.
#include "game/ui/ui_component.hpp"

#include <gtest/gtest.h>

#include "engine/render/texture.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/ui/ui_node.hpp"
#include "tests/support/game_world.hpp"

namespace {

// Builds a panel with three kinds of children: an image whose name ends in "(Clone)", a label with
// a text id, and a label without one that is inactive and sits a level deeper, under "Box".
class UIComponentTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    panel = eng::SceneObject::Create("Panel");
    panel->Add<eng::UiRect>();
    comp = panel->Add<UIComponent>();
    icon = Child("Icon(Clone)", panel);
    icon->Add<eng::UiImage>();
    icon->Get<eng::UiRect>()->SetSizeDelta({64, 32});
    title = Child("Title", panel);
    title->SetActive(false);  // as a template's fields are set before it goes live
    title->Add<eng::UiLabel>();
    // textId has to be set while the object is inactive, because UINode writes its text when it is
    // enabled. Set later, the label would miss the text of id 63.
    title->Add<UINode>()->textId = 63;
    title->SetActive(true);
    note = Child("Note", Child("Box", panel));
    note->Add<eng::UiLabel>();
    note->SetActive(false);
  }
  static eng::SceneObject* Child(const char* name, eng::SceneObject* parent) {
    auto* o = eng::SceneObject::Create(name, parent);
    o->Add<eng::UiRect>();
    return o;
  }
  eng::SceneObject *panel = nullptr, *icon = nullptr, *title = nullptr, *note = nullptr;
  UIComponent* comp = nullptr;
};

TEST_F(UIComponentTest, LookupsByNameUseTheListedChildren) {
  // The null entry is skipped, so three listed objects give two names. "Note" is left out on
  // purpose: it exists under the panel, but Get looks only at the list.
  comp->useList = {icon, title, nullptr};
  EXPECT_EQ(comp->dicObjects().size(), 2u);
  EXPECT_EQ(comp->Get("Icon"), icon) << "\"(Clone)\" is not part of the name";
  EXPECT_EQ(comp->Get(""), panel) << "the empty name is the panel itself";
  EXPECT_EQ(comp->GetTransform(""), nullptr) << "but has no node";
  EXPECT_EQ(comp->GetTransform("Title"), &title->transform);
  EXPECT_EQ(comp->Get("Note"), nullptr) << "not listed";
  EXPECT_EQ(comp->Get("Icon", "UiImage"), icon->Get<eng::UiImage>());
  EXPECT_EQ(comp->Get("Icon", "UiLabel"), nullptr);
  EXPECT_EQ(comp->Get<eng::UiLabel>("Title"), title->Get<eng::UiLabel>());
  EXPECT_FLOAT_EQ(comp->GetWidth("Icon"), 64);
  // An unknown name gives a width of 0 instead of failing, so a caller cannot tell it from an
  // element that really is 0 wide.
  EXPECT_FLOAT_EQ(comp->GetWidth("Nothing"), 0);
  EXPECT_EQ(comp->GetChild("Title"), nullptr);
  comp->SetActive("Icon", false);
  EXPECT_FALSE(icon->IsActiveSelf());
  comp->SetAllActive(true);
  EXPECT_TRUE(icon->IsActiveSelf());
}

TEST_F(UIComponentTest, TextIdsComeFromTheLabelsNodes) {
  EXPECT_EQ(title->Get<eng::UiLabel>()->text(), "提示") << "UINode wrote its text when enabled";
  // Labels are gathered from the whole tree, and textIds runs parallel to textList. Title has a
  // UINode and gives 63; Note has none and gives -1.
  comp->RefreshTextList();
  ASSERT_EQ(comp->textList.size(), 2u) << "inactive labels included";
  EXPECT_EQ(comp->textIds, (std::vector<int>{63, -1}));
  EXPECT_TRUE(panel->IsActiveSelf());

  std::vector<eng::Ref<eng::SceneObject>> list;
  // The list starts with the root itself. Icon and Box are passed over, as they carry neither a
  // label nor a UIComponent or UINode.
  UIComponent::SetList(&panel->transform, list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Get(), panel);
  EXPECT_EQ(list[1].Get(), title);
  EXPECT_EQ(list[2].Get(), note);
}

TEST_F(UIComponentTest, ProcessingSettersReachChildrenByPathAndLogMissingOnes) {
  // The path is followed from the panel through "Box", and the label is written although its
  // object is inactive.
  UIProcessing::SetText(panel, "Box/Note", "hello");
  EXPECT_EQ(note->Get<eng::UiLabel>()->text(), "hello");
  UIProcessing::SetText(&title->transform, "direct");
  EXPECT_EQ(title->Get<eng::UiLabel>()->text(), "direct");
  EXPECT_EQ(UIProcessing::GetText(&panel->transform, "Title"), title->Get<eng::UiLabel>());
  // Paths use the object's full name, "(Clone)" included, whereas UIComponent::Get above wants the
  // name without it.
  EXPECT_EQ(UIProcessing::GetImage(panel, "Icon(Clone)"), icon->Get<eng::UiImage>());
  EXPECT_EQ(UIProcessing::GetImage(panel, "Missing"), nullptr);

  UIProcessing::SetText(panel, "Missing", "x");
  EXPECT_TRUE(log->HasError("SetText")) << "the object form logs";
  // Title exists but has no UiImage, so the message names the path that was tried. The form
  // without a path, used next, can name only the object itself.
  UIProcessing::SetSpirit(panel, "Title", std::shared_ptr<eng::Sprite>());
  EXPECT_TRUE(log->HasError("Panel/Title is null")) << "a child without an image";
  UIProcessing::SetSpirit(title, std::shared_ptr<eng::Sprite>(), false);
  EXPECT_TRUE(log->HasError("Title is null"));

  UIProcessing::SetActive(panel, "Box/Note", true);
  EXPECT_TRUE(note->IsActiveSelf());
  UIProcessing::SetActive(panel, "Missing", false);  // nothing to do
  UIProcessing::SetActive(icon, false);
  EXPECT_FALSE(icon->IsActiveSelf());
}

}  // namespace
