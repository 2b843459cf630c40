/*
 * Fills treasure panels and, for the floating one, turns presses of the interact key into actions.
 * The pickup Show calls the six-flag Show, which lays out the sections from top to bottom through
 * the cursor `pos` and queues one redraw in `upViewAction`. OnFrame runs that redraw first, then
 * times the key: a short press goes to TakeOrBuy, a full hold to Sell. `downTime` and `keyHeld_`
 * carry a press from frame to frame, and `floating_` keeps the shared panel between calls.
 */
#include "game/windows/ui_item_tips.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_item_extract.hpp"

namespace {

// The reference height the panels and windows are drawn for.
constexpr float kReferenceHeight = 1080;
// A tap is a release after more than 0 and less than this many seconds of holding.
constexpr float kTapTime = 0.2f;
// Holding this long sells (with "FAST_SHOP") or starts the hold again.
constexpr float kSellTime = 1;

std::string T(int id) { return CFG_Text::GetText(id); }

}  // namespace

// `init` is a member function but works on the panel it places, so a temporary object is enough to
// call it; that temporary never becomes the panel. If placing fails, `floating_` stays dead, the
// result is null and the next call tries again.
UI_ItemTips* UI_ItemTips::instance() {
  if (!floating_.IsAlive()) {
    UI_ItemTips fresh;
    fresh.init();
  }
  return floating_.Get();
}

bool UI_ItemTips::init() {
  eng::SceneObject* obj = UIManager::Add("UI_ItemTips", UILayers::BOTTOM_LAYER);
  if (!obj) return true;  // logged by the window manager or the pool
  UI_ItemTips* tips = nullptr;
  for (UI_ItemTips* t : obj->GetAllInChildren<UI_ItemTips>(true)) {
    tips = t;
    break;
  }
  if (!tips) {
    eng::LogError("UI_ItemTips: the template \"UI_ItemTips\" has no UI_ItemTips");
    return true;
  }
  tips->sceneObject()->SetActive(false);
  // The panel is recorded in two places, here and in the base class, and ResetInstanceForTests has
  // to clear both.
  floating_ = tips;
  SetInstance(tips);
  return true;
}

float UI_ItemTips::ScreenFit(float contentWidth) {
  eng::UiRect* canvas = UIManager::canvas();
  if (!canvas) return 1;
  const eng::Vec2 size = canvas->size();
  float fit = size.y > 0 ? size.y / kReferenceHeight : 1;
  // The tighter of the two fits wins. A canvas of 1920 by 1080 with content 2150 wide gives 1 by
  // height and about 0.89 by width, so 0.89 is used.
  if (contentWidth > 0 && size.x > 0) fit = std::min(fit, size.x / contentWidth);
  return fit;
}

void UI_ItemTips::Show(const std::shared_ptr<TreasuresData>& _treasuresData, int _eUid, bool _isGoods,
                       eng::SceneObject* target, eng::Vec3, std::function<void(UIHelper::ShowData&)>) {
  treTrans = target;
  eng::SceneObject* self = sceneObject();
  self->SetActive(true);
  Show(_treasuresData, true, false, _isGoods, true, false);
  isGoods = _isGoods;
  treasuresData = _treasuresData;
  eUid = _eUid;
  downTime = 0;
  // Each pickup starts a new press. A key already down on arrival counts from zero, and one let go
  // before the next handled frame is not seen as a release.
  keyHeld_ = false;
  isOnKey = true;
  const float s = kFloatScale * ScreenFit();
  self->transform.SetLocalScale({s, s, s});
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->ShowBtn("Interactive");
    // Relies on the six-flag Show above having just decided `isExtract`.
    if (isExtract) panel->ShowBtn("Extract");
  }
}

float UI_ItemTips::Show(const std::shared_ptr<TreasuresData>& treasure, bool isFloatTips, bool isContrast,
                        bool _isGoods, bool isFast, bool isFusion) {
  eng::Transform* root = sceneObject()->transform.Find("Root");
  const auto row = treasure ? treasure->data() : nullptr;
  if (!root || !row) {
    eng::LogError(std::string("UI_ItemTips: ") + (root ? "a treasure without a Treasures row" : "no \"Root\"") +
                  " on \"" + sceneObject()->name + "\"");
    return 0;
  }
  // Keeps the sprite names within Rank0 to Rank5: a level of 7 still uses Rank5.
  const int rank = std::clamp(treasure->lv, 0, 5);

  // The player's attributes with this treasure worn in place of what its slot holds now.
  TreasuresAttr context;
  context += PlayerData::treasuresAttr();
  auto& slots = isFusion ? TreasuresManager::treasureFusionDic() : TreasuresManager::treasureDic();
  // Works on a local sum, so the player's own attributes are not touched. If the player has 100 of
  // something, 20 of it from the worn treasure, and this one gives 30, the context ends at 110.
  // `isFusion` decides which set of slots is searched for the worn treasure.
  if (const auto* worn = slots.Find(row->type); worn && *worn && (*worn)->attr) context -= *(*worn)->attr;
  const TreasuresAttr none;
  const TreasuresAttr& own = treasure->attr ? *treasure->attr : none;
  context += own;

  UIProcessing::SetSpirit(root, "Item/Rank", "Image/Icon/Rank/Rank" + std::to_string(rank));
  UIProcessing::SetSpirit(root, "Item/Icon", "Image/Icon/Items/" + row->icon);
  UIProcessing::SetSpirit(root, "QuaBack", "Image/Icon/Rank/Qua_" + std::to_string(rank));
  UIProcessing::SetText(root, "Item/ItemName", T(row->nameID) + " " + treasure->lvName());
  UIProcessing::SetText(root, "Type", T(2001 + row->type));
  UIProcessing::SetActive(root, "DamnationTitle", treasure->isDamnation);
  UIProcessing::SetActive(root, "RelifeTips", treasure->isReLifeItem);

  // The layout cursor. y starts 160 below the top and becomes more negative with each section, so
  // the sections must be filled in the order they appear; the height returned at the end is -y.
  eng::Vec3 pos{0, -160, 0};
  const bool shuriken = row->type == 1;
  UIProcessing::SetActive(root, "Shuriken", shuriken);
  if (shuriken)
    SetShuriken(root->Find("Shuriken"), treasure.get(), context, BulletData(row->effetID, treasure->lv), pos, nullptr);

  bool skillShown = false;
  if (row->type == 0 || row->type == 2) {
    if (auto skillRow = Configs::treasuresSkill.Item(row->skill)) {
      SetSkill(root->Find("Skill"), SkillBase(skillRow, treasure->lv), context, pos, nullptr, isFusion);
      skillShown = true;
    } else {
      eng::LogError("UI_ItemTips: treasure " + std::to_string(treasure->id) + " names no TreasuresSkill row " +
                    std::to_string(row->skill));
    }
  }
  // Set after the lookup, so the box is hidden both for types that have no skill and when the
  // skill row is not found.
  UIProcessing::SetActive(root, "Skill", skillShown);

  const auto& hits = treasure->hitActionDataList;
  // The list may be empty or hold a null entry; either hides the whole section.
  const bool hasHits = !hits.empty() && hits[0];
  eng::Transform* exSkills = root->Find("ExSkills");
  UIProcessing::SetActive(root, "ExSkills", hasHits);
  if (hasHits && exSkills) {
    exSkills->SetLocalPosition({pos.x, pos.y, exSkills->localPosition.z});
    // Height used inside "ExSkills", counted apart from the panel's cursor. If the first box is
    // 140 high, `y` becomes 145 and the second box is placed at -145.
    float y = 0;
    SetExSkill(*treasure, context, *hits[0], exSkills->Find("Skill_A"), isFloatTips, isContrast, pos, y, nullptr,
               isFusion);
    const bool second = hits.size() >= 2 && hits[1];
    if (eng::Transform* b = exSkills->Find("Skill_B")) {
      b->sceneObject()->SetActive(second);
      if (second) {
        b->SetLocalPosition({0, -y, b->localPosition.z});
        SetExSkill(*treasure, context, *hits[1], b, isFloatTips, isContrast, pos, y, nullptr, false);
      }
    }
  }

  pos.y -= 5;
  SetAttrAndDash(own, &treasure->attrIDList, &treasure->attrStateList, treasure->dashList, root->Find("Attrs"),
                 &context, pos, nullptr);

  // Key hints and prices.
  UIProcessing::SetActive(root, "BtnBack/RecoveryKey", false);
  // Extraction needs all four: the flag, the floating panel, a treasure that is not shop goods,
  // and no comparison.
  isExtract = FlagSaveData::GetFlag("Priests_ON") && isFloatTips && !_isGoods && !isContrast;
  const auto place = [root](const char* path, float x) {
    if (eng::Transform* t = root->Find(path)) t->SetLocalPosition({x, 40, t->localPosition.z});
  };
  if (isFloatTips && !_isGoods && FlagSaveData::GetFlag("FAST_SHOP")) {
    UIProcessing::SetActive(root, "BtnBack/RecoveryKey", true);
    UIProcessing::SetText(root, "BtnBack/RecoveryKey/Price", T(59) + AssetManager::GetPrice(treasure->sellPrice()));
    if (eng::SceneObject* icon = BtnIcon()) icon->SetActive(true);
    // With extraction offered, the action key sits at 0 and the sell hint at 195; without it the
    // two sit at -100 and 100.
    place("BtnBack/RecoveryKey", isExtract ? 195.0f : 100.0f);
    place("BtnBack/ActKey", isExtract ? 0.0f : -100.0f);
  } else {
    // The panel is reused, so the centre position has to be restored after a drawing that moved
    // the key aside.
    place("BtnBack/ActKey", 0);
  }
  UIProcessing::SetActive(root, "BtnBack/ExtractKey", isExtract);
  UIProcessing::SetActive(root, "BtnBack/ActKey", isFloatTips && !_isGoods);
  UIProcessing::SetActive(root, "BtnBack/ActKeyPrice", _isGoods);
  if (_isGoods) {
    std::string price = T(59) + AssetManager::GetPrice(treasure->price());
    // Exactly enough gold keeps the normal colour.
    if (AssetManager::GetAsset(AssetType::gold) < treasure->price()) price = StringTools::SetColor(price, "FF0000");
    UIProcessing::SetText(root, "BtnBack/ActKeyPrice/Price", price);
  }

  if (isFloatTips) {
    // Only the floating panel is resized; the others just get the height back. A cursor at -500
    // becomes -640, so the root is 600 by 640, or 600 by 670 with the extra line for
    // `isReLifeItem`.
    if (treasure->isReLifeItem) pos.y -= 30;
    pos.y -= 10 + 130;
    if (auto* rect = root->sceneObject()->Get<eng::UiRect>()) rect->SetSize({600, -pos.y});
  }
  ShowRing(false);
  if (isFast) {
    const eng::Ref<UI_ItemTips> self(this);
    // The redraw passes false for `isFast`, otherwise it would queue itself again every frame. The
    // captured shared_ptr keeps the treasure alive until then, and the handle is tested because
    // the panel may be gone.
    upViewAction = [self, treasure, isFloatTips, isContrast, _isGoods, isFusion] {
      if (UI_ItemTips* t = self.Get()) t->Show(treasure, isFloatTips, isContrast, _isGoods, false, isFusion);
    };
  }
  return -pos.y;
}

void UI_ItemTips::Hide() {
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->HideBtn("Interactive");
    panel->HideBtn("Extract");
  }
  sceneObject()->SetActive(false);
}

bool UI_ItemTips::isActive() const { return sceneObject()->IsActiveInTree(); }

void UI_ItemTips::OnFrame() {
  if (upViewAction) {
    // Moved out and cleared before the call, so the function being run is not the member itself
    // and a redraw queued during the call is kept for the next frame.
    std::function<void()> redraw = std::move(upViewAction);
    upViewAction = nullptr;
    redraw();
  }
  if (!isOnKey || !treasuresData) return;
  if (UIManager::windowCount > 0) {
    // Forgets the press, so letting the key go while a window is open does not count as a tap once
    // it closes.
    keyHeld_ = false;
    return;
  }

  // The release is seen as the key no longer being held: the key's up state lasts only until
  // the next fixed step, which runs before this frame's call in most frames.
  const bool held = GameInput::GetKey(GameInput::interactKey(), true);
  const bool released = keyHeld_ && !held;
  keyHeld_ = held;
  if (held) {
    downTime += eng::Clock::frameDelta;
    const bool fastShop = FlagSaveData::GetFlag("FAST_SHOP");
    if (downTime >= kSellTime) {
      // Goods are never sold; their held time simply grows.
      if (!isGoods) {
        if (fastShop) Sell();
        // Back to zero after a full second, so a key that stays down has to be held for another
        // whole second before this branch runs again.
        downTime = 0;
      }
    } else if (!isGoods && fastShop && downTime > kTapTime) {
      ShowRing(true);
      // The ring appears only after the tap limit, so it first shows slightly over a fifth full;
      // at 0.6 s it is 60% full.
      if (eng::UiImage* fill = pctBar.Get()) fill->SetFillAmount(downTime / kSellTime);
    }
  } else if (released) {
    ShowRing(false);
    // A refusal keeps the held time, so the next press counts on from it.
    if (downTime > 0 && downTime < kTapTime && !TakeOrBuy()) return;
    downTime = 0;
  }
  // Hidden tips (the treasure was taken or a window opened) take no more keys this frame.
  if (!isActive()) return;
  // The tips are hidden only when the extraction window reports that it opened; otherwise they
  // stay up.
  if (isExtract && GameInput::GetKeyDown(GameInput::extractKey()) && UI_ItemExtract::Open(treasuresData, eUid)) Hide();
}

bool UI_ItemTips::TakeOrBuy() {
  // A local copy keeps the treasure alive through the calls below, whatever happens to the member.
  const std::shared_ptr<TreasuresData> treasure = treasuresData;
  Npc_ShopMaster* shop = isGoods ? Npc_ShopMaster::instance() : nullptr;
  if (isGoods && !shop) {
    eng::LogError("UI_ItemTips: shop goods without a shop keeper in the scene");
    return false;
  }
  // The keeper is asked twice: with false before anything else happens, and with true only on the
  // path that adds the treasure here. When the slot is worn, the second call is not made here; the
  // comparison window is given `isGoods` instead.
  if (isGoods && !shop->Buy(treasure, false)) return false;
  const auto row = treasure->data();
  if (row && TreasuresManager::GetTreasuresData(row->type)) {
    if (auto* window = UIManager::AddWindow<UI_ItemContrast>("UI_ItemContrast", UILayers::WINDOW_LAYER, true)) {
      window->init(treasure, eUid, isGoods);
      Hide();
    }
    // An occupied slot ends here even when the window could not be made; the tips then stay
    // visible and nothing is taken.
    return true;
  }
  if (isGoods && !shop->Buy(treasure, true)) return false;
  TreasuresManager::Add(treasure, true);
  TreasuresManager::RemoveTreasuresEntity(eUid);
  return true;
}

// The coins come first because their position is read from the pickup's object, and the last step
// removes that pickup.
void UI_ItemTips::Sell() {
  AudioManager::PlayEffect("出售音效", false, 1);
  if (eng::SceneObject* at = treTrans.Get())
    AssetManager::CreateCoin(treasuresData->sellPrice(), at->transform.position(), false, 10);
  TreasuresManager::RemoveTreasuresEntity(eUid);
}

// The ring and the key icon are found separately and either may be absent, so a panel without a
// `pctBar` passes through here unchanged.
void UI_ItemTips::ShowRing(bool show) {
  eng::UiImage* fill = pctBar.Get();
  eng::Transform* ring = fill ? fill->sceneObject()->transform.parent() : nullptr;
  if (ring) ring->sceneObject()->SetActive(show);
  if (eng::SceneObject* icon = BtnIcon()) icon->SetActive(!show);
}

// Climbs from the fill image to the ring and its holder, then down to the icon. Each step may be
// null, and callers must test the result.
eng::SceneObject* UI_ItemTips::BtnIcon() const {
  eng::UiImage* fill = pctBar.Get();
  eng::Transform* ring = fill ? fill->sceneObject()->transform.parent() : nullptr;
  eng::Transform* holder = ring ? ring->parent() : nullptr;
  eng::Transform* icon = holder ? holder->Find("BtnIcon") : nullptr;
  return icon ? icon->sceneObject() : nullptr;
}

void UI_ItemTips::ResetInstanceForTests() {
  InstanceBase<UI_ItemTips>::ResetInstanceForTests();
  floating_ = nullptr;
  shortGridsLogged_.clear();
}
