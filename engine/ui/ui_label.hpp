#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace eng {

/// Text on a canvas. One type serves plain and rich text: with `richText` on (the default) the
/// colour and size tags of ParseRichText apply and malformed ones show as typed. The text wraps
/// at the rect's width unless `wrap` is off, sits in the rect by `alignment` and may overflow it.
/// Glyphs come from the font at `font` (a resource path) at `fontSize` canvas units, tinted by
/// the label's colour; tagged words keep their colour, times the label's alpha.
///
/// Costs: a new text is parsed once; lines are broken again only when the text, the style or the
/// rect's size changes; each glyph is rasterised once per font size for the whole run (the glyph
/// atlas); an unchanged label does no work at all. Every cache is keyed by what it was made
/// from, so fields written straight from a template are picked up like setter calls. Main thread.
class UiLabel : public UiGraphic {
 public:
  const std::string& text() const { return text_; }
  /// The same text again changes nothing.
  void SetText(std::string_view text);
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  const std::string& font() const { return font_; }
  void SetFont(std::string_view path);
  int fontSize() const { return fontSize_; }
  /// Clamped to kMinFontSize..kMaxFontSize when drawn.
  void SetFontSize(int size);
  TextAlign alignment() const { return alignment_; }
  void SetAlignment(TextAlign align);
  bool wrap() const { return wrap_; }
  void SetWrap(bool on);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);

  /// Height of the text wrapped at the rect's current width, from the font's metrics (headless
  /// runs too); current right after any change. 0 for no text.
  float preferredHeight();
  /// Width of the text's longest line, unwrapped.
  float preferredWidth();
  /// The text as laid out in the rect now.
  const TextLayout& layout();

  void BuildMesh(UiMesh& mesh, const UiMeshContext& ctx) override;
  void OnEnabled() override;

  /// Registers the type and its fields, and the frame check that rebuilds labels after the glyph
  /// atlas starts over or the font backend changes. Called by RegisterUiTypes.
  static void Register();

 private:
  const std::vector<TextSpan>& Spans();
  Vec2 RectSize() const;
  /// Asks for a new mesh when the built one uses pages or faces that are gone.
  void DirtyIfStale();
  static void RefreshStaleLabels();
  /// Rasterises all ten digits of the face `laid` shows its first digit in, once per face and
  /// atlas epoch.
  void WarmDigits(const TextLayout& laid);

  std::string text_;
  bool richText_ = true;
  std::string font_{kDefaultFontPath};
  int fontSize_ = 24;
  TextAlign alignment_ = TextAlign::TopLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1;

  // Parsed text, for spansText_ / spansRich_.
  std::vector<TextSpan> spans_;
  std::string spansText_;
  bool spansRich_ = false;
  bool spansValid_ = false;
  std::uint32_t spansVersion_ = 0;

  // A layout and what it was made from.
  struct CachedLayout {
    TextLayout layout;
    TextStyle style;
    Vec2 box;
    std::uint32_t spansVersion = 0;
    std::uint32_t fontGeneration = 0;
    bool valid = false;
  };
  const TextLayout& Cached(CachedLayout& cache, bool wrap, Vec2 box);
  CachedLayout inRect_;     // wrapped (or not) in the rect: drawn, and measured for the height
  CachedLayout unwrapped_;  // for the preferred width

  bool meshBuilt_ = false;
  std::uint32_t meshEpoch_ = 0;
  std::uint32_t meshGeneration_ = 0;
  // The face and atlas epoch WarmDigits last rasterised the digits for.
  std::uint32_t digitsFace_ = 0;
  std::uint32_t digitsEpoch_ = 0;
};

/// Alignments are written by name in data ("TopLeft", "Center", "BottomRight"); their number is
/// taken too.
template <>
struct FieldCodec<TextAlign> {
  static bool Read(const Json& j, TextAlign& out, FieldLoadContext& ctx);
};

}  // namespace eng
