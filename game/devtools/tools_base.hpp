#pragma once
#include <string>

#include "engine/core/component.hpp"

/// Author tools that only matter in the editor: each removes itself (the component) as soon as
/// its scene starts, so a player's build never runs them.
class ToolsBase : public eng::Component {
 public:
  void OnFirstFrame() override;
};

/// Swapped the shaders of a scene's renderers while it was authored.
class Tool_ChangeShader : public ToolsBase {
 public:
  std::string shader;
};

/// Marked terrain objects while a tile room was authored.
class Tools_TerrainOBJ : public ToolsBase {};

/// Applied the game's fonts to a scene's labels while it was authored: three families, each
/// plain, outlined and shadowed, and one more font. Removes itself at scene start.
class Tools_ApplyFont : public eng::Component {
 public:
  std::string fontA, fontA_Outline, fontA_Shadow;
  std::string fontB, fontB_Outline, fontB_Shadow;
  std::string fontC, fontC_Outline, fontC_Shadow;
  std::string font;

  void OnFirstFrame() override;
};
