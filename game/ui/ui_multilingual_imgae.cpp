/*
 * Picks the sprite only at the moment of enabling, so a language change shows at the next one.
 */
#include "game/ui/ui_multilingual_imgae.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/config/cfg_text.hpp"

void UI_MultilingualImgae::OnEnabled() {
  eng::UiImage* image = sceneObject()->Get<eng::UiImage>();
  if (!image) return;
  image->SetSprite(CFG_Text::languages() == CFG_Text::Languages::CN ? cn : en);
  image->SetNativeSize();
}
