// The base of the analytics record stores: each store keeps one array of
// ready-to-send records in user defaults under its short key. Every write,
// read and clear of every store runs on one serial store queue, so no two
// jobs change one array at once. The changes of one turn of the main run
// loop reach each array together, in one read and one save, however many
// records came in. Stores are process-wide singletons; the add operations
// are called on the main thread, reads and clears wait for the queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class UMSDataService {
 public:
  // A change of one store's array, run on the store queue.
  using Change = std::function<void(Value& array)>;

  explicit UMSDataService(std::string key);
  virtual ~UMSDataService();
  UMSDataService(const UMSDataService&) = delete;
  UMSDataService& operator=(const UMSDataService&) = delete;

  const std::string& key() const { return key_; }

  // getSaveArray:: a copy of the array stored under `key`; an empty array
  // when there is none (or the stored value is not an array).
  // Requires: on the store queue.
  static Value getSaveArray(const std::string& key);
  // saveDataArray:key:: stores the array and asks user defaults to save.
  // Requires: on the store queue.
  static void saveDataArray(const Value& array, const std::string& key);
  // cleanDataArray:: stores an empty array under the key (through the queue).
  void cleanDataArray(const std::string& key);
  // Clears the store's own key; the base clears nothing.
  virtual void cleanData() {}

  // Runs `job` on the store queue after every change handed in before it,
  // and waits for it (at once when called on the queue).
  static void runOnStoreQueue(const std::function<void()>& job);
  static bool isOnStoreQueue();
  // Hands the changes of this turn to the store queue now instead of at the
  // end of the turn, and waits until they are stored.
  static void flushForTesting();
  // How many times the array under `key` was saved in this process.
  static std::int64_t savesForTesting(const std::string& key);

 protected:
  // Reads the store's array, runs `change` on it and saves it: on the store
  // queue, together with the other changes of this turn of the main run loop.
  void enqueueChange(Change change);
  // Reads the store's own array, with the changes handed in before.
  Value readArray() const;
  // The store's array made anew when it is absent or not an array, and saved
  // back (the start of every store).
  void loadAndResave();
  // The array for a payload: read through the queue, each record given the
  // values of `defaults` for the keys it lacks (not written back). The
  // number of records read is kept as the ones a later removeSent drops.
  // Main thread.
  Value readForPost(const Value& defaults);
  // Removes the records the last readForPost gave out, and only those:
  // records stored since stay. Main thread.
  void removeSent();
  // Gives each record of `array` the values of `defaults` for its missing keys.
  static void fillMissing(Value& array, const Value& defaults);

 private:
  const std::string key_;
  std::size_t sentCount_ = 0;
};

}  // namespace kelvo
