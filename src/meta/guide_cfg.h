// The tutorial's story as the text table "Cfg/guide_cfg" gives it: chains of numbered steps, each
// with what it does ("kind:what:how") and the line the guide panel shows.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct GuideData {
  int32_t chainId = 0;
  int32_t subId = 0;
  std::string type;  // three parts joined by ":", read by GuidePanel
  std::string content;
};

class GuideCfg {
 public:
  using StoryLine = std::map<int32_t, GuideData>;  // by step id
  using Stories = std::map<int32_t, StoryLine>;    // by chain id

  std::string path;
  Stories Storys;

  explicit GuideCfg(std::string cfgPath);

  // Reads `path` again into the same map (steps already there are kept).
  void LoadCfg();
  // Reads the JSON array at `cfgPath` into `Datas`. A step id already in its chain keeps the first
  // one and logs the second; an unreadable file or element is logged and skipped.
  static void LoadData(Stories& Datas, const std::string& cfgPath);

  const Stories& GetStory() const { return Storys; }
  // The chain's steps, or absent with an error line.
  const StoryLine* GetStoryLine(int32_t chainId) const;
  // One step, or absent with an error line.
  const GuideData* GetStoryData(int32_t chainId, int32_t subId) const;
};
