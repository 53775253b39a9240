/*
 * Binds cached values to stored settings. A read refreshes the cache from the store or falls back
 * to the default; a write updates the cache and the store before it notifies, so listeners run
 * after both have changed.
 */
#include "core/save_data.h"

#include "platform/engine.h"

using engine::Settings;

int32_t SaveData::Data() {
  if (const auto stored = Settings::Store().GetInt(dataSaveString)) {
    data = *stored;
  } else {
    data = defData;
    Settings::SetInt(dataSaveString, data);
  }
  return data;
}

void SaveData::Data(int32_t value) {
  data = value;
  Settings::SetInt(dataSaveString, data);
  dataChangeAction.Raise();
  _dataChangeAction.Raise(data);
}

std::string SaveData::ToDic(int32_t& value) {
  value = Data();
  return dataSaveString;
}

// The cached value stays and no listener is called; the next Data() finds no key and stores the
// default again.
void SaveData::DeleteData() { Settings::DeleteKey(dataSaveString); }

std::string SaveData::ToString() const { return dataSaveString + " " + std::to_string(data); }

std::optional<std::string> SaveDataStr::Data() {
  if (auto stored = Settings::GetString(dataSaveString)) {
    data = std::move(stored);
  } else {
    data = defData;
    // Without a default the key stays missing.
    if (data) Settings::SetString(dataSaveString, *data);
  }
  return data;
}

void SaveDataStr::Data(std::string value) {
  data = std::move(value);
  Settings::SetString(dataSaveString, *data);
  dataChangeAction.Raise();
}

std::string SaveDataStr::ToDic(std::optional<std::string>& value) {
  value = Data();
  return dataSaveString;
}

void SaveDataStr::DeleteData() { Settings::DeleteKey(dataSaveString); }
