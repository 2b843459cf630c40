# Unity builds: a target's sources compiled several to a translation unit. Most of a cold build
# went on every file parsing the same standard, gtest and game headers and generating the same
# inline code again; a batch does that once. ASHBLADE_UNITY=OFF compiles every file alone. A
# file given options of its own compiles alone anyway. The engine is not batched: its files each
# keep their state in a file-local `State`/`S()` of the same names.
option(ASHBLADE_UNITY "Compile each target's sources a few to a unit" ON)

# Files that compile alone. First those defining a file-local name (in an unnamed namespace or
# static) that another file of their target defines too, or a test fixture in an unnamed
# namespace with its tests outside it (GCC's -Wsubobject-linkage in any file but the main one);
# a new file that clashes in a batch goes here. Then files heavy enough that a batch holding one
# would only lengthen the build's tail.
set(ashblade_unity_alone
  game/combat/ai_controller.cpp
  game/combat/anime_event_receiver.cpp
  game/combat/battle_buff.cpp
  game/combat/battle_manager_endless.cpp
  game/combat/bullet_data.cpp
  game/combat/camera_controller.cpp
  game/combat/character_buffs.cpp
  game/combat/character_dash.cpp
  game/combat/character_movement.cpp
  game/combat/player_controller.cpp
  game/combat/rigidbody_ctrl.cpp
  game/combat/rigidbody_jump.cpp
  game/devtools/test_stage_drops.cpp
  game/devtools/test_stage_scenarios.cpp
  game/devtools/ui_demo.cpp
  game/framework/asset_manager.cpp
  game/framework/game_input.cpp
  game/framework/game_input_bridge.cpp
  game/framework/game_manager.cpp
  game/framework/object_pool.cpp
  game/framework/scene_loader.cpp
  game/framework/ui_processing.cpp
  game/levels/casting_table_entity.cpp
  game/levels/chest_entity.cpp
  game/levels/entity_npc.cpp
  game/levels/event_story_trige.cpp
  game/levels/gold_entity.cpp
  game/levels/level_catalogue.cpp
  game/levels/level_catalogues.cpp
  game/levels/level_manager.cpp
  game/levels/level_placement.cpp
  game/levels/level_save_restore.cpp
  game/levels/level_tile_rules.cpp
  game/levels/npc_shop_master.cpp
  game/levels/portal_entity.cpp
  game/levels/sca_bookcase.cpp
  game/levels/sca_next_stage.cpp
  game/levels/treasures_entity.cpp
  game/levels/ui_story.cpp
  game/save/slot_files.cpp
  game/skills/action_add_buff.cpp
  game/skills/action_create_eft.cpp
  game/skills/action_sequence.cpp
  game/skills/action_set_particle.cpp
  game/skills/action_tornado.cpp
  game/skills/action_weapon_hit.cpp
  game/skills/skill_base.cpp
  game/treasures/composite_data_base.cpp
  game/treasures/hit_action_data.cpp
  game/treasures/talent_tree_save_data.cpp
  game/treasures/treasure_effects_behit.cpp
  game/treasures/treasure_effects_dash.cpp
  game/treasures/treasure_effects_shuriken.cpp
  game/treasures/treasures_data.cpp
  game/treasures/treasures_drops.cpp
  game/ui/button_pro.cpp
  game/ui/find_button.cpp
  game/ui/flex_bar_pro.cpp
  game/ui/slider_bar_pro.cpp
  game/ui/toggle_pro.cpp
  game/ui/ui_anime_clip.cpp
  game/ui/ui_anime_manager.cpp
  game/ui/ui_event_listener.cpp
  game/ui/ui_slide.cpp
  game/ui/ui_state_slider.cpp
  game/windows/battle_ui_manager.cpp
  game/windows/input_hints.cpp
  game/windows/ui_controler.cpp
  game/windows/ui_endless_tip.cpp
  game/windows/ui_fusion_item.cpp
  game/windows/ui_game_over.cpp
  game/windows/ui_gold_asset.cpp
  game/windows/ui_history.cpp
  game/windows/ui_icon_tips.cpp
  game/windows/ui_item_contrast.cpp
  game/windows/ui_item_extract.cpp
  game/windows/ui_item_extract_injection.cpp
  game/windows/ui_item_extract_tips.cpp
  game/windows/ui_item_tips.cpp
  game/windows/ui_item_tips_layout.cpp
  game/windows/ui_login.cpp
  game/windows/ui_map.cpp
  game/windows/ui_mini_map.cpp
  game/windows/ui_mini_map_warp.cpp
  game/windows/ui_relife_item_select.cpp
  game/windows/ui_select_fusion_item.cpp
  game/windows/ui_select_save_slot.cpp
  game/windows/ui_seting.cpp
  game/windows/ui_story_text.cpp
  game/windows/ui_system_btns.cpp
  game/windows/ui_talent_tree.cpp
  game/windows/ui_tips_window.cpp
  game/windows/ui_title_notes.cpp
  game/windows/ui_treasures_skill.cpp
  game/wiring/game_quit.cpp
  tests/engine/core/lifecycle_test.cpp
  tests/engine/core/scene_teardown_test.cpp
  tests/engine/physics/physics_world_test.cpp
  tests/engine/physics/shape_test.cpp
  tests/engine/physics/trigger_test.cpp
  tests/engine/platform/file_io_test.cpp
  tests/engine/platform/save_file_test.cpp
  tests/engine/ui/ui_draw_test.cpp
  tests/game/combat/character_dash_test.cpp
  tests/game/combat/test_stage_shots_test.cpp
  tests/game/framework/my_mathf_test.cpp
  tests/game/framework/sundries_test.cpp
  tests/game/levels/level_driver_test.cpp
  tests/game/levels/level_property_test.cpp
  tests/game/levels/level_rules_test.cpp
  tests/game/levels/level_treasures_test.cpp
  tests/game/levels/rest_area_input_test.cpp
  tests/game/levels/rest_area_people_input_test.cpp
  tests/game/save/level_save_flow_test.cpp
  tests/game/skills/bullet_spawners_test.cpp
  tests/game/skills/move_laser_steps_test.cpp
  tests/game/skills/transform_steps_test.cpp
  tests/game/treasures/test_stage_weapon_test.cpp
  tests/game/treasures/treasure_demo_test.cpp
  tests/game/ui/button_pro_test.cpp
  tests/game/ui/toggle_widgets_test.cpp
  tests/game/ui/ui_anime_clip_test.cpp
  tests/game/ui/ui_anime_manager_test.cpp
  tests/game/windows/ui_item_extract_injection_test.cpp
  tests/game/windows/ui_item_extract_test.cpp
  # heavy
  game/save/slot_save_types.cpp
  game/devtools/config_check.cpp
  game/skills/skills_types.cpp
  game/save/slot_meaning.cpp
  game/framework/system_save.cpp
  tests/engine/serial/nrbf_schema_test.cpp
  tests/engine/serial/sample_types.cpp
  tests/game/levels/treasures_entity_test.cpp
)
list(TRANSFORM ashblade_unity_alone PREPEND ${PROJECT_SOURCE_DIR}/)

function(ashblade_unity target)
  if(ASHBLADE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    set_source_files_properties(${ashblade_unity_alone} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
