#include "DemoStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"

namespace kelvo::demo {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE records(seq INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, id TEXT NOT NULL,"
    " body TEXT NOT NULL, UNIQUE(kind, id));"
    "CREATE TABLE counters(kind TEXT PRIMARY KEY, last INTEGER NOT NULL);"
    "CREATE TABLE files(name TEXT PRIMARY KEY, type TEXT NOT NULL, data BLOB NOT NULL);";

// Top-level fields newest() filters and orders by most, each a column the
// database computes from the record's JSON (generated, not stored), so that
// an index holds them and a page is chosen from the index alone. A store of
// an older run gains the columns when it is opened.
struct FieldColumn {
  const char* field;
  const char* column;
};
constexpr FieldColumn kFieldColumns[] = {
    {"submitTime", "field_submitTime"}, {"grade", "field_grade"},         {"course", "field_course"},
    {"type", "field_type"},             {"awardPibbet", "field_awardPibbet"}, {"answerNum", "field_answerNum"},
    {"uId", "field_uId"},       {"expiresAt", "field_expiresAt"},
};

// The lists newest() makes walk these in order, time and then seq, and find
// every other field of the hall's filters in them; a store of an older run
// gets them, in place of the indexes over expressions it had, when opened.
constexpr const char* kIndexes =
    "DROP INDEX IF EXISTS records_by_time;"
    "DROP INDEX IF EXISTS records_by_user;"
    "DROP INDEX IF EXISTS records_by_class;"
    "CREATE INDEX IF NOT EXISTS records_in_time ON records(kind, field_submitTime, seq, field_type,"
    " field_awardPibbet, field_answerNum);"
    "CREATE INDEX IF NOT EXISTS records_of_user ON records(kind, field_uId, field_submitTime, seq);"
    // The hall filtered by grade and course, deep pages included.
    "CREATE INDEX IF NOT EXISTS records_of_class ON records(kind, field_grade, field_course, field_submitTime, seq,"
    " field_type, field_awardPibbet, field_answerNum);"
    "CREATE INDEX IF NOT EXISTS records_of_course ON records(kind, field_course, field_submitTime, seq, field_type,"
    " field_awardPibbet, field_answerNum);"
    // What has ended (sessions) is found and dropped without reading the rest.
    "CREATE INDEX IF NOT EXISTS records_by_end ON records(kind, field_expiresAt);";

// The expression of a record's top-level field: its column when it has
// one, else read from the JSON.
std::string fieldOf(const std::string& field) {
  for (const auto& known : kFieldColumns) {
    if (field == known.field) return known.column;
  }
  std::string quoted;
  for (char c : field) {
    quoted += c;
    if (c == '\'') quoted += c;
  }
  return "json_extract(body, '$." + quoted + "')";
}

// A JSON number or text is compared as it is stored; a boolean as SQLite's
// JSON reads it (1 or 0).
Value comparable(const Value& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  return value;
}

// One prepared statement: a store's own, kept for the next call and reset
// when this use of it ends, or one made for a single use and finalized.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : owned_(true) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  explicit Statement(sqlite3_stmt* kept) : statement_(kept), owned_(false) {}
  ~Statement() {
    if (owned_) {
      sqlite3_finalize(statement_);
    } else if (statement_) {
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int index, long long number) {
    sqlite3_bind_int64(statement_, index, number);
    return *this;
  }
  // A scalar as the JSON record holds it.
  Statement& bindValue(int index, const Value& value) {
    if (value.is_string()) return bind(index, std::string_view(value.get_ref<const std::string&>()));
    if (value.is_number_integer()) return bind(index, value.get<long long>());
    if (value.is_number()) {
      sqlite3_bind_double(statement_, index, value.get<double>());
      return *this;
    }
    sqlite3_bind_null(statement_, index);
    return *this;
  }
  sqlite3_stmt* get() const { return statement_; }
  // Whether a row came (SQLITE_ROW); a statement that writes returns false.
  bool step() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
  std::string text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
  }
  long long number(int column) const { return sqlite3_column_int64(statement_, column); }
  Statement& bindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  std::string blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
  bool owned_;
};

// Stored bodies are written by put() only; one that does not parse is
// passed over rather than failing a whole list.
std::optional<Value> parseBody(const std::string& text) {
  auto parsed = JsonText::parse(text);
  if (!parsed.ok()) return std::nullopt;
  return std::move(*parsed);
}

std::string scalarText(const Value& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean()) return value.dump();
  return {};
}

}  // namespace

std::string DemoStore::keyOf(const Value& id) {
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer()) return id.dump();
  return {};
}

DemoStore::DemoStore(sqlite3* db) : db_(db) {}

DemoStore::~DemoStore() {
  for (const auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

// Filling a fresh store and every request run the same few statements many
// times: each is compiled once and kept.
sqlite3_stmt* DemoStore::prepared(const char* sql) const {
  if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  statements_.emplace(sql, statement);
  return statement;
}

Result<std::unique_ptr<DemoStore>> DemoStore::open(const std::string& path, const std::string& dataDir,
                                                   const Prepare& prepare) {
  const std::string name = path.empty() ? ":memory:" : path;
  if (!path.empty()) {
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      if (auto made = Files::createDirectory(path.substr(0, slash)); !made) {
        return makeError(kErrorDomain, kOpenError, "cannot make the folder of " + path + ": " + made.error().description);
      }
    }
  }
  if (!path.empty()) {
    // Owner-only, like the rest of the sandbox's data; made so before SQLite
    // creates it, and a store of an older run is narrowed too. SQLite gives
    // its journal files the same mode.
    const int made = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (made >= 0) ::close(made);
    ::chmod(path.c_str(), 0600);
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return makeError(kErrorDomain, kOpenError, "cannot open the demo store " + path + ": " + why);
  }
  std::unique_ptr<DemoStore> store(new DemoStore(db));
  // Two hosts may run on one sandbox: a writer waits for the other's
  // transaction rather than failing, and readers do not block it.
  sqlite3_busy_timeout(db, kBusyWaitMilliseconds);
  if (!path.empty()) store->exec("PRAGMA journal_mode=WAL");
  // The whole opening is one transaction: a fresh store is filled, indexed
  // and given its relations with a single write to the disk, and one whose
  // opening fails is filled again on the next.
  struct Failed {
    Error error;
  };
  try {
    Hold hold(*store);
    if (auto filled = store->loadStartingData(dataDir, prepare); !filled) {
      if (filled.error().code != kOpenError) throw Failed{filled.error()};
      throw Failed{makeError(kErrorDomain, kOpenError, "the file " + path + " is not a demo store: " + filled.error().description)};
    }
    if (auto columns = store->keepFieldColumns(); !columns) throw Failed{columns.error()};
    if (!store->exec(kIndexes)) {
      throw Failed{makeError(kErrorDomain, kOpenError, "the file " + path + " is not a demo store: " + sqlite3_errmsg(db))};
    }
    if (auto kept = store->keepRelations(); !kept) throw Failed{kept.error()};
  } catch (const Failed& failed) {
    return failed.error;
  } catch (const std::runtime_error& error) {
    return makeError(kErrorDomain, kOpenError, "cannot open the demo store " + path + ": " + error.what());
  }
  return store;
}

bool DemoStore::exec(const char* sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

Result<void> DemoStore::loadStartingData(const std::string& dataDir, const Prepare& prepare) {
  // Called holding the write lock: of two hosts opening a new store at
  // once, one fills it.
  long long tables = -1;
  {
    Statement known(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'records'");
    if (known.step()) tables = known.number(0);
  }
  if (tables < 0) return makeError(kErrorDomain, kOpenError, sqlite3_errmsg(db_));
  if (tables > 0) return {};
  const auto fail = [&](std::string why) -> Result<void> { return makeError(kErrorDomain, kStartingDataError, std::move(why)); };
  if (!exec(kSchema)) return fail(std::string("cannot make the demo store: ") + sqlite3_errmsg(db_));
  std::vector<std::string> names;
  if (Files::isDirectory(dataDir)) {
    auto listed = Files::listNames(dataDir);
    if (!listed) return fail("cannot list the starting-data folder " + dataDir + ": " + listed.error().description);
    names = std::move(*listed);
  }
  for (const auto& name : names) {
    if (!name.ends_with(".json")) continue;
    const std::string file = dataDir + "/" + name;
    auto text = Files::readText(file);
    if (!text) return fail("cannot read the starting-data file " + file + ": " + text.error().description);
    auto parsed = JsonText::parse(*text);
    if (!parsed.ok()) return fail("the starting-data file " + file + " is not JSON: " + parsed.error().description);
    if (!parsed->is_object()) return fail("the starting-data file " + file + " is not an object of kinds");
    for (auto& [kind, records] : parsed->items()) {
      if (!records.is_array()) return fail("the starting-data file " + file + ": \"" + kind + "\" is not an array of records");
      for (auto& record : records) {
        const std::string id = record.is_object() && record.contains("id") ? keyOf(record["id"]) : std::string();
        if (id.empty()) return fail("the starting-data file " + file + ": a record of \"" + kind + "\" has no text or number id");
        try {
          if (prepare) prepare(kind, record);
          put(kind, id, record);
        } catch (const std::runtime_error& error) {
          return fail(error.what());
        }
      }
    }
  }
  return {};
}

Result<void> DemoStore::keepFieldColumns() {
  const auto missing = [this] {
    std::vector<const FieldColumn*> columns;
    for (const auto& known : kFieldColumns) {
      Statement found(db_, "SELECT count(*) FROM pragma_table_xinfo('records') WHERE name = ?");
      found.bind(1, std::string_view(known.column));
      if (found.step() && found.number(0) == 0) columns.push_back(&known);
    }
    return columns;
  };
  if (missing().empty()) return {};
  try {
    // Looked for again under the write lock: of two hosts opening an older
    // store at once, one adds them.
    Hold hold(*this);
    for (const auto* known : missing()) {
      const std::string sql = std::string("ALTER TABLE records ADD COLUMN ") + known->column +
                              " GENERATED ALWAYS AS (json_extract(body, '$." + known->field + "')) VIRTUAL";
      if (!exec(sql.c_str())) throw std::runtime_error(sqlite3_errmsg(db_));
    }
  } catch (const std::runtime_error& error) {
    return makeError(kErrorDomain, kOpenError, std::string("cannot add the list columns to the demo store: ") + error.what());
  }
  return {};
}

Result<void> DemoStore::keepRelations() {
  const auto known = [this] {
    Statement table(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'follows'");
    return table.step() && table.number(0) > 0;
  };
  if (known()) return {};
  try {
    // Made and filled under the write lock, looked for again once it is
    // held: of two hosts opening an older store at once, one fills it.
    Hold hold(*this);
    if (known()) return {};
    if (!exec("CREATE TABLE follows(seq INTEGER PRIMARY KEY AUTOINCREMENT, follower TEXT NOT NULL,"
              " followee TEXT NOT NULL, UNIQUE(follower, followee));"
              "CREATE INDEX follows_by_followee ON follows(followee, seq);")) {
      throw std::runtime_error(sqlite3_errmsg(db_));
    }
    for (const auto& user : list("user")) {
      const auto following = user.is_object() ? user.find("following") : user.end();
      if (following == user.end() || !following->is_array()) continue;
      for (const auto& followee : *following) follow(keyOf(user["id"]), keyOf(followee));
    }
  } catch (const std::runtime_error& error) {
    return makeError(kErrorDomain, kOpenError, std::string("cannot keep relations in the demo store: ") + error.what());
  }
  return {};
}

bool DemoStore::follow(std::string_view follower, std::string_view followee) {
  // No one is their own follower.
  if (follower.empty() || followee.empty() || follower == followee) return false;
  return changesRows("INSERT OR IGNORE INTO follows(follower, followee) VALUES(?, ?)", follower, followee);
}

bool DemoStore::unfollow(std::string_view follower, std::string_view followee) {
  return changesRows("DELETE FROM follows WHERE follower = ? AND followee = ?", follower, followee);
}

bool DemoStore::changesRows(const char* sql, std::string_view first, std::string_view second) {
  std::lock_guard lock(mutex_);
  Statement change(prepared(sql));
  change.bind(1, first).bind(2, second);
  write(change.get(), "cannot keep a relation");
  return sqlite3_changes(db_) > 0;
}

std::vector<std::string> DemoStore::relatedIds(const char* sql, std::string_view userId) const {
  std::lock_guard lock(mutex_);
  Statement query(prepared(sql));
  query.bind(1, userId);
  std::vector<std::string> ids;
  while (query.step()) ids.push_back(query.text(0));
  return ids;
}

std::vector<std::string> DemoStore::following(std::string_view userId) const {
  return relatedIds("SELECT followee FROM follows WHERE follower = ? ORDER BY seq", userId);
}

std::vector<std::string> DemoStore::followers(std::string_view userId) const {
  return relatedIds("SELECT follower FROM follows WHERE followee = ? ORDER BY seq", userId);
}

std::optional<Value> DemoStore::get(std::string_view kind, std::string_view id) const {
  std::lock_guard lock(mutex_);
  Statement query(prepared("SELECT body FROM records WHERE kind = ? AND id = ?"));
  query.bind(1, kind).bind(2, id);
  if (!query.step()) return std::nullopt;
  return parseBody(query.text(0));
}

std::vector<Value> DemoStore::list(std::string_view kind) const {
  std::lock_guard lock(mutex_);
  Statement query(prepared("SELECT body FROM records WHERE kind = ? ORDER BY seq"));
  query.bind(1, kind);
  std::vector<Value> records;
  while (query.step()) {
    if (auto body = parseBody(query.text(0))) records.push_back(std::move(*body));
  }
  return records;
}

std::vector<Value> DemoStore::where(std::string_view kind, std::string_view field, const Value& value) const {
  const std::string wanted = scalarText(value);
  auto records = list(kind);
  std::erase_if(records, [&](const Value& record) {
    if (!record.is_object()) return true;
    const auto found = record.find(field);
    return found == record.end() || found->is_structured() || found->is_null() || scalarText(*found) != wanted;
  });
  return records;
}

std::vector<Value> DemoStore::newest(std::string_view kind, const Query& query) const {
  const std::string time = fieldOf("submitTime");
  std::vector<Value> arguments;
  const auto equals = [&](const std::pair<std::string, Value>& condition) {
    arguments.push_back(comparable(condition.second));
    return fieldOf(condition.first) + " IS ?";
  };
  const auto isPositive = [](const std::string& field) {
    return "(typeof(" + fieldOf(field) + ") IN ('integer', 'real') AND " + fieldOf(field) + " > 0)";
  };
  // The records of the kind that keep every condition but the groups,
  // and those of `group` when given.
  const auto matching = [&](const std::vector<std::pair<std::string, Value>>* group) {
    arguments.emplace_back(std::string(kind));
    std::string sql = "kind = ?";
    for (const auto& condition : query.equal) sql += " AND " + equals(condition);
    for (const auto& condition : query.notEqual) sql += " AND NOT " + equals(condition);
    for (const auto& field : query.positive) sql += " AND " + isPositive(field);
    for (const auto& field : query.notPositive) sql += " AND NOT " + isPositive(field);
    if (group) {
      std::string all = "1";
      for (const auto& condition : *group) all += " AND " + equals(condition);
      sql += " AND (" + all + ")";
    }
    if (query.words) {
      const auto& words = *query.words;
      std::string all = "1";
      for (const auto& word : words.words) {
        arguments.emplace_back(word);
        all += " AND instr(lower(" + fieldOf(words.textField) + "), lower(?)) > 0";
      }
      arguments.emplace_back(words.text);
      sql += " AND ((" + all + ") OR EXISTS(SELECT 1 FROM json_each(body, '$." + words.keywordsField +
             "') WHERE typeof(value) = 'text' AND value <> '' AND instr(?, value) > 0))";
    }
    return sql;
  };
  const long long limit = query.limit > 0 ? query.limit : -1LL;
  const long long offset = std::max(query.offset, 0LL);
  const std::string order = " DESC, seq DESC";
  // Each group walks its own index in time order, as far as the page
  // reaches, reading the index alone (the filtered fields are columns of
  // it); the page is then taken from their union, and only its records are
  // read. One query over all the groups at once walks every record of the
  // kind instead.
  std::vector<const std::vector<std::pair<std::string, Value>>*> groups;
  for (const auto& group : query.anyOf) groups.push_back(&group);
  if (groups.empty()) groups.push_back(nullptr);
  std::string walks;
  for (const auto* group : groups) {
    walks += walks.empty() ? "" : " UNION ";
    walks += "SELECT * FROM (SELECT seq, " + time + " AS t FROM records WHERE " + matching(group) + " ORDER BY t" +
             order + " LIMIT ?)";
    arguments.emplace_back(limit < 0 ? -1LL : offset + limit);
  }
  const std::string sql = "SELECT body FROM records WHERE seq IN (SELECT seq FROM (" + walks + ") ORDER BY t" +
                          order + " LIMIT ? OFFSET ?) ORDER BY " + time + order;
  arguments.emplace_back(limit);
  arguments.emplace_back(offset);

  std::lock_guard lock(mutex_);
  Statement select(db_, sql.c_str());
  int index = 1;
  for (const auto& argument : arguments) select.bindValue(index++, argument);
  std::vector<Value> records;
  while (select.step()) {
    if (auto body = parseBody(select.text(0))) records.push_back(std::move(*body));
  }
  return records;
}

void DemoStore::put(std::string_view kind, std::string_view id, const Value& record) {
  std::lock_guard lock(mutex_);
  Statement upsert(prepared(
      "INSERT INTO records(kind, id, body) VALUES(?, ?, ?)"
      " ON CONFLICT(kind, id) DO UPDATE SET body = excluded.body"));
  upsert.bind(1, kind).bind(2, id).bind(3, record.dump());
  write(upsert.get(), "cannot keep a record");
}

void DemoStore::write(sqlite3_stmt* statement, std::string_view what) {
  const int status = statement ? sqlite3_step(statement) : SQLITE_ERROR;
  if (status != SQLITE_DONE && status != SQLITE_ROW) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
  }
}

bool DemoStore::remove(std::string_view kind, std::string_view id) {
  std::lock_guard lock(mutex_);
  Statement erase(prepared("DELETE FROM records WHERE kind = ? AND id = ?"));
  erase.bind(1, kind).bind(2, id);
  write(erase.get(), "cannot remove a record");
  return sqlite3_changes(db_) > 0;
}

std::size_t DemoStore::removeWhere(std::string_view kind, std::string_view field, const Value& value,
                                   std::string_view keptId) {
  const std::string sql = "DELETE FROM records WHERE kind = ? AND " + fieldOf(std::string(field)) + " = ? AND id <> ?";
  std::lock_guard lock(mutex_);
  Statement erase(db_, sql.c_str());
  erase.bind(1, kind).bindValue(2, comparable(value)).bind(3, keptId);
  write(erase.get(), "cannot remove records");
  return static_cast<std::size_t>(sqlite3_changes(db_));
}

std::size_t DemoStore::removeEnded(std::string_view kind, std::string_view field, long long now) {
  // Two statements, each a range of the field's index: an OR of both would
  // read every record of the kind.
  const std::string column = fieldOf(std::string(field));
  std::lock_guard lock(mutex_);
  Statement absent(db_, ("DELETE FROM records WHERE kind = ? AND " + column + " IS NULL").c_str());
  absent.bind(1, kind);
  write(absent.get(), "cannot remove records");
  std::size_t removed = static_cast<std::size_t>(sqlite3_changes(db_));
  Statement past(db_, ("DELETE FROM records WHERE kind = ? AND " + column + " <= ?").c_str());
  past.bind(1, kind).bind(2, now);
  write(past.get(), "cannot remove records");
  return removed + static_cast<std::size_t>(sqlite3_changes(db_));
}

std::string DemoStore::nextId(std::string_view kind) {
  std::lock_guard lock(mutex_);
  Statement highest(prepared(
      "SELECT max(CAST(id AS INTEGER)) FROM records WHERE kind = ? AND id <> ''"
      " AND id NOT GLOB '*[^0-9]*' AND length(id) < 19"));
  highest.bind(1, kind);
  long long last = highest.step() ? highest.number(0) : 0;
  Statement counter(prepared("SELECT last FROM counters WHERE kind = ?"));
  counter.bind(1, kind);
  if (counter.step()) last = std::max(last, counter.number(0));
  const long long next = last + 1;
  Statement counted(prepared("INSERT OR REPLACE INTO counters(kind, last) VALUES(?, ?)"));
  counted.bind(1, kind).bind(2, next);
  write(counted.get(), "cannot count an id");
  return std::to_string(next);
}

void DemoStore::putFile(std::string_view name, const File& file) {
  std::lock_guard lock(mutex_);
  Statement kept(prepared("INSERT OR REPLACE INTO files(name, type, data) VALUES(?, ?, ?)"));
  kept.bind(1, name).bind(2, file.contentType).bindBlob(3, file.data);
  write(kept.get(), "cannot keep a file");
}

std::optional<DemoStore::File> DemoStore::file(std::string_view name) const {
  std::lock_guard lock(mutex_);
  Statement query(prepared("SELECT type, data FROM files WHERE name = ?"));
  query.bind(1, name);
  if (!query.step()) return std::nullopt;
  return File{query.text(0), query.blob(1)};
}

DemoStore::Hold::Hold(DemoStore& store) : store_(store) {
  store_.mutex_.lock();
  if (store_.depth_ > 0) {
    ++store_.depth_;
    return;
  }
  // Immediate: the write lock is taken now, while waiting is still
  // possible; a read that later turns into a write could not wait for
  // another process and would fail.
  if (!store_.exec("BEGIN IMMEDIATE")) {
    std::string why = sqlite3_errmsg(store_.db_);
    store_.mutex_.unlock();
    throw std::runtime_error("the demo store is busy: " + why);
  }
  store_.depth_ = 1;
  store_.exceptionsAtHold_ = std::uncaught_exceptions();
}

DemoStore::Hold::~Hold() noexcept(false) {
  if (--store_.depth_ > 0) {
    store_.mutex_.unlock();
    return;
  }
  if (std::uncaught_exceptions() > store_.exceptionsAtHold_) {
    store_.exec("ROLLBACK");
    store_.mutex_.unlock();
    return;
  }
  if (store_.exec("COMMIT")) {
    store_.mutex_.unlock();
    return;
  }
  // The reply made under the hold must not go out as though it were kept.
  std::string why = sqlite3_errmsg(store_.db_);
  store_.exec("ROLLBACK");
  store_.mutex_.unlock();
  throw std::runtime_error("cannot write the demo store: " + why);
}

}  // namespace kelvo::demo
