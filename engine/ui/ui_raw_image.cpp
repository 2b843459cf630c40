/*
 * Builds one textured, tinted quad over the object's whole rect. The setters store a new texture
 * or UV part and mark the vertices dirty only on a real change, so assigning the same value again
 * causes no rebuild.
 */
#include "engine/ui/ui_raw_image.hpp"

#include "engine/ui/ui_field_codecs.hpp"

namespace eng {

void UiRawImage::SetTexture(std::shared_ptr<Texture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  SetVerticesDirty();
}

void UiRawImage::SetUvRect(const RectF& uv) {
  if (uv == uvRect_) return;
  uvRect_ = uv;
  SetVerticesDirty();
}

void UiRawImage::BuildMesh(UiMesh& mesh, const UiMeshContext& ctx) {
  mesh.SetTexture(texture_);
  mesh.AddRect(ctx.rect.min(), ctx.rect.max(), uvRect_, color_);
}

void UiRawImage::Register() {
  auto b = TypeRegistry::Register<UiRawImage>("UiRawImage");
  UiGraphic::AddFields(b);
  b.Field("texture", &UiRawImage::texture_).Field("uvRect", &UiRawImage::uvRect_);
}

}  // namespace eng
