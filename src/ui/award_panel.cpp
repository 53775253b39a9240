/*
 * Shows up to two awards, each as an icon with a line of text. Init of the base class hands every
 * matching icon and label to the setting hooks, which file them in rows_ by the prefix of their
 * name. SetAward triggers that binding on first use and then fills both rows.
 */
#include "ui/award_panel.h"

#include "platform/sprite.h"
#include "ui/base_text.h"

int AwardPanel::RowOf(const std::string& name) {
  // Only the prefix counts, so "Award1Icon" and "Award1Text" share row 0. Other names give -1,
  // which the setting hooks ignore.
  if (name.starts_with("Award1")) return 0;
  if (name.starts_with("Award2")) return 1;
  return -1;
}

void AwardPanel::IconSetting(const std::string& name, engine::Image* icon) {
  if (int row = RowOf(name); row >= 0) rows_[row].icon = icon;
}

void AwardPanel::TextSetString(const std::string& name, BaseText* btx) {
  if (int row = RowOf(name); row >= 0) rows_[row].text = btx;
}

std::string AwardPanel::AwardText(Panel::AwardType award, int32_t num) {
  const std::string amount = std::to_string(num);
  switch (award) {
    case Panel::AwardType::Gold: return "金币 +" + amount;
    case Panel::AwardType::Hp: return "体力 +" + amount;
    case Panel::AwardType::multiplicine: return "倍率 ×" + amount;
    case Panel::AwardType::Exp: return "经验 +" + amount;
    case Panel::AwardType::None: break;
  }
  return "";
}

std::string AwardPanel::AwardSpritePath(Panel::AwardType award) {
  switch (award) {
    case Panel::AwardType::Gold: return "UI/Coin";
    case Panel::AwardType::Hp: return "UI/Heart";
    case Panel::AwardType::multiplicine:
    case Panel::AwardType::Exp: return "UI/Star";
    case Panel::AwardType::None: break;
  }
  return "";
}

void AwardPanel::Fill(int row, Panel::AwardType award, int32_t num) {
  const Row& r = rows_[row];
  // The row is the object holding the icon.
  engine::GameObject* holder = nullptr;
  // Without a bound icon there is no holder to switch, though the text is still set.
  if (engine::Image* icon = r.icon.Get()) holder = icon->gameObject().parent();
  const bool shown = award != Panel::AwardType::None;
  if (holder != nullptr) holder->SetActive(shown);
  // A hidden row keeps its old icon and text until it is next filled.
  if (!shown) return;
  if (engine::Image* icon = r.icon.Get()) icon->sprite(engine::Sprite::Load(AwardSpritePath(award)));
  if (BaseText* text = r.text.Get()) text->SetText(AwardText(award, num));
}

void AwardPanel::SetAward(Panel::AwardType award, int32_t num, Panel::AwardType award2, int32_t num2) {
  if (!IsInit()) Init();
  Fill(0, award, num);
  Fill(1, award2, num2);
}
