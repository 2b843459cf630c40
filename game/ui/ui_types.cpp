/*
 * Describes the UI components to the engine's type registry: a name for each type, and for its
 * listed members a name paired with a member pointer. `RegisterUiTypes` takes the animation assets
 * first, then the general components, and ends by calling `RegisterWidgetTypes`, where three
 * widgets build on ButtonPro. A renamed member fails to compile here until its pointer follows,
 * but a changed string still compiles and no longer matches data written with the old one.
 */
#include "game/ui/ui_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/an_image_auto_size.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/flex_bar_pro.hpp"
#include "game/ui/flex_bar_pro_list.hpp"
#include "game/ui/loop_list_view.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "game/ui/loop_queue_view.hpp"
#include "game/ui/model_camera.hpp"
#include "game/ui/model_image.hpp"
#include "game/ui/slider_bar_pro.hpp"
#include "game/ui/slider_pro.hpp"
#include "game/ui/toggle_pro.hpp"
#include "game/ui/ui_anime_assets.hpp"
#include "game/ui/ui_component.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_multilingual_imgae.hpp"
#include "game/ui/ui_node.hpp"
#include "game/ui/ui_safe_area.hpp"
#include "game/ui/ui_slide.hpp"
#include "game/ui/ui_state_slider.hpp"
#include "game/ui/window_base.hpp"

void RegisterUiTypes() {
  RegisterUIAnimeAssetTypes();
  // No fields: its handlers are set in code, as WindowBase does with `onClick` and UI_Slide with
  // `onDown` and `onUp`.
  eng::TypeRegistry::Register<UIEventListener>("UIEventListener");
  eng::TypeRegistry::Register<UI_SafeArea>("UI_SafeArea");
  // TogglePro, SliderBarPro and FlexBarPro name this type as their base, so a change to its fields
  // concerns them too.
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
  // Only the template's settings are listed. `isShow` and `destroyAction` belong to a single
  // opening: `init` resets the first and the opener sets the second.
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
  // `textId` starts at -1, which `OnEnabled` skips, so the label changes only once an id above 0
  // is set.
  eng::TypeRegistry::Register<UINode>("UINode").Field("textId", &UINode::textId);
  eng::TypeRegistry::Register<SliderPro>("SliderPro")
      .Field("bar", &SliderPro::bar)
      .Field("value", &SliderPro::value)
      .Field("minValue", &SliderPro::minValue)
      .Field("maxValue", &SliderPro::maxValue);
  // `text` may stay unset, since the first `update` then looks for a label under the component;
  // `image` has no such fallback, and without it no width is drawn. `type` goes through its
  // FieldCodec, which takes "minMax" or 0 and "pct" or 1.
  eng::TypeRegistry::Register<UI_StateSlider>("UI_StateSlider")
      .Field("text", &UI_StateSlider::text)
      .Field("image", &UI_StateSlider::image)
      .Field("type", &UI_StateSlider::type);
  // `OnEnabled` takes one of the two with no fallback to the other, so a template needs both.
  eng::TypeRegistry::Register<UI_MultilingualImgae>("UI_MultilingualImgae")
      .Field("cn", &UI_MultilingualImgae::cn)
      .Field("en", &UI_MultilingualImgae::en);
  eng::TypeRegistry::Register<AN_ImageAutoSize>("AN_ImageAutoSize");
  eng::TypeRegistry::Register<LoopListViewItem>("LoopListViewItem").Inherit<UIComponent>();
  eng::TypeRegistry::Register<LoopListView>("LoopListView")
      .Field("inAnimeName", &LoopListView::inAnimeName)
      .Field("loopListType", &LoopListView::loopListType)
      .Field("cacheSize", &LoopListView::cacheSize)
      .Field("padding", &LoopListView::padding)
      .Field("CellSize", &LoopListView::CellSize)
      .Field("SpacingSize", &LoopListView::SpacingSize)
      .Field("ColumnCount", &LoopListView::ColumnCount)
      .Field("RenderGO", &LoopListView::RenderGO);
  // `target` is not a field: `init` binds it in code and works out the handle's travel from it.
  eng::TypeRegistry::Register<UI_Slide>("UI_Slide").Field("siledBar", &UI_Slide::siledBar);
  RegisterWidgetTypes();
}

// The on/off widgets, the accordion, the queue list and the model views.
void RegisterWidgetTypes() {
  eng::TypeRegistry::Register<TogglePro>("TogglePro")
      .Inherit<ButtonPro>()
      .Field("isOn", &TogglePro::isOn)
      .Field("pressImage", &TogglePro::pressImage);
  // The base is ButtonPro, not SliderPro, so SliderPro's `value` and its range are not fields of
  // this type.
  eng::TypeRegistry::Register<SliderBarPro>("SliderBarPro")
      .Inherit<ButtonPro>()
      .Field("slider", &SliderBarPro::slider)
      .Field("offset", &SliderBarPro::offset)
      .Field("isOn", &SliderBarPro::isOn);
  eng::TypeRegistry::Register<FlexBarPro>("FlexBarPro")
      .Inherit<ButtonPro>()
      .Field("isOn", &FlexBarPro::isOn)
      .Field("arrowImage", &FlexBarPro::arrowImage)
      .Field("arrowPress", &FlexBarPro::arrowPress)
      .Field("arrowNormal", &FlexBarPro::arrowNormal)
      .Field("dataList", &FlexBarPro::dataList);
  eng::TypeRegistry::Register<FlexBarProList>("FlexBarProList")
      .Field("spacing", &FlexBarProList::spacing)
      .Field("isSolo", &FlexBarProList::isSolo)
      .Field("barTemplate", &FlexBarProList::barTemplate)
      .Field("openPage", &FlexBarProList::openPage);
  // No base is named: the fields it shares with LoopListView, such as `padding` and `RenderGO`,
  // are listed here anew, so a change to one list does not reach the other.
  eng::TypeRegistry::Register<LoopQueueView>("LoopQueueView")
      .Field("inAnimeName", &LoopQueueView::inAnimeName)
      .Field("cacheSize", &LoopQueueView::cacheSize)
      .Field("recycleCount", &LoopQueueView::recycleCount)
      .Field("padding", &LoopQueueView::padding)
      .Field("SpacingSize", &LoopQueueView::SpacingSize)
      .Field("RenderGO", &LoopQueueView::RenderGO);
  eng::TypeRegistry::Register<ModelCamera>("ModelCamera");
  // The string for the last field repeats the member's spelling, `animeNmae`, so data must use
  // that spelling too.
  eng::TypeRegistry::Register<ModelImage>("ModelImage")
      .Field("target", &ModelImage::target)
      .Field("targetPath", &ModelImage::targetPath)
      .Field("size", &ModelImage::size)
      .Field("isRotate", &ModelImage::isRotate)
      .Field("pos", &ModelImage::pos)
      .Field("rot", &ModelImage::rot)
      .Field("scl", &ModelImage::scl)
      .Field("isEft", &ModelImage::isEft)
      .Field("animeNmae", &ModelImage::animeNmae);
}
