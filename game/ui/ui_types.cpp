#include "game/ui/ui_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/ui_anime_assets.hpp"
#include "game/ui/ui_component.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_node.hpp"
#include "game/ui/window_base.hpp"

void RegisterUiTypes() {
  RegisterUIAnimeAssetTypes();
  eng::TypeRegistry::Register<UIEventListener>("UIEventListener");
  eng::TypeRegistry::Register<ButtonPro>("ButtonPro")
      .Field("mainImage", &ButtonPro::mainImage)
      .Field("press", &ButtonPro::press)
      .Field("disabled", &ButtonPro::disabled)
      .Field("isLookState", &ButtonPro::isLookState)
      .Field("isAutoIconSize", &ButtonPro::isAutoIconSize)
      .Field("iconPressColor", &ButtonPro::iconPressColor)
      .Field("textPressColor", &ButtonPro::textPressColor)
      .Field("selectIMG", &ButtonPro::selectIMG)
      .Field("mainText", &ButtonPro::mainText)
      .Field("onName", &ButtonPro::onName)
      .Field("onDownName", &ButtonPro::onDownName)
      .Field("onUpName", &ButtonPro::onUpName);
  eng::TypeRegistry::Register<UIAnimeClipObj>("UIAnimeClipObj")
      .Field("clip", &UIAnimeClipObj::clip)
      .Field("isHide", &UIAnimeClipObj::isHide);
  eng::TypeRegistry::Register<UIAnimeArrayScript>("UIAnimeArrayScript")
      .Field("animeName", &UIAnimeArrayScript::animeName)
      .Field("test", &UIAnimeArrayScript::test);
  eng::TypeRegistry::Register<WindowBase>("WindowBase")
      .Field("showName", &WindowBase::showName)
      .Field("hideName", &WindowBase::hideName)
      .Field("isDestroy", &WindowBase::isDestroy)
      .Field("isPlayCloseAduio", &WindowBase::isPlayCloseAduio)
      .Field("isRightClose", &WindowBase::isRightClose);
  eng::TypeRegistry::Register<UIComponent>("UIComponent")
      .Field("animeArrayName", &UIComponent::animeArrayName)
      .Field("useList", &UIComponent::useList)
      .Field("spriteList", &UIComponent::spriteList);
  eng::TypeRegistry::Register<UINode>("UINode").Field("textId", &UINode::textId);
}
