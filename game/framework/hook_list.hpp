#pragma once
#include <string_view>
#include <vector>

/// An ordered list of named calls from the framework up into the floors above it. The game's
/// wiring (game/wiring) fills each list once at start-up; the names let a test read the order.
template <class Fn>
class HookList {
 public:
  struct Hook {
    std::string_view name;
    Fn run;
  };

  void Add(std::string_view name, Fn run) { hooks_.push_back({name, run}); }
  void Clear() { hooks_.clear(); }
  std::vector<std::string_view> Names() const {
    std::vector<std::string_view> names;
    names.reserve(hooks_.size());
    for (const Hook& h : hooks_) names.push_back(h.name);
    return names;
  }
  auto begin() const { return hooks_.begin(); }
  auto end() const { return hooks_.end(); }

 private:
  std::vector<Hook> hooks_;
};
