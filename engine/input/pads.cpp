/*
 * Stores gamepad names by slot, an empty name marking a free one. Disconnect blanks its slot
 * instead of erasing it, so the other pads keep their numbers, and Connect reuses the first blank
 * slot before adding another.
 */
#include "engine/input/pads.hpp"

namespace eng {
namespace {

std::vector<std::string>& S() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

const std::vector<std::string>& Pads::Names() { return S(); }

bool Pads::AnyConnected() {
  for (const auto& n : S())
    if (!n.empty()) return true;
  return false;
}

bool Pads::UsesXboxLayout(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.find("xbox") != std::string::npos;
}

int Pads::Connect(std::string name) {
  // A nameless pad would otherwise look like a free slot and be overwritten by the next one.
  if (name.empty()) name = "Gamepad";
  auto& v = S();
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].empty()) {
      v[i] = std::move(name);
      return static_cast<int>(i);
    }
  v.push_back(std::move(name));
  return static_cast<int>(v.size()) - 1;
}

void Pads::Disconnect(int slot) {
  if (slot < 0 || slot >= static_cast<int>(S().size())) return;
  S()[static_cast<std::size_t>(slot)].clear();
}

void Pads::Clear() { S().clear(); }

}  // namespace eng
