// One SQLite 3 database file: opening and closing, transactions, statements
// built from table names, field lists and conditions, "?" parameters bound
// from Values and result rows read back as Value arrays. Never throws: each
// failure writes one English line to the system log (KXLog) and returns
// false, 0 or nothing. Held by its store; no lock, one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/sqlite/SQLitePage.h"
#include "platform/foundation/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kelvo {

class DateFormatter;

class KXSQLite {
 public:
  // Receives each row (an array of column values in column order) and
  // returns false to stop reading.
  using RowBlock = std::function<bool(const Value& row)>;
  // Fills `params` (an empty array) from `item` and returns true to run the
  // statement for that item; false skips it.
  using ParamBlock = std::function<bool(const Value& item, Value& params)>;
  // Fills `params[j]` (each an empty array) for statement j from `item` and
  // returns true to run the statements for that item.
  using ParamsBlock = std::function<bool(const Value& item, std::vector<Value>& params)>;
  // Runs inside a transaction; true commits, false rolls back.
  using TransactionBlock = std::function<bool(KXSQLite& db)>;

  // A closed handle on Documents + "/data.sqlite3".
  KXSQLite();
  // A closed handle on `dbPath`.
  explicit KXSQLite(std::string dbPath);
  // Closes the connection if it is open.
  ~KXSQLite();
  KXSQLite(const KXSQLite&) = delete;
  KXSQLite& operator=(const KXSQLite&) = delete;

  const std::string& dataFilePath() const { return dataFilePath_; }
  bool isOpen() const { return isOpen_; }
  bool isTransaction() const { return isTransaction_; }

  // True at once when already open. Opens, creating a missing file; a file
  // that is not a readable database fails (and is left as it is) rather
  // than being used or replaced.
  bool open();
  // Rolls back a transaction still running, then closes.
  void close();

  // 1/0 as true/false. `begin` inside a transaction succeeds without
  // nesting; `commit` and `rollback` outside one fail without logging.
  bool begin();
  bool commit();
  bool rollback();
  bool sqlsWithTransction(const TransactionBlock& block);

  // Runs `sql` unchanged; several statements separated by ";" are allowed.
  bool createExec(const Value& sql);
  // The rows `sql` gives with `params` bound (possibly none), or nullopt when
  // it cannot be prepared or a step fails part way.
  std::optional<Value> selectExec(const Value& sql, const Value& params);
  // Hands each row to `data` while it returns true.
  void selectExec(const Value& sql, const Value& params, const RowBlock& data);
  // Runs one statement that returns no rows; true when it completes.
  bool updateExec(const Value& sql, const Value& params);
  // Runs `sql` once per item of `src` that `dest` accepts, with `count` as the
  // expected number of parameters. Returns the runs completed; stops at the
  // first run that fails.
  int updateExec(const Value& sql, const Value& src, const Value& count, const ParamBlock& dest);
  // Runs every statement of `sqls`, in order, for each item `dest` accepts;
  // `counts` holds each statement's parameter count. A failing statement
  // skips the rest of its item. Returns the statement runs completed.
  int updateExecs(const Value& sqls, const Value& src, const Value& counts, const ParamsBlock& dest);

  bool isTableExisted(const Value& table);
  bool deleteTable(const Value& table);
  bool createTable(const Value& table, const Value& fields, const Value& types, const Value& primaryKeys);
  bool createTable(const Value& table, const Value& fields, const Value& types, const Value& primaryKeys,
                   const Value& uniqueKeys);
  // An auto-increment field that is not among `fields` gives a table without one.
  bool createTableAutoIncrementKey(const Value& table, const Value& fields, const Value& types,
                                   const Value& autoIncrementKey);
  bool createIndex(const Value& index, const Value& table, const Value& field);
  bool createUniqueIndex(const Value& index, const Value& table, const Value& field);
  // `premise` 2 is "after"; anything else "before".
  bool createInsertTrigger(const Value& trigger, const Value& table, int premise, const Value& control);
  bool createDeleteTrigger(const Value& trigger, const Value& table, int premise, const Value& control);
  bool createUpdateTrigger(const Value& trigger, const Value& table, int premise, const Value& fields,
                           const Value& control);
  bool deleteTrigger(const Value& trigger);

  // `params` holds the new field values in field order, then the values of
  // the condition's own "?" marks.
  bool updateExec(const Value& table, const Value& fields, const Value& condition, const Value& params);
  // Insert, or overwrite the row with the same key; one value per field.
  bool updateOrInsertExec(const Value& table, const Value& fields, const Value& params);
  bool insertExec(const Value& table, const Value& fields, const Value& params);
  int insertExec(const Value& table, const Value& fields, const Value& src, const ParamBlock& dest);
  // One insert into each table, in order, per accepted item; `dest` fills
  // one parameter list per table.
  int insertExecs(const Value& tables, const Value& fields, const Value& src, const ParamsBlock& dest);
  // An empty condition deletes every row.
  bool deleteExec(const Value& table, const Value& condition, const Value& params);
  // `orderType` 1 sorts descending. Names, conditions and orders are written
  // into the statement unchanged; values travel only as parameters.
  std::optional<Value> selectExec(const Value& table, const Value& fields, const Value& condition,
                                  const Value& params, const Value& order, int orderType,
                                  std::optional<SQLitePage> page);
  void selectExec(const Value& table, const Value& fields, const Value& condition, const Value& params,
                  const Value& order, int orderType, std::optional<SQLitePage> page, const RowBlock& data);
  // The first table left-joined with each further table i on join[i-1].
  std::optional<Value> selectExecs(const Value& tables, const Value& fields, const Value& join,
                                   const Value& condition, const Value& params, const Value& order,
                                   int orderType, std::optional<SQLitePage> page);
  void selectExecs(const Value& tables, const Value& fields, const Value& join, const Value& condition,
                   const Value& params, const Value& order, int orderType, std::optional<SQLitePage> page,
                   const RowBlock& data);

  // Statement builders: the text, or nullopt after logging why.
  std::optional<std::string> getUpdateSql(const Value& table, const Value& fields, const Value& condition);
  std::optional<std::string> getUpdateOrInsertSql(const Value& table, const Value& fields);
  std::optional<std::string> getDeleteSql(const Value& table, const Value& condition);
  std::optional<std::string> getInsertSql(const Value& table, const Value& fields, const Value& params);
  std::optional<std::string> getSelectSql(const Value& table, const Value& fields, const Value& condition);
  std::optional<std::string> getSelectSql(const Value& table, const Value& fields, const Value& condition,
                                          int pageType);
  std::optional<std::string> getSelectSql(const Value& table, const Value& fields, const Value& condition,
                                          const Value& order, int orderType, int pageType);
  std::optional<std::string> getSelectSqls(const Value& tables, const Value& fields, const Value& join,
                                           const Value& condition);
  std::optional<std::string> getSelectSqls(const Value& tables, const Value& fields, const Value& join,
                                           const Value& condition, int pageType);
  std::optional<std::string> getSelectSqls(const Value& tables, const Value& fields, const Value& join,
                                           const Value& condition, const Value& order, int orderType,
                                           int pageType);

  // Seconds since 1970 of `text` in the "yyyy-MM-dd HH:mm:ss" form in the
  // device's zone; nullopt (logged) for anything but non-empty text.
  std::optional<double> formatStringToDate(const Value& text);
  // 0 without a page, 1 for a negative `limit`, 2 otherwise.
  static int pageTypeWithPage(std::optional<SQLitePage> page);
  // A copy of `params` with the page's values appended: `limit` (when the
  // page type is 2) then `offset`.
  static Value addLimitParam(const Value& params, std::optional<SQLitePage> page);

 private:
  const DateFormatter& formatter();
  bool checkOpen() const;
  // Commit and rollback: "`verb` transaction" when one runs, which then no
  // longer does; a failure is logged with `errorLabel` and keeps it running.
  bool endTransaction(const char* verb, const char* errorLabel);
  bool runSchemaSql(const std::optional<std::string>& sql);
  bool createTrigger(const char* event, const Value& trigger, const Value& table, int premise,
                     const Value& control);
  void bindParams(sqlite3_stmt* statement, const Value& params);
  sqlite3_stmt* prepare(const std::string& sql);

  sqlite3* database_ = nullptr;
  std::unique_ptr<DateFormatter> formatter_;
  bool isOpen_ = false;
  bool isTransaction_ = false;
  std::string dataFilePath_;
};

}  // namespace kelvo
