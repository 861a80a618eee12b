#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/WorldSystem.h"

namespace engine {

class World;

// The world's key-value settings store: 32-bit ints, floats and strings under text keys, kept in one
// SQLite file named by the world setting "store.path" (without it the values live in memory for the
// run). Reads and writes touch memory only; Save() writes every change since the last save to the
// file in one transaction, so a process killed at any moment finds, on the next start, everything up
// to its last completed Save. The world's end saves once more.
//
// Reading a key that holds another kind of value gives the default, as an absent key does. A file
// that is not a readable store is moved aside to "<path>.corrupt" and the store starts empty.
class KeyValueStore : public WorldService {
 public:
  explicit KeyValueStore(World& world);
  ~KeyValueStore() override;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  void SetInt(std::string_view key, int32_t value);
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the changes since the last save to the file. False (with an error in the log) when the
  // file refused them; they stay pending for the next save. Without a file there is nothing to do.
  bool Save();

  // Whether the values go to a file (false without "store.path" or when the file could not be used).
  bool persistent() const { return database_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  struct Database;

  void Open();
  void Set(std::string_view key, Value value);
  template <class T>
  const T* Find(std::string_view key) const;

  World& world_;
  std::string path_;
  std::unique_ptr<Database> database_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> changed_;  // written or deleted since the last save
  bool clearedAll_ = false;                     // DeleteAll since the last save
};

}  // namespace engine
