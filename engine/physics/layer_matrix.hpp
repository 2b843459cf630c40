#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

/// Which of the 32 object layers touch which, as Box2D category and mask bits. Symmetric;
/// every pair touches until told otherwise. Content authors it in "Config/physics_layers":
///
///   {"layers": {"0": "MeleeHit", "10": "Character", "11": "TemporaryTarget", "13": "Player"},
///    "ignore": [[10, 13]]}
///
/// "layers" names layers for LayerByName; each "ignore" pair stops touching (both ways).
class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  LayerMatrix();
  bool Touches(int a, int b) const;
  /// Out-of-range layers are ignored.
  void Set(int a, int b, bool touch);
  /// Layers `layer` touches, one bit each; 0 for an out-of-range layer.
  std::uint32_t Mask(int layer) const;
  /// The layer a name stands for; -1 when unnamed.
  int LayerByName(std::string_view name) const;
  /// Replaces this matrix by the file's; false (logged with `file`) on broken content, which
  /// leaves the matrix as it was.
  bool Parse(std::string_view text, std::string_view file);

 private:
  std::array<std::uint32_t, kLayers> masks_;
  std::array<std::string, kLayers> names_;
};

}  // namespace eng
