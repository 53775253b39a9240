/*
 * Loads guide steps from a JSON text asset into a map of chains, each a map of steps, and answers
 * lookups by chain and step number. The constructor and LoadCfg both go through LoadData, which
 * checks each element before reading its fields and only adds to the map. The lookups return
 * pointers into that map and leave it unchanged, so the caller must test for null and must not
 * free the result.
 */
#include "meta/guide_cfg.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "platform/log.h"
#include "platform/resources.h"

using engine::Log;

GuideCfg::GuideCfg(std::string cfgPath) : path(std::move(cfgPath)) { LoadData(Storys, path); }

void GuideCfg::LoadCfg() { LoadData(Storys, path); }

void GuideCfg::LoadData(Stories& Datas, const std::string& cfgPath) {
  const auto asset = engine::Resources::Load<engine::TextAsset>(cfgPath);
  if (!asset) {
    Log::Error("GuideCfg: cannot read " + cfgPath);
    return;
  }
  // Parsing runs with exceptions off: malformed text gives a discarded value, which is not an
  // array, so it ends in the same error branch as a wrong top level.
  const nlohmann::json doc = nlohmann::json::parse(asset->text, nullptr, false);
  if (!doc.is_array()) {
    Log::Error("GuideCfg: " + cfgPath + " is not a JSON array");
    return;
  }
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& e = doc[i];
    // The object test must come first, because value() throws on anything that is not an object. A
    // missing type or content falls back to JSON null, which fails is_string.
    const bool good = e.is_object() && e.contains("chainId") && e["chainId"].is_number_integer() &&
                      e.contains("subId") && e["subId"].is_number_integer() &&
                      e.value("type", nlohmann::json()).is_string() && e.value("content", nlohmann::json()).is_string();
    if (!good) {
      Log::Error("GuideCfg: " + cfgPath + " element " + std::to_string(i) +
                 " needs chainId and subId (whole numbers), type and content (texts)");
      continue;
    }
    GuideData step;
    step.chainId = e["chainId"].get<int32_t>();
    step.subId = e["subId"].get<int32_t>();
    step.type = e["type"].get<std::string>();
    step.content = e["content"].get<std::string>();
    StoryLine& line = Datas[step.chainId];
    if (line.contains(step.subId)) {
      Log::Error("GuideCfg: chainId = " + std::to_string(step.chainId) + " subId = " + std::to_string(step.subId) +
                 " already exist");
      continue;
    }
    line.emplace(step.subId, std::move(step));
  }
}

const GuideCfg::StoryLine* GuideCfg::GetStoryLine(int32_t chainId) const {
  const auto it = Storys.find(chainId);
  if (it == Storys.end()) {
    Log::Error("Storys not contains chainId = " + std::to_string(chainId));
    return nullptr;
  }
  // Map entries do not move on insertion, so this pointer stays good when LoadCfg adds more steps.
  return &it->second;
}

const GuideData* GuideCfg::GetStoryData(int32_t chainId, int32_t subId) const {
  const auto it = Storys.find(chainId);
  if (it == Storys.end()) {
    Log::Error("Storys not contains chainId = " + std::to_string(chainId));
    return nullptr;
  }
  const auto step = it->second.find(subId);
  if (step == it->second.end()) {
    Log::Error("subDatas not contains subId = " + std::to_string(subId));
    return nullptr;
  }
  return &step->second;
}
