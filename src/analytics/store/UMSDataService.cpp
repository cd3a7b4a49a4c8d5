#include "analytics/store/UMSDataService.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

struct StoreQueue {
  using Batch = std::vector<std::pair<std::string, UMSDataService::Change>>;

  SerialQueue queue{"analytics.store"};
  std::mutex mutex;
  // The changes handed in and not yet on the queue, in arrival order.
  Batch pending;                              // guarded by mutex
  bool handOverPosted = false;                // guarded by mutex
  std::map<std::string, std::int64_t> saves;  // guarded by mutex

  static StoreQueue& shared() {
    // Never destroyed: crash handlers and late writes may still reach it.
    static StoreQueue* queue = new StoreQueue();
    return *queue;
  }

  Batch takePending() {
    Batch batch;
    std::lock_guard lock(mutex);
    batch.swap(pending);
    handOverPosted = false;
    return batch;
  }

  // Everything pending at once, on the queue: each array is read once,
  // changed by all its changes in order, and saved once.
  static void apply(Batch& batch) {
    std::vector<std::string> order;
    std::map<std::string, Value> arrays;
    for (auto& [key, change] : batch) {
      auto found = arrays.find(key);
      if (found == arrays.end()) {
        order.push_back(key);
        found = arrays.emplace(key, UMSDataService::getSaveArray(key)).first;
      }
      change(found->second);
    }
    for (const auto& key : order) UMSDataService::saveDataArray(arrays[key], key);
  }

  // One queue job for everything pending.
  void handOver() {
    Batch batch = takePending();
    if (batch.empty()) return;
    queue.async([batch = std::move(batch)]() mutable { apply(batch); });
  }
};

}  // namespace

UMSDataService::UMSDataService(std::string key) : key_(std::move(key)) {}
UMSDataService::~UMSDataService() = default;

Value UMSDataService::getSaveArray(const std::string& key) {
  Value stored = UserDefaults::standardUserDefaults()->arrayForKey(key);
  return stored.is_array() ? stored : Value::array();
}

void UMSDataService::saveDataArray(const Value& array, const std::string& key) {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setObject(array, key);
  defaults->synchronize();
  auto& shared = StoreQueue::shared();
  std::lock_guard lock(shared.mutex);
  ++shared.saves[key];
}

void UMSDataService::cleanDataArray(const std::string& key) {
  runOnStoreQueue([&key] { saveDataArray(Value::array(), key); });
}

void UMSDataService::runOnStoreQueue(const std::function<void()>& job) {
  auto& shared = StoreQueue::shared();
  // A job of the queue itself (a crash report while a store job runs) is
  // already where it belongs.
  if (shared.queue.isCurrent()) {
    job();
    return;
  }
  // The changes handed in go first, in the same queue block: on an idle
  // queue the block runs right here, with no hand-over to a worker and back.
  shared.queue.sync([&shared, &job] {
    StoreQueue::Batch batch = shared.takePending();
    if (!batch.empty()) StoreQueue::apply(batch);
    job();
  });
}

bool UMSDataService::isOnStoreQueue() { return StoreQueue::shared().queue.isCurrent(); }

void UMSDataService::flushForTesting() {
  runOnStoreQueue([] {});
}

std::int64_t UMSDataService::savesForTesting(const std::string& key) {
  auto& shared = StoreQueue::shared();
  std::lock_guard lock(shared.mutex);
  const auto found = shared.saves.find(key);
  return found == shared.saves.end() ? 0 : found->second;
}

void UMSDataService::enqueueChange(Change change) {
  auto& shared = StoreQueue::shared();
  bool post = false;
  {
    std::lock_guard lock(shared.mutex);
    shared.pending.emplace_back(key_, std::move(change));
    post = !std::exchange(shared.handOverPosted, true);
  }
  // The hand-over waits for the end of this turn, so that a burst of records
  // costs one save of the array rather than one per record.
  if (post) RunLoop::main().post([] { StoreQueue::shared().handOver(); });
}

Value UMSDataService::readArray() const {
  Value array;
  runOnStoreQueue([&] { array = getSaveArray(key_); });
  return array;
}

void UMSDataService::loadAndResave() {
  runOnStoreQueue([this] { saveDataArray(getSaveArray(key_), key_); });
}

Value UMSDataService::readForPost(const Value& defaults) {
  Value array = readArray();
  sentCount_ = array.size();
  fillMissing(array, defaults);
  return array;
}

void UMSDataService::removeSent() {
  const std::size_t sent = std::exchange(sentCount_, 0);
  runOnStoreQueue([&] {
    Value array = getSaveArray(key_);
    const auto drop = static_cast<std::ptrdiff_t>(std::min(sent, array.size()));
    array.erase(array.begin(), array.begin() + drop);
    saveDataArray(array, key_);
  });
}

void UMSDataService::fillMissing(Value& array, const Value& defaults) {
  for (Value& record : array) {
    if (!record.is_object()) continue;
    for (const auto& [key, value] : defaults.items()) {
      if (!record.contains(key)) record[key] = value;
    }
  }
}

}  // namespace kelvo
