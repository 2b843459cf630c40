/*
 * Builds and runs an accordion from the child sections. initByCount brings the number of visible
 * children to the wanted count, init links those sections into a chain and UpdateDataList sets
 * which is open and starts the layout. Afterwards each section reports its state to ChangeShow,
 * which in solo mode remembers the open one in lastOn and closes it when another takes over.
 */
#include "game/ui/flex_bar_pro_list.hpp"

#include "engine/assets/templates.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/ui/flex_bar_pro.hpp"

void FlexBarProList::init() {
  flexBarProList.clear();
  FlexBarPro* before = nullptr;
  for (const auto& child : sceneObject()->children()) {
    if (child->IsDestroyed() || !child->IsActiveInTree()) continue;
    auto* section = child->Get<FlexBarPro>();
    if (!section) continue;
    // The index counts linked sections, not children, so hidden children leave no gaps in what
    // valueChange reports.
    const int index = static_cast<int>(flexBarProList.size());
    section->valueChange = [this, index](bool on) {
      if (valueChange) valueChange(index, on);
    };
    section->flexBarProList = eng::Ref<FlexBarProList>(this);
    section->last = eng::Ref<FlexBarPro>(before);
    // Drops a link from an earlier run, so the final section does not pass Move on to one no
    // longer in the list.
    section->next = {};
    if (before) before->next = eng::Ref<FlexBarPro>(section);
    flexBarProList.emplace_back(section);
    before = section;
  }
  UpdateDataList();
}

void FlexBarProList::UpdateDataList() {
  if (sceneObject()->children().empty() || flexBarProList.empty()) return;
  for (std::size_t i = 0; i < flexBarProList.size(); ++i) {
    FlexBarPro* section = flexBarProList[i].Get();
    if (!section) continue;
    // An openPage of -1 leaves each section as it was.
    if (openPage != -1) section->isOn = static_cast<int>(i) == openPage;
    section->init(false);
  }
  // One call is enough for the layout, because Move passes along the chain.
  if (FlexBarPro* first = flexBarProList.front().Get()) first->initState();
}

void FlexBarProList::initByCount(int count, int _openPage) {
  openPage = _openPage;
  eng::SceneObject* own = sceneObject();
  while (static_cast<int>(own->children().size()) < count) {
    eng::SceneObject* source = barTemplate.Get();
    if (!source) {
      eng::LogError("FlexBarProList " + own->name + ": no section template to copy");
      break;
    }
    // A failed copy adds no child, so going on would loop forever.
    if (!eng::Templates::Clone(*source, own)) break;
  }
  int i = 0;
  for (const auto& child : own->children()) {
    if (child->IsDestroyed()) continue;
    // Must come before init, which skips inactive children: with 5 children and a count of 3, the
    // last two are hidden and not linked.
    child->SetActive(i < count);
    ++i;
  }
  init();
}

void FlexBarProList::ChangeShow(FlexBarPro& section) {
  if (!isSolo) return;
  FlexBarPro* open = lastOn.Get();
  if (open == &section && !section.isOn) {
    lastOn = {};
  } else if (open && open != &section) {
    // Cleared before the other section is closed, because its SetState calls back into ChangeShow;
    // that inner call then finds no open section and does nothing.
    lastOn = {};
    open->SetState(FlexBarPro::ButtonState::Normal);
  }
  if (section.isOn) lastOn = eng::Ref<FlexBarPro>(&section);
}
