#pragma once
#include <locale>
#include <string>

namespace testing_support {

/// While it lives, the global C++ locale writes numbers with a comma decimal point and '.'
/// between groups of three, and the C library's locale is a comma-decimal one where the machine
/// has one installed. Both are put back when it ends. For tests that text is written and read
/// the same whatever the player's locale.
class ScopedCommaLocale {
 public:
  ScopedCommaLocale();
  ~ScopedCommaLocale();
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

 private:
  std::locale previous_;
  std::string previousC_;
};

}  // namespace testing_support
