#pragma once
#include <memory>

#include "engine/render/texture.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace eng {

/// A texture (a render target, a fog map, any run-time texture) filling its rect, tinted by the
/// graphic's colour. Pixel changes the owner applies to the texture show without any notice.
class UiRawImage : public UiGraphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture);
  /// The part of the texture shown, in texture coordinates (0..1, v down from the top).
  const RectF& uvRect() const { return uvRect_; }
  void SetUvRect(const RectF& uv);

  void BuildMesh(UiMesh& mesh, const UiMeshContext& ctx) override;

  static void Register();

 private:
  std::shared_ptr<Texture> texture_;
  RectF uvRect_{0, 0, 1, 1};
};

}  // namespace eng
