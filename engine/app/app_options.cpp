/*
 * Turns the command line into AppOptions in two stages. ParseAppOptions looks only at the text and
 * refuses the first mistake it meets, while CheckAppOptions looks at the disk to see that the
 * named scene and input script exist. Both return a message meant for the user instead of printing
 * or quitting.
 */
#include "engine/app/app_options.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/text_format.hpp"
#include "engine/platform/paths.hpp"

namespace eng {
namespace {

// The size limits here are plain text, while parsing tests against the constants, so a changed
// limit or a new option has to be edited in both places.
constexpr std::string_view kUsage =
    "usage: ashblade [options]\n"
    "\n"
    "  --headless          no window and no sound: the same game on null backends\n"
    "  --frames N          quit after N frames (without it: when the window closes)\n"
    "  --seed S            seed the random source, so a run repeats exactly\n"
    "  --scene NAME        start at the scene NAME (a file in assets/Scenes)\n"
    "  --data-dir DIR      keep saves in DIR instead of the per-user data folder\n"
    "  --screenshot FILE   write the last drawn frame to FILE as PNG before quitting\n"
    "                      (needs a window, so not with --headless or --frames 0)\n"
    "  --input FILE        replay the input script FILE instead of the devices\n"
    "  --width W           screen width in pixels, 160 to 16384 (default 1280)\n"
    "  --height H          screen height in pixels, 120 to 16384 (default 720)\n"
    "  --verbose           let the audio and video libraries print while they start\n"
    "  -h, --help          print this and quit\n"
    "\n"
    "Exit codes: 0 done, 1 the run failed (no window, no usable data folder, a scene or\n"
    "screenshot failed), 2 a bad command line.\n";

// Every option but --help, which is looked for first.
constexpr std::array<std::string_view, 10> kOptionNames = {"--headless",   "--verbose", "--frames", "--seed",
                                                           "--width",      "--height",  "--scene",  "--data-dir",
                                                           "--screenshot", "--input"};

// Accepts the text only if the number uses all of it: "12x", " 12", "+12" and an empty text fail,
// as does a value too large for N. With an unsigned N, "-1" fails too.
template <class N>
bool ReadWholeNumber(std::string_view text, N& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// Every "Scenes/<name>.json" under the content roots, sorted, each name once.
std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& root : Assets::Roots()) {
    const std::filesystem::path folder = root / "Scenes";
    // Errors go to `ec` instead of throwing, so a root without a Scenes folder adds nothing and
    // the search moves on to the next root.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
      // Names are relative to the Scenes folder and use forward slashes on every platform:
      // Scenes/Town/Shop.json becomes "Town/Shop".
      std::filesystem::path name = it->path().lexically_relative(folder);
      name.replace_extension();
      names.push_back(Paths::ToUtf8(name.generic_string()));
    }
  }
  std::sort(names.begin(), names.end());
  // Removes only neighbouring duplicates, so it depends on the sort above. The same scene under
  // two roots is listed once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace

std::string_view AppUsage() { return kUsage; }

Result<AppOptions> ParseAppOptions(int argc, const char* const* argv) {
  AppOptions out;
  // A separate first pass, so help wins wherever it stands, even behind a mistake or in the place
  // of a value. The other options then keep their defaults.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      out.help = true;
      return out;
    }
  }

  // A second use of an option would quietly win over the first, so it is refused.
  std::vector<std::string> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string value;
    // Takes the next argument as this option's value; an option name there means the value was
    // left out, and taking it would swallow that option.
    auto takeValue = [&]() -> Status {
      if (i + 1 >= argc) return Fail(a + " needs a value");
      // Moves the outer loop's index, so the value is not read again as an option.
      value = argv[++i];
      if (value.empty()) return Fail(a + " needs a value, not an empty one");
      // Only two dashes count as an option: "--frames --headless" fails here, while "--frames -5"
      // goes on to the number test and gets its message. A file whose name starts with two dashes
      // can still be given as "./--name".
      if (value.rfind("--", 0) == 0) return Fail(a + " needs a value before " + QuoteForMessage(value));
      return Succeeded();
    };
    // Runs before the duplicate test and the branches, so those only see names from kOptionNames.
    if (std::find(kOptionNames.begin(), kOptionNames.end(), a) == kOptionNames.end())
      return Fail("unknown option " + QuoteForMessage(a));
    if (std::find(seen.begin(), seen.end(), a) != seen.end()) return Fail(a + " is given more than once");
    seen.push_back(a);

    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--verbose") {
      out.verbose = true;
    } else if (a == "--frames") {
      if (auto ok = takeValue(); !ok) return Fail(ok.Error());
      int n = 0;
      // Zero is allowed and means no frame is run; a negative count is refused, so the "no limit"
      // value cannot be typed in.
      if (!ReadWholeNumber(value, n) || n < 0)
        return Fail("--frames needs a whole number of 0 or more, not \"" + QuoteForMessage(value) + "\"");
      out.frames = n;
    } else if (a == "--seed") {
      if (auto ok = takeValue(); !ok) return Fail(ok.Error());
      std::uint64_t n = 0;
      // The full unsigned 64-bit range is accepted, up to 18446744073709551615; one more overflows
      // and is refused.
      if (!ReadWholeNumber(value, n))
        return Fail("--seed needs a whole number of 0 or more, not \"" + QuoteForMessage(value) + "\"");
      out.seed = n;
    } else if (a == "--width" || a == "--height") {
      if (auto ok = takeValue(); !ok) return Fail(ok.Error());
      const bool wide = a == "--width";
      // Width and height differ only in their lower limit; both limits are themselves allowed.
      const int least = wide ? kMinScreenWidth : kMinScreenHeight;
      int n = 0;
      if (!ReadWholeNumber(value, n) || n < least || n > kMaxScreenSide)
        return Fail(a + " needs " + std::to_string(least) + " to " + std::to_string(kMaxScreenSide) +
                    " pixels, not \"" + QuoteForMessage(value) + "\"");
      (wide ? out.width : out.height) = n;
      // Set by either option, so giving just one side also counts as a chosen size while the other
      // keeps its default.
      out.sizeGiven = true;
    } else {
      // The options that take free text end up here, and the last branch takes whatever name is
      // left. A new entry in kOptionNames without a branch of its own would therefore be stored as
      // the input script.
      if (auto ok = takeValue(); !ok) return Fail(ok.Error());
      if (a == "--scene")
        out.scene = value;
      else if (a == "--data-dir")
        out.dataDir = value;
      else if (a == "--screenshot")
        out.screenshot = value;
      else
        out.inputScript = value;
    }
  }

  // The null renderer keeps no pixels, and with no frame there is nothing to write.
  if (!out.screenshot.empty() && out.headless)
    return Fail("--screenshot needs a window, so it cannot go with --headless");
  // Tested after the loop, so the order in which the two options were typed does not matter.
  if (!out.screenshot.empty() && out.frames == 0)
    return Fail("--screenshot needs a drawn frame, so it cannot go with --frames 0");
  return out;
}

// Asks Scenes and the content roots, so the roots must be set up before this is called. Options
// left empty are not checked.
Status CheckAppOptions(const AppOptions& options) {
  if (!options.scene.empty() && !Scenes::Exists(options.scene)) {
    std::string why = "--scene: there is no scene \"" + QuoteForMessage(options.scene) + "\"";
    const std::vector<std::string> names = SceneNames();
    if (names.empty()) return Fail(why + ", and no scenes at all");
    why += "; the scenes are:";
    // Joins the names so the user can pick one: the first follows a space and later ones a comma,
    // as in "the scenes are: A, B" before quoting.
    for (std::size_t i = 0; i < names.size(); ++i) why += (i == 0 ? " " : ", ") + QuoteForMessage(names[i]);
    return Fail(why);
  }
  if (!options.inputScript.empty()) {
    const std::filesystem::path file = Paths::FromUtf8(options.inputScript);
    const std::string name = QuoteForMessage(options.inputScript);
    std::error_code ec;
    // Tested before existence, because a folder exists too and would pass that test.
    if (std::filesystem::is_directory(file, ec))
      return Fail("--input needs a script file, and " + name + " is a folder");
    // The error_code form returns false on failure instead of throwing, so a path that cannot be
    // examined is reported as missing.
    if (!std::filesystem::exists(file, ec)) return Fail("--input: there is no file " + name);
  }
  return Succeeded();
}

}  // namespace eng
