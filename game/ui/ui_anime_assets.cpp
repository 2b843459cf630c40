/*
 * Turns authored JSON into UIAnimeClip objects, for clip assets, array assets and clips embedded
 * in templates alike. All three routes end in ReadUIAnimeClip, which looks up each key in one
 * table of field readers and applies the fields one by one, so a bad field costs only itself.
 * RegisterUIAnimeAssetTypes has to run before the resource store can load either asset kind. A
 * loaded array asset then serves as a master: its clips are copied out for each use, and the
 * copies carry the run-time state.
 */
#include "game/ui/ui_anime_assets.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/assets/assets.hpp"
#include "engine/assets/json_text.hpp"
#include "engine/core/log.hpp"
#include "game/ui/ui_anime_array.hpp"

namespace {

// Accepts an exact name or its index, so `names` must follow the order of the enum's values. With
// the clip types, "rotate" and 2 both give value 2, while "Rotate", 2.0 and 6 match nothing and
// leave `out` as it was.
template <class E, std::size_t N>
bool ReadNamed(const eng::Json& j, E& out, const char* const (&names)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if ((j.is_string() && j.get<std::string>() == names[i]) ||
        (j.is_number_integer() && j.get<std::int64_t>() == static_cast<std::int64_t>(i))) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}

using FieldReader = std::function<bool(const eng::Json&, UIAnimeClip&)>;

// Makes a reader from a member pointer; the engine codec for T decides which JSON forms pass. The
// codec demands a load context, so it gets an empty one.
template <class T>
FieldReader Plain(T UIAnimeClip::*member) {
  return [member](const eng::Json& j, UIAnimeClip& c) {
    eng::FieldLoadContext unused;
    return eng::FieldCodec<T>::Read(j, c.*member, unused);
  };
}

// Maps each key to its reader and to the words that complete the log message `"key" must be ...`.
// A new authored field needs an entry here, or its key is reported as unknown.
const std::unordered_map<std::string, std::pair<FieldReader, const char*>>& Fields() {
  // The position is the enum value, so an insertion in the middle would shift the later types.
  // Static storage lets the lambdas below use the arrays without capturing them.
  static const char* const kTypes[] = {"alpha", "move", "rotate", "scale", "hide", "rect"};
  static const char* const kLoops[] = {"non", "replay", "toback"};
  static const std::unordered_map<std::string, std::pair<FieldReader, const char*>> fields = {
      {"animeName", {Plain(&UIAnimeClip::animeName), "a text"}},
      {"animeType",
       {[](const eng::Json& j, UIAnimeClip& c) { return ReadNamed(j, c.animeType, kTypes); },
        "alpha, move, rotate, scale, hide or rect"}},
      {"loopType",
       {[](const eng::Json& j, UIAnimeClip& c) { return ReadNamed(j, c.loopType, kLoops); }, "non, replay or toback"}},
      {"curve",
       {[](const eng::Json& j, UIAnimeClip& c) {
          eng::AnimCurve curve;
          // An empty list is refused because UpTime evaluates the curve without checking it.
          if (!eng::ReadAnimCurve(j, curve) || curve.empty()) return false;
          // A new curve object is made instead of changing the old one, which other clips may
          // share, the default curve included.
          c.curve = std::make_shared<const eng::AnimCurve>(std::move(curve));
          return true;
        },
        "a list of at least one key"}},
      {"duration", {Plain(&UIAnimeClip::duration), "seconds"}},
      {"startVec", {Plain(&UIAnimeClip::startVec), "[x, y] or [x, y, z]"}},
      {"endVec", {Plain(&UIAnimeClip::endVec), "[x, y] or [x, y, z]"}},
      {"randomMax", {Plain(&UIAnimeClip::randomMax), "[x, y] or [x, y, z]"}},
      {"randomMin", {Plain(&UIAnimeClip::randomMin), "[x, y] or [x, y, z]"}},
      {"startValue", {Plain(&UIAnimeClip::startValue), "a number"}},
      {"endValue", {Plain(&UIAnimeClip::endValue), "a number"}},
      {"delyTime", {Plain(&UIAnimeClip::delyTime), "seconds"}},
      {"isAdd", {Plain(&UIAnimeClip::isAdd), "true or false"}},
      {"nameTargetChild", {Plain(&UIAnimeClip::nameTargetChild), "a text"}},
      {"isAlter", {Plain(&UIAnimeClip::isAlter), "true or false"}},
      {"isAnchor", {Plain(&UIAnimeClip::isAnchor), "true or false"}},
      {"isAutoStop", {Plain(&UIAnimeClip::isAutoStop), "true or false"}},
  };
  return fields;
}

// The asset's JSON document, or none (logged) when it is not JSON.
std::optional<eng::Json> ReadDocument(const std::filesystem::path& file, std::string_view path) {
  auto bytes = eng::ReadFileBytes(file);
  // No message is added here for a file that cannot be read, unlike the two failures below.
  if (!bytes) return std::nullopt;
  auto parsed = eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!parsed) {
    eng::LogError(std::string(path) + ": " + parsed.Error());
    return std::nullopt;
  }
  // Checked here so that the loaders can index "options" directly; on a non-const document, []
  // would insert a null for a missing key.
  if (!parsed.Value().is_object() || !parsed.Value().contains("options")) {
    eng::LogError(std::string(path) + ": expected an object with \"options\"");
    return std::nullopt;
  }
  return std::move(parsed.Value());
}

}  // namespace

// Keys left out keep whatever `clip` already holds, so callers pass a new clip to get the
// defaults. The result speaks only of the JSON's shape: {"duration": 2, "curve": []} sets the
// duration, logs the curve and still returns true.
bool ReadUIAnimeClip(const eng::Json& j, UIAnimeClip& clip, std::string_view where) {
  if (!j.is_object()) {
    eng::LogError(std::string(where) + ": a clip must be an object");
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto field = Fields().find(it.key());
    if (field == Fields().end()) {
      eng::LogError(std::string(where) + ": unknown clip field \"" + it.key() + "\"");
      continue;
    }
    // Read into a copy: a failed read may have half-written the field, and the default stays.
    UIAnimeClip read = clip;
    if (field->second.first(it.value(), read))
      clip = std::move(read);
    else
      eng::LogError(std::string(where) + ": \"" + it.key() + "\" must be " + field->second.second);
  }
  return true;
}

// Null entries are skipped, so the asset may hold fewer clips than the array. Although `array` is
// const, its clips are reached through pointers, and Copy clears their `isEnd` and `orgPoint` too.
UIAnimeArrayObj::UIAnimeArrayObj(const UIAnimeArray& array) {
  for (const auto& clip : array.options)
    if (clip) options.push_back(*clip->Copy());
}

// Not const, because Copy also resets the clip it copies from.
std::vector<std::shared_ptr<UIAnimeClip>> UIAnimeArrayObj::CopyClip() {
  std::vector<std::shared_ptr<UIAnimeClip>> copies;
  copies.reserve(options.size());
  for (UIAnimeClip& clip : options) copies.push_back(clip.Copy());
  return copies;
}

void UIAnimeArrayObj::CopyClipInto(std::vector<std::shared_ptr<UIAnimeClip>>& out) {
  // Shrinking drops surplus clips and growing adds null slots, which the loop fills. With 3 clips
  // in `out` and 2 here, the third is released and the first two are overwritten or replaced.
  out.resize(options.size());
  for (std::size_t i = 0; i < options.size(); ++i) {
    UIAnimeClip& clip = options[i];
    clip.isEnd = false;  // as Copy does
    clip.orgPoint = {};
    // A count of 1 means the list is the sole owner, so the clip's memory can be reused. The
    // assignment replaces the run-time fields as well, so nothing from the previous play stays
    // behind. A clip held elsewhere is left untouched and only its slot changes.
    if (out[i] && out[i].use_count() == 1)
      *out[i] = clip;
    else
      out[i] = std::make_shared<UIAnimeClip>(clip);
  }
}

// The array receives new clip objects, and this asset is then refilled from them through Copy,
// which also clears `isEnd` and `orgPoint` on the array's side. Afterwards the two hold equal
// values but share no clip object.
void UIAnimeArrayObj::Load(UIAnimeArray& array) {
  array.options.clear();
  for (UIAnimeClip& clip : options) array.options.push_back(std::make_shared<UIAnimeClip>(clip));
  std::vector<UIAnimeClip> fresh;
  for (const auto& clip : array.options) fresh.push_back(*clip->Copy());
  options = std::move(fresh);
}

// Each loader returns a null pointer on failure. On success the typed pointer becomes a
// shared_ptr<void>, which still destroys the asset as its real type.
void RegisterUIAnimeAssetTypes() {
  eng::Assets::RegisterType(typeid(UIAnimeClipSObj),
                            {{".json"}, [](const std::filesystem::path& file, std::string_view path) {
                               auto j = ReadDocument(file, path);
                               if (!j) return std::shared_ptr<void>();
                               auto asset = std::make_shared<UIAnimeClipSObj>();
                               if (!ReadUIAnimeClip((*j)["options"], asset->options, path))
                                 return std::shared_ptr<void>();
                               return std::static_pointer_cast<void>(asset);
                             }});
  eng::Assets::RegisterType(typeid(UIAnimeArrayObj),
                            {{".json"}, [](const std::filesystem::path& file, std::string_view path) {
                               auto j = ReadDocument(file, path);
                               if (!j) return std::shared_ptr<void>();
                               const eng::Json& list = (*j)["options"];
                               if (!list.is_array()) {
                                 eng::LogError(std::string(path) + ": \"options\" must be a list of clips");
                                 return std::shared_ptr<void>();
                               }
                               // A list entry that is not an object is logged and skipped while
                               // the rest load: [{}, 5, {}] gives two clips.
                               auto asset = std::make_shared<UIAnimeArrayObj>();
                               for (std::size_t i = 0; i < list.size(); ++i) {
                                 UIAnimeClip clip;
                                 // Numbered by position in the file, from 0, so the message still
                                 // points at the right entry after earlier ones were skipped.
                                 const std::string where = std::string(path) + ": clip " + std::to_string(i);
                                 if (ReadUIAnimeClip(list[i], clip, where)) asset->options.push_back(std::move(clip));
                               }
                               return std::static_pointer_cast<void>(asset);
                             }});
}

namespace eng {

// The context serves only to name the source in log messages, by file and object path.
bool FieldCodec<::UIAnimeClip>::Read(const Json& j, ::UIAnimeClip& out, FieldLoadContext& ctx) {
  const std::string where = ctx.file + ": " + ctx.objectPath;
  return ReadUIAnimeClip(j, out, where);
}

}  // namespace eng
