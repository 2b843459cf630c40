/*
 * Binds component types to the string names they are looked up by, and chosen members to field
 * names through member pointers. RegisterDevtoolsTypes handles the demo and test-stage components,
 * then hands over to RegisterAuthorToolTypes, so one call covers both groups. The strings are
 * separate from the C++ identifiers: renaming a member breaks the build here, while a changed
 * string still compiles but no longer matches data written with the old name. Members without a
 * Field entry keep the defaults from their class.
 */
#include "game/devtools/devtools_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/devtools/buff_demo_keys.hpp"
#include "game/devtools/demo_components.hpp"
#include "game/devtools/hud_demo_keys.hpp"
#include "game/devtools/inert_tools.hpp"
#include "game/devtools/scene_change_keys.hpp"
#include "game/devtools/test_stage_drops.hpp"
#include "game/devtools/test_stage_goods.hpp"
#include "game/devtools/test_stage_scenarios.hpp"
#include "game/devtools/test_stage_setup.hpp"
#include "game/devtools/tool_temp.hpp"
#include "game/devtools/tools_base.hpp"
#include "game/devtools/tools_model_copy.hpp"
#include "game/devtools/ui_demo.hpp"
#include "game/devtools/window_demo_keys.hpp"

void RegisterDevtoolsTypes() {
  eng::TypeRegistry::Register<DemoMover>("DemoMover")
      .Field("speed", &DemoMover::speed)
      .Field("range", &DemoMover::range);
  // The flip counter `blinks` is not exposed: it is running state, and its parity decides which
  // colour comes next.
  eng::TypeRegistry::Register<DemoBlinker>("DemoBlinker")
      .Field("interval", &DemoBlinker::interval)
      .Field("colorA", &DemoBlinker::colorA)
      .Field("colorB", &DemoBlinker::colorB);
  // `dropped` stays out because it is run state; starting it as true would make OnFrame return
  // before it drops anything.
  eng::TypeRegistry::Register<TestStageDrops>("TestStageDrops")
      .Field("gold", &TestStageDrops::gold)
      .Field("souls", &TestStageDrops::souls)
      .Field("position", &TestStageDrops::position);
  eng::TypeRegistry::Register<TestStageGoods>("TestStageGoods")
      .Field("treasure", &TestStageGoods::treasure)
      .Field("rank", &TestStageGoods::rank)
      .Field("position", &TestStageGoods::position);
  eng::TypeRegistry::Register<TestStageSetup>("TestStageSetup")
      .Field("mujutsuTreasure", &TestStageSetup::mujutsuTreasure)
      .Field("ninjutsuTreasure", &TestStageSetup::ninjutsuTreasure)
      .Field("hitActions", &TestStageSetup::hitActions)
      .Field("attrIds", &TestStageSetup::attrIds)
      .Field("attrValues", &TestStageSetup::attrValues)
      .Field("startNP", &TestStageSetup::startNP)
      .Field("startDemonBlod", &TestStageSetup::startDemonBlod)
      .Field("readySkills", &TestStageSetup::readySkills);
  // Only `cellCount` can be set from data here; the types that follow are registered by name
  // alone.
  eng::TypeRegistry::Register<UiDemo>("UiDemo").Field("cellCount", &UiDemo::cellCount);
  eng::TypeRegistry::Register<UiDemoScrollLog>("UiDemoScrollLog");
  eng::TypeRegistry::Register<WindowDemoKeys>("WindowDemoKeys");
  // Its `prompt` flag is private, so a member pointer to it could not be formed here; it starts
  // false.
  eng::TypeRegistry::Register<HudDemoKeys>("HudDemoKeys");
  eng::TypeRegistry::Register<BuffDemoKeys>("BuffDemoKeys");
  eng::TypeRegistry::Register<SceneChangeKeys>("SceneChangeKeys");
  eng::TypeRegistry::Register<TestStageScenarios>("TestStageScenarios");
  eng::TypeRegistry::Register<PlayerStateTrace>("PlayerStateTrace");
  // Calling this from elsewhere as well would register the same author tool names twice.
  RegisterAuthorToolTypes();
}

// The authors' tools: the self-removing ones, the ones with operations nothing calls, and the
// ones kept for their fields.
void RegisterAuthorToolTypes() {
  eng::TypeRegistry::Register<ToolsBase>("ToolsBase");
  eng::TypeRegistry::Register<Tool_ChangeShader>("Tool_ChangeShader").Field("shader", &Tool_ChangeShader::shader);
  eng::TypeRegistry::Register<Tools_TerrainOBJ>("Tools_TerrainOBJ");
  // Ten separate fields: a plain, outline and shadow entry for each of A, B and C, plus `font`.
  // Each string must pair with its own member, since a swapped pair could still compile.
  eng::TypeRegistry::Register<Tools_ApplyFont>("Tools_ApplyFont")
      .Field("fontA", &Tools_ApplyFont::fontA)
      .Field("fontA_Outline", &Tools_ApplyFont::fontA_Outline)
      .Field("fontA_Shadow", &Tools_ApplyFont::fontA_Shadow)
      .Field("fontB", &Tools_ApplyFont::fontB)
      .Field("fontB_Outline", &Tools_ApplyFont::fontB_Outline)
      .Field("fontB_Shadow", &Tools_ApplyFont::fontB_Shadow)
      .Field("fontC", &Tools_ApplyFont::fontC)
      .Field("fontC_Outline", &Tools_ApplyFont::fontC_Outline)
      .Field("fontC_Shadow", &Tools_ApplyFont::fontC_Shadow)
      .Field("font", &Tools_ApplyFont::font);
  // The running values are registered beside the setting `fpsMeasuringDelta`, so data can give
  // them too; otherwise they start at 0.
  eng::TypeRegistry::Register<ShowFPS_OnGUI>("ShowFPS_OnGUI")
      .Field("fpsMeasuringDelta", &ShowFPS_OnGUI::fpsMeasuringDelta)
      .Field("timePassed", &ShowFPS_OnGUI::timePassed)
      .Field("m_FrameCount", &ShowFPS_OnGUI::m_FrameCount)
      .Field("m_FPS", &ShowFPS_OnGUI::m_FPS);
  eng::TypeRegistry::Register<Tool_LevelMap>("Tool_LevelMap").Field("createLevelType", &Tool_LevelMap::createLevelType);
  eng::TypeRegistry::Register<Tool_SetChildOrder>("Tool_SetChildOrder")
      .Field("a", &Tool_SetChildOrder::a)
      .Field("b", &Tool_SetChildOrder::b);
  eng::TypeRegistry::Register<Tools_Particle>("Tools_Particle")
      .Field("size", &Tools_Particle::size)
      .Field("timeZoom", &Tools_Particle::timeZoom);
  // Without a value in the data, `num` stays at -1, not 0.
  eng::TypeRegistry::Register<Tools_Screenshot>("Tools_Screenshot").Field("num", &Tools_Screenshot::num);
  // Both fields are object references rather than plain values, and they start out empty.
  eng::TypeRegistry::Register<Tools_Terrain>("Tools_Terrain")
      .Field("target", &Tools_Terrain::target)
      .Field("obstacle", &Tools_Terrain::obstacle);
  eng::TypeRegistry::Register<Tool_Temp>("Tool_Temp")
      .Field("target", &Tool_Temp::target)
      .Field("pars", &Tool_Temp::pars);
  eng::TypeRegistry::Register<Tools_ModelCopy>("Tools_ModelCopy")
      .Field("dir", &Tools_ModelCopy::dir)
      .Field("count", &Tools_ModelCopy::count);
}
