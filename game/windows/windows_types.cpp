/*
 * Enters the window and HUD components in the engine's type registry, pairing text names with
 * member pointers. One function holds a chain per type: Register gives the type its name,
 * Inherit<WindowBase> follows for those that have that base entry, and each Field adds one named
 * member. The names are plain strings, so renaming a C++ member does not change the registered
 * name. Static flags such as isShow are not listed; the reset functions in game/wiring put them
 * back.
 */
#include "game/windows/windows_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/flex_bar_pro_list.hpp"
#include "game/ui/loop_list_view.hpp"
#include "game/ui/ui_slide.hpp"
#include "game/ui/ui_state_slider.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_button_test.hpp"
#include "game/windows/ui_canvas_claer_game.hpp"
#include "game/windows/ui_chest_times.hpp"
#include "game/windows/ui_controler.hpp"
#include "game/windows/ui_ctrl_btn_tips.hpp"
#include "game/windows/ui_endless_tip.hpp"
#include "game/windows/ui_ex_skill_list.hpp"
#include "game/windows/ui_fusion_item.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_game_over.hpp"
#include "game/windows/ui_gold_asset.hpp"
#include "game/windows/ui_guide.hpp"
#include "game/windows/ui_history.hpp"
#include "game/windows/ui_icon_tips.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_item_extract.hpp"
#include "game/windows/ui_item_extract_injection.hpp"
#include "game/windows/ui_item_extract_tips.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_login.hpp"
#include "game/windows/ui_map.hpp"
#include "game/windows/ui_mini_map.hpp"
#include "game/windows/ui_player_state.hpp"
#include "game/windows/ui_relife_item_select.hpp"
#include "game/windows/ui_select_fusion_item.hpp"
#include "game/windows/ui_select_save_slot.hpp"
#include "game/windows/ui_seting.hpp"
#include "game/windows/ui_slect_language.hpp"
#include "game/windows/ui_story_text.hpp"
#include "game/windows/ui_studio_logo.hpp"
#include "game/windows/ui_system_btns.hpp"
#include "game/windows/ui_talent_tree.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "game/windows/ui_tips_text.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "game/windows/ui_title_notes.hpp"
#include "game/windows/ui_treasures_skill.hpp"
#include "game/windows/ui_ver.hpp"

// Each string repeats the C++ spelling exactly, including UI_Seting, UI_SlectLanguage and
// UI_CanvasClaerGame. The compiler checks the member pointer but not the string, so a typo in a
// string still builds.
void RegisterWindowsTypes() {
  // Binds three text members; the single instance held by InstanceBase is kept apart from them.
  eng::TypeRegistry::Register<UI_EndlessTip>("UI_EndlessTip")
      .Field("layerText", &UI_EndlessTip::layerText)
      .Field("waveText", &UI_EndlessTip::waveText)
      .Field("countDownText", &UI_EndlessTip::countDownText);
  // The static target is not bound here; ResetRunState sets it to null.
  eng::TypeRegistry::Register<UI_TargetHP>("UI_TargetHP").Field("hpBar", &UI_TargetHP::hpBar);
  // A bare entry gives the type a name and no fields. UI_SlectLanguage, UI_ButtonTest, UI_Ver and
  // UI_CanvasClaerGame are entered the same way.
  eng::TypeRegistry::Register<UI_ChestTimes>("UI_ChestTimes");
  // Scene start looks for this component under the instantiated GameInputCanavs object and calls
  // its init; only panel is bound by name.
  eng::TypeRegistry::Register<UI_GameInput>("UI_GameInput").Field("panel", &UI_GameInput::panel);
  // The field controler is spelled like the class, with one l, in both the string and the member.
  eng::TypeRegistry::Register<UI_Controler>("UI_Controler")
      .Field("controler", &UI_Controler::controler)
      .Field("maxRange", &UI_Controler::maxRange)
      .Field("midRange", &UI_Controler::midRange)
      .Field("ctPos", &UI_Controler::ctPos);
  eng::TypeRegistry::Register<UI_CtrlBtnTips>("UI_CtrlBtnTips")
      .Field("isAutoInit", &UI_CtrlBtnTips::isAutoInit)
      .Field("plusLX", &UI_CtrlBtnTips::plusLX)
      .Field("keyType", &UI_CtrlBtnTips::keyType)
      .Field("padIcon", &UI_CtrlBtnTips::padIcon)
      .Field("isSetingTips", &UI_CtrlBtnTips::isSetingTips);
  // Inherit<WindowBase> stands before the fields, as in the other chains that have it. The A and B
  // members are separate fields, so each side of a pair needs its own entry.
  eng::TypeRegistry::Register<UI_ItemExtract>("UI_ItemExtract")
      .Inherit<WindowBase>()
      .Field("itemTipsA", &UI_ItemExtract::itemTipsA)
      .Field("itemTipsB", &UI_ItemExtract::itemTipsB)
      .Field("selectTargetA", &UI_ItemExtract::selectTargetA)
      .Field("selectTargetB", &UI_ItemExtract::selectTargetB)
      .Field("attrGridRoot", &UI_ItemExtract::attrGridRoot)
      .Field("endTips", &UI_ItemExtract::endTips)
      .Field("targetGrid", &UI_ItemExtract::targetGrid);
  // A window with a chain of its own: it lists itemExtract and does not repeat the fields of
  // UI_ItemExtract.
  eng::TypeRegistry::Register<UI_ItemExtract_Injection>("UI_ItemExtract_Injection")
      .Inherit<WindowBase>()
      .Field("itemExtract", &UI_ItemExtract_Injection::itemExtract);
  // Unlike the two extract windows above, this type has no WindowBase entry.
  eng::TypeRegistry::Register<UI_ItemExtractTips>("UI_ItemExtractTips").Field("grid", &UI_ItemExtractTips::grid);
  eng::TypeRegistry::Register<UI_TalentTree>("UI_TalentTree")
      .Inherit<WindowBase>()
      .Field("select", &UI_TalentTree::select)
      .Field("tipsObj", &UI_TalentTree::tipsObj)
      .Field("actKey", &UI_TalentTree::actKey)
      .Field("pctImage", &UI_TalentTree::pctImage);
  // The static isShow and lastShow stay out of the list; ResetGameState sets them to false and
  // null.
  eng::TypeRegistry::Register<UI_TipsWindow>("UI_TipsWindow")
      .Inherit<WindowBase>()
      .Field("text", &UI_TipsWindow::text)
      .Field("title", &UI_TipsWindow::title)
      .Field("applyBtn", &UI_TipsWindow::applyBtn)
      .Field("cancelBtn", &UI_TipsWindow::cancelBtn);
  // The static isShow stays out of the list and is set to false by ResetRunState.
  eng::TypeRegistry::Register<UI_ItemContrast>("UI_ItemContrast")
      .Inherit<WindowBase>()
      .Field("tipsA", &UI_ItemContrast::tipsA)
      .Field("tipsB", &UI_ItemContrast::tipsB)
      .Field("attrGrid", &UI_ItemContrast::attrGrid);
  // Has no WindowBase entry and binds only pctBar; its instance is reset separately in
  // ResetGameState.
  eng::TypeRegistry::Register<UI_ItemTips>("UI_ItemTips").Field("pctBar", &UI_ItemTips::pctBar);
  eng::TypeRegistry::Register<UI_SystemBtns>("UI_SystemBtns").Field("select", &UI_SystemBtns::select);
  // Has the base entry but no fields of its own, so a new member that must be bound by name needs
  // a Field added here. UI_GameOver is entered the same way.
  eng::TypeRegistry::Register<UI_Seting>("UI_Seting").Inherit<WindowBase>();
  // Binds miniMap as one field of this window; the members of UI_MiniMap are listed in the chain
  // that follows, not here.
  eng::TypeRegistry::Register<UI_Map>("UI_Map")
      .Inherit<WindowBase>()
      .Field("miniMap", &UI_Map::miniMap)
      .Field("startEft", &UI_Map::startEft)
      .Field("startPoint", &UI_Map::startPoint)
      .Field("endEft", &UI_Map::endEft)
      .Field("posTra", &UI_Map::posTra)
      .Field("tempPosRect", &UI_Map::tempPosRect)
      .Field("lineRender", &UI_Map::lineRender);
  eng::TypeRegistry::Register<UI_MiniMap>("UI_MiniMap")
      .Field("isMiniMap", &UI_MiniMap::isMiniMap)
      .Field("mapRoot", &UI_MiniMap::mapRoot)
      .Field("playerIcon", &UI_MiniMap::playerIcon)
      .Field("backLayer", &UI_MiniMap::backLayer)
      .Field("blackLayer", &UI_MiniMap::blackLayer)
      .Field("icons", &UI_MiniMap::icons)
      .Field("maskRoot", &UI_MiniMap::maskRoot)
      .Field("arrow", &UI_MiniMap::arrow)
      .Field("portalListGrid", &UI_MiniMap::portalListGrid);
  eng::TypeRegistry::Register<UI_SlectLanguage>("UI_SlectLanguage");
  eng::TypeRegistry::Register<UI_ButtonTest>("UI_ButtonTest");
  eng::TypeRegistry::Register<UI_StudioLogo>("UI_StudioLogo")
      .Field("logo", &UI_StudioLogo::logo)
      .Field("canvasGroup", &UI_StudioLogo::canvasGroup)
      .Field("delayTime", &UI_StudioLogo::delayTime)
      .Field("uiLoginGIF", &UI_StudioLogo::uiLoginGIF)
      .Field("fastDelay", &UI_StudioLogo::fastDelay);
  // The static startLogged is not a field; ResetGameState sets it back to false.
  eng::TypeRegistry::Register<UI_Login>("UI_Login").Field("grid", &UI_Login::grid).Field("select", &UI_Login::select);
  // Needs no fields because both of its numbers are compile-time constants: changing the shown
  // version means changing labelNum in the code.
  eng::TypeRegistry::Register<UI_Ver>("UI_Ver");
  eng::TypeRegistry::Register<UI_SelectSaveSlot>("UI_SelectSaveSlot")
      .Inherit<WindowBase>()
      .Field("grid", &UI_SelectSaveSlot::grid);
  eng::TypeRegistry::Register<UI_GameOver>("UI_GameOver").Inherit<WindowBase>();
  eng::TypeRegistry::Register<UI_RelifeItemSelect>("UI_RelifeItemSelect")
      .Inherit<WindowBase>()
      .Field("itemTips", &UI_RelifeItemSelect::itemTips);
  // The static gameClearCount is left out of the fields and set to 0 by ResetRunState.
  eng::TypeRegistry::Register<UI_FusionItem>("UI_FusionItem")
      .Inherit<WindowBase>()
      .Field("itemTipsA", &UI_FusionItem::itemTipsA)
      .Field("itemTipsB", &UI_FusionItem::itemTipsB);
  // Has a single itemTips where UI_FusionItem has itemTipsA and itemTipsB, so the two lists cannot
  // be copied over each other.
  eng::TypeRegistry::Register<UI_SelectFusionItem>("UI_SelectFusionItem")
      .Inherit<WindowBase>()
      .Field("loopList", &UI_SelectFusionItem::loopList)
      .Field("itemTips", &UI_SelectFusionItem::itemTips)
      .Field("attrGrid", &UI_SelectFusionItem::attrGrid)
      .Field("pctBar", &UI_SelectFusionItem::pctBar);
  eng::TypeRegistry::Register<UI_CanvasClaerGame>("UI_CanvasClaerGame");
  eng::TypeRegistry::Register<UI_TipBtns>("UI_TipBtns")
      .Field("root", &UI_TipBtns::root)
      .Field("colors", &UI_TipBtns::colors)
      .Field("target", &UI_TipBtns::target)
      .Field("offset", &UI_TipBtns::offset);
  // UI_Guide also has a field named textUI. Names are given per chain, so two types can use the
  // same one.
  eng::TypeRegistry::Register<UI_TipsText>("UI_TipsText").Field("textUI", &UI_TipsText::textUI);
  // PriestsBottleImg starts with a capital P in both the string and the member, unlike
  // priestsBottle beside it, so keep the case when editing either.
  eng::TypeRegistry::Register<UI_PlayerState>("UI_PlayerState")
      .Field("hpBar", &UI_PlayerState::hpBar)
      .Field("npBar", &UI_PlayerState::npBar)
      .Field("demonBlodImage", &UI_PlayerState::demonBlodImage)
      .Field("demonBlodText", &UI_PlayerState::demonBlodText)
      .Field("gameTime", &UI_PlayerState::gameTime)
      .Field("lvText", &UI_PlayerState::lvText)
      .Field("atkText", &UI_PlayerState::atkText)
      .Field("priestsBottle", &UI_PlayerState::priestsBottle)
      .Field("PriestsBottleImg", &UI_PlayerState::PriestsBottleImg);
  // Binds the seven references the class declares, four labels and three images. The public oneSec
  // is left out: it starts at 0 and is gathered while the game runs. The HUD code tests each
  // reference before using it, so an unset one skips its part of the display.
  eng::TypeRegistry::Register<UI_TreasuresSkill>("UI_TreasuresSkill")
      .Field("waeponCDText", &UI_TreasuresSkill::waeponCDText)
      .Field("ninjutsuCDText", &UI_TreasuresSkill::ninjutsuCDText)
      .Field("costText", &UI_TreasuresSkill::costText)
      .Field("shurikenNumText", &UI_TreasuresSkill::shurikenNumText)
      .Field("waeponImage", &UI_TreasuresSkill::waeponImage)
      .Field("ninjutsuImage", &UI_TreasuresSkill::ninjutsuImage)
      .Field("shurikenLine", &UI_TreasuresSkill::shurikenLine);
  eng::TypeRegistry::Register<UI_ExSkillList>("UI_ExSkillList")
      .Field("back", &UI_ExSkillList::back)
      .Field("grid", &UI_ExSkillList::grid);
  eng::TypeRegistry::Register<UI_IconTips>("UI_IconTips").Field("iisenCD", &UI_IconTips::iisenCD);
  // Binds what belongs to one object; the static objList is shared by the class and is cleared in
  // ResetRunState.
  eng::TypeRegistry::Register<UI_GoldAsset>("UI_GoldAsset")
      .Field("text", &UI_GoldAsset::text)
      .Field("plusText", &UI_GoldAsset::plusText)
      .Field("assetType", &UI_GoldAsset::assetType);
  // The static stageIndex is not bound here; ResetRunState sets it to 0.
  eng::TypeRegistry::Register<UI_Guide>("UI_Guide").Field("textUI", &UI_Guide::textUI);
  // The story page and the story history.
  eng::TypeRegistry::Register<UI_StoryText>("UI_StoryText")
      .Inherit<WindowBase>()
      .Field("mainText", &UI_StoryText::mainText)
      .Field("nowPage", &UI_StoryText::nowPage);
  eng::TypeRegistry::Register<UI_History>("UI_History")
      .Inherit<WindowBase>()
      .Field("grid", &UI_History::grid)
      .Field("slide", &UI_History::slide)
      .Field("titleText", &UI_History::titleText)
      .Field("mainText", &UI_History::mainText);
  // The title's notes panel.
  eng::TypeRegistry::Register<UI_TitleNotes>("UI_TitleNotes")
      .Field("titleIds", &UI_TitleNotes::titleIds)
      .Field("rowIds", &UI_TitleNotes::rowIds)
      .Field("rowCounts", &UI_TitleNotes::rowCounts)
      .Field("panel", &UI_TitleNotes::panel)
      .Field("sections", &UI_TitleNotes::sections)
      .Field("measure", &UI_TitleNotes::measure);
}
