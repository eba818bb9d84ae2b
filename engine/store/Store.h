#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Log;

// The persistent key-value store: integer, float and string values under string keys.
// Writes are seen by readers at once; save() writes every change since the last save in one
// transaction, and a save with nothing changed writes nothing. A key read with another type
// than it was stored with reads as absent (0, 0.0 or ""). Unsaved changes are saved when the
// store is destroyed, which is when the program ends normally; the world saves it as well
// whenever the game loses focus.
class Store {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

  // Where the values live: in memory by choice (the plain constructor), in the file, or in
  // memory because the file was held by another program for longer than the wait (Busy) or
  // could not be used at all (Unusable). A Busy or Unusable store saves nothing.
  enum class Backing { Memory, File, Busy, Unusable };

  // How long open() waits for a file that another program is writing.
  static constexpr std::chrono::milliseconds kBusyWait{5000};

  // A store that lives in memory only, for tests and scratch worlds.
  Store();
  // A store kept in `file`. Only a file that is not a database or fails its integrity check
  // is moved aside (kept beside it, with its journal), reported in one log line, and the
  // store starts empty. A file that another program holds locked is waited for, up to
  // `busyWait`, then left as it is; it and a file that cannot be used (no such folder, no
  // room, no permission) give a store in memory only, said in one log line.
  static std::unique_ptr<Store> open(const std::filesystem::path& file, Log& log,
                                     std::chrono::milliseconds busyWait = kBusyWait);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int getInt(std::string_view key, int absent = 0) const;
  float getFloat(std::string_view key, float absent = 0.0f) const;
  std::string getString(std::string_view key, std::string_view absent = "") const;
  bool hasKey(std::string_view key) const;
  std::optional<Value> get(std::string_view key) const;
  std::vector<Entry> entries() const;

  void setInt(std::string_view key, int value) { set(key, value); }
  void setFloat(std::string_view key, float value) { set(key, value); }
  void setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }
  void deleteKey(std::string_view key);

  // Returns false when the save failed, or nothing can be saved (a Busy or Unusable store);
  // the changes stay pending for the next save.
  bool save();
  Backing backing() const { return backing_; }
  // Keys set or deleted since the last save that wrote them.
  std::vector<std::string> unsavedKeys() const;
  // Transactions written so far: a save with nothing to write adds none.
  std::uint64_t transactions() const { return transactions_; }
  const std::filesystem::path& file() const { return file_; }

  // The store's file in the folder that the program gives it.
  static constexpr const char* kFileName = "store.sqlite3";

 private:
  struct Database;

  void set(std::string_view key, Value value);
  // Reads every row of the open file; rows that do not hold a value of their kind are left
  // in the file and out of the store, one log line each.
  bool readRows(std::string& error);

  std::map<std::string, Value, std::less<>> values_;
  std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: deleted
  std::unique_ptr<Database> db_;
  std::filesystem::path file_;
  Log* log_ = nullptr;
  std::uint64_t transactions_ = 0;
  Backing backing_ = Backing::Memory;
};

}  // namespace engine
