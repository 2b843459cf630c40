#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace eng {

/// A piece of text interned once, where it is set (a tag, a state name): copying or comparing
/// two names is a pointer copy or compare, so per-step tests never walk characters. The text
/// stays readable for content and logs. Interned texts live until exit; any thread may intern.
class Name {
 public:
  Name() : entry_(Empty()) {}
  // Implicit, so a name is set from text as a string would be.
  Name(std::string_view text) : entry_(Intern(text)) {}
  Name(const char* text) : Name(std::string_view(text ? text : "")) {}
  Name(const std::string& text) : Name(std::string_view(text)) {}

  const std::string& str() const { return entry_->text; }
  operator const std::string&() const { return entry_->text; }
  const char* c_str() const { return entry_->text.c_str(); }
  bool empty() const { return entry_->text.empty(); }
  /// Dense from 0 (the empty name) in interning order, for tables indexed by name.
  std::uint32_t id() const { return entry_->id; }

  friend bool operator==(const Name& a, const Name& b) { return a.entry_ == b.entry_; }
  // Against raw text (off the hot paths): a text compare.
  friend bool operator==(const Name& a, std::string_view b) { return a.entry_->text == b; }
  friend bool operator==(const Name& a, const char* b) { return a.entry_->text == std::string_view(b ? b : ""); }
  friend bool operator==(const Name& a, const std::string& b) { return a.entry_->text == b; }

  /// Names interned so far, the empty one included.
  static std::size_t Count();

 private:
  struct Entry {
    std::string text;
    std::uint32_t id;
  };
  struct Table;
  static Table& T();
  static const Entry* Intern(std::string_view text);
  static const Entry* Empty();

  const Entry* entry_;
};

std::ostream& operator<<(std::ostream& out, const Name& name);

}  // namespace eng
