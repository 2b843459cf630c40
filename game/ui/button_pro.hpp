#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/ui/ui_event_listener.hpp"

namespace eng {
class UiImage;
class UiLabel;
struct Sprite;
}  // namespace eng

class UIAnimeArray;
class UIAnimeClip;

/// The game's standard button: a UIEventListener with three looks (normal, pressed, disabled)
/// shown on `mainImage` (sprite and colour) and `mainText` (colour), an optional click clip, and
/// lookups of its child labels and images. Pressing shows the pressed look and releasing the
/// normal one when the button has a press sprite or a press colour that is not white, unless
/// `isLookState` (owners set looks themselves). The look is the state: nothing else is stored.
/// Enabling or disabling the component always returns it to the normal look.
class ButtonPro : public UIEventListener {
 public:
  enum class ButtonState { Normal = 0, Press = 1, Disabled = 2 };

  // Set on the template.
  /// The image showing the look; `init` takes the object's own image, else the first image
  /// child, when unset.
  eng::Ref<eng::UiImage> mainImage;
  std::shared_ptr<eng::Sprite> press;
  std::shared_ptr<eng::Sprite> disabled;
  /// Pressing and releasing leave the look alone.
  bool isLookState = false;
  /// After each look change, `mainImage` takes its sprite's native size.
  bool isAutoIconSize = false;
  /// Image colour of the pressed look; white means no colour change.
  eng::Color iconPressColor{186.0f / 255.0f, 186.0f / 255.0f, 186.0f / 255.0f, 1};
  /// Label colour of the pressed look; white means no colour change.
  eng::Color textPressColor = eng::Color::White();
  /// Selection marker, hidden by init and whenever the component is disabled.
  eng::Ref<eng::SceneObject> selectIMG;
  /// The label; `init` takes the first label child.
  eng::Ref<eng::UiLabel> mainText;
  /// Name of the click clip ("UIAnime/Clip/" + onName); "" plays none.
  std::string onName;
  /// Press and release clip names; `init` empties both, so they are never loaded.
  std::string onDownName = "onDownButton";
  std::string onUpName = "onUpButton";

  // Captured by init.
  eng::Color iconNormalColor = eng::Color::White();
  eng::Color textNormalColor = eng::Color::White();
  std::shared_ptr<eng::Sprite> normal;
  std::shared_ptr<UIAnimeClip> clip;
  std::vector<eng::Ref<eng::UiLabel>> allText;
  std::vector<eng::Ref<eng::UiImage>> allImage;
  bool isInit = false;

  /// Scans the direct children for labels and images, captures the normal look, loads the click
  /// clip and wires the press looks. Once only, unless `isApply` (which scans and captures again).
  virtual void init(bool isApply);
  /// Shows a look (see the class comment); then, with isAutoIconSize, the native size.
  virtual void SetState(ButtonState state);
  /// Initialises first if needed, then SetState; a number of no state changes no look.
  void SetState(int state);

  /// Shows or hides the child "Select".
  void SetSelect(bool show);
  /// Runs onClick.
  void OnAction();
  /// Does nothing.
  void onEnterCheck() {}
  /// The label is mainText for "", else the first label child of that name; the text is set and
  /// the label's object shown exactly when the text is not "". No such label: nothing.
  void SetText(const std::string& text, const std::string& labelName = "");
  /// The image is mainImage for "", else the first image child of that name (a name that
  /// matches none is logged). A given sprite is set; with isAuto the image's object is shown
  /// exactly when a sprite was given.
  void SetImage(const std::shared_ptr<eng::Sprite>& sprite, const std::string& imageName = "", bool isAuto = false);
  /// mainImage for "", else the first image child of that name, else null.
  eng::UiImage* GetImage(const std::string& imageName = "") const;
  /// The named image (as GetImage; none: nothing) keeps its colour but gets alpha 1 or 0.
  void SetImageState(bool show, const std::string& imageName = "");
  /// "" activates this object; else every direct child with that name.
  void SetActivate(bool on, const std::string& childName = "");
  /// The first direct child with that name, else null.
  eng::SceneObject* GetChild(const std::string& childName) const;

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  /// Plays the click clip on this object; made by init when there is a clip.
  std::shared_ptr<UIAnimeArray> anime_;
};
