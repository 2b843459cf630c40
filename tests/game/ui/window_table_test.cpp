// The open-window table keeps the order the window manager relies on: vacated places are
// reused last vacated first, and a name set again keeps its place.
#include "game/ui/window_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/window_base.hpp"

namespace {

std::vector<std::string> Names(const WindowTable& t) {
  std::vector<std::string> out;
  for (const auto& e : t.Entries()) out.push_back(e.name);
  return out;
}

TEST(WindowTableTest, OrderAfterEachStep) {
  struct Step {
    char op;  // '+' set, '-' remove, 'c' clear
    const char* name;
    std::vector<std::string> order;
  };
  const Step steps[] = {
      {'+', "A", {"A"}},
      {'+', "B", {"A", "B"}},
      {'+', "C", {"A", "B", "C"}},
      {'-', "A", {"B", "C"}},
      {'-', "C", {"B"}},
      {'+', "D", {"B", "D"}},       // C's place, vacated last
      {'+', "E", {"E", "B", "D"}},  // then A's
      {'+', "F", {"E", "B", "D", "F"}},
      {'+', "B", {"E", "B", "D", "F"}},  // present: keeps its place
      {'-', "X", {"E", "B", "D", "F"}},
      {'c', "", {}},
      {'+', "G", {"G"}},  // clearing forgets the vacated places
  };
  WindowTable t;
  for (const Step& s : steps) {
    if (s.op == '+')
      t.Set(s.name, nullptr, typeid(WindowBase));
    else if (s.op == '-')
      t.Remove(s.name);
    else
      t.Clear();
    EXPECT_EQ(Names(t), s.order) << s.op << s.name;
    EXPECT_EQ(t.Count(), s.order.size());
    if (!s.order.empty()) {
      EXPECT_EQ(t.Last()->name, s.order.back());
    }
  }
  t.Clear();
  EXPECT_EQ(t.Last(), nullptr);
  EXPECT_FALSE(t.Remove("G"));
}

}  // namespace
