#include "game/devtools/devtools_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/devtools/buff_demo_keys.hpp"
#include "game/devtools/continue_keys.hpp"
#include "game/devtools/demo_components.hpp"
#include "game/devtools/hud_demo_keys.hpp"
#include "game/devtools/scene_change_keys.hpp"
#include "game/devtools/test_stage_drops.hpp"
#include "game/devtools/test_stage_goods.hpp"
#include "game/devtools/test_stage_scenarios.hpp"
#include "game/devtools/test_stage_setup.hpp"
#include "game/devtools/ui_demo.hpp"
#include "game/devtools/window_demo_keys.hpp"

void RegisterDevtoolsTypes() {
  eng::TypeRegistry::Register<DemoMover>("DemoMover")
      .Field("speed", &DemoMover::speed)
      .Field("range", &DemoMover::range);
  eng::TypeRegistry::Register<DemoBlinker>("DemoBlinker")
      .Field("interval", &DemoBlinker::interval)
      .Field("colorA", &DemoBlinker::colorA)
      .Field("colorB", &DemoBlinker::colorB);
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
  eng::TypeRegistry::Register<UiDemo>("UiDemo").Field("cellCount", &UiDemo::cellCount);
  eng::TypeRegistry::Register<UiDemoScrollLog>("UiDemoScrollLog");
  eng::TypeRegistry::Register<WindowDemoKeys>("WindowDemoKeys");
  eng::TypeRegistry::Register<HudDemoKeys>("HudDemoKeys");
  eng::TypeRegistry::Register<BuffDemoKeys>("BuffDemoKeys");
  eng::TypeRegistry::Register<SceneChangeKeys>("SceneChangeKeys");
  eng::TypeRegistry::Register<ContinueKeys>("ContinueKeys");
  eng::TypeRegistry::Register<TestStageScenarios>("TestStageScenarios");
  eng::TypeRegistry::Register<PlayerStateTrace>("PlayerStateTrace");
}
