// The templates in the content pack: each skill, shot and effect template loads cleanly and
// every template it names resolves; every registered step kind is used by some template; ring and
// line blasts carry their blast on the same object; and player skills, which are cast without
// targets, only use target-needing steps where a target finder hands them one.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/skills/skill_cast.hpp"
#include "tests/game/skills/step_test_fixture.hpp"

namespace skills_test {
namespace {

namespace fs = std::filesystem;

struct Template {
  std::string name;
  nlohmann::json root;
};

std::vector<Template> TemplatesIn(const char* folder) {
  std::vector<Template> out;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(ASHBLADE_ASSETS_DIR) / folder))
    if (e.path().extension() == ".json")
      out.push_back({e.path().stem().string(), nlohmann::json::parse(std::ifstream(e.path()))});
  std::sort(out.begin(), out.end(), [](const Template& a, const Template& b) { return a.name < b.name; });
  return out;
}

// The type names the skills module registers, read from its registration file so a new step
// kind is checked as soon as it is registered.
std::set<std::string> RegisteredSkillTypes() {
  std::ifstream in(fs::path(ASHBLADE_ASSETS_DIR) / "../game/skills/skills_types.cpp");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each registration reads Register<Class>("Name").
  std::set<std::string> out;
  for (std::size_t at = text.find("Register<"); at != std::string::npos; at = text.find("Register<", at + 1)) {
    const std::size_t open = text.find(">(\"", at);
    if (open == std::string::npos) break;
    const std::size_t from = open + 3;
    const std::size_t to = text.find('"', from);
    if (to == std::string::npos) break;
    out.insert(text.substr(from, to - from));
  }
  return out;
}

// Every component in the tree: its type and fields.
void Components(const nlohmann::json& node, std::vector<const nlohmann::json*>& out) {
  if (node.contains("components"))
    for (const auto& c : node["components"]) out.push_back(&c);
  if (node.contains("children"))
    for (const auto& ch : node["children"]) Components(ch, out);
}

// Every object in the tree, with its path for messages.
void Objects(const nlohmann::json& node, const std::string& path,
             std::vector<std::pair<std::string, const nlohmann::json*>>& out) {
  out.emplace_back(path, &node);
  if (node.contains("children"))
    for (const auto& ch : node["children"]) Objects(ch, path + "/" + ch.value("name", "?"), out);
}

std::string Field(const nlohmann::json& c, const char* name) {
  if (!c.contains("fields") || !c["fields"].contains(name) || !c["fields"][name].is_string()) return "";
  return c["fields"][name].get<std::string>();
}
bool Flag(const nlohmann::json& c, const char* name) {
  return c.contains("fields") && c["fields"].contains(name) && c["fields"][name].is_boolean() &&
         c["fields"][name].get<bool>();
}

// Why step `c` needs a handed-down target, or "" when it does without one.
std::string NeedsTarget(const nlohmann::json& c) {
  std::string type = c["type"].get<std::string>();
  if (type == "ActionHitAct" || type == "ActionDown" || type == "ActionThroughEffects" ||
      type == "ActionCreateBullet" || type == "ActionRandomAttack")
    return type;
  if (type == "ActionCharacterMove" && !Flag(c, "isSlef")) return type + " without isSlef";
  if ((type == "ActionMove" || type == "ActionSurround") && !Flag(c, "isSelf")) return type + " without isSelf";
  if ((type == "ActionCreateEFT" || type == "ActionHeal") && Flag(c, "isTarget")) return type + " with isTarget";
  if (type == "ActionCreateEFTArray" && Flag(c, "isGrid")) return type + " with isGrid";
  return "";
}

bool Has(const nlohmann::json& node, const char* type) {
  if (!node.contains("components")) return false;
  return std::any_of(node["components"].begin(), node["components"].end(),
                     [type](const nlohmann::json& c) { return c["type"] == type; });
}

class SkillContent : public StepWorld {};

// Skills, the shots they fire and the effects they spawn: each loads from the pool without a
// broken field, a missing sprite or clip, and every template it names exists.
TEST_F(SkillContent, SkillTemplatesLoadAndNameWhatExists) {
  for (const char* folder : {"Prefabs/Skills", "Prefabs/Bullets", "Prefabs/Effects"})
    for (const Template& t : TemplatesIn(folder)) {
      SCOPED_TRACE(t.name);
      eng::SceneObject* o = ObjectPool::Instantiate(t.name, nullptr);
      ASSERT_NE(o, nullptr) << "the pool's map has the template";
      ObjectPool::Return(o);
      std::vector<const nlohmann::json*> comps;
      Components(t.root, comps);
      for (const nlohmann::json* c : comps) {
        const std::string type = (*c)["type"].get<std::string>();
        for (const char* f : {"EFTName", "HitEft", "eftName", "hitEft", "eftPath", "targetName", "bulletName",
                              "shotTemplateName", "bullet", "shotEft", "boomEFT", "endEft", "tailPar"}) {
          const std::string named = Field(*c, f);
          if (named.empty()) continue;
          eng::SceneObject* n = ObjectPool::Instantiate(named, nullptr);
          EXPECT_NE(n, nullptr) << type << "." << f << " names \"" << named << "\"";
          ObjectPool::Return(n);
        }
        if (type == "ActionAudio") {
          EXPECT_FALSE(Field(*c, "clip").empty()) << "a sound step without a clip";
        }
      }
    }
  for (const char* part : {"找不到预制件：", "missing asset", "unknown field", "unknown component type"})
    EXPECT_FALSE(log->HasError(part)) << part;
}

TEST(SkillContentKinds, EveryRegisteredStepKindIsUsedByATemplate) {
  std::set<std::string> kinds = RegisteredSkillTypes();
  ASSERT_GT(kinds.size(), 40u) << "the registration file was read";
  // The base only lends its fields. A trail never ends by itself and nothing in a template
  // can end it, so no template may hold one.
  kinds.erase("ActionBase");
  kinds.erase("ActionTrail");
  // The skill editor's timeline holder is no step: play never meets it.
  kinds.erase("SkillBaseceneData");
  std::set<std::string> used;
  for (const Template& t : TemplatesIn("Prefabs")) {
    std::vector<const nlohmann::json*> comps;
    Components(t.root, comps);
    for (const nlohmann::json* c : comps) used.insert((*c)["type"].get<std::string>());
  }
  std::string unused;
  for (const std::string& k : kinds)
    if (!used.contains(k)) unused += " " + k;
  EXPECT_TRUE(unused.empty()) << "used by no template:" << unused;
}

TEST(SkillContentKinds, RingAndLineBlastsCarryTheirBlastOnTheSameObject) {
  for (const Template& t : TemplatesIn("Prefabs")) {
    std::vector<std::pair<std::string, const nlohmann::json*>> objects;
    Objects(t.root, t.name, objects);
    for (const auto& [path, node] : objects)
      if (Has(*node, "ActionRoundBoom") || Has(*node, "ActionSerialBombing")) {
        EXPECT_TRUE(Has(*node, "ActionBoom")) << path << ": ring and line blasts go off through its ActionBoom";
      }
  }
}

TEST_F(SkillContent, PlayerSkillsUseTargetNeedingStepsOnlyBehindATargetFinder) {
  std::set<std::string> playerTemplates;
  const JsonData rows = Configs::treasuresSkill.jsonData();
  for (int i = 0; i < rows.Count(); ++i)
    playerTemplates.insert(Configs::treasuresSkill.Item(rows.KeyAt(i).Value())->template_);
  ASSERT_FALSE(playerTemplates.empty());
  int checked = 0;
  for (const Template& t : TemplatesIn("Prefabs")) {
    if (!playerTemplates.contains(t.name)) continue;
    ++checked;
    std::vector<std::pair<std::string, const nlohmann::json*>> objects;
    Objects(t.root, t.name, objects);
    for (const auto& [path, node] : objects) {
      if (!node->contains("components")) continue;
      // A floor-finding target finder hands its point to the steps on its own object.
      const bool finds = std::any_of(
          (*node)["components"].begin(), (*node)["components"].end(),
          [](const nlohmann::json& c) { return c["type"] == "ActionFindTarget" && Flag(c, "isFindFloor"); });
      if (finds) continue;
      for (const nlohmann::json& c : (*node)["components"]) {
        const std::string why = NeedsTarget(c);
        EXPECT_TRUE(why.empty()) << path << ": " << why << " gets no target from a player cast";
      }
    }
  }
  EXPECT_EQ(checked, static_cast<int>(playerTemplates.size())) << "every TreasuresSkill template exists";
}

}  // namespace
}  // namespace skills_test
