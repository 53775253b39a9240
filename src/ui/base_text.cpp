/*
 * Gives one interface to a label that may be plain or rich text, and formats numbers and times for
 * it. The component is looked up on first use, and reads and writes go through label(). SetNumber
 * compares with numText and starts a rolling count, which stores the new number only when it
 * completes.
 */
#include "ui/base_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/tween.h"

std::string GeneralNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";  // also -0
  char buffer[48];
  // Rounded to float and seven significant digits: 1234567 prints as is, while 12345678 becomes
  // "1.234568E+07".
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(static_cast<float>(value)));
  return buffer;
}

void BaseText::FindLabel() {
  // The search repeats on later calls as long as neither kind has been found.
  if (TextCom || TextTmp) return;
  TextCom = GetComponent<engine::Text>();
  TextTmp = GetComponent<engine::RichText>();
}

engine::TextBase* BaseText::label() {
  FindLabel();
  // Plain text wins when the object carries both kinds.
  if (engine::Text* plain = TextCom.Get()) return plain;
  return TextTmp.Get();
}

std::string BaseText::text() {
  engine::TextBase* l = label();
  return l != nullptr ? l->text() : std::string();
}

void BaseText::SetText(const std::string& value) {
  if (engine::TextBase* l = label()) l->text(value);
}

void BaseText::SetColor(engine::Color color) {
  if (engine::TextBase* l = label()) l->color(color);
}

void BaseText::SetNumber(int64_t num) {
  if (num != numText) SetNumText(numText, num, "");
}

void BaseText::SetNumber(const std::string& front, int64_t num) {
  if (num != numText) SetNumText(numText, num, front);
}

void BaseText::SetTimeText(int32_t seconds) { SetText(FormatTime(seconds)); }

void BaseText::SetNumText(int64_t oldNum, int64_t targetNum, const std::string& front) {
  engine::RectTransform& rect = transform();
  // Stops the previous pulse so two do not scale the rect at once. The new one lasts 0.15 + 0.35 =
  // 0.5 seconds, as long as the roll.
  engine::Tweens::Kill(static_cast<const engine::Object*>(&rect));
  engine::Tween pulse = engine::Tweens::Sequence();
  pulse.Append(engine::DOScale(rect, 1.5f, 0.15f)).Append(engine::DOScale(rect, 1.0f, 0.35f));

  // The roll belongs to no target: a later roll does not stop it, and the label may go first.
  engine::Ref<BaseText> self(this);
  // Each step is floored, so 14.7 shows as 14 and no fractions appear while rolling.
  engine::Tweens::Float(static_cast<float>(oldNum), static_cast<float>(targetNum), 0.5f, [self, front](float step) {
    if (BaseText* t = self.Get()) t->SetText(front + GeneralNumber(std::floor(step)));
  }).OnComplete([self, targetNum] {
    if (BaseText* t = self.Get()) t->numText = targetNum;
  });
}

namespace {

// At least two digits, the sign in front.
std::string TwoDigits(int32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, v < 0 ? "-%02d" : "%02d", std::abs(v));
  return buffer;
}

}  // namespace

std::string BaseText::FormatTime(int32_t seconds) {
  // Hours are dropped: 3725 seconds are 62 minutes and 5 seconds, shown as "02:05".
  const int32_t minutes = (seconds / 60) % 60;
  const int32_t secs = seconds % 60;
  return TwoDigits(minutes) + ":" + TwoDigits(secs);
}
