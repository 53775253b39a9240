// The label wrapper every panel binds by name: plain or rich text, numbers that roll to their new
// value with a pulse, and minute:second times.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

class BaseText : public engine::Component {
 public:
  std::string_view TypeName() const override { return "BaseText"; }

  engine::Ref<engine::Text> TextCom;
  engine::Ref<engine::RichText> TextTmp;
  // The number last settled by a roll.
  int64_t numText = 0;

  // Writes into the label (nothing without one).
  void SetText(const std::string& text);
  void SetColor(engine::Color color);
  // Rolls from the last settled number to `num`; nothing when they are equal.
  void SetNumber(int32_t num) { SetNumber(static_cast<int64_t>(num)); }
  void SetNumber(int64_t num);
  void SetNumber(const std::string& front, int64_t num);
  void SetTimeText(int32_t seconds);

  // The pulse and the half-second roll from `oldNum` to `targetNum`, each step written after `front`.
  void SetNumText(int64_t oldNum, int64_t targetNum, const std::string& front);

  // "mm:ss" of a duration: whole hours are dropped (3675 gives 01:15).
  static std::string FormatTime(int32_t seconds);

  // What the label shows ("" without one).
  std::string text();
  // The label's graphic: the plain text, else the rich one.
  engine::TextBase* label();

 private:
  void FindLabel();
};

// Numbers as the game writes them by default: at most seven significant digits, exponent
// notation from ten million up ("1.234568E+07"), whole numbers without decimals.
std::string GeneralNumber(double value);
