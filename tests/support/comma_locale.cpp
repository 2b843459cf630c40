#include "tests/support/comma_locale.hpp"

#include <clocale>

namespace testing_support {
namespace {

struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds the character of value 3, not the digit, and the last group size repeats:
  // 1234567 is written 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

// The locale owns the new facet. A locale combined this way has no name, so installing it leaves
// the C locale alone and previousC_ still reads the old one.
ScopedCommaLocale::ScopedCommaLocale()
    : previous_(std::locale::global(std::locale(std::locale::classic(), new CommaPunct))),
      previousC_(std::setlocale(LC_ALL, nullptr)) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, name)) break;
}

ScopedCommaLocale::~ScopedCommaLocale() {
  std::setlocale(LC_ALL, previousC_.c_str());
  std::locale::global(previous_);
}

}  // namespace testing_support
