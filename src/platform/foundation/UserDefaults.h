// The user's defaults: a dictionary kept as an XML property list. Changes
// are written once per turn of the main run loop (temporary file and
// rename), however many there were, so a process killed loses at most the
// sets of the turn it was in and the write still on its way. The turn's end
// turns the defaults into the file's bytes; a writer thread of their own
// puts them on disk, so the main thread never waits for the disk, and
// bytes a newer turn made replace those not written yet. `synchronize`
// (which the application's code calls after its sets, as on the phone)
// joins that one write; `writeNow` writes at once, after or in place of
// what is on its way (on entering the background and before terminating).
// `standardUserDefaults()` is the shared instance at
// Library/Preferences/<bundle identifier>.plist, read on first use.
// Thread-safe: every member locks the instance's mutex.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class UserDefaults : public std::enable_shared_from_this<UserDefaults> {
 public:
  static std::shared_ptr<UserDefaults> standardUserDefaults();
  // Writes what the shared instance has not written yet, as a process ending
  // normally would, and drops it; the next standardUserDefaults() reads the
  // file again.
  static void resetStandardUserDefaultsForTesting();
  // Waits until the writer thread has written what was handed to it.
  static void waitForWritesForTesting();

  // Reads the defaults stored at `path`. A missing file starts empty. A file
  // that cannot be read as a dictionary is reported on stderr and moved aside
  // to "<path>.corrupt" (never deleted), and the defaults start empty. A
  // value the file holds that cannot be written back is dropped (reported on
  // stderr), so that later changes can be saved.
  explicit UserDefaults(std::string path);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  const std::string& path() const { return path_; }

  // The stored value, else the registered default, else null.
  Value objectForKey(const std::string& key) const;
  // Stores `value` (null removes the key); the file follows at the end of the
  // run loop's turn. A `value`
  // with no property-list form (a null inside it, a NUL in a string...) is
  // refused with a line on stderr; nothing changes then.
  void setObject(const Value& value, const std::string& key);
  void removeObjectForKey(const std::string& key);
  // Whether a value is stored for `key`; registered defaults do not count.
  bool hasObjectForKey(const std::string& key) const;

  // Conversions follow the platform's: a number gives its text; a string its
  // leading number ("12abc" -> 12) or, for bools, true when it starts with
  // Y, y, T, t or a digit 1-9 ("YES", "true", "1"). Absent or unconvertible
  // gives empty, 0 or false.
  std::optional<std::string> stringForKey(const std::string& key) const;
  // Reals are truncated toward zero; out-of-range values are clamped.
  std::int64_t integerForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  // The value only when it is a dictionary (a date is not) or an array; else null.
  Value dictionaryForKey(const std::string& key) const;
  Value arrayForKey(const std::string& key) const;
  // The bytes only when the value is data.
  std::optional<Bytes> dataForKey(const std::string& key) const;

  void setInteger(std::int64_t value, const std::string& key);
  void setBool(bool value, const std::string& key);
  void setDouble(double value, const std::string& key);
  void setString(const std::string& value, const std::string& key);

  // Values used where a key has no stored value. Kept in memory only; a later
  // registration replaces the earlier one key by key.
  // Throws kelvo::Exception (NSInvalidArgumentException) unless `defaults` is an object.
  void registerDefaults(const Value& defaults);

  // The changes not written yet (also after a write that failed) reach the
  // file at the end of this turn of the main run loop, with every other
  // change of the turn: a start-up that saves after each of its sets
  // writes the file once, not once per set. False when the defaults cannot
  // be written at all.
  bool synchronize();
  // Writes the changes not written yet now and says whether the file holds
  // every change.
  bool writeNow();

  // The registered defaults overlaid with the stored values.
  Value dictionaryRepresentation() const;

 private:
  void load();
  void keepWritableValues();  // requires mutex_ or construction
  Value lookup(const std::string& key) const;  // requires mutex_
  void store(const std::string& key, const Value* value);
  void scheduleWrite();  // requires mutex_
  void endTurn();
  // The file's bytes for `values`; none (with a line on stderr) when they
  // cannot be made.
  std::optional<Bytes> fileBytes(const Value& values) const;
  // Hands a copy of the values (or, with none, what a failed write left) to
  // the writer thread, which makes the file's bytes from it.
  void handOff(std::unique_ptr<Value> values);
  void writePending();
  bool persist(const Value& values);  // requires writeMutex_
  bool hasPending() const;

  const std::string path_;
  mutable std::mutex mutex_;
  std::unique_ptr<Value> values_;      // guarded by mutex_
  std::unique_ptr<Value> registered_;  // guarded by mutex_
  bool dirty_ = false;                 // guarded by mutex_; changes not yet on disk
  bool writeScheduled_ = false;        // guarded by mutex_; a write waits on the main run loop
  bool writable_ = true;  // set while constructing only; false when a damaged file could not be moved aside

  // Taken in this order after mutex_, when both are held.
  std::mutex writeMutex_;  // held while the file is written
  mutable std::mutex pendingMutex_;
  std::unique_ptr<Value> pending_;  // guarded by pendingMutex_; the newest values not on disk yet
  bool writeQueued_ = false;      // guarded by pendingMutex_; the writer thread has a job to take them
};

}  // namespace kelvo
