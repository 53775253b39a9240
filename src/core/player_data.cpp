/*
 * Turns the player's stored texts into lists and back, and prints labelled values of the record.
 * DecodeIdValues is the shared parser: StartingSkills runs the default skill text through it, and
 * DecodeFoodBag adds the merging of repeated ids on top. Dish sets hold bare ids and have a parser
 * of their own. The codecs are static and keep no state; ToString alone reads the live holders.
 */
#include "core/player_data.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/log.h"
#include "platform/parse_int.h"

std::string PlayerData::ToString() {
  std::string out;
  auto line = [&out](const char* label, const std::string& value) {
    out += label;
    out += value;
    out += '\n';
  };
  line("玩家等级：", std::to_string(playerLevel.Data()));
  line("玩家经验：", std::to_string(playerExp.Data()));
  line("玩家金币：", std::to_string(playerGold.Data()));
  line("玩家钻石：", std::to_string(playerDiamond.Data()));
  line("玩家点券：", std::to_string(playerCoupon.Data()));
  line("ChangeKnifeLevel：", std::to_string(playerChangeKnifeLevel.Data()));
  line("ChangeGatherLevel：", std::to_string(playerChangeGatherLevel.Data()));
  line("HitPowerLevel：", std::to_string(playerHitPowerLevel.Data()));
  line("PowerCritRateLevel：", std::to_string(playerPowerCritRateLevel.Data()));
  line("PowerCritNumLevel：", std::to_string(playerPowerCritNumLevel.Data()));
  line("AutoClickLevel：", std::to_string(playerAutoClickLevel.Data()));
  line("技能等级：", playerSkillStr.Data().value_or(""));
  line("背包：", playerFoodBag.Data().value_or(""));
  return out;
}

IdValueList PlayerData::DecodeIdValues(const std::string& text) {
  IdValueList entries;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view piece(text.data() + start, end - start);
    start = end + 1;
    const std::size_t colon = piece.find(':');
    const std::string_view id = piece.substr(0, colon);
    if (id.empty()) continue;
    // Without a colon, colon + 1 would wrap from npos to 0 and take the whole piece as the value:
    // "3" would give (3,3) instead of (3,0).
    const std::string_view value = colon == std::string_view::npos ? std::string_view() : piece.substr(colon + 1);
    entries.emplace_back(engine::ParseInt<int32_t>(id).value_or(0), engine::ParseInt<int32_t>(value).value_or(0));
  }
  return entries;
}

// Reads defData, not Data(), so skills the player has since raised do not show in the result.
IdValueList PlayerData::StartingSkills() { return DecodeIdValues(PlayerData().playerSkillStr.defData.value_or("")); }

// Each entry ends in ';', the last one too. An empty list gives an empty text, which DecodeFoodBag
// reads back as no bag.
std::string PlayerData::EncodeIdValues(const IdValueList& entries) {
  std::string out;
  for (const auto& [id, value] : entries) out += std::to_string(id) + ':' + std::to_string(value) + ';';
  return out;
}

std::optional<IdValueList> PlayerData::DecodeFoodBag(const std::string& text) {
  if (text.empty()) return std::nullopt;
  IdValueList bag;
  // A food id occurs once; a repeated one (never written by the game) keeps its first place and last
  // count. The index keeps a long stored text linear to read.
  std::unordered_map<int32_t, std::size_t> place;
  for (const auto& [id, count] : DecodeIdValues(text)) {
    // The index offered is the one the entry gets if added, so "5:2;7:1;5:9;" gives (5,9), (7,1).
    const auto [it, added] = place.try_emplace(id, bag.size());
    if (added)
      bag.emplace_back(id, count);
    else
      bag[it->second].second = count;
  }
  return bag;
}

std::optional<std::vector<int32_t>> PlayerData::DecodeDishSet(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::vector<int32_t> ids;
  std::unordered_set<int32_t> seen;
  std::size_t start = 0;
  // start may equal the size: after a trailing ';' one last empty piece comes through and is
  // skipped below.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view piece(text.data() + start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    if (const auto id = engine::ParseInt<int32_t>(piece)) {
      // insert tells whether the id is new, so "1;4;1;" gives {1, 4} in first-seen order.
      if (seen.insert(*id).second) ids.push_back(*id);
    } else {
      engine::Log::Error("PlayerFoodEnumBag: \"" + std::string(piece) + "\" is not a dish id");
    }
  }
  return ids;
}

std::string PlayerData::EncodeDishSet(const std::vector<int32_t>& ids) {
  std::string out;
  for (int32_t id : ids) out += std::to_string(id) + ';';
  return out;
}
