/*
 * Holds all values in a map and uses SQLite only to load them at construction and to write changes
 * in Save. Setters and DeleteKey record the touched key in changed_, while DeleteAll sets
 * clearedAll_; Save replays these against the file and forgets them only after the commit. A key
 * in changed_ that has no value in the map stands for a deletion. Without an open database the map
 * still works, and Save reports success with nothing written.
 */
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/World.h"

namespace engine {

namespace {

// How long a save waits for another process holding the file (a second copy of the game).
constexpr int BUSY_TIMEOUT_MS = 1000;
// Counts the plain ".corrupt" name too, so the last one tried is ".corrupt.99".
constexpr int MAX_ASIDE_NAMES = 100;
// SQLite's companion files, moved aside together with a broken store so the fresh one ignores them.
constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

// Unreadable makes the store move the file aside and try again; Inaccessible leaves the file where
// it is and keeps the values in memory.
enum class Outcome { Opened, Unreadable, Inaccessible };

// The file is there but its content is not a database of ours (as opposed to a file we may not open).
bool IsContentError(int code) {
  // The low byte of an extended SQLite code is its primary code: 267 is a special case of 11,
  // SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Renames the broken file (and its companions) to the first free "<path>.corrupt[.n]"; empty when
// that failed, with the reason in error.
std::string MoveAside(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string aside = path + ".corrupt";
  // A name also counts as taken when only a "-wal" file bears it, since SQLite would pair that old
  // log with the newly moved database.
  for (int n = 1; fs::exists(aside, ec) || fs::exists(aside + COMPANION_SUFFIXES[0], ec); ++n) {
    if (n == MAX_ASIDE_NAMES) {
      error = "no free name beside it";
      return {};
    }
    aside = path + ".corrupt." + std::to_string(n);
  }
  fs::rename(path, aside, ec);
  // The main file goes first, and the first error stops the remaining renames.
  for (const char* suffix : COMPANION_SUFFIXES) {
    if (ec) break;
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
  }
  if (ec) {
    error = ec.message();
    return {};
  }
  return aside;
}

}  // namespace

// One open store file with the statements a save needs.
struct KeyValueStore::Database {
  sqlite3* db = nullptr;
  sqlite3_stmt* selectAll = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;

  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  // Also cleans up after an Open that stopped halfway, as SQLite accepts null for all of these.
  // Statements go before the connection, which would otherwise linger until the last of them was
  // finalized.
  ~Database() {
    sqlite3_finalize(selectAll);
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    sqlite3_finalize(eraseAll);
    sqlite3_close_v2(db);
  }

  // SQLite leaves the handle null only when it cannot allocate one.
  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // Opens the file, prepares it for durable saves and reads every entry into values.
  Outcome Open(const std::string& path, std::map<std::string, Value, std::less<>>& values, int& skipped,
               std::string& error) {
    // Takes the message at once, before another call on the connection replaces it.
    auto fail = [&](int code) {
      error = Error();
      return IsContentError(code) ? Outcome::Unreadable : Outcome::Inaccessible;
    };
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // SQLite may quietly open a write-protected file read-only; without this test the trouble
    // would only show at the first save.
    if (sqlite3_db_readonly(db, "main") == 1) {
      error = "the file is read-only";
      return Outcome::Inaccessible;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

    sqlite3_stmt* check = nullptr;
    // A sound database gives the single row "ok"; otherwise the first row describes a problem.
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    // Copied because finalizing the statement frees the column's text.
    const std::string checkResult = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (checkResult != "ok") {
      error = "damaged: " + checkResult;
      return Outcome::Unreadable;
    }

    // The value column has no declared type, so SQLite keeps integers, reals and text as they were
    // bound; loading relies on that to restore the kind. An existing table is left as it is,
    // whatever its columns.
    rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // A database of another program may have an "entries" table of its own: that is found here,
    // before anything of the file has changed.
    const struct {
      const char* sql;
      sqlite3_stmt** statement;
    } statements[] = {
        {"SELECT key, value FROM entries", &selectAll},
        {"INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2",
         &upsert},
        {"DELETE FROM entries WHERE key = ?1", &erase},
        {"DELETE FROM entries", &eraseAll},
    };
    // Preparing fails if the table lacks these columns or a unique key, which shows it is not
    // ours. The persistent flag tells SQLite that the statements will be kept for long.
    for (const auto& s : statements) {
      if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr) != SQLITE_OK) {
        error = "not a settings store: " + Error();
        return Outcome::Unreadable;
      }
    }

    // A commit in WAL mode with full sync is on disk when it returns; a half-written one is ignored
    // by the next open.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    while ((rc = sqlite3_step(selectAll)) == SQLITE_ROW) {
      if (sqlite3_column_type(selectAll, 0) != SQLITE_TEXT) {
        ++skipped;
        continue;
      }
      // The byte count, not a terminator, sets the length, so a key with a zero byte inside
      // survives.
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(selectAll, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(selectAll, 0)));
      switch (sqlite3_column_type(selectAll, 1)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 number = sqlite3_column_int64(selectAll, 1);
          // Casting would change the number: 2147483648 is one above the 32-bit maximum, so it is
          // skipped and counted.
          if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            ++skipped;
          } else {
            values[std::move(key)] = static_cast<int32_t>(number);
          }
          break;
        }
        case SQLITE_FLOAT:
          values[std::move(key)] = static_cast<float>(sqlite3_column_double(selectAll, 1));
          break;
        case SQLITE_TEXT:
          values[std::move(key)] =
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(selectAll, 1)),
                          static_cast<size_t>(sqlite3_column_bytes(selectAll, 1)));
          break;
        // Nulls and blobs have no counterpart among the value kinds.
        default:
          ++skipped;
      }
    }
    // Ends the read transaction that the select holds open. rc still has the code that ended the
    // loop, so a read error is told apart from the last row.
    sqlite3_reset(selectAll);
    if (rc != SQLITE_DONE) return fail(rc);
    return Outcome::Opened;
  }

  // Runs a prepared statement to its end and makes it ready for the next use.
  bool Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    // Reset even after a failure, since a statement cannot be bound again before it. Clearing the
    // bindings drops pointers to the caller's text.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
  }

  bool Upsert(const std::string& key, const Value& value) {
    // SQLITE_STATIC means SQLite does not copy the bytes, so key and value must stay unchanged
    // until Run returns.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(upsert, 2, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
      // Every finite float fits a double exactly, so it loads back as the same number.
      sqlite3_bind_double(upsert, 2, *real);
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return Run(upsert);
  }

  bool Erase(const std::string& key) {
    sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // Deleting a key the file never had also succeeds, as when one is set and deleted between two
    // saves.
    return Run(erase);
  }
};

KeyValueStore::KeyValueStore(World& world) : world_(world) {
  Open();
}

KeyValueStore::~KeyValueStore() {
  // The members are still alive here, so the database is open for this last save.
  Save();
}

// Reads into locals and assigns the members only after success, so a failed attempt leaves no
// half-loaded values. An unreadable file gets one retry with a fresh one.
void KeyValueStore::Open() {
  Logger& log = world_.logger();
  path_ = world_.Setting("store.path");
  if (path_.empty()) {
    log.Write(LogLevel::Info,
              "store: no \"store.path\" setting; values are kept in memory for this run only");
    return;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  // The error is not checked here: if the folder is missing, opening the file fails and reports
  // it.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);

  std::map<std::string, Value, std::less<>> loaded;
  int skipped = 0;
  std::string error;
  auto database = std::make_unique<Database>();
  Outcome outcome = database->Open(path_, loaded, skipped, error);
  if (outcome == Outcome::Unreadable) {
    // Closes the file before the rename, which Windows refuses for a file SQLite has open.
    database.reset();
    std::string moveError;
    const std::string aside = MoveAside(path_, moveError);
    if (aside.empty()) {
      log.Write(LogLevel::Error, "store: " + path_ + " is not a readable store (" + error +
                                     ") and could not be moved aside (" + moveError +
                                     "); values are kept in memory for this run only");
      return;
    }
    log.Write(LogLevel::Error, "store: " + path_ + " is not a readable store (" + error + "); moved it to " +
                                   aside + " and started an empty store");
    // The failed attempt may have read some entries before it hit the damage.
    loaded.clear();
    skipped = 0;
    database = std::make_unique<Database>();
    outcome = database->Open(path_, loaded, skipped, error);
  }
  if (outcome != Outcome::Opened) {
    log.Write(LogLevel::Error,
              "store: cannot use " + path_ + " (" + error + "); values are kept in memory for this run only");
    return;
  }
  database_ = std::move(database);
  values_ = std::move(loaded);
  log.Write(LogLevel::Info, "store: opened " + path_ + " with " + std::to_string(values_.size()) + " keys");
  if (skipped > 0) {
    log.Write(LogLevel::Warning, "store: ignored " + std::to_string(skipped) + " entries of " + path_ +
                                     " that are not settings");
  }
}

// Null for an absent key and for a value of another kind: after SetInt("volume", 3),
// GetFloat("volume", 1) gives 1. The pointer leads into the map and lasts until the entry is
// erased or changes kind.
template <class T>
const T* KeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const int32_t* value = Find<int32_t>(key);
  return value ? *value : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void KeyValueStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  // Only the key is noted, so several writes to it cost one statement in Save, with the latest
  // value.
  changed_.emplace(key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // An absent key needs no mark: either the file lacks it too or its deletion is already pending.
  if (it == values_.end()) return;
  values_.erase(it);
  changed_.emplace(key);
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  // Earlier changes no longer matter once everything is erased; keys set after this are collected
  // anew.
  changed_.clear();
  clearedAll_ = true;
}

bool KeyValueStore::Save() {
  if (!database_ || (changed_.empty() && !clearedAll_)) return true;
  Database& database = *database_;
  // Takes the write lock up front, so waiting for another process happens here and not halfway
  // through the changes.
  bool ok = database.Exec("BEGIN IMMEDIATE");
  // Must come before the upserts. After setting a, DeleteAll and setting b, the table is emptied
  // and then only b is written.
  if (ok && clearedAll_) ok = database.Run(database.eraseAll);
  for (auto key = changed_.begin(); ok && key != changed_.end(); ++key) {
    auto value = values_.find(*key);
    ok = value == values_.end() ? database.Erase(*key) : database.Upsert(*key, value->second);
  }
  if (ok) ok = database.Exec("COMMIT");
  if (!ok) {
    // Read before the rollback, which would replace the message. If BEGIN itself failed, the
    // rollback has nothing to undo and its result is ignored.
    const std::string error = database.Error();
    database.Exec("ROLLBACK");
    world_.logger().Write(LogLevel::Error, "store: saving to " + path_ + " failed (" + error +
                                               "); the changes stay pending for the next save");
    return false;
  }
  changed_.clear();
  clearedAll_ = false;
  return true;
}

}  // namespace engine
