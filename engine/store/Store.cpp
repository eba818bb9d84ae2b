/*
 * Keeps typed key/value pairs in memory and backs them with one SQLite table. Opening reads the
 * table into values_, and lookups are answered from there without touching the database. Changes
 * go to values_ at once and are also noted in pending_, which save() writes out in a single
 * transaction; the destructor saves too while a database is open. A file that turns out to be
 * damaged is renamed and a new one started, whereas a busy or unusable one leaves the store
 * running on memory alone, with db_ null.
 */
#include "engine/store/Store.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace engine {
namespace {

// These numbers are written to the kind column, so renumbering them would misread existing files.
// valueOf also relies on kInt being the lowest and kString the highest for its range test.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// A null handle means SQLite could not even allocate the connection, so there is no message to ask
// it for.
std::string errorOf(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

// What a failed step says about the file.
enum class Failure { None, NotADatabase, Busy, Unusable };

// The low byte is the primary result code; extended codes add detail above it.
// SQLITE_BUSY_SNAPSHOT, 517, masks to 5, which is SQLITE_BUSY, and so counts as Busy. The
// distinction matters to open(): only NotADatabase lets it move the file aside.
Failure failureOf(int code) {
  switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Failure::None;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Failure::NotADatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Failure::Busy;
    default:
      return Failure::Unusable;
  }
}

struct Outcome {
  Failure failure = Failure::None;
  std::string reason;
};

Outcome failed(sqlite3* db, int code) {
  return {failureOf(code), errorOf(db)};
}

// On failure the message is copied into error before the buffer SQLite allocated for it is freed;
// on success error is left untouched, which save() relies on.
bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : errorOf(db);
    sqlite3_free(message);
    return false;
  }
  return true;
}

// Runs a statement that returns no rows; its failure, if any.
Outcome execute(sqlite3* db, const char* sql) {
  std::string error;
  if (exec(db, sql, error)) {
    return {};
  }
  return {failureOf(sqlite3_errcode(db)), error};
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

// SQLite finds a rollback journal purely by this name, so the journal has to be renamed along with
// its database. Left behind, it could be taken for the journal of the new file made under the old
// name.
std::filesystem::path journalOf(const std::filesystem::path& file) {
  std::filesystem::path journal = file;
  journal += "-journal";
  return journal;
}

// The text is fetched before its byte count, so the count belongs to the UTF-8 form. Passing the
// length keeps zero bytes inside the text, and a NULL column gives an empty string.
std::string textOf(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

// The value of a row, or why the row holds none of its kind.
std::variant<Store::Value, std::string> valueOf(sqlite3_stmt* rows) {
  const int kind = sqlite3_column_int(rows, 1);
  // Taken before the value itself is fetched, because a fetch that converts the column can change
  // what the type call reports.
  const int type = sqlite3_column_type(rows, 2);
  if (sqlite3_column_type(rows, 1) != SQLITE_INTEGER || kind < kInt || kind > kString) {
    return std::string("its kind is not 0 (int), 1 (float) or 2 (string)");
  }
  if (kind == kInt) {
    // Read as 64 bits so that an oversized number is refused rather than cut down: 3000000000 is
    // above the int maximum of 2147483647 and the row is left out.
    const sqlite3_int64 v = sqlite3_column_int64(rows, 2);
    if (type != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max()) {
      return std::string("its value is not a whole number within the int range");
    }
    return Store::Value(static_cast<int>(v));
  }
  if (kind == kFloat) {
    const double v = sqlite3_column_double(rows, 2);
    // An integer is accepted here as well, so a row of kind 1 holding a plain 2 loads as 2.0f.
    if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) || !NumberText::fitsFloat(v)) {
      return std::string("its value is not a finite number within the float range");
    }
    return Store::Value(static_cast<float>(v));
  }
  if (type != SQLITE_TEXT) {
    return std::string("its value is not a text");
  }
  return Store::Value(textOf(rows, 2));
}

}  // namespace

// Owns the connection. Closing a null handle does nothing, but a connection with unfinalized
// statements refuses to close, so each statement must be finalized before this goes.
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

// Fills values_ from the table and needs db_ to be set. A row with a bad key or value is logged
// and skipped, not treated as a failure; it stays in the file, since nothing is added to pending_.
// A false return can leave values_ partly filled, so open() clears it afterwards.
bool Store::readRows(std::string& error) {
  sqlite3* db = db_->handle;
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM entries", -1, &rows, nullptr) !=
      SQLITE_OK) {
    error = errorOf(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
    if (sqlite3_column_type(rows, 0) != SQLITE_TEXT) {
      log_->write("Store: left out an entry of \"" + file_.string() + "\": its key is not a text");
      continue;
    }
    std::string key = textOf(rows, 0);
    auto value = valueOf(rows);
    if (std::string* why = std::get_if<std::string>(&value)) {
      log_->write("Store: left out the entry \"" + key + "\" of \"" + file_.string() +
                  "\": " + *why);
      continue;
    }
    values_[std::move(key)] = std::get<Value>(std::move(value));
  }
  sqlite3_finalize(rows);
  // The loop also ends on errors; only SQLITE_DONE means that the last row was reached.
  if (rc != SQLITE_DONE) {
    error = errorOf(db);
    return false;
  }
  return true;
}

std::unique_ptr<Store> Store::open(const std::filesystem::path& file, Log& log,
                                   std::chrono::milliseconds busyWait) {
  auto store = std::unique_ptr<Store>(new Store());
  store->file_ = file;
  store->log_ = &log;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // Remembered before loading, because SQLite creates a missing file; the cleanup at the end needs
  // to know whether the file was there before.
  const bool existed = std::filesystem::exists(status);

  // Opens, checks and reads the whole file; what went wrong, if anything.
  auto load = [&](Store& s) -> Outcome {
    // A directory or device is reported as Unusable, so it is never renamed as a damaged database
    // would be.
    if (std::filesystem::exists(std::filesystem::status(file, ec)) &&
        !std::filesystem::is_regular_file(std::filesystem::status(file, ec))) {
      return {Failure::Unusable, "not a regular file"};
    }
    auto db = std::make_unique<Database>();
    if (const int rc = sqlite3_open_v2(file.c_str(), &db->handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK) {
      return failed(db->handle, rc);
    }
    // Set before the first statement, so that the statements below already wait for another
    // program's lock instead of failing at once.
    sqlite3_busy_timeout(db->handle, static_cast<int>(busyWait.count()));
    // A full sync per commit: a save survives a crash of the process and of the machine.
    for (const char* sql : {"PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, "
                            "kind INTEGER NOT NULL, value)"}) {
      if (Outcome o = execute(db->handle, sql); o.failure != Failure::None) {
        return o;
      }
    }
    sqlite3_stmt* check = nullptr;
    if (const int rc = sqlite3_prepare_v2(db->handle, "PRAGMA quick_check", -1, &check, nullptr);
        rc != SQLITE_OK) {
      return failed(db->handle, rc);
    }
    // A sound file yields a single row reading "ok"; otherwise the first row describes a problem.
    // The text is copied out because finalizing the statement releases it.
    const int rc = sqlite3_step(check);
    const std::string verdict = rc == SQLITE_ROW ? textOf(check, 0) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) {
      return failed(db->handle, rc);
    }
    if (verdict != "ok") {
      return {Failure::NotADatabase, "integrity check failed: " + verdict};
    }
    // Handed over before reading because readRows works through db_. If reading fails, the error
    // code is taken first and db_ is then reset, which closes the connection and keeps save() from
    // writing to this file.
    s.db_ = std::move(db);
    std::string error;
    if (!s.readRows(error)) {
      Outcome o = {failureOf(sqlite3_errcode(s.db_->handle)), error};
      s.db_.reset();
      return o;
    }
    return {};
  };

  Outcome outcome = load(*store);
  // The damaged file is renamed, not deleted, and loading is tried once more, now creating a fresh
  // file. The failed load has already closed its connection. If the rename fails, the file stays
  // where it is and the store becomes Unusable.
  if (outcome.failure == Failure::NotADatabase) {
    store->values_.clear();
    const std::filesystem::path aside = asideName(file);
    std::filesystem::rename(file, aside, ec);
    if (!ec) {
      std::error_code ignored;
      if (std::filesystem::exists(journalOf(file), ignored)) {
        std::filesystem::rename(journalOf(file), journalOf(aside), ignored);
      }
      log.write("Store: \"" + file.string() + "\" could not be read (" + outcome.reason +
                "); moved aside to \"" + aside.string() + "\", starting empty");
      outcome = load(*store);
    } else {
      outcome.failure = Failure::Unusable;
    }
  }
  if (outcome.failure == Failure::None) {
    store->backing_ = Backing::File;
    return store;
  }
  store->values_.clear();
  if (outcome.failure == Failure::Busy) {
    store->backing_ = Backing::Busy;
    log.write("Store: \"" + file.string() + "\" is busy: another program held it for more than " +
              std::to_string(busyWait.count()) + " ms (" + outcome.reason +
              "); left as it is, keeping values in memory only");
    return store;
  }
  store->backing_ = Backing::Unusable;
  log.write("Store: \"" + file.string() + "\" cannot be used (" + outcome.reason +
            "); keeping values in memory only");
  // An empty file that this open made (a full disk, say) is no store: nothing is left behind.
  std::error_code ignored;
  if (!existed && std::filesystem::is_regular_file(file, ignored) &&
      std::filesystem::file_size(file, ignored) == 0) {
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(journalOf(file), ignored);
  }
  return store;
}

std::optional<Store::Value> Store::get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return std::nullopt;
  }
  return it->second;
}

// No conversion between kinds: a key holding the float 2.0 gives absent here, just like a missing
// key. getFloat and getString follow the same rule.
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
  // The comparison covers the kind as well as the value, so replacing int 1 with float 1.0 still
  // counts as a change.
  if (it != values_.end() && it->second == value) {
    return;  // unchanged: nothing to write
  }
  values_[std::string(key)] = value;
  // A later change to the same key overwrites this entry, so save() writes just the latest state
  // of each key.
  pending_[std::string(key)] = std::move(value);
}

void Store::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return;
  }
  values_.erase(it);
  // An empty optional marks a deletion for save(). If the key never reached the file, the DELETE
  // simply matches no row.
  pending_[std::string(key)] = std::nullopt;
}

// Deleted keys are listed too, until a save succeeds.
std::vector<std::string> Store::unsavedKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : pending_) {
    keys.push_back(key);
  }
  return keys;
}

// Writes all pending changes or none. On failure pending_ stays as it was, so a later call tries
// the same changes again.
bool Store::save() {
  if (pending_.empty()) {
    return true;
  }
  if (backing_ == Backing::Memory) {
    pending_.clear();  // memory only by choice: the values are all there is
    return true;
  }
  if (!db_) {
    return false;  // said once, when the store was opened
  }
  sqlite3* db = db_->handle;
  std::string error;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
  // not halfway through the changes. If a step of this chain fails, the later ones are skipped and
  // their statements stay null, which sqlite3_finalize accepts.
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
    // A statement that has been stepped must be reset before it takes new bindings; on its first
    // use this does nothing.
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
  // A failed BEGIN has already filled error. For a failed prepare or step the message is fetched
  // now, before the ROLLBACK below can replace it.
  if (!ok && error.empty()) {
    error = errorOf(db);
  }
  sqlite3_finalize(upsert);
  sqlite3_finalize(remove);
  // Pending changes are dropped only once the commit has succeeded; a failed COMMIT goes on to the
  // rollback with its own message in error.
  if (ok && exec(db, "COMMIT", error)) {
    pending_.clear();
    ++transactions_;
    return true;
  }
  // If BEGIN itself failed there is nothing to roll back and this fails too; its message goes to a
  // separate string so that the log still gives the original reason.
  std::string ignored;
  exec(db, "ROLLBACK", ignored);
  if (log_ != nullptr) {
    log_->write("Store: could not save to \"" + file_.string() + "\" (" + error + ")");
  }
  return false;
}

}  // namespace engine
