/*
 * Checks eng::Name, which keeps one shared entry with an id for each distinct text, so that equal
 * names lead to the same entry. The table serves all threads, and an entry stays after the Name
 * that made it is gone.
 */
#include "engine/core/name.hpp"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(NameTest, EqualTextsShareOneEntryAndCompareByIt) {
  // b is joined at run time, so it cannot share storage with the literal behind a; the match has
  // to come from the text.
  const eng::Name a("Ground"), b(std::string("Gro") + "und"), c("Groun");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.id(), b.id());
  EXPECT_EQ(&a.str(), &b.str()) << "one shared text, not copies";
  EXPECT_NE(a, c);
  EXPECT_NE(a.id(), c.id());
  // Against raw text, and read back as a string.
  EXPECT_TRUE(a == "Ground");
  EXPECT_FALSE(a == "ground");
  EXPECT_EQ(std::string(a), "Ground");
  const std::string& text = a;
  EXPECT_EQ(text.size(), 6u);
}

TEST(NameTest, TheEmptyNameIsTheDefaultAndIdZero) {
  const eng::Name none, empty(""), nullText(static_cast<const char*>(nullptr));
  EXPECT_EQ(none, empty);
  EXPECT_EQ(none, nullText);
  EXPECT_EQ(none.id(), 0u);
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(eng::Name("x").empty());
}

TEST(NameTest, ThreadsInterningTheSameTextsAgree) {
  const std::size_t before = eng::Name::Count();
  // Each thread fills a vector of its own, so the name table is all they contend for.
  std::vector<std::vector<std::uint32_t>> ids(4);
  std::vector<std::thread> threads;
  threads.reserve(ids.size());
  for (auto& out : ids)
    threads.emplace_back([&out] {
      for (int i = 0; i < 200; ++i) out.push_back(eng::Name("name-test-" + std::to_string(i)).id());
    });
  for (auto& t : threads) t.join();
  for (const auto& out : ids) EXPECT_EQ(out, ids.front());
  // Four threads make 800 names from 200 texts, and only 200 entries may be added. This needs
  // texts used nowhere else in the process, hence the prefix.
  EXPECT_EQ(eng::Name::Count(), before + 200);
}

}  // namespace
