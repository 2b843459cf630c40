#include "engine/core/name.hpp"

#include <deque>
#include <mutex>
#include <ostream>
#include <unordered_map>

namespace eng {

struct Name::Table {
  std::mutex lock;
  // A deque keeps every entry where it is as more are added, so names point into it for good.
  std::deque<Entry> entries{Entry{std::string(), 0}};         // id 0: the empty name
  std::unordered_map<std::string_view, const Entry*> byText;  // views into `entries`
};

// Never destroyed: names in static objects may be read during exit.
Name::Table& Name::T() {
  static Table* t = new Table;
  return *t;
}

const Name::Entry* Name::Empty() { return &T().entries.front(); }

const Name::Entry* Name::Intern(std::string_view text) {
  Table& t = T();
  if (text.empty()) return &t.entries.front();
  const std::lock_guard<std::mutex> hold(t.lock);
  if (auto it = t.byText.find(text); it != t.byText.end()) return it->second;
  const Entry& e = t.entries.emplace_back(Entry{std::string(text), static_cast<std::uint32_t>(t.entries.size())});
  t.byText.emplace(std::string_view(e.text), &e);
  return &e;
}

std::size_t Name::Count() {
  Table& t = T();
  const std::lock_guard<std::mutex> hold(t.lock);
  return t.entries.size();
}

std::ostream& operator<<(std::ostream& out, const Name& name) { return out << name.str(); }

}  // namespace eng
