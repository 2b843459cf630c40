#include "engine/ui/ui_label.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text_mesh.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {

bool FieldCodec<TextAlign>::Read(const Json& j, TextAlign& out, FieldLoadContext&) {
  static const char* const names[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                      "Right",   "BottomLeft", "Bottom",   "BottomRight"};
  for (std::size_t i = 0; i < std::size(names); ++i)
    if ((j.is_string() && j.get<std::string>() == names[i]) ||
        (j.is_number_integer() && j.get<std::int64_t>() == static_cast<std::int64_t>(i))) {
      out = static_cast<TextAlign>(i);
      return true;
    }
  return false;
}

void UiLabel::SetText(std::string_view text) {
  if (text == text_) return;
  text_ = text;
  SetVerticesDirty();
}

void UiLabel::SetRichText(bool on) {
  if (on == richText_) return;
  richText_ = on;
  SetVerticesDirty();
}

void UiLabel::SetFont(std::string_view path) {
  if (path == font_) return;
  font_ = path;
  SetVerticesDirty();
}

void UiLabel::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  SetVerticesDirty();
}

void UiLabel::SetAlignment(TextAlign align) {
  if (align == alignment_) return;
  alignment_ = align;
  SetVerticesDirty();
}

void UiLabel::SetWrap(bool on) {
  if (on == wrap_) return;
  wrap_ = on;
  SetVerticesDirty();
}

void UiLabel::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  SetVerticesDirty();
}

const std::vector<TextSpan>& UiLabel::Spans() {
  if (!spansValid_ || spansRich_ != richText_ || spansText_ != text_) {
    // Parsed in place, so a changing number, tagged or not, costs no allocation.
    if (richText_ && text_.find('<') != std::string::npos)
      ParseRichText(text_, spans_);
    else
      PlainTextSpans(text_, spans_);
    spansText_ = text_;
    spansRich_ = richText_;
    spansValid_ = true;
    ++spansVersion_;
  }
  return spans_;
}

const TextLayout& UiLabel::Cached(CachedLayout& c, bool wrap, Vec2 box) {
  const std::vector<TextSpan>& spans = Spans();
  const TextStyle& s = c.style;
  if (c.valid && c.spansVersion == spansVersion_ && c.fontGeneration == Fonts::Generation() && c.box == box &&
      s.wrap == wrap && s.fontSize == fontSize_ && s.align == alignment_ && s.lineSpacing == lineSpacing_ &&
      s.font == font_)
    return c.layout;
  c.style.font = font_;
  c.style.fontSize = fontSize_;
  c.style.lineSpacing = lineSpacing_;
  c.style.align = alignment_;
  c.style.wrap = wrap;
  LayoutText(spans, c.style, box, c.layout);
  c.box = box;
  c.spansVersion = spansVersion_;
  c.fontGeneration = Fonts::Generation();
  c.valid = true;
  return c.layout;
}

Vec2 UiLabel::RectSize() const {
  const UiRect* r = rect();
  return r ? r->size() : Vec2{};
}

const TextLayout& UiLabel::layout() { return Cached(inRect_, wrap_, RectSize()); }

float UiLabel::preferredHeight() { return static_cast<float>(layout().height); }

float UiLabel::preferredWidth() { return static_cast<float>(Cached(unwrapped_, false, Vec2{}).width); }

void UiLabel::BuildMesh(UiMesh& mesh, const UiMeshContext& ctx) {
  const TextLayout& laid = Cached(inRect_, wrap_, ctx.rect.size());
  WarmDigits(laid);
  // One scratch for every label: building is main-thread only and never nested.
  static TextMesh quads;
  BuildTextMesh(laid, color_, Fonts::Atlas(), quads);
  mesh.ReserveQuads(std::max(quads.quads.size(), kShortTextGlyphs));
  // Layout space is y down from the rect's top left; the mesh's is y up from the pivot.
  const float left = ctx.rect.xMin(), top = ctx.rect.yMax();
  int texture = -1;
  for (const TextQuad& q : quads.quads) {
    if (q.texture != texture) {
      texture = q.texture;
      mesh.SetTexture(quads.textures[static_cast<std::size_t>(texture)]);
    }
    mesh.AddRect({left + q.x0, top - q.y1}, {left + q.x1, top - q.y0}, RectF(q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0),
                 q.color);
  }
  quads.textures.clear();  // the mesh holds the pages it draws; the scratch keeps none alive
  meshBuilt_ = true;
  meshEpoch_ = quads.atlasEpoch;
  meshGeneration_ = Fonts::Generation();
}

void UiLabel::WarmDigits(const TextLayout& laid) {
  // A label showing a number soon shows other digits (a clock, a counter, a wallet): all ten
  // are packed with the first, so a later one never rasterises in the middle of play.
  for (const PlacedGlyph& g : laid.glyphs) {
    if (g.code < U'0' || g.code > U'9' || g.face < 0 || static_cast<std::size_t>(g.face) >= laid.faces.size()) continue;
    FontFace* face = laid.faces[static_cast<std::size_t>(g.face)].get();
    GlyphAtlas& atlas = Fonts::Atlas();
    if (!face || (face->id() == digitsFace_ && atlas.Epoch() == digitsEpoch_)) return;
    for (char32_t c = U'0'; c <= U'9'; ++c) atlas.Get(*face, c);
    digitsFace_ = face->id();
    digitsEpoch_ = atlas.Epoch();
    return;
  }
}

void UiLabel::DirtyIfStale() {
  if (!meshBuilt_ || (meshEpoch_ == Fonts::Atlas().Epoch() && meshGeneration_ == Fonts::Generation())) return;
  meshBuilt_ = false;
  SetVerticesDirty();
}

void UiLabel::OnEnabled() {
  UiGraphic::OnEnabled();
  DirtyIfStale();
}

// Once a frame, before the canvases build: costs nothing until the atlas starts over or the
// backend changes, then dirties the labels whose meshes use what is gone. Inactive labels are
// caught when they are enabled again; until then their old meshes keep their old pages.
void UiLabel::RefreshStaleLabels() {
  static std::uint32_t epoch = 0, generation = 0;
  if (Fonts::Atlas().Epoch() == epoch && Fonts::Generation() == generation) return;
  epoch = Fonts::Atlas().Epoch();
  generation = Fonts::Generation();
  for (UiLabel* label : Scene::FindAll<UiLabel>()) label->DirtyIfStale();
}

void UiLabel::Register() {
  auto type = TypeRegistry::Register<UiLabel>("UiLabel");
  UiGraphic::AddFields(type);
  type.Field("text", &UiLabel::text_)
      .Field("richText", &UiLabel::richText_)
      .Field("font", &UiLabel::font_)
      .Field("fontSize", &UiLabel::fontSize_)
      .Field("alignment", &UiLabel::alignment_)
      .Field("wrap", &UiLabel::wrap_)
      .Field("lineSpacing", &UiLabel::lineSpacing_);
  World::AddPhaseHook(FramePhase::Render, &UiLabel::RefreshStaleLabels);
}

}  // namespace eng
