#include "game/windows/ui_talent_tree.hpp"

#include "game/config/configs.hpp"

UI_TalentTree::DescData::DescData(int id, int _lv) {
  init(Configs::talentTree.Item(id).get());
  lv = _lv;
}
