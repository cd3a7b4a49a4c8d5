// The demo service's data: records of a kind (e.g. "question", "answer",
// "topic", "floor", "article", "comment", "message", "user", "item", "good")
// keyed by id, each a JSON object; kept in one SQLite file in the sandbox so
// what a person posts is there on the host's next run. Held by the demo
// service; thread-safe: the server's handlers run on its worker threads.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kelvo::demo {

class DemoStore {
 public:
  static constexpr const char* kErrorDomain = "KelvoDemoStoreErrorDomain";
  static constexpr long kOpenError = 1;  // the file cannot be opened or is not a store
  static constexpr long kStartingDataError = 2;  // a starting-data file cannot be read or is not shaped as one

  // What a starting-data record of a kind becomes before it is first
  // written (a password salted), so that the file, its journal and its
  // write-ahead log never hold the record as the data file gives it.
  using Prepare = std::function<void(std::string_view kind, Value& record)>;

  // Opens the store at `path` (empty: a store in memory, gone when closed);
  // a new store is filled from every *.json of `dataDir` in name order (each
  // file: {"kind": [records with an "id"...], ...}), each record through
  // `prepare` when given; a missing `dataDir` fills in nothing. An existing
  // store is opened as it stands, its starting-data files left unread. On a
  // starting-data error nothing is kept and the error names the file.
  static Result<std::unique_ptr<DemoStore>> open(const std::string& path, const std::string& dataDir,
                                                 const Prepare& prepare = nullptr);
  ~DemoStore();
  DemoStore(const DemoStore&) = delete;
  DemoStore& operator=(const DemoStore&) = delete;

  // nullopt when the kind has no record `id`.
  std::optional<Value> get(std::string_view kind, std::string_view id) const;
  // Every record of a kind, oldest first (insertion order; a replaced record
  // keeps its place).
  std::vector<Value> list(std::string_view kind) const;
  // Records of a kind whose top-level field equals `value`, oldest first.
  // Scalars compare as text: the number 7001 equals the text "7001".
  std::vector<Value> where(std::string_view kind, std::string_view field, const Value& value) const;
  // What newest() keeps of a kind's records and which page of them.
  // Fields compare as the record holds them: a text to a text, a number to a
  // number.
  struct Query {
    // Each field holds exactly its value.
    std::vector<std::pair<std::string, Value>> equal = {};
    // No field holds its value (an absent field holds none).
    std::vector<std::pair<std::string, Value>> notEqual = {};
    // Each field is a number above 0.
    std::vector<std::string> positive = {};
    // No field is a number above 0.
    std::vector<std::string> notPositive = {};
    // When not empty: the fields of at least one group each hold their value.
    std::vector<std::vector<std::pair<std::string, Value>>> anyOf = {};
    // Words looked for: when `words` is set, the text field `textField`
    // holds each of them (ASCII letters in either case), or one of the texts
    // of the list field `keywordsField` occurs in `text`.
    struct Words {
      std::string textField;
      std::string keywordsField;
      std::string text;
      std::vector<std::string> words;
    };
    std::optional<Words> words = {};
    // The page: from `offset`, at most `limit` records (0: to the end).
    long long offset = 0;
    long long limit = 0;
  };
  // The records of a kind `query` keeps, newest first by their "submitTime"
  // (of one time, the one stored later first), the page it asks for. Runs in
  // the database over indexed fields: the page is chosen from an index of
  // them ("submitTime", "grade", "course", "type", "awardPibbet",
  // "answerNum", "uId"; "expiresAt" is indexed too), and no record outside the page is read (words are
  // looked for in the records themselves).
  std::vector<Value> newest(std::string_view kind, const Query& query) const;

  // Inserts or replaces. A write the database refuses (a full disk, a store
  // another process keeps busy too long) throws std::runtime_error, so a
  // request never answers as though it were kept; within a Hold, everything
  // the hold wrote is then taken back.
  void put(std::string_view kind, std::string_view id, const Value& record);
  // Whether there was such a record; throws as put() does.
  bool remove(std::string_view kind, std::string_view id);
  // Removes the records of a kind whose top-level field holds `value` (as
  // newest() compares), all but the record `keptId`; how many went. Throws
  // as put() does.
  std::size_t removeWhere(std::string_view kind, std::string_view field, const Value& value,
                          std::string_view keptId = {});
  // Removes the records of a kind whose top-level number field is `now` or
  // earlier, or which lack it; how many went. With an indexed field
  // ("expiresAt"), only those are read. Throws as put() does.
  std::size_t removeEnded(std::string_view kind, std::string_view field, long long now);
  // A fresh numeric id for a kind, above every id of the starting data or made so far
  // (removed ones included).
  std::string nextId(std::string_view kind);

  // Who follows whom, kept beside the records. A fresh store (or one from
  // before relations were kept) takes the "following" id arrays of its
  // "user" records as the starting relations.
  // Whether `follower` did not follow `followee` before.
  bool follow(std::string_view follower, std::string_view followee);
  // Whether `follower` followed `followee`.
  bool unfollow(std::string_view follower, std::string_view followee);
  // The ids `userId` follows, and the ids that follow `userId`, in the
  // order the follows were made.
  std::vector<std::string> following(std::string_view userId) const;
  std::vector<std::string> followers(std::string_view userId) const;

  // Files posted to the service (pictures, voices), by name; `data` is any bytes.
  struct File {
    std::string contentType;
    std::string data;
  };
  void putFile(std::string_view name, const File& file);
  std::optional<File> file(std::string_view name) const;

  // Holds the store for a read-modify-write across several calls on this
  // thread (a balance taken and a question added), and writes them in one
  // transaction when the last nested hold ends. Other threads wait, and so
  // does another process on the same file. A hold left by an exception (a
  // reply that cannot be written, a refused write) takes back everything
  // written under it. Throws std::runtime_error when the store cannot be
  // had for writing.
  class Hold {
   public:
    explicit Hold(DemoStore& store);
    ~Hold() noexcept(false);
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    DemoStore& store_;
  };

  // How long a write waits for another process that has the file.
  static constexpr int kBusyWaitMilliseconds = 10000;

  // A record's id as the store keys it: a text as it stands, a number
  // written out ("7001"); empty for anything else.
  static std::string keyOf(const Value& id);

 private:
  explicit DemoStore(sqlite3* db);
  Result<void> loadStartingData(const std::string& dataDir, const Prepare& prepare);
  bool exec(const char* sql) const;
  // Runs a write statement; throws std::runtime_error naming `what` when the
  // database refuses it.
  void write(sqlite3_stmt* statement, std::string_view what);
  // Gives the records table the columns the lists filter by when it lacks
  // them (a store of an older run).
  Result<void> keepFieldColumns();
  // Makes the relation table when the store has none, filled from the
  // users' "following" arrays.
  Result<void> keepRelations();
  std::vector<std::string> relatedIds(const char* sql, std::string_view userId) const;
  // Runs the relation statement `sql` with two texts; whether it changed a row.
  bool changesRows(const char* sql, std::string_view first, std::string_view second);
  // The statement of `sql` (a literal), compiled on first use and kept;
  // null when it does not compile. Called with the mutex held.
  sqlite3_stmt* prepared(const char* sql) const;

  sqlite3* db_;
  // Guards db_, statements_ and depth_.
  mutable std::recursive_mutex mutex_;
  mutable std::unordered_map<std::string_view, sqlite3_stmt*> statements_;
  int depth_ = 0;
  // Exceptions in flight when the outermost hold began.
  int exceptionsAtHold_ = 0;
};

}  // namespace kelvo::demo
