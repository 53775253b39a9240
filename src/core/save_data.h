// Stored values: the small holders the whole player state is made of. Every write goes straight
// to the stored settings and notifies; there is no separate save step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/action.h"

// An integer bound to one stored-settings key.
//
// Reading returns the stored value whenever the key exists, and writes it back; only a missing
// key gives the default, which is then stored. (A stored 0 is a value like any other: stamina
// spent to 0 stays 0, a cleared flag stays cleared.)
class SaveData {
 public:
  int32_t data = 0;                           // last value read or written
  engine::Action<> dataChangeAction;          // raised on every write
  engine::Action<int32_t> _dataChangeAction;  // raised on every write, with the new value
  std::string dataSaveString;                 // the stored-settings key
  int32_t defData = 0;

  SaveData(std::string name, int32_t defaultValue) : dataSaveString(std::move(name)), defData(defaultValue) {}

  int32_t Data();
  void Data(int32_t value);

  void DataChangeActionAdd(engine::Callback<int32_t> action) { _dataChangeAction.Add(std::move(action)); }
  void RemoveDataChangeAciton(const engine::Callback<int32_t>& action) { _dataChangeAction.Remove(action); }
  void DataChangeActionAdd(engine::Callback<> action) { dataChangeAction.Add(std::move(action)); }
  void RemoveDataChangeAciton(const engine::Callback<>& action) { dataChangeAction.Remove(action); }

  // Reads the value (with the effects of a read) into `value` and returns the key.
  std::string ToDic(int32_t& value);
  void DeleteData();
  // The key, a blank and the cached value.
  std::string ToString() const;
};

// A string bound to one stored-settings key; the default may be absent.
class SaveDataStr {
 public:
  std::optional<std::string> defData;
  std::optional<std::string> data;
  engine::Action<> dataChangeAction;
  std::string dataSaveString;

  SaveDataStr(std::string name, std::optional<std::string> defaultValue)
      : defData(std::move(defaultValue)), dataSaveString(std::move(name)) {}
  explicit SaveDataStr(std::string name) : dataSaveString(std::move(name)) {}

  // The stored string, or the default when the key is absent (the default is then stored, if any).
  std::optional<std::string> Data();
  void Data(std::string value);

  void DataChangeActionAdd(engine::Callback<> action) { dataChangeAction.Add(std::move(action)); }
  void RemoveDataChangeAciton(const engine::Callback<>& action) { dataChangeAction.Remove(action); }

  std::string ToDic(std::optional<std::string>& value);
  void DeleteData();
  // The cached value ("" when absent).
  std::string ToString() const { return data.value_or(std::string()); }
};

// An in-memory integer with a change list; nothing is stored.
class ActionData {
 public:
  int32_t _Data = 0;
  engine::Action<> DataAction;

  int32_t Data() const { return _Data; }
  void Data(int32_t value) {
    _Data = value;
    DataAction.Raise();
  }
  void AddDataAction(engine::Callback<> action) { DataAction.Add(std::move(action)); }
  void RemoveDataAction(const engine::Callback<>& action) { DataAction.Remove(action); }
  void ClearDataAction() { DataAction.Clear(); }
};
