// The authors' tools: the self-removing ones are gone once their scene starts while the inert
// ones stay, the screenshot goes as JPEG under the persistent folder's "截图/", and a model row
// steps by the sprite's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/render/texture.hpp"
#include "game/devtools/inert_tools.hpp"
#include "game/devtools/tool_temp.hpp"
#include "game/devtools/tools_base.hpp"
#include "game/devtools/tools_model_copy.hpp"
#include "tests/support/game_world.hpp"

namespace {

using AuthorToolsTest = testing_support::GameWorld;

TEST_F(AuthorToolsTest, SelfRemoversAreGoneOnceTheSceneStartsAndTheInertOnesStay) {
  eng::SceneObject* o = eng::SceneObject::Create("Tools");
  o->Add<Tool_ChangeShader>();
  o->Add<Tools_TerrainOBJ>();
  o->Add<Tools_ApplyFont>();
  o->Add<ToolsBase>();
  o->Add<Tools_Screenshot>();
  o->Add<Tool_LevelMap>();
  Frames(1);
  EXPECT_EQ(o->Get<ToolsBase>(), nullptr);
  EXPECT_EQ(o->Get<Tools_ApplyFont>(), nullptr);
  ASSERT_NE(o->Get<Tools_Screenshot>(), nullptr);
  EXPECT_EQ(o->Get<Tools_Screenshot>()->num, -1);
  EXPECT_NE(o->Get<Tool_LevelMap>(), nullptr);
}

// A backend that keeps a 4 x 2 frame.
class FrameKeeper : public eng::NullRenderer {
 public:
  std::optional<eng::RgbaImage> ReadPixels() override {
    eng::RgbaImage img;
    img.width = 4;
    img.height = 2;
    img.pixels.assign(std::size_t{4} * 2 * 4, 200);
    return img;
  }
};

TEST_F(AuthorToolsTest, TheScreenshotIsAJpegUnderThePersistentFolder) {
  const std::filesystem::path file = Tool_Temp::FileNow();
  EXPECT_EQ(file.parent_path(), eng::Paths::PersistentDataPath() / eng::Paths::FromUtf8("截图"));
  // "HH-mm-ss.jpg": the time of day with "-" for ":".
  const std::string name = file.filename().string();
  ASSERT_EQ(name.size(), 12u);
  for (std::size_t i : {2u, 5u}) EXPECT_EQ(name[i], '-') << name;
  EXPECT_EQ(name.substr(8), ".jpg");

  // The null backend keeps no pixels: logged, nothing written.
  EXPECT_FALSE(Tool_Temp::WriteFrame());
  EXPECT_TRUE(log->HasError("keeps no pixels"));

  FrameKeeper keeper;
  eng::RenderSystem::SetTargetRenderer(&keeper);
  auto* tool = eng::SceneObject::Create("Shot")->Add<Tool_Temp>();
  tool->ST();
  Frames(1);
  eng::RenderSystem::SetTargetRenderer(&renderer);
  std::filesystem::path written;
  for (const auto& entry : std::filesystem::directory_iterator(Tool_Temp::Folder())) written = entry.path();
  ASSERT_FALSE(written.empty());
  std::ifstream in(written, std::ios::binary);
  unsigned char head[2] = {0, 0};
  in.read(reinterpret_cast<char*>(head), 2);
  EXPECT_EQ(head[0], 0xFF);
  EXPECT_EQ(head[1], 0xD8) << "a JPEG starts with its SOI mark";
}

TEST_F(AuthorToolsTest, ACopiedRowStepsBySpriteSize) {
  eng::SceneObject* o = eng::SceneObject::Create("Row");
  o->transform.SetLocalPosition({1, 2, 0});
  auto* view = o->Add<eng::SpriteView>();
  view->sprite = std::make_shared<eng::Sprite>();
  view->sprite->w = 64;
  view->sprite->h = 32;
  view->sprite->pixelsPerUnit = 32;
  auto* tool = o->Add<Tools_ModelCopy>();
  tool->dir = {1, 0, 0};
  tool->count = 3;
  tool->Copy();
  tool->Copy();  // a second run replaces the first row
  ASSERT_EQ(o->children().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const eng::SceneObject* copy = o->children()[static_cast<std::size_t>(i)].get();
    EXPECT_FLOAT_EQ(copy->transform.position().x, 1.0f + 2.0f * static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(copy->transform.position().y, 2);
    EXPECT_EQ(copy->Get<Tools_ModelCopy>(), nullptr);
  }
}

}  // namespace
