#include "foundation/sqlite/KXSQLite.h"

#include <cstddef>
#include <utility>

#include <sqlite3.h>

#include "foundation/log/KXLog.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDefaultFileName = "data.sqlite3";

// Runs "`verb` transaction"; a failure is logged as
// "Fail to `verb` transaction with `errorLabel`:<error>!".
bool execTransaction(sqlite3* database, const char* verb, const char* errorLabel) {
  const std::string sql = std::string(verb) + " transaction";
  char* error = nullptr;
  const bool done = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
  if (!done) KXLog("Fail to %s transaction with %s:%s!", verb, errorLabel, error ? error : "");
  sqlite3_free(error);
  return done;
}

// A value as the log shows it: text as it stands, a missing value as
// "(null)", anything else as JSON. Never throws, whatever bytes text holds.
std::string describe(const Value& value) {
  if (value.is_null()) return "(null)";
  if (value.is_string()) return value.get_ref<const std::string&>();
  return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

bool isNonEmptyText(const Value& value) {
  return value.is_string() && !value.get_ref<const std::string&>().empty();
}

const std::string& text(const Value& value) { return value.get_ref<const std::string&>(); }

bool checkTableName(const Value& table) {
  if (isNonEmptyText(table)) return true;
  KXLog("Fail to identify the tablename %s", describe(table).c_str());
  return false;
}

bool checkSql(const Value& sql) {
  if (isNonEmptyText(sql)) return true;
  KXLog("Fail to identify the sql %s!", describe(sql).c_str());
  return false;
}

// A missing condition means none; anything else must be text.
bool checkCondition(const Value& condition) {
  if (condition.is_null() || condition.is_string()) return true;
  KXLog("Fail to identify the condition of sql %s", describe(condition).c_str());
  return false;
}

bool hasCondition(const Value& condition) { return isNonEmptyText(condition); }

// Removes the last character of a statement under construction (the comma
// after the last item of a list).
void deleteTheLastDotInSql(std::string& sql) {
  if (!sql.empty()) sql.pop_back();
}

void replaceTheLastDotInSql(std::string& sql) {
  deleteTheLastDotInSql(sql);
  sql += ")";
}

void appendOrderSql(std::string& sql, const Value& order, int orderType) {
  if (order.is_null()) return;
  if (!order.is_array()) {
    KXLog("Fail to identify the array of orderNames %s", describe(order).c_str());
    return;
  }
  if (order.empty()) return;
  sql += " order by ";
  for (const auto& name : order) sql += describe(name) + ",";
  deleteTheLastDotInSql(sql);
  if (orderType == 1) sql += " desc";
}

void appendPageSql(std::string& sql, int pageType) {
  if (pageType == 1) {
    sql += " limit ?";
  } else if (pageType == 2) {
    sql += " limit ? offset ?";
  }
}

// A list of key names for "primary key (...)" or "unique (...)": null is no
// keys; anything else must be an array of non-empty names.
bool checkKeys(const Value& keys, const char* listMessage, const char* keyMessage) {
  if (keys.is_null()) return true;
  if (!keys.is_array()) {
    KXLog(listMessage, describe(keys).c_str());
    return false;
  }
  for (const auto& key : keys) {
    if (!isNonEmptyText(key)) {
      KXLog(keyMessage, describe(key).c_str());
      return false;
    }
  }
  return true;
}

bool checkFieldsAndTypes(const Value& fields, const Value& types) {
  if (!fields.is_array() || fields.empty()) {
    KXLog("Fail to identify the array of fields %s", describe(fields).c_str());
    return false;
  }
  if (!types.is_array() || types.empty()) {
    KXLog("Fail to identify the array of types %s", describe(types).c_str());
    return false;
  }
  if (fields.size() != types.size()) {
    KXLog("The length of fields %s is not equals to the length of types %s", describe(fields).c_str(),
          describe(types).c_str());
    return false;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!isNonEmptyText(fields[i])) {
      KXLog("Fail to identify the field %s", describe(fields[i]).c_str());
      return false;
    }
    if (!isNonEmptyText(types[i])) {
      KXLog("Fail to identify the type %s", describe(types[i]).c_str());
      return false;
    }
  }
  return true;
}

// Field lists of the update, replace and insert builders: an array of text.
bool checkFieldNames(const Value& fields) {
  if (!fields.is_array()) {
    KXLog("Fail to identify the array of fields %s", describe(fields).c_str());
    return false;
  }
  for (const auto& field : fields) {
    if (!field.is_string()) {
      KXLog("Fail to identify the field %s", describe(field).c_str());
      return false;
    }
  }
  return true;
}

// Room to reserve for a parameter list from the caller's expected count.
// Only a hint: a negative or absurd count reserves nothing.
std::size_t capacityFrom(const Value& count) {
  constexpr std::int64_t kMaxHint = 1024;
  if (!count.is_number_integer()) return 0;
  const auto n = count.get<std::int64_t>();
  return n > 0 && n <= kMaxHint ? static_cast<std::size_t>(n) : 0;
}

Value getRowData(sqlite3_stmt* statement) {
  Value row = Value::array();
  const int columns = sqlite3_column_count(statement);
  for (int i = 0; i < columns; ++i) {
    switch (sqlite3_column_type(statement, i)) {
      case SQLITE_INTEGER:
        // Ids and millisecond times need all 64 bits.
        row.push_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, i)));
        break;
      case SQLITE_FLOAT:
        row.push_back(sqlite3_column_double(statement, i));
        break;
      case SQLITE_TEXT: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        const int length = sqlite3_column_bytes(statement, i);
        row.push_back(bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string());
        break;
      }
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, i));
        const int length = sqlite3_column_bytes(statement, i);
        row.push_back(Value::binary(bytes ? Bytes(bytes, bytes + length) : Bytes()));
        break;
      }
      default:
        row.push_back(nullptr);
        break;
    }
  }
  return row;
}

// Finalises the statement when the scope ends, on every road out.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }
  explicit operator bool() const { return statement_ != nullptr; }

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

KXSQLite::KXSQLite() : KXSQLite(Sandbox::documentsPath() + "/" + kDefaultFileName) {}

KXSQLite::KXSQLite(std::string dbPath) : dataFilePath_(std::move(dbPath)) {}

KXSQLite::~KXSQLite() { close(); }

const DateFormatter& KXSQLite::formatter() {
  if (!formatter_) formatter_ = std::make_unique<DateFormatter>(kDateFormat);
  return *formatter_;
}

bool KXSQLite::checkOpen() const {
  if (isOpen_) return true;
  KXLog("Database has not opened!");
  return false;
}

bool KXSQLite::open() {
  if (isOpen_) return true;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(dataFilePath_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    // Each file has one user at a time, so a lock held elsewhere is brief:
    // retry at once, without limit.
    sqlite3_busy_handler(db, [](void*, int) { return 1; }, nullptr);
    // SQLite reads the file only at the first statement; read the schema now
    // so that a damaged file fails here, is left as it is, and is never
    // mistaken for an empty database.
    rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    KXLog("Fail to open database!");
    sqlite3_close(db);
    return false;
  }
  // Files here are never copied to a device backup, so there is nothing to mark.
  database_ = db;
  isOpen_ = true;
  return true;
}

void KXSQLite::close() {
  if (database_) {
    // A transaction left running would otherwise keep the flag set, and the
    // next begin on the reopened handle would report one without starting it.
    if (isTransaction_) execTransaction(database_, "rollback", "error msg");
    if (sqlite3_close(database_) != SQLITE_OK) {
      KXLog("Fail to close database!");
      sqlite3_close_v2(database_);
    }
    database_ = nullptr;
  }
  isTransaction_ = false;
  isOpen_ = false;
}

bool KXSQLite::begin() {
  if (!checkOpen()) return false;
  if (isTransaction_) return true;
  if (!execTransaction(database_, "begin", "errorMsg")) return false;
  isTransaction_ = true;
  return true;
}

bool KXSQLite::commit() { return endTransaction("commit", "errorMsg"); }

bool KXSQLite::rollback() { return endTransaction("rollback", "error msg"); }

bool KXSQLite::endTransaction(const char* verb, const char* errorLabel) {
  if (!checkOpen()) return false;
  if (!isTransaction_) return false;
  if (!execTransaction(database_, verb, errorLabel)) return false;
  isTransaction_ = false;
  return true;
}

bool KXSQLite::sqlsWithTransction(const TransactionBlock& block) {
  if (!checkOpen()) return false;
  if (!begin()) return false;
  if (block && block(*this) && commit()) return true;
  rollback();
  return false;
}

sqlite3_stmt* KXSQLite::prepare(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK) {
    KXLog("Fail to execute %s with error msg:%s!", sql.c_str(), sqlite3_errmsg(database_));
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

void KXSQLite::bindParams(sqlite3_stmt* statement, const Value& params) {
  if (!params.is_array()) return;
  int index = 0;
  for (const auto& value : params) {
    ++index;
    switch (value.type()) {
      case Value::value_t::boolean:
        sqlite3_bind_int(statement, index, value.get<bool>() ? 1 : 0);
        break;
      // Every integer kind goes in whole, as 64 bits; an unsigned one keeps its bits.
      case Value::value_t::number_integer:
        sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
        break;
      case Value::value_t::number_unsigned:
        sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value.get<std::uint64_t>()));
        break;
      case Value::value_t::number_float:
        sqlite3_bind_double(statement, index, value.get<double>());
        break;
      case Value::value_t::string: {
        const auto& s = text(value);
        sqlite3_bind_text64(statement, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      case Value::value_t::binary: {
        const auto& bytes = value.get_binary();
        // An empty blob has no data pointer, which SQLite would take for null.
        if (bytes.empty()) {
          sqlite3_bind_zeroblob(statement, index, 0);
        } else {
          sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        }
        break;
      }
      case Value::value_t::null:
        sqlite3_bind_null(statement, index);
        break;
      default:
        if (PropertyList::isDate(value)) {
          const std::string date = formatter().stringFromDate(PropertyList::dateSeconds(value));
          sqlite3_bind_text64(statement, index, date.data(), date.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
          KXLog("Not supported the type of the element:%s", describe(value).c_str());
          sqlite3_bind_null(statement, index);
        }
        break;
    }
  }
}

bool KXSQLite::createExec(const Value& sql) {
  if (!checkOpen() || !checkSql(sql)) return false;
  char* error = nullptr;
  if (sqlite3_exec(database_, text(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    KXLog("Fail to execute %s with error msg:%s!", text(sql).c_str(), error ? error : "");
    sqlite3_free(error);
    return false;
  }
  return true;
}

std::optional<Value> KXSQLite::selectExec(const Value& sql, const Value& params) {
  if (!checkOpen() || !checkSql(sql)) return std::nullopt;
  Statement statement(prepare(text(sql)));
  if (!statement) return std::nullopt;
  bindParams(statement.get(), params);
  Value rows = Value::array();
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) rows.push_back(getRowData(statement.get()));
  // Rows read before a failing step are not the answer: a caller would take
  // a part for the whole.
  if (rc != SQLITE_DONE) {
    KXLog("Fail to step params %s with error msg:%s!", describe(params).c_str(), sqlite3_errmsg(database_));
    return std::nullopt;
  }
  return rows;
}

void KXSQLite::selectExec(const Value& sql, const Value& params, const RowBlock& data) {
  if (!checkOpen() || !checkSql(sql)) return;
  if (!data) {
    KXLog("The function of callback is null!");
    return;
  }
  Statement statement(prepare(text(sql)));
  if (!statement) return;
  bindParams(statement.get(), params);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (!data(getRowData(statement.get()))) return;
  }
  if (rc != SQLITE_DONE) {
    KXLog("Fail to step params %s with error msg:%s!", describe(params).c_str(), sqlite3_errmsg(database_));
  }
}

bool KXSQLite::updateExec(const Value& sql, const Value& params) {
  if (!checkOpen() || !checkSql(sql)) return false;
  Statement statement(prepare(text(sql)));
  if (!statement) return false;
  bindParams(statement.get(), params);
  if (sqlite3_step(statement.get()) != SQLITE_DONE) {
    KXLog("Fail to step params %s with error msg:%s!", describe(params).c_str(), sqlite3_errmsg(database_));
    return false;
  }
  return true;
}

int KXSQLite::updateExec(const Value& sql, const Value& src, const Value& count, const ParamBlock& dest) {
  if (!checkOpen() || !checkSql(sql)) return 0;
  if (src.is_null()) return 0;
  if (!src.is_array()) {
    KXLog("Fail to identify the array of datas %s!", describe(src).c_str());
    return 0;
  }
  if (src.empty()) return 0;
  if (!dest) {
    KXLog("The function of callback is null!");
    return 0;
  }
  Statement statement(prepare(text(sql)));
  if (!statement) return 0;
  const std::size_t capacity = capacityFrom(count);
  int runs = 0;
  for (const auto& item : src) {
    Value params = Value::array();
    params.get_ref<Value::array_t&>().reserve(capacity);
    if (!dest(item, params)) continue;
    bindParams(statement.get(), params);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
      KXLog("Fail to step params %s with error msg:%s!", describe(params).c_str(), sqlite3_errmsg(database_));
      return runs;
    }
    sqlite3_reset(statement.get());
    // A shorter list for the next item must not inherit this item's values.
    sqlite3_clear_bindings(statement.get());
    ++runs;
  }
  return runs;
}

int KXSQLite::updateExecs(const Value& sqls, const Value& src, const Value& counts, const ParamsBlock& dest) {
  if (!checkOpen()) return 0;
  if (!sqls.is_array() || sqls.empty()) {
    KXLog("The array of sqls is null");
    return 0;
  }
  if (!counts.is_array() || counts.size() != sqls.size()) {
    KXLog("The array of the count of params %s is not adapt to the array of sqls %s!", describe(counts).c_str(),
          describe(sqls).c_str());
    return 0;
  }
  if (src.is_null()) return 0;
  if (!src.is_array()) {
    KXLog("Fail to identify the array of datas %s!", describe(src).c_str());
    return 0;
  }
  if (src.empty()) return 0;
  if (!dest) {
    KXLog("The function of callback is null");
    return 0;
  }

  const std::size_t n = sqls.size();
  std::vector<std::unique_ptr<Statement>> statements;
  std::vector<std::size_t> capacities(n, 0);
  for (std::size_t j = 0; j < n; ++j) {
    if (!isNonEmptyText(sqls[j])) {
      KXLog("Fail to identify the sql %s!", describe(sqls[j]).c_str());
      break;
    }
    if (!counts[j].is_number()) {
      KXLog("Fail to identify the count of param %s!", describe(counts[j]).c_str());
      break;
    }
    capacities[j] = capacityFrom(counts[j]);
    sqlite3_stmt* prepared = prepare(text(sqls[j]));
    if (!prepared) return 0;
    statements.push_back(std::make_unique<Statement>(prepared));
  }

  int runs = 0;
  for (const auto& item : src) {
    std::vector<Value> lists(n, Value::array());
    for (std::size_t j = 0; j < n; ++j) lists[j].get_ref<Value::array_t&>().reserve(capacities[j]);
    if (!dest(item, lists)) continue;
    for (std::size_t j = 0; j < n; ++j) {
      const Value params = j < lists.size() ? lists[j] : Value::array();
      // A statement that preparation never reached fails on its turn.
      if (j >= statements.size()) {
        KXLog("Fail to step params %s with error msg:%s!", describe(params).c_str(), sqlite3_errstr(SQLITE_MISUSE));
        break;
      }
      sqlite3_stmt* statement = statements[j]->get();
      bindParams(statement, params);
      if (sqlite3_step(statement) != SQLITE_DONE) {
        KXLog("Fail to step params %s with error msg:%s!", describe(params).c_str(), sqlite3_errmsg(database_));
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        break;
      }
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
      ++runs;
    }
  }
  return runs;
}

bool KXSQLite::isTableExisted(const Value& table) {
  if (!checkOpen() || !checkTableName(table)) return false;
  const auto rows = selectExec(Value("select name from sqlite_master where type = ? and name = ? limit 1 offset 0"),
                               Value::array({"table", table}));
  return rows && !rows->empty();
}

bool KXSQLite::runSchemaSql(const std::optional<std::string>& sql) {
  return sql ? createExec(Value(*sql)) : false;
}

bool KXSQLite::deleteTable(const Value& table) {
  if (!checkOpen() || !checkTableName(table)) return false;
  return createExec(Value("drop table " + text(table) + ";"));
}

bool KXSQLite::createTable(const Value& table, const Value& fields, const Value& types, const Value& primaryKeys) {
  return createTable(table, fields, types, primaryKeys, Value());
}

bool KXSQLite::createTable(const Value& table, const Value& fields, const Value& types, const Value& primaryKeys,
                           const Value& uniqueKeys) {
  if (!checkOpen() || !checkTableName(table) || !checkFieldsAndTypes(fields, types)) return false;
  if (!checkKeys(primaryKeys, "Fail to identify the array of primary key %s", "Fail to identify the primary key %s") ||
      !checkKeys(uniqueKeys, "Fail to identify the array of unique key %s", "Fail to identify the unique key %s")) {
    return false;
  }
  std::string sql = "create table if not exists " + text(table) + "(";
  for (std::size_t i = 0; i < fields.size(); ++i) sql += text(fields[i]) + " " + text(types[i]) + ",";
  if (primaryKeys.is_array() && !primaryKeys.empty()) {
    sql += "primary key (";
    for (const auto& key : primaryKeys) sql += text(key) + ",";
    replaceTheLastDotInSql(sql);
    sql += ",";
  }
  if (uniqueKeys.is_array() && !uniqueKeys.empty()) {
    sql += "unique (";
    for (const auto& key : uniqueKeys) sql += text(key) + ",";
    replaceTheLastDotInSql(sql);
    sql += ",";
  }
  replaceTheLastDotInSql(sql);
  sql += ";";
  return runSchemaSql(sql);
}

bool KXSQLite::createTableAutoIncrementKey(const Value& table, const Value& fields, const Value& types,
                                           const Value& autoIncrementKey) {
  if (!checkOpen() || !checkTableName(table) || !checkFieldsAndTypes(fields, types)) return false;
  if (!isNonEmptyText(autoIncrementKey)) {
    KXLog("Fail to identify the name of autoIncrementKey %s", describe(autoIncrementKey).c_str());
    return false;
  }
  std::string sql = "create table if not exists " + text(table) + "(";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    sql += text(fields[i]) + " " + text(types[i]);
    if (fields[i] == autoIncrementKey) sql += " primary key autoincrement";
    sql += ",";
  }
  replaceTheLastDotInSql(sql);
  sql += ";";
  return runSchemaSql(sql);
}

namespace {

std::optional<std::string> indexSql(const char* kind, const Value& index, const Value& table, const Value& field) {
  if (!isNonEmptyText(index)) {
    KXLog("Fail to identify the name of index %s", describe(index).c_str());
    return std::nullopt;
  }
  if (!checkTableName(table)) return std::nullopt;
  if (!isNonEmptyText(field)) {
    KXLog("Fail to identify the field %s", describe(field).c_str());
    return std::nullopt;
  }
  return std::string(kind) + " " + text(index) + " on " + text(table) + "(" + text(field) + ");";
}

bool checkTrigger(const Value& trigger, const Value& table, const Value& control) {
  if (!isNonEmptyText(trigger)) {
    KXLog("Fail to identify the triggername %s", describe(trigger).c_str());
    return false;
  }
  if (!checkTableName(table)) return false;
  if (!isNonEmptyText(control)) {
    KXLog("Fail to identify the control of sql %s", describe(control).c_str());
    return false;
  }
  return true;
}

const char* premiseText(int premise) { return premise == 2 ? "after" : "before"; }

}  // namespace

bool KXSQLite::createIndex(const Value& index, const Value& table, const Value& field) {
  if (!checkOpen()) return false;
  return runSchemaSql(indexSql("create index", index, table, field));
}

bool KXSQLite::createUniqueIndex(const Value& index, const Value& table, const Value& field) {
  if (!checkOpen()) return false;
  return runSchemaSql(indexSql("create unique index", index, table, field));
}

bool KXSQLite::createTrigger(const char* event, const Value& trigger, const Value& table, int premise,
                             const Value& control) {
  if (!checkOpen() || !checkTrigger(trigger, table, control)) return false;
  return runSchemaSql("create trigger " + text(trigger) + " " + premiseText(premise) + " " + event + " on " +
                      text(table) + " begin " + text(control) + " end;");
}

bool KXSQLite::createInsertTrigger(const Value& trigger, const Value& table, int premise, const Value& control) {
  return createTrigger("insert", trigger, table, premise, control);
}

bool KXSQLite::createDeleteTrigger(const Value& trigger, const Value& table, int premise, const Value& control) {
  return createTrigger("delete", trigger, table, premise, control);
}

bool KXSQLite::createUpdateTrigger(const Value& trigger, const Value& table, int premise, const Value& fields,
                                   const Value& control) {
  if (!checkOpen() || !checkTrigger(trigger, table, control)) return false;
  if (!fields.is_array()) {
    KXLog("Fail to identify the array of fields %s", describe(fields).c_str());
    return false;
  }
  std::string sql = "create trigger " + text(trigger) + " " + premiseText(premise) + " update of ";
  for (const auto& field : fields) {
    if (!field.is_string()) {
      KXLog("Fail to identify the field %s", describe(field).c_str());
      return false;
    }
    sql += text(field) + ",";
  }
  deleteTheLastDotInSql(sql);
  sql += " on " + text(table) + " begin " + text(control) + " end;";
  return runSchemaSql(sql);
}

bool KXSQLite::deleteTrigger(const Value& trigger) {
  if (!checkOpen()) return false;
  if (!isNonEmptyText(trigger)) {
    KXLog("Fail to identify the triggername %s", describe(trigger).c_str());
    return false;
  }
  return createExec(Value("drop trigger " + text(trigger) + ";"));
}

namespace {

// The builder's text, or null so that running it fails through the usual
// check (the builder has already logged why).
Value sqlValue(const std::optional<std::string>& sql) { return sql ? Value(*sql) : Value(); }

}  // namespace

bool KXSQLite::updateExec(const Value& table, const Value& fields, const Value& condition, const Value& params) {
  if (!checkOpen()) return false;
  return updateExec(sqlValue(getUpdateSql(table, fields, condition)), params);
}

bool KXSQLite::updateOrInsertExec(const Value& table, const Value& fields, const Value& params) {
  if (!checkOpen()) return false;
  return updateExec(sqlValue(getUpdateOrInsertSql(table, fields)), params);
}

bool KXSQLite::insertExec(const Value& table, const Value& fields, const Value& params) {
  if (!checkOpen()) return false;
  return updateExec(sqlValue(getInsertSql(table, fields, params)), params);
}

int KXSQLite::insertExec(const Value& table, const Value& fields, const Value& src, const ParamBlock& dest) {
  if (!checkOpen()) return 0;
  const auto sql = getInsertSql(table, fields, Value());
  const Value count = fields.is_array() ? Value(fields.size()) : Value(0);
  return updateExec(sqlValue(sql), src, count, dest);
}

int KXSQLite::insertExecs(const Value& tables, const Value& fields, const Value& src, const ParamsBlock& dest) {
  if (!checkOpen()) return 0;
  if (!tables.is_array() || tables.empty()) {
    KXLog("Fail to identify the array of tablenames %s", describe(tables).c_str());
    return 0;
  }
  if (!fields.is_array() || fields.empty()) {
    KXLog("Fail to identify the array of field %s", describe(fields).c_str());
    return 0;
  }
  if (!src.is_array() || src.empty()) {
    KXLog("Fail to identify the array of data %s", describe(src).c_str());
    return 0;
  }
  Value sqls = Value::array();
  Value counts = Value::array();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const Value tableFields = i < fields.size() ? fields[i] : Value();
    sqls.push_back(sqlValue(getInsertSql(tables[i], tableFields, Value())));
    counts.push_back(tableFields.is_array() ? tableFields.size() : 0);
  }
  return updateExecs(sqls, src, counts, dest);
}

bool KXSQLite::deleteExec(const Value& table, const Value& condition, const Value& params) {
  if (!checkOpen()) return false;
  return updateExec(sqlValue(getDeleteSql(table, condition)), params);
}

std::optional<Value> KXSQLite::selectExec(const Value& table, const Value& fields, const Value& condition,
                                          const Value& params, const Value& order, int orderType,
                                          std::optional<SQLitePage> page) {
  if (!checkOpen()) return std::nullopt;
  const auto sql = getSelectSql(table, fields, condition, order, orderType, pageTypeWithPage(page));
  return selectExec(sqlValue(sql), addLimitParam(params, page));
}

void KXSQLite::selectExec(const Value& table, const Value& fields, const Value& condition, const Value& params,
                          const Value& order, int orderType, std::optional<SQLitePage> page, const RowBlock& data) {
  if (!checkOpen()) return;
  const auto sql = getSelectSql(table, fields, condition, order, orderType, pageTypeWithPage(page));
  selectExec(sqlValue(sql), addLimitParam(params, page), data);
}

std::optional<Value> KXSQLite::selectExecs(const Value& tables, const Value& fields, const Value& join,
                                           const Value& condition, const Value& params, const Value& order,
                                           int orderType, std::optional<SQLitePage> page) {
  if (!checkOpen()) return std::nullopt;
  const auto sql = getSelectSqls(tables, fields, join, condition, order, orderType, pageTypeWithPage(page));
  return selectExec(sqlValue(sql), addLimitParam(params, page));
}

void KXSQLite::selectExecs(const Value& tables, const Value& fields, const Value& join, const Value& condition,
                           const Value& params, const Value& order, int orderType, std::optional<SQLitePage> page,
                           const RowBlock& data) {
  if (!checkOpen()) return;
  const auto sql = getSelectSqls(tables, fields, join, condition, order, orderType, pageTypeWithPage(page));
  selectExec(sqlValue(sql), addLimitParam(params, page), data);
}

std::optional<std::string> KXSQLite::getUpdateSql(const Value& table, const Value& fields, const Value& condition) {
  if (!checkTableName(table) || !checkFieldNames(fields) || !checkCondition(condition)) return std::nullopt;
  std::string sql = "update " + text(table) + " set ";
  for (const auto& field : fields) sql += text(field) + "=?,";
  deleteTheLastDotInSql(sql);
  if (hasCondition(condition)) sql += " where " + text(condition);
  return sql;
}

std::optional<std::string> KXSQLite::getUpdateOrInsertSql(const Value& table, const Value& fields) {
  if (!checkTableName(table) || !checkFieldNames(fields)) return std::nullopt;
  std::string sql = "replace into " + text(table) + "(";
  for (const auto& field : fields) sql += text(field) + ",";
  deleteTheLastDotInSql(sql);
  sql += ")values(";
  for (std::size_t i = 0; i < fields.size(); ++i) sql += "?,";
  replaceTheLastDotInSql(sql);
  return sql;
}

std::optional<std::string> KXSQLite::getDeleteSql(const Value& table, const Value& condition) {
  if (!checkTableName(table) || !checkCondition(condition)) return std::nullopt;
  std::string sql = "delete from " + text(table) + " ";
  if (hasCondition(condition)) sql += "where " + text(condition);
  return sql;
}

std::optional<std::string> KXSQLite::getInsertSql(const Value& table, const Value& fields, const Value& params) {
  if (!checkTableName(table) || !checkFieldNames(fields)) return std::nullopt;
  if (!params.is_null() && !params.is_array()) {
    KXLog("Fail to identify the array of params %s", describe(params).c_str());
    return std::nullopt;
  }
  std::string sql = "insert into " + text(table) + " ";
  if (!fields.empty()) {
    sql += "(";
    for (const auto& field : fields) sql += text(field) + ",";
    replaceTheLastDotInSql(sql);
  }
  sql += "values(";
  const std::size_t marks = params.is_array() && !params.empty() ? params.size() : fields.size();
  for (std::size_t i = 0; i < marks; ++i) sql += "?,";
  replaceTheLastDotInSql(sql);
  return sql;
}

std::optional<std::string> KXSQLite::getSelectSql(const Value& table, const Value& fields, const Value& condition) {
  return getSelectSql(table, fields, condition, Value(), 0, 0);
}

std::optional<std::string> KXSQLite::getSelectSql(const Value& table, const Value& fields, const Value& condition,
                                                  int pageType) {
  return getSelectSql(table, fields, condition, Value(), 0, pageType);
}

std::optional<std::string> KXSQLite::getSelectSql(const Value& table, const Value& fields, const Value& condition,
                                                  const Value& order, int orderType, int pageType) {
  if (!checkTableName(table)) return std::nullopt;
  if (!fields.is_null() && !fields.is_array()) {
    KXLog("Fail to identify the array of fields %s", describe(fields).c_str());
    return std::nullopt;
  }
  if (!checkCondition(condition)) return std::nullopt;
  std::string sql = "select ";
  if (fields.is_array() && !fields.empty()) {
    for (const auto& field : fields) sql += describe(field) + ",";
    deleteTheLastDotInSql(sql);
  } else {
    sql += "*";
  }
  sql += " from " + text(table);
  if (hasCondition(condition)) sql += " where " + text(condition);
  appendOrderSql(sql, order, orderType);
  appendPageSql(sql, pageType);
  return sql;
}

std::optional<std::string> KXSQLite::getSelectSqls(const Value& tables, const Value& fields, const Value& join,
                                                   const Value& condition) {
  return getSelectSqls(tables, fields, join, condition, Value(), 0, 0);
}

std::optional<std::string> KXSQLite::getSelectSqls(const Value& tables, const Value& fields, const Value& join,
                                                   const Value& condition, int pageType) {
  return getSelectSqls(tables, fields, join, condition, Value(), 0, pageType);
}

std::optional<std::string> KXSQLite::getSelectSqls(const Value& tables, const Value& fields, const Value& join,
                                                   const Value& condition, const Value& order, int orderType,
                                                   int pageType) {
  if (!tables.is_array() || tables.empty()) {
    KXLog("Fail to identify the array of tablenames %s", describe(tables).c_str());
    return std::nullopt;
  }
  const bool allFields = fields.is_null() || (fields.is_array() && fields.empty());
  if (!allFields && (!fields.is_array() || fields.size() != tables.size())) {
    KXLog("The length of fieldnames %s is not equals to the length of the tablenames %s", describe(fields).c_str(),
          describe(tables).c_str());
    return std::nullopt;
  }
  if (!join.is_array() || join.size() + 1 != tables.size()) {
    KXLog("The array of joinNames is not adapt to table");
    return std::nullopt;
  }
  if (!checkCondition(condition)) return std::nullopt;
  for (const auto& table : tables) {
    if (!isNonEmptyText(table)) {
      KXLog("Fail to identify the table %s", describe(table).c_str());
      return std::nullopt;
    }
  }
  std::string sql = "select ";
  if (allFields) {
    sql += "*";
  } else {
    for (std::size_t i = 0; i < tables.size(); ++i) {
      if (!fields[i].is_array()) {
        KXLog("Fail to identify the array of fields %s", describe(fields[i]).c_str());
        return std::nullopt;
      }
      for (const auto& field : fields[i]) {
        if (!isNonEmptyText(field)) {
          KXLog("Fail to identify the field %s", describe(field).c_str());
          return std::nullopt;
        }
        sql += text(tables[i]) + "." + text(field) + ",";
      }
    }
    deleteTheLastDotInSql(sql);
  }
  sql += " from " + text(tables[0]);
  for (std::size_t i = 1; i < tables.size(); ++i) {
    sql += " left join " + text(tables[i]) + " on " + describe(join[i - 1]);
  }
  if (hasCondition(condition)) sql += " where " + text(condition);
  appendOrderSql(sql, order, orderType);
  appendPageSql(sql, pageType);
  return sql;
}

std::optional<double> KXSQLite::formatStringToDate(const Value& value) {
  std::optional<double> date;
  if (isNonEmptyText(value)) date = formatter().dateFromString(text(value));
  if (!date) KXLog("Fail to identify the string of date:%s", describe(value).c_str());
  return date;
}

int KXSQLite::pageTypeWithPage(std::optional<SQLitePage> page) {
  if (!page) return 0;
  return page->limit < 0 ? 1 : 2;
}

Value KXSQLite::addLimitParam(const Value& params, std::optional<SQLitePage> page) {
  Value result = params.is_array() ? params : Value::array();
  if (!page) return result;
  // " limit ? offset ?" has two marks whenever the limit is not negative, a
  // limit of 0 included; leaving one unbound would page wrongly.
  if (pageTypeWithPage(page) == 2) result.push_back(page->limit);
  result.push_back(page->offset);
  return result;
}

}  // namespace kelvo
