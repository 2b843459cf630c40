/*
 * Keeps which layers touch which as one bit mask per layer, along with optional layer names. Set
 * writes both layers' masks, so Touches need look at only one of them. Parse fills a fresh matrix
 * from JSON and takes it over only once the whole text has been accepted.
 */
#include "engine/physics/layer_matrix.hpp"

#include <charconv>

#include "engine/assets/json_text.hpp"
#include "engine/core/log.hpp"

namespace eng {
namespace {

bool ValidLayer(int l) { return l >= 0 && l < LayerMatrix::kLayers; }

bool ReadLayer(const nlohmann::ordered_json& j, int& out) {
  if (!j.is_number_integer()) return false;
  // Read in 64 bits, so 4294967296 is refused instead of wrapping round to layer 0.
  auto v = j.get<std::int64_t>();
  if (v < 0 || v >= LayerMatrix::kLayers) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

LayerMatrix::LayerMatrix() { masks_.fill(0xFFFFFFFFu); }

bool LayerMatrix::Touches(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (masks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

void LayerMatrix::Set(int a, int b, bool touch) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  // Set(2, 5, false) clears bit 5 in mask 2 and bit 2 in mask 5. When a equals b, both references
  // name the same mask and the same bit changes twice, harmlessly.
  auto bitA = 1u << a, bitB = 1u << b;
  auto& ma = masks_[static_cast<std::size_t>(a)];
  auto& mb = masks_[static_cast<std::size_t>(b)];
  if (touch) {
    ma |= bitB;
    mb |= bitA;
  } else {
    ma &= ~bitB;
    mb &= ~bitA;
  }
}

std::uint32_t LayerMatrix::Mask(int layer) const {
  return ValidLayer(layer) ? masks_[static_cast<std::size_t>(layer)] : 0u;
}

int LayerMatrix::LayerByName(std::string_view name) const {
  // Unnamed layers are skipped, so looking up an empty name gives -1. If two layers share a name,
  // the lower number wins.
  for (int i = 0; i < kLayers; ++i)
    if (!names_[static_cast<std::size_t>(i)].empty() && names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

bool LayerMatrix::Parse(std::string_view text, std::string_view file) {
  std::string where(file);
  auto parsed = ParseJsonText(text);
  if (!parsed || !parsed.Value().is_object()) {
    const std::string why = parsed ? "the document is no JSON object" : parsed.Error();
    LogError(where + ": broken JSON: " + why + "; the layer matrix stays as it was");
    return false;
  }
  auto j = std::move(parsed).Value();
  // Starts with all layers touching and none named, so nothing of the previous matrix carries over
  // into the new one.
  LayerMatrix next;
  if (j.contains("layers")) {
    if (!j["layers"].is_object()) {
      LogError(where + ": \"layers\" must map layer numbers to names");
      return false;
    }
    for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
      int layer = -1;
      const std::string& key = it.key();
      auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
      // from_chars stops at the first character that is no digit: "3x" yields 3 but ends short of
      // the key's end, and so is refused.
      if (ec != std::errc() || p != key.data() + key.size() || !ValidLayer(layer) || !it.value().is_string()) {
        LogError(where + ": layer \"" + key + "\" must be a number 0..31 with a name");
        return false;
      }
      next.names_[static_cast<std::size_t>(layer)] = it.value().get<std::string>();
    }
  }
  if (j.contains("ignore")) {
    if (!j["ignore"].is_array()) {
      LogError(where + ": \"ignore\" must be a list of layer pairs");
      return false;
    }
    for (const auto& pair : j["ignore"]) {
      int a = -1, b = -1;
      if (!pair.is_array() || pair.size() != 2 || !ReadLayer(pair[0], a) || !ReadLayer(pair[1], b)) {
        LogError(where + ": \"ignore\" entry " + pair.dump() + " must be two layers 0..31");
        return false;
      }
      next.Set(a, b, false);
    }
  }
  *this = next;
  return true;
}

}  // namespace eng
