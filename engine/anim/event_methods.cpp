#include "engine/anim/event_methods.hpp"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "engine/core/world.hpp"

namespace eng {
namespace {

struct Entry {
  std::type_index type;
  std::function<bool(Component&)> matches;
  std::function<bool(Component&, const EventArgs&)> call;
};

// Each name's list is replaced whole when a registration changes it, so a send in progress
// keeps the list it started with without copying it.
using Entries = std::shared_ptr<const std::vector<Entry>>;

std::map<std::string, Entries, std::less<>>& Table() {
  static std::map<std::string, Entries, std::less<>> table;
  return table;
}

}  // namespace

void EventMethods::Add(std::string name, std::type_index type, Match matches, Call call) {
  Entries& slot = Table()[std::move(name)];
  auto list = slot ? std::make_shared<std::vector<Entry>>(*slot) : std::make_shared<std::vector<Entry>>();
  slot = list;
  for (auto& e : *list)
    if (e.type == type) {
      e.matches = std::move(matches);  // registering again replaces
      e.call = std::move(call);
      return;
    }
  list->push_back({type, std::move(matches), std::move(call)});
}

bool EventMethods::IsKnown(std::string_view name) { return Table().find(name) != Table().end(); }

int EventMethods::Send(SceneObject& object, std::string_view name, const EventArgs& args) {
  auto it = Table().find(name);
  if (it == Table().end()) return 0;
  // Held, so a receiver that registers more methods cannot change the list under us.
  const Entries held = it->second;
  const std::vector<Entry>& entries = *held;
  // Receivers may add or remove components; call through handles to a snapshot, in a list that
  // keeps its capacity (events fire every frame; one may send another).
  static ScratchLists<Ref<Component>> snapshots;
  const auto receivers = snapshots.Take();
  for (auto& c : object.components())
    if (!c->IsDestroyed()) receivers->emplace_back(c.get());
  int called = 0;
  for (auto& r : *receivers) {
    Component* c = r.Get();
    if (!c || !c->IsEnabled()) continue;
    // The exact type's registration wins; else the first base type that matches.
    const Entry* chosen = nullptr;
    for (const Entry& e : entries)
      if (e.type == std::type_index(typeid(*c))) chosen = &e;
    if (!chosen)
      for (const Entry& e : entries)
        if (e.matches(*c)) {
          chosen = &e;
          break;
        }
    if (!chosen) continue;
    bool done = false;
    World::SafeCall(c, "animation event", [&] { done = chosen->call(*c, args); });
    if (done) ++called;
  }
  return called;
}

}  // namespace eng
