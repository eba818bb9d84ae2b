#include "engine/store/Store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

std::string errorOf(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : errorOf(db);
    sqlite3_free(message);
    return false;
  }
  return true;
}

// Finds a free name beside the file: "store.sqlite3.corrupt-1", "-2", ...
std::filesystem::path asideName(const std::filesystem::path& file) {
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = file;
    candidate += ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) {
      return candidate;
    }
  }
}

}  // namespace

struct Store::Database {
  sqlite3* handle = nullptr;
  ~Database() { sqlite3_close(handle); }
};

Store::Store() = default;

Store::~Store() {
  if (db_) {
    try {
      save();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a failing save must not end the program
    }
  }
}

std::unique_ptr<Store> Store::open(const std::filesystem::path& file, Log& log) {
  auto store = std::unique_ptr<Store>(new Store());
  store->file_ = file;
  store->log_ = &log;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);

  // Opens, checks and reads the whole file; the reason it could not, or empty.
  auto load = [&](Store& s) -> std::string {
    auto db = std::make_unique<Database>();
    if (sqlite3_open_v2(file.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      return errorOf(db->handle);
    }
    sqlite3_busy_timeout(db->handle, 2000);
    std::string error;
    // A full sync per commit: a save survives a crash of the process and of the machine.
    if (!exec(db->handle, "PRAGMA synchronous=FULL", error) ||
        !exec(db->handle,
              "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, "
              "kind INTEGER NOT NULL, value)",
              error)) {
      return error;
    }
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db->handle, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
      return errorOf(db->handle);
    }
    std::string verdict;
    if (sqlite3_step(check) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
      return "integrity check failed: " + verdict;
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db->handle, "SELECT key, kind, value FROM entries", -1, &rows,
                           nullptr) != SQLITE_OK) {
      return errorOf(db->handle);
    }
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(rows, 0);
      const int kind = sqlite3_column_int(rows, 1);
      if (key == nullptr) {
        continue;
      }
      const std::string k = reinterpret_cast<const char*>(key);
      if (kind == kInt) {
        s.values_[k] = static_cast<int>(sqlite3_column_int64(rows, 2));
      } else if (kind == kFloat) {
        s.values_[k] = static_cast<float>(sqlite3_column_double(rows, 2));
      } else if (kind == kString) {
        const unsigned char* text = sqlite3_column_text(rows, 2);
        s.values_[k] = std::string(text ? reinterpret_cast<const char*>(text) : "");
      }
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) {
      return errorOf(db->handle);
    }
    s.db_ = std::move(db);
    return {};
  };

  std::string reason = load(*store);
  if (reason.empty()) {
    return store;
  }
  store->values_.clear();
  const std::filesystem::path aside = asideName(file);
  std::filesystem::rename(file, aside, ec);
  if (!ec) {
    std::filesystem::path journal = file;
    journal += "-journal";
    std::filesystem::path asideJournal = aside;
    asideJournal += "-journal";
    std::error_code ignored;
    if (std::filesystem::exists(journal, ignored)) {
      std::filesystem::rename(journal, asideJournal, ignored);
    }
    log.write("Store: \"" + file.string() + "\" could not be read (" + reason +
              "); moved aside to \"" + aside.string() + "\", starting empty");
    reason = load(*store);
    if (reason.empty()) {
      return store;
    }
  }
  log.write("Store: \"" + file.string() + "\" cannot be used (" + reason +
            "); keeping values in memory only");
  store->values_.clear();
  store->file_.clear();
  return store;
}

std::optional<Store::Value> Store::get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return std::nullopt;
  }
  return it->second;
}

int Store::getInt(std::string_view key, int absent) const {
  auto it = values_.find(key);
  const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : absent;
}

float Store::getFloat(std::string_view key, float absent) const {
  auto it = values_.find(key);
  const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : absent;
}

std::string Store::getString(std::string_view key, std::string_view absent) const {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(absent);
}

bool Store::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::vector<Store::Entry> Store::entries() const {
  std::vector<Entry> out;
  for (const auto& [k, v] : values_) {
    out.push_back({k, v});
  }
  return out;
}

void Store::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) {
    return;  // unchanged: nothing to write
  }
  values_[std::string(key)] = value;
  pending_[std::string(key)] = std::move(value);
}

void Store::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return;
  }
  values_.erase(it);
  pending_[std::string(key)] = std::nullopt;
}

bool Store::save() {
  if (pending_.empty()) {
    return true;
  }
  if (!db_) {
    pending_.clear();  // memory only: the values are all there is
    return true;
  }
  sqlite3* db = db_->handle;
  std::string error;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  bool ok = exec(db, "BEGIN IMMEDIATE", error) &&
            sqlite3_prepare_v2(db,
                               "INSERT OR REPLACE INTO entries (key, kind, value) "
                               "VALUES (?1, ?2, ?3)",
                               -1, &upsert, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "DELETE FROM entries WHERE key = ?1", -1, &remove, nullptr) ==
                SQLITE_OK;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* stmt = it->second ? upsert : remove;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it->second) {
      const Value& v = *it->second;
      if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(stmt, 2, kInt);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(stmt, 2, kFloat);
        sqlite3_bind_double(stmt, 3, *f);
      } else {
        const std::string& s = std::get<std::string>(v);
        sqlite3_bind_int(stmt, 2, kString);
        sqlite3_bind_text(stmt, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    ok = sqlite3_step(stmt) == SQLITE_DONE;
  }
  if (!ok && error.empty()) {
    error = errorOf(db);
  }
  sqlite3_finalize(upsert);
  sqlite3_finalize(remove);
  if (ok && exec(db, "COMMIT", error)) {
    pending_.clear();
    ++transactions_;
    return true;
  }
  std::string ignored;
  exec(db, "ROLLBACK", ignored);
  if (log_ != nullptr) {
    log_->write("Store: could not save to \"" + file_.string() + "\" (" + error + ")");
  }
  return false;
}

std::filesystem::path Store::defaultDirectory(const std::string& flagDirectory) {
  if (!flagDirectory.empty()) {
    return flagDirectory;
  }
  if (const char* dir = std::getenv("STAGBOW_DATA_DIR"); dir && *dir) {
    return dir;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "stagbow";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "stagbow";
  }
  return std::filesystem::path("stagbow-data");
}

}  // namespace engine
