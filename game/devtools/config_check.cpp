/*
 * Cross-checks the config tables, the scene and template files and the pictures against each other
 * and against ids and names fixed in the code. One Checker does a whole run: its passes append a
 * line of text per problem to a shared list and carry on, so a single run reports many faults at
 * once. The table passes also collect the text ids they meet, and a later pass looks that set up,
 * so the order of the passes matters. Rows come through one helper that reports those that do not
 * build; small lookup helpers report references without a target.
 */
#include "game/devtools/config_check.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "engine/assets/assets.hpp"
#include "engine/assets/json_text.hpp"
#include "engine/assets/type_registry.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/config/configs.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/windows/ui_mini_map.hpp"

namespace {

// Text ids the game's code and windows ask for by number.
constexpr int kFixedTextIds[] = {
    21,     22,     51,     54,     55,     59,     63,     65,     67,     68,      75,     76,     77,     78,
    301,    2001,   2002,   2003,   2004,   2005,   2006,   2011,   2012,   2013,    2022,   2031,   2032,   2041,
    2042,   2043,   2066,   2095,   2096,   3001,   3002,   3003,   3004,   3005,    3006,   3007,   3008,   3009,
    4010,   4011,   4031,   4032,   4052,   4053,   4054,   4056,   4058,   4059,    10001,  10002,  10003,  10004,
    10006,  10008,  10011,  11001,  11002,  11003,  11004,  11005,  11006,  11007,   11008,  11111,  11112,  11113,
    11114,  40001,  40002,  40003,  40004,  50001,  50002,  50003,  50004,  50005,   50006,  50007,  50008,  50009,
    50010,  50011,  104001, 104003, 104004, 104021, 104049, 104050, 104051, 200001,  200002, 200003, 200004, 200005,
    200006, 200007, 200011, 200012, 200013, 200014, 200119, 201002, 201003, 201004,  201005, 201006, 201007, 201008,
    201009, 301001, 301002, 301003, 301004, 301005, 400001, 400002, 410001, 2010212,
};

// Buffs the game adds by fixed id.
constexpr int kFixedBuffs[] = {1003,   1004,   1009,   1010,   102001, 102005, 400010,  400011,  400012,  400013,
                               400014, 400015, 500004, 500005, 500006, 500014, 500015,  500016,  500019,  500020,
                               500025, 500026, 500031, 500032, 500033, 500036, 1000001, 1000002, 1000003, 1000004};

// Buffs whose treasure effect writes the duration into the buff after adding it. A row lasting 0
// s would be gone by then: adding runs the expiry pass, so the effect would time a buff that is
// no longer on the character.
constexpr int kTimedAfterAdding[] = {1003,   1004,   1009,   1010,   102005, 500004,
                                     500005, 500006, 500031, 500032, 500033, 500036};

// Effect templates the treasure effects spawn by name.
const char* const kTreasureEffectTemplates[] = {
    "Kunai_1",     "SEF_HeavenlyThunder_Hit", "SEF_BOOM",      "SEF_BIG_BOOM",    "hit-yellow-1",
    "SEF_RED_Hit", "SEF_Blood_BOOM",          "SEF_DrawKnife", "SEF_Pursuit_Hit", "SEF_Blood_Prison",
    "SEF_Swamp",   "SEF_Purgatory",           "SEF_Shock",     "SEF_Guard"};

// Monsters named by the code: the fallback monster, the one allowed everywhere, the tutorial's
// killers and the two bosses of the twin-boss stage.
constexpr int kFixedMonsters[] = {4, 13, 15, 16, 1021, 1022};

// Talents whose values the game reads.
constexpr int kFixedTalents[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 201,
                                 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214};

// These are keys of the scenes table, looked up exactly as written; a scene file under "Scenes"
// alone does not satisfy the check.
const char* const kFixedScenes[] = {"Level_0",
                                    "Level_1",
                                    "Level_Chaos",
                                    "Level_Chaos_ResetArea",
                                    "Level_0_ResetArea",
                                    "Level_1_ResetArea",
                                    "Level_2_ResetArea",
                                    "Level_3_ResetArea",
                                    "Level_4_ResetArea",
                                    "Level_5_ResetArea",
                                    "Login"};

// The values allowed in the remake column of the input settings. The comparison is exact, so a new
// action has to be added here or its row is reported.
const char* const kActionNames[] = {"arrow_W",  "arrow_D", "arrow_S", "arrow_A",  "attack", "jump",
                                    "shot",     "dash",    "muji",    "ninjutsh", "apply",  "cancel",
                                    "interact", "extract", "up",      "next",     "map"};

// Sprites the treasure windows load by fixed path.
const char* const kFixedSprites[] = {"Image/Icon/Items/material_045", "Image/Icon/Tips/Icon_0",
                                     "Image/Icon/Tips/Icon_1", "Image/Icon/Tips/Icon_2", "Image/Icon/Tips/Icon_3"};

// The values allowed in the conditions of a monster skill.
const char* const kConditions[] = {"HP_LOW", "X_DIS_MIN", "Y_DIS_MIN", "MIN_DIS", "MP_OVER"};
// Checked only for story rows that are spoken lines; command rows use or ignore the speaker column
// in their own way.
const char* const kSpeakers[] = {"PLAYER", "SHOP", "PRST", "BOSS_1"};
// Matched as whole strings, parentheses included, so "ANIME(MUJI)" is known while the same command
// with another argument would be taken for a spoken line.
const char* const kCommands[] = {"SHOW_TIPS_WINDOW", "SEF_HEAL", "ANIME(MUJI)", "BOSS_1(ATTACK)"};
// The values have gaps (6 to 9 and 11 to 99 are unknown), which is why this is a list and not a
// range test.
constexpr int kTileTypes[] = {0, 1, 2, 3, 4, 5, 10, 100};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// the bytes of non-ASCII characters are where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// For the lists of C strings the value must be a std::string: then the text is compared. Two plain
// char pointers would be compared by address.
template <class C, class T>
bool In(const C& list, const T& value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Holds the state of one run. The passes only add to it, so a second run on the same object would
// repeat the problems already listed.
class Checker {
 public:
  std::vector<std::string> problems;
  // A set, so an id used by many rows is looked up and reported once, in ascending order.
  std::set<int> textIds;
  std::set<std::string> templateNames;  // lower case, filled on first use

  void Problem(std::string text) { problems.push_back(std::move(text)); }

  // Template names the pool can spawn: the file names under "Prefabs" of every content root.
  std::set<std::string> TemplateNames() {
    namespace fs = std::filesystem;
    // Names keep their case here, so lookups in this set are exact, unlike those of Template,
    // which lowers both sides. The folders are walked again on every call; callers keep the
    // result.
    std::set<std::string> names;
    for (const fs::path& root : eng::Assets::Roots()) {
      std::error_code ec;
      // The error_code forms do not throw for a missing or unreadable folder: a root without
      // "Prefabs" just adds nothing, and an error midway ends the walk of that root.
      for (fs::recursive_directory_iterator it(root / "Prefabs", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
          // The stem is taken as UTF-8 and copied byte by byte, so it can be compared with names
          // that come from JSON, whatever the platform's own path encoding is.
          const std::u8string stem = it->path().stem().u8string();
          names.emplace(stem.begin(), stem.end());
        }
    }
    return names;
  }

  // A sprite the game loads by this resource path must exist under some content root.
  void Sprite(const std::string& path, const std::string& who) {
    static const std::vector<std::string> kPng{".png"};
    if (!eng::Assets::Resolve(path, kPng)) Problem(who + ": no sprite \"" + path + "\"");
  }

  // Every "template" a scene or template file names as an instance must exist, and every
  // treasure marker's fixed treasure a row (or the story paper).
  void InstanceTemplates(const std::string& file, const eng::Json& node) {
    // Walks the whole tree: the values of an object and the items of an array are visited in turn,
    // and plain values end the recursion.
    if (node.is_object()) {
      // Presence is tested before each subscript because subscripting a const JSON object with a
      // missing key is undefined behaviour.
      if (node.contains("template") && node["template"].is_string()) {
        const std::string path = node["template"].get<std::string>();
        static const std::vector<std::string> kJson{".json"};
        if (!eng::Assets::Resolve(path, kJson)) Problem(file + ": template instance of a missing \"" + path + "\"");
      }
      if (node.contains("type") && node["type"] == "TreasuresEntity" && node.contains("fields") &&
          node["fields"].is_object() && node["fields"].contains("id") && node["fields"]["id"].is_number_integer()) {
        // Read as 64 bits, so a number too large for an int is reported as written and not wrapped
        // to some other id.
        const auto id = node["fields"]["id"].get<std::int64_t>();
        // An id of 0 counts as no fixed treasure. An id of 6001 is looked up under the key "6001".
        if (id != 0 && id != TreasuresData::bookID && !Configs::treasures.Item(std::to_string(id)))
          Problem(file + ": a treasure marker names treasure " + std::to_string(id) + ", which has no Treasures row");
      }
      // Goes on below a node that matched too, so instances nested in children or fields are
      // found.
      for (auto it = node.begin(); it != node.end(); ++it) InstanceTemplates(file, it.value());
    } else if (node.is_array()) {
      for (const auto& item : node) InstanceTemplates(file, item);
    }
  }

  // A room's chest marker with a deadline inside its "Treasures" group would become two chests:
  // the placement makes one of it and its own delay another.
  void TimedChestsInGroups(const std::string& file, const eng::Json& node) {
    if (node.is_object()) {
      // Only direct children of the group are tested. The recursion further down matches again
      // only at another node named "Treasures", so a timed chest elsewhere in the file is
      // accepted.
      if (node.value("name", "") == "Treasures" && node.contains("children") && node["children"].is_array())
        for (const auto& marker : node["children"]) {
          if (!marker.is_object() || !marker.contains("components") || !marker["components"].is_array()) continue;
          for (const auto& c : marker["components"]) {
            if (!c.is_object() || c.value("type", "") != "TreasuresEntity" || !c.contains("fields")) continue;
            // A missing field reads as 0, meaning no deadline. The lookup returns a temporary,
            // which the const reference keeps alive to the end of the block.
            const auto& time = c["fields"].value("timeChest", eng::Json(0));
            if (time.is_number() && time.get<double>() != 0)
              Problem(file + ": the timed chest \"" + marker.value("name", "") +
                      "\" inside \"Treasures\" becomes two chests; it belongs outside the group");
          }
        }
      // Groups can sit at any depth, so every member value is searched, whatever its key.
      for (auto it = node.begin(); it != node.end(); ++it) TimedChestsInGroups(file, it.value());
    } else if (node.is_array()) {
      for (const auto& item : node) TimedChestsInGroups(file, item);
    }
  }

  // Every row of a table in document order; rows that do not build are reported and skipped.
  template <class Row>
  std::vector<std::pair<std::string, std::shared_ptr<const Row>>> Rows(const ConfigTable<Row>& table) {
    // Shared pointers to the rows are returned together with their keys, so callers can hold on to
    // a row while they look into other tables.
    std::vector<std::pair<std::string, std::shared_ptr<const Row>>> out;
    JsonData doc = table.jsonData();
    // A table that did not load gives one problem and an empty list, so the caller's loop does
    // nothing.
    if (doc.IsNull()) {
      Problem(table.Path() + ": the table does not load: " + table.LoadError());
      return out;
    }
    if (doc.Count() == 0) Problem(table.Path() + ": the table has no rows");
    for (int i = 0; i < doc.Count(); ++i) {
      std::string key = doc.KeyAt(i).Value();
      // Lookup is used here and not Item because its failure carries the reason, which goes into
      // the report.
      auto row = table.Lookup(key);
      if (!row) {
        Problem(table.Path() + " row \"" + key + "\": the row does not build: " + row.Error());
        continue;
      }
      // Both are moved out, so this has to stay the last use of key and row in the loop body.
      out.emplace_back(std::move(key), std::move(row).Value());
    }
    return out;
  }

  // Lookups by number use the plain decimal text of the id, so the key must match it character for
  // character: for id 7 the key "7" passes, while "07" is reported.
  template <class Row>
  void IdKey(const ConfigTable<Row>& table, const std::string& key, int id) {
    if (key != std::to_string(id))
      Problem(table.Path() + " row \"" + key + "\": the key is not the decimal text of " + std::to_string(id));
  }

  // Reports a reference to a row that cannot be had. `who` names the place that needs it and
  // starts the message, as in "fixed buff: ... has no row 1003".
  template <class Row>
  void Need(const ConfigTable<Row>& table, int id, const std::string& who) {
    if (!table.Item(id)) Problem(who + ": " + table.Path() + " has no row " + std::to_string(id));
  }

  // The same test for tables whose keys are names, such as the scenes.
  template <class Row>
  void NeedKey(const ConfigTable<Row>& table, const std::string& key, const std::string& who) {
    if (!table.Item(key)) Problem(who + ": " + table.Path() + " has no row \"" + key + "\"");
  }

  // Tries each number below Count. With a Count of 3 and the keys 0, 1 and 3, the gap at 2 is
  // reported.
  template <class Row>
  void Contiguous(const ConfigTable<Row>& table) {
    for (int i = 0; i < table.Count(); ++i)
      if (!table.Item(i))
        Problem(table.Path() + ": keys must run from 0 to Count-1, " + std::to_string(i) + " is missing");
  }

  // Only remembers the id; the lookup happens later in Texts. A pass that calls this must
  // therefore run before Texts, or its ids are never looked up. An id of 0 stands for no text and
  // is dropped.
  void Text(int id) {
    if (id != 0) textIds.insert(id);
  }

  // A template the pool can make by its short name: a "Prefabs" file of that name, in any case,
  // under some content root.
  void Template(const std::string& name, const std::string& who) {
    // An empty set means the folders have not been scanned yet. The result is kept for the whole
    // run, since many rows ask for templates.
    if (templateNames.empty()) {
      namespace fs = std::filesystem;
      for (const fs::path& root : eng::Assets::Roots()) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root / "Prefabs", ec), end; !ec && it != end; it.increment(ec))
          if (it->is_regular_file(ec) && it->path().extension() == ".json")
            templateNames.insert(Lower(it->path().stem().string()));
      }
    }
    // Both sides are lowered, so a name that differs from its file only in case is accepted.
    if (!templateNames.contains(Lower(name))) Problem(who + ": no template \"" + name + "\" under Prefabs");
  }

  // The parameter slots of a hit action, dash effect or treasure skill.
  void Slots(const std::string& who, const CFGName::SlotBlock& s) {
    // Each attribute list is optional. In the loops below *t asks whether the list is there and
    // **t is the list itself; a missing list is no problem.
    const CFGName::IntArray* types[] = {&s.typeA, &s.typeB, &s.typeC, &s.typeD};
    for (const auto* t : types)
      if (*t)
        for (int a : **t)
          if (!Configs::treasuresAttrBase.Item(a)) Problem(who + ": unknown attribute " + std::to_string(a));
    // Four separate values, one per slot, each from 0 to 3. The message gives the value, not the
    // slot it stands in.
    for (int check : {s.checkA, s.checkB, s.checkC, s.checkD})
      if (check < 0 || check > 3) Problem(who + ": rounding kind " + std::to_string(check) + " is unknown");
    for (int show : {s.showA, s.showB, s.showC, s.showD})
      if (show < 0 || show > 3) Problem(who + ": display kind " + std::to_string(show) + " is unknown");
  }

  // A group table: each row under its own id, its inherent and rollable members all in `members`.
  template <class Row, class Member>
  void Groups(const ConfigTable<Row>& table, const ConfigTable<Member>& members) {
    // Serves both group tables, since their rows share the same columns. With inherent -1 and
    // types 2 and 5, the rows 2 and 5 must exist in the member table.
    for (const auto& [key, row] : Rows(table)) {
      IdKey(table, key, row->id);
      const std::string who = std::string(Row::kName) + " row " + key;
      // Any negative value counts as no inherent member, not just -1.
      if (row->inherent >= 0) Need(members, row->inherent, who);
      if (row->types)
        for (int m : *row->types) Need(members, m, who);
    }
  }

  void Run();

 private:
  void GameTables();
  void CharTables();
  void TreasureTables();
  void Texts();
  void RoomPictures();
  void JsonFiles();
  void StageLooks();
};

// Each table is handled in two steps: a walk over its rows to check their columns, then lookups of
// the ids the code uses. The second step is needed because a walk over existing rows cannot notice
// one that is absent.
void Checker::GameTables() {
  for (const auto& [key, row] : Rows(Configs::buffs)) {
    IdKey(Configs::buffs, key, row->id);
    Text(row->nameID);
    if (row->type != 0 && row->type != 1) Problem("Buffs row " + key + ": type must be 0 or 1");
    // A buff without an effect template is allowed; only a name that is given must exist.
    if (!row->eft.empty()) Template(row->eft, "Buffs row " + key);
  }
  // Also covers the ids of kTimedAfterAdding, all of which are in this list. The loop after this
  // one can therefore skip an absent row without it going unreported.
  for (int id : kFixedBuffs) Need(Configs::buffs, id, "fixed buff");
  for (int id : kTimedAfterAdding)
    if (auto row = Configs::buffs.Item(id); row && !(row->duration > 0) && row->duration != -999)
      Problem("Buffs row " + std::to_string(id) +
              ": a treasure effect times it after adding it, so its own duration must be above 0");
  for (const char* name : kTreasureEffectTemplates) Template(name, "treasure effect");

  for (const auto& [key, row] : Rows(Configs::endlessLevel)) {
    IdKey(Configs::endlessLevel, key, row->id);
    if (row->templateName.empty()) Problem("EndlessLevel row " + key + ": no template");
  }
  // The six types are the same range that typeId of the scenes table is held to further down.
  for (int i = 1; i <= 6; ++i) Need(Configs::endlessLevel, i, "endless scene type");
  {
    // Scanned once, outside the loop, because each call walks the folders. The set keeps case, so
    // an endless level's template name must match its file exactly, more strictly than a buff's
    // effect name.
    const std::set<std::string> templates = TemplateNames();
    for (const auto& [key, row] : Rows(Configs::endlessLevel))
      if (!row->templateName.empty() && !templates.contains(row->templateName))
        Problem("EndlessLevel row " + key + ": no template \"" + row->templateName + "\"");
    if (!templates.contains("Dungeon_Endless_2")) Problem("no template \"Dungeon_Endless_2\" for endless layer 50");
  }

  for (const auto& [key, row] : Rows(Configs::gameBalance)) {
    IdKey(Configs::gameBalance, key, row->id);
    Text(row->desc);
  }
  // Difficulties run from 0 to 5, as do the timeLv of the story rows and the story pages required
  // per scene type.
  for (int i = 0; i <= 5; ++i) Need(Configs::gameBalance, i, "difficulty");

  for (const auto& [key, row] : Rows(Configs::hints)) {
    IdKey(Configs::hints, key, row->id);
    Text(row->textId);
  }
  Contiguous(Configs::hints);

  for (const auto& [key, row] : Rows(Configs::inputSetings)) {
    IdKey(Configs::inputSetings, key, row->id);
    Text(row->nameId);
    if (!In(kActionNames, row->remake)) Problem("InputSetings row " + key + ": unknown action " + row->remake);
    if (row->defKey.empty()) Problem("InputSetings row " + key + ": no default key");
  }
  Contiguous(Configs::inputSetings);

  // This table is keyed by room name, so the key is compared with the name column and not with a
  // number.
  for (const auto& [key, row] : Rows(Configs::levels)) {
    if (key != row->name) Problem("Levels row " + key + ": the key is not the room name");
    if (!In(kTileTypes, row->tileType)) Problem("Levels row " + key + ": unknown tile type");
  }

  // Gathers the scene types in use for the story check after the loop. A page's id is 100 + 10 *
  // type + difficulty: type 3 at difficulty 2 needs story row 132. With difficulties 0 to 5 the
  // ids of two types never meet.
  std::set<int> sceneTypes;
  for (const auto& [key, row] : Rows(Configs::scenes)) {
    const std::string who = "Scenes row " + key;
    if (key != row->name) Problem(who + ": the key is not the scene name");
    Text(row->sceneNameID);
    if (row->typeId < 1 || row->typeId > 6) Problem(who + ": typeId must be 1 to 6");
    Need(Configs::monsterAttr, row->lv, who);
    // The list is optional, so its presence is tested before its size; more than two entries are
    // accepted.
    if (!row->dirCount || row->dirCount->size() < 2) Problem(who + ": dirCount needs two entries");
    // A maxCount of 1 or more marks a generated stage, the same test StageLooks uses. Other scenes
    // may leave the catalogue empty.
    if (row->maxCount >= 1 && row->typeName.empty()) Problem(who + ": a generated stage needs a tile catalogue");
    sceneTypes.insert(row->typeId);
  }
  // A chest of any battle scene may turn into the story page of its scene type, one per
  // difficulty.
  for (int type : sceneTypes)
    for (int d = 0; d <= 5; ++d)
      Need(Configs::story, 100 + 10 * type + d,
           "scene type " + std::to_string(type) + " at difficulty " + std::to_string(d));
  for (const char* name : kFixedScenes) NeedKey(Configs::scenes, name, "fixed scene");

  for (const auto& [key, row] : Rows(Configs::story)) {
    IdKey(Configs::story, key, row->id);
    Text(row->strID);
    Text(row->nameID);
    // The sid becomes part of a scene name, so a sid of 2 needs the scene "Level_2".
    NeedKey(Configs::scenes, "Level_" + std::to_string(row->sid), "Story row " + key);
    if (row->timeLv < 0 || row->timeLv > 5) Problem("Story row " + key + ": timeLv must be 0 to 5");
    if (row->flagName.empty()) Problem("Story row " + key + ": no flag");
  }

  for (const auto& [key, row] : Rows(Configs::storyText)) {
    const std::string who = "StoryText row " + key;
    IdKey(Configs::storyText, key, row->id);
    // In these rows the speaker column carries the id of the message as text. It goes through the
    // number conversion of JsonData, and 0 is refused as well, because Text would silently drop
    // it.
    if (row->textStr == "SHOW_TIPS_WINDOW") {
      auto id = JsonData(nlohmann::ordered_json(row->charName)).toInt();
      if (!id || id.Value() == 0)
        Problem(who + ": the message id is no number");
      else
        Text(id.Value());
    } else if (!In(kCommands, row->textStr)) {
      // What is left is a spoken line. Text ignores an id of 0, so a line without text needs the
      // separate test below.
      Text(row->textId);
      if (row->textId == 0) Problem(who + ": a spoken line needs a text");
      if (!In(kSpeakers, row->charName)) Problem(who + ": unknown speaker " + row->charName);
    }
  }
  // The dialogues the story triggers start.
  constexpr std::pair<int, int> kDialogues[] = {{0, 8}, {101, 104}, {201, 214}, {1001, 1007}};
  // Both ends are included: {0, 8} asks for nine rows, and row 0 is one of them.
  for (const auto& [first, last] : kDialogues)
    for (int id = first; id <= last; ++id) Need(Configs::storyText, id, "dialogue");

  for (const auto& [key, row] : Rows(Configs::talentTree)) {
    const std::string who = "TalentTree row " + key;
    IdKey(Configs::talentTree, key, row->id);
    Text(row->nameID);
    Text(row->describeID);
    // Type 0 uses text 201002 and type 1 uses 201003. The id is collected before the type is
    // checked, so a wrong type can also lead to a missing text being reported.
    Text(201002 + row->type);
    if (row->type != 0 && row->type != 1) Problem(who + ": type must be 0 or 1");
    if (row->maxLv < 1) Problem(who + ": maxLv must be at least 1");
    // A negative maxLv turned straight into an unsigned size would become huge and make both value
    // lists look too short. With the floor of 0, a maxLv of -1 is reported only by the test above,
    // as long as the lists are present.
    const std::size_t levels = static_cast<std::size_t>(std::max(row->maxLv, 0));
    if (!row->ar_paraA || row->ar_paraA->size() < levels) Problem(who + ": ar_paraA needs a value per level");
    if (!row->ar_paraB || row->ar_paraB->size() < levels) Problem(who + ": ar_paraB needs a value per level");
    // Each precondition is the id of another row of this same table.
    if (row->preconditions)
      for (int p : *row->preconditions) Need(Configs::talentTree, p, who);
  }
  for (int id : kFixedTalents) Need(Configs::talentTree, id, "talent read by the game");
}

// Checks the monster, monster level, monster skill and player level tables, then joins them with
// the endless waves, whose boss ids come from BattleManager.
void Checker::CharTables() {
  const int count = Configs::enemyData.Count();
  std::set<std::pair<int, int>> randomRanks;
  for (const auto& [key, row] : Rows(Configs::enemyData)) {
    const std::string who = "EnemyData row " + key;
    IdKey(Configs::enemyData, key, row->id);
    Text(row->nameID);
    if (row->template_.empty()) Problem(who + ": no template");
    // A missing skill list counts as empty, and so does a missing skillStoic list. The two must be
    // equally long: three skills need exactly three entries.
    const std::size_t skills = row->skills ? row->skills->size() : 0;
    if (row->skills)
      for (int s : *row->skills) Need(Configs::monsterSkills, s, who);
    if ((row->skillStoic ? row->skillStoic->size() : 0) != skills)
      Problem(who + ": skillStoic needs one entry per skill");
    if (row->attackType < 0 || row->attackType > 2) Problem(who + ": attackType must be 0 to 2");
    if (row->rank < 0 || row->rank > 5) Problem(who + ": rank must be 0 to 5");
    if (row->secneType)
      for (int t : *row->secneType)
        if (t < 1 || t > 6) Problem(who + ": unknown scene type " + std::to_string(t));
    // With a Count of 40 a random monster must have an id from 0 to 39. Monsters that are not
    // random may have ids above that, as the fixed ids 1021 and 1022 show.
    if (row->isRandom) {
      if (row->id < 0 || row->id >= count) Problem(who + ": a random monster needs an id below Count");
      if (!row->secneType) Problem(who + ": a random monster needs scene types");
      randomRanks.insert({row->rank, row->attackType});
    }
  }
  for (int id : kFixedMonsters) Need(Configs::enemyData, id, "monster named by the game");
  // Every monster an endless wave can draw must name a template the pool can spawn.
  const std::set<std::string> templates = TemplateNames();
  // Joins the random monsters and the bosses in one set, so a monster that can appear in several
  // waves has its template checked once.
  std::set<int> waveIds;
  for (const auto& [key, row] : Rows(Configs::enemyData))
    if (row->isRandom && row->id >= 0 && row->id < count) waveIds.insert(row->id);
  // Covers layers 10, 20 and so on to 60, with two waves each. Changing the boss layers or the
  // number of waves means changing these bounds as well.
  for (int layer = 10; layer <= 60; layer += 10)
    for (int wave = 1; wave <= 2; ++wave)
      for (int id : BattleManager::BossWaveIds(layer, wave)) {
        Need(Configs::enemyData, id, "endless boss wave");
        waveIds.insert(id);
      }
  // A boss without a row was reported just above and an empty template in the first loop, so both
  // are passed over here. The name must match the file's case.
  for (int id : waveIds)
    if (auto row = Configs::enemyData.Item(id); row && !row->template_.empty() && !templates.contains(row->template_))
      Problem("EnemyData row " + std::to_string(id) + ": endless waves draw it, but there is no template \"" +
              row->template_ + "\"");
  // Endless waves ask for random monsters of ranks 0 to 2.
  for (int rank = 0; rank <= 2; ++rank) {
    // One random monster of the rank is enough, whatever its attack type.
    bool any = false;
    for (const auto& [r, kind] : randomRanks) any = any || r == rank;
    if (!any) Problem("EnemyData: no random monster of rank " + std::to_string(rank));
  }

  // The row's level takes the place of an id here and has to match the key.
  for (const auto& [key, row] : Rows(Configs::monsterAttr)) IdKey(Configs::monsterAttr, key, row->lv);
  for (int lv = 0; lv <= 30; ++lv) Need(Configs::monsterAttr, lv, "monster level");

  for (const auto& [key, row] : Rows(Configs::monsterSkills)) {
    const std::string who = "MonsterSkills row " + key;
    IdKey(Configs::monsterSkills, key, row->id);
    // Every other column can be right and the row is still refused when its id is 0.
    if (row->id == 0) Problem(who + ": monster skill ids must not be 0");
    if (row->fileName.empty()) Problem(who + ": no template");
    // The position may be left out here, while the bullets and treasure skill tables require it;
    // if given, it must have three values.
    if (row->bulletPos && row->bulletPos->size() != 3) Problem(who + ": bulletPos needs x, y and z");
    // Thresholds belong to conditions by position: two conditions need at least two values in
    // condPar, and extra ones are accepted.
    if (row->conditions) {
      for (const auto& c : *row->conditions)
        if (!In(kConditions, c)) Problem(who + ": unknown condition " + c);
      if (!row->condPar || row->condPar->size() < row->conditions->size())
        Problem(who + ": condPar needs a threshold per condition");
    }
    // The presence test comes first, so the list is never read when it is missing. Other ai values
    // make no demand on aiPars.
    if (row->ai == "MIN_ENEMY_POS" && (!row->aiPars || row->aiPars->empty()))
      Problem(who + ": MIN_ENEMY_POS needs a range in aiPars");
  }

  for (const auto& [key, row] : Rows(Configs::playerData)) IdKey(Configs::playerData, key, row->id);
  // The player level is the sum of (rank + 1) over six worn treasures.
  for (int lv = 0; lv <= 36; ++lv) Need(Configs::playerData, lv, "player level");
}

// Follows the references out of a treasure: to its weapon effects, bullets, skill, hit action,
// dash group or attribute group, and from the groups on to their members. Pictures and text ids
// are checked on the way.
void Checker::TreasureTables() {
  for (const auto& [key, row] : Rows(Configs::bullets)) {
    IdKey(Configs::bullets, key, row->id);
    if (!row->bulletPos || row->bulletPos->size() != 3) Problem("Bullets row " + key + ": bulletPos needs x, y and z");
    if (row->template_.empty()) Problem("Bullets row " + key + ": no template");
    if (row->chargeTime <= 0) Problem("Bullets row " + key + ": chargeTime must be above 0");
  }
  Need(Configs::bullets, 0, "starting shuriken");

  for (const auto& [key, row] : Rows(Configs::dashEffect)) {
    IdKey(Configs::dashEffect, key, row->id);
    Text(row->describeID);
    Slots("DashEffect row " + key, *row);
  }
  // The table is indexed from 0 without gaps; the loop after this also fixes its smallest size,
  // ids 0 to 19, which the gap test alone would not do.
  Contiguous(Configs::dashEffect);
  for (int id = 0; id <= 19; ++id) Need(Configs::dashEffect, id, "dash effect read by the game");

  for (const auto& [key, row] : Rows(Configs::hitAction)) {
    IdKey(Configs::hitAction, key, row->id);
    Text(row->nameID);
    Text(row->describeID);
    // cdType 0, 1 and 2 use texts 2011, 2012 and 2013.
    Text(2011 + row->cdType);
    // Hit action icons lie under Skills, while the icons of treasures and treasure skills lie
    // under Items.
    Sprite("Image/Icon/Skills/" + row->icon, "HitAction row " + key);
    if (row->cdType < 0 || row->cdType > 2) Problem("HitAction row " + key + ": cdType must be 0 to 2");
    Slots("HitAction row " + key, *row);
  }
  // All 41 ids must exist, but only 5001 to 5036 are held to the cooldown rule below.
  for (int id = 5001; id <= 5041; ++id) Need(Configs::hitAction, id, "random hit action");
  // Triggered hit actions deal damage that raises triggers again; without a cooldown two of
  // them (5010 and 5035, say) would set each other off without end.
  for (int id = 5001; id <= 5036; ++id)
    if (auto row = Configs::hitAction.Item(id); row && !(row->cd > 0))
      Problem("HitAction row " + std::to_string(id) + ": a triggered hit action needs a cd above 0");
  for (int id : {2001, 2002, 2003, 2004, 2005, 2006}) Need(Configs::hitAction, id, "hit action read by the game");

  for (const auto& [key, row] : Rows(Configs::treasures)) {
    const std::string who = "Treasures row " + key;
    IdKey(Configs::treasures, key, row->id);
    Text(row->nameID);
    // Types 0 to 5 use texts 2001 to 2006.
    Text(2001 + row->type);
    Sprite("Image/Icon/Items/" + row->icon, who);
    if (row->qua < 0 || row->qua > 5) Problem(who + ": qua must be 0 to 5");
    // The type decides which column is a reference and into which table. Type 1 reads effetID as a
    // bullet row, type 3 as a dash group, and type 4 reads skill as a hit action. Columns a type
    // does not use are not checked.
    switch (row->type) {
      case 0:
        Need(Configs::weapon, row->effetID, who);
        Need(Configs::treasuresSkill, row->skill, who);
        // Weapon and ninjutsu skills share one table and are told apart by id alone: 2999 can
        // belong to a weapon, 3000 only to a ninjutsu.
        if (row->skill >= 3000) Problem(who + ": a weapon skill id must be below 3000");
        break;
      case 1: Need(Configs::bullets, row->effetID, who); break;
      case 2:
        Need(Configs::treasuresSkill, row->skill, who);
        if (row->skill < 3000) Problem(who + ": a ninjutsu skill id must be 3000 or more");
        break;
      case 3: Need(Configs::treasuresDash, row->effetID, who); break;
      case 4: Need(Configs::hitAction, row->skill, who); break;
      case 5: break;
      default: Problem(who + ": type must be 0 to 5");
    }
    // A negative attrID means the treasure has no attribute group.
    if (row->attrID >= 0) Need(Configs::treasuresAttr, row->attrID, who);
  }
  Need(Configs::treasures, 6001, "fallback treasure");
  // Each rank from 0 to 5 needs two pictures, a frame and a header.
  for (int lv = 0; lv <= 5; ++lv) {
    Sprite("Image/Icon/Rank/Rank" + std::to_string(lv), "rank frame");
    Sprite("Image/Icon/Rank/Qua_" + std::to_string(lv), "rank header");
  }
  for (const char* path : kFixedSprites) Sprite(path, "sprite named by the game");

  Groups(Configs::treasuresAttr, Configs::treasuresAttrBase);

  for (const auto& [key, row] : Rows(Configs::treasuresAttrBase)) IdKey(Configs::treasuresAttrBase, key, row->id);
  Contiguous(Configs::treasuresAttrBase);
  // Every attribute also has a text at 1000 plus its id, so attribute 29 needs text 1029. A new
  // attribute needs both this bound raised and a text row.
  for (int id = 0; id <= 29; ++id) {
    Need(Configs::treasuresAttrBase, id, "treasure attribute");
    Text(1000 + id);
  }

  Groups(Configs::treasuresDash, Configs::dashEffect);

  // Keyed by level, which is compared with the key in place of an id.
  for (const auto& [key, row] : Rows(Configs::treasuresPrice)) IdKey(Configs::treasuresPrice, key, row->level);
  for (int lv = 0; lv <= 5; ++lv) Need(Configs::treasuresPrice, lv, "treasure price");

  for (const auto& [key, row] : Rows(Configs::treasuresRate)) {
    IdKey(Configs::treasuresRate, key, row->stage);
    // The length is tested first, so the weights are looked at only in a list of exactly six. One
    // weight above 0 is enough; six zeros would leave no rank to draw.
    if (!row->rates || row->rates->size() != 6) {
      Problem("TreasuresRate row " + key + ": rates needs a weight per rank 0 to 5");
    } else if (std::none_of(row->rates->begin(), row->rates->end(), [](float w) { return w > 0; })) {
      Problem("TreasuresRate row " + key + ": every weight is 0");
    }
  }
  for (int stage = 0; stage <= 5; ++stage) Need(Configs::treasuresRate, stage, "treasure rates");

  for (const auto& [key, row] : Rows(Configs::treasuresSkill)) {
    IdKey(Configs::treasuresSkill, key, row->id);
    Text(row->nameID);
    Text(row->describeId);
    if (row->template_.empty()) Problem("TreasuresSkill row " + key + ": no template");
    Sprite("Image/Icon/Items/" + row->icon, "TreasuresSkill row " + key);
    if (!row->pos || row->pos->size() != 3) Problem("TreasuresSkill row " + key + ": pos needs x, y and z");
    Slots("TreasuresSkill row " + key, *row);
  }

  for (const auto& [key, row] : Rows(Configs::weapon)) {
    IdKey(Configs::weapon, key, row->id);
    // Pointers to the optional lists, so nothing is copied: *v is the optional and (*v)->size()
    // the length of its list. All six must be present.
    for (const auto* v : {&row->posA, &row->eulA, &row->posB, &row->eulB, &row->posC, &row->eulC})
      if (!*v || (*v)->size() != 3) Problem("Weapon row " + key + ": positions and angles need x, y and z");
  }
  Need(Configs::weapon, 0, "the player's weapon effects");
}

// Has to run after the passes that call Text. It adds the ids fixed in the code, checks the rows
// of the text table themselves, and then looks up everything collected.
void Checker::Texts() {
  for (int id : kFixedTextIds) Text(id);
  for (const auto& [key, row] : Rows(Configs::text)) {
    IdKey(Configs::text, key, row->id);
    // An empty string in either language is reported even if no collected id uses the row.
    if (row->cn.empty() || row->en.empty()) Problem("Text row " + key + ": needs Chinese and English");
  }
  for (int id : textIds)
    if (!Configs::text.Item(id)) Problem("text " + std::to_string(id) + " is used but has no row");
}

// Templates, scenes and the layer matrix, read as JSON by the reader their loaders use; the
// tables were read through their own loader above.
void Checker::JsonFiles() {
  namespace fs = std::filesystem;
  // Every content root is read on its own, so a file present in two roots is checked in both.
  for (const fs::path& root : eng::Assets::Roots()) {
    std::vector<fs::path> files;
    for (const char* folder : {"Prefabs", "Scenes"}) {
      std::error_code ec;
      for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::error_code ec;
    // The layer matrix is optional: a root without it gives no problem.
    if (fs::is_regular_file(root / "Config" / "physics_layers.json", ec))
      files.push_back(root / "Config" / "physics_layers.json");
    // Directory iteration has no defined order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      // The path in the messages is relative to the root, with forward slashes and in UTF-8, so it
      // reads alike on every platform.
      const std::u8string relative = file.lexically_relative(root).generic_u8string();
      const std::string name(relative.begin(), relative.end());
      auto bytes = eng::ReadFileBytes(file);
      if (!bytes) {
        Problem(name + ": the file cannot be read");
        continue;
      }
      // The view points into the bytes without copying them, so they must stay alive until the
      // parse is done.
      auto parsed = eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
      if (!parsed)
        Problem(name + ": " + parsed.Error());
      else {
        // Both walks start at the document's root and run only on a file that parsed.
        InstanceTemplates(name, parsed.Value());
        TimedChestsInGroups(name, parsed.Value());
      }
    }
  }
}

// Every room the maps can show has its picture: the rooms of every tile catalogue and those
// under each scene's "Terrain" (the hand-made stages).
void Checker::RoomPictures() {
  namespace fs = std::filesystem;
  // A set, because a room can be named by several files but needs its picture reported once.
  std::set<std::string> rooms;
  // Fails quietly on purpose, leaving `out` untouched, so a broken file is not reported a second
  // time here.
  auto read = [](const fs::path& file, eng::Json& out) {
    auto bytes = eng::ReadFileBytes(file);
    if (!bytes) return false;
    auto parsed = eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed) return false;  // JsonFiles and the table reader report the text
    out = std::move(parsed.Value());
    return true;
  };
  for (const fs::path& root : eng::Assets::Roots()) {
    for (const char* folder : {"Config/Level", "Scenes"}) {
      std::error_code ec;
      std::vector<fs::path> files;
      // Only the files directly in the folder are read; subfolders are not entered.
      for (fs::directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        eng::Json doc;
        if (!read(file, doc)) continue;
        // The shape of the document decides how it is read, not its folder: an array is a
        // catalogue with one entry per room, an object with "objects" is a scene.
        if (doc.is_array())
          for (const auto& entry : doc)
            if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
              rooms.insert(entry["name"].get<std::string>());
        if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array())
          for (const auto& o : doc["objects"])
            if (o.is_object() && o.value("name", "") == "Terrain" && o.contains("children") && o["children"].is_array())
              for (const auto& room : o["children"])
                if (room.is_object() && room.contains("name") && room["name"].is_string())
                  rooms.insert(room["name"].get<std::string>());
      }
    }
  }
  static const std::vector<std::string> kPng{".png"};
  for (const std::string& room : rooms) {
    // The path comes from the map's own function, so this check follows any change in how the map
    // names its pictures.
    const std::string sprite = UI_MiniMap::RoomSprite(room);
    if (!eng::Assets::Resolve(sprite, kPng)) Problem("room \"" + room + "\": no map picture \"" + sprite + "\"");
  }
}

// --- Each generated stage type's look ---------------------------------------------------------

// A scene or template file by resource path, parsed; false when it is missing or does not parse
// (JsonFiles reports the text).
bool ReadJsonFile(const std::string& path, eng::Json& out) {
  // Takes a resource path without extension, unlike the reader in RoomPictures, which is given a
  // file on disk. On failure `out` keeps its old value.
  static const std::vector<std::string> kJson{".json"};
  const auto file = eng::Assets::Resolve(path, kJson);
  if (!file) return false;
  auto bytes = eng::ReadFileBytes(*file);
  if (!bytes) return false;
  auto parsed = eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!parsed) return false;
  out = std::move(parsed.Value());
  return true;
}

// Every value of field `field` of components of type `type` under `node`.
void FieldsOf(const eng::Json& node, const char* type, const char* field, std::vector<std::string>& out) {
  // Appends to `out` without clearing it. A node's own match comes before those nested in it,
  // which matters to callers that take only the first value.
  if (node.is_object()) {
    const auto kind = node.find("type");
    if (kind != node.end() && kind->is_string() && *kind == type && node.contains("fields") &&
        node["fields"].is_object() && node["fields"].contains(field) && node["fields"][field].is_string())
      out.push_back(node["fields"][field].get<std::string>());
    for (auto it = node.begin(); it != node.end(); ++it) FieldsOf(it.value(), type, field, out);
  } else if (node.is_array()) {
    for (const auto& item : node) FieldsOf(item, type, field, out);
  }
}

// A generated stage type stands on its own tile sheet and in front of its own background of two
// or three parallax layers: every sheet its rooms name and every layer's picture must exist, and
// no two types may share a sheet or a background.
void Checker::StageLooks() {
  // Each map remembers which catalogue first used a picture; a later catalogue that arrives with
  // the same picture is the one reported.
  std::map<std::string, std::string> sheetOwners, backgroundOwners;  // picture -> catalogue
  std::set<std::string> catalogues;
  for (const auto& [key, row] : Rows(Configs::scenes)) {
    // The insert doubles as a test: it fails for a catalogue seen before, so when several scenes
    // share one, only the first scene's background is examined.
    if (row->maxCount < 1 || row->typeName.empty() || !catalogues.insert(row->typeName).second) continue;
    const std::string& type = row->typeName;
    eng::Json scene;
    std::vector<std::string> layers;
    // A scene that is missing or has no "BGMove" leaves the list of layers empty and so ends in
    // the layer count problem below.
    if (ReadJsonFile("Scenes/" + key, scene) && scene.contains("objects") && scene["objects"].is_array())
      for (const auto& o : scene["objects"])
        if (o.is_object() && o.value("name", "") == "BGMove" && o.contains("children") && o["children"].is_array())
          for (const auto& layer : o["children"])
            if (layer.is_object() && layer.value("name", "") != "BG3_SEF") {
              std::vector<std::string> sprites;
              FieldsOf(layer, "SpriteView", "sprite", sprites);
              // Only the first sprite found in a layer stands for it, and a layer without a sprite
              // is not counted.
              if (!sprites.empty()) layers.push_back(sprites.front());
            }
    if (layers.size() < 2 || layers.size() > 3)
      Problem(type + " (scene " + key + "): no background of two or three parallax layers under \"BGMove\"");
    for (const std::string& picture : layers) {
      Sprite(picture, type + " background");
      // emplace does not replace an existing entry: `fresh` is then false and `owner` points to
      // the first user. Two layers of one type may share a picture, since the owner is the same
      // type.
      auto [owner, fresh] = backgroundOwners.emplace(picture, type);
      if (!fresh && owner->second != type)
        Problem(type + ": its background layer \"" + picture + "\" is " + owner->second + "'s");
    }
    eng::Json entries;
    // Goes on to the next scene without a message, so a catalogue that cannot be read does not
    // also count as naming no tile sheet.
    if (!ReadJsonFile("Config/Level/" + type, entries) || !entries.is_array()) continue;
    std::set<std::string> own;
    for (const auto& entry : entries) {
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
      const std::string room = entry["name"].get<std::string>();
      eng::Json node;
      // A room template that is missing or does not parse adds no sheets and no problem here.
      if (!ReadJsonFile("Prefabs/Levels/" + type + "/" + room, node)) continue;
      std::vector<std::string> sheets;
      FieldsOf(node, "TileMapView", "sheet", sheets);
      static const std::vector<std::string> kPng{".png"};
      // The set drops repeats, so a sheet used by several tile maps of one room is reported once
      // for that room.
      for (const std::string& sheet : std::set<std::string>(sheets.begin(), sheets.end())) {
        if (!eng::Assets::Resolve(sheet, kPng))
          Problem(type + "/" + room + ": names the tile sheet \"" + sheet + "\", which does not exist");
        own.insert(sheet);
      }
    }
    if (own.empty()) Problem(type + ": its rooms name no tile sheet");
    // Compared after all rooms are read, so a shared sheet gives one problem per type and not one
    // per room.
    for (const std::string& sheet : own) {
      auto [owner, fresh] = sheetOwners.emplace(sheet, type);
      if (!fresh && owner->second != type)
        Problem(type + ": its tile sheet \"" + sheet + "\" is " + owner->second + "'s");
    }
  }
}

// Texts must stay behind the three table passes, which collect the ids it looks up. The file
// passes after it collect none.
void Checker::Run() {
  GameTables();
  CharTables();
  TreasureTables();
  Texts();
  JsonFiles();
  RoomPictures();
  StageLooks();
}

}  // namespace

// Each call starts with a fresh Checker, so no results carry over. An empty list means that no
// check found a problem.
std::vector<std::string> ConfigCheck::Run() {
  Checker checker;
  checker.Run();
  // The move is needed because a member of a local object is not moved implicitly on return;
  // without it the list would be copied.
  return std::move(checker.problems);
}
