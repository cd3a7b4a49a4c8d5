// The parts of an automatic event rule: the event to log, the hooked method
// with its judge, the condition maps that choose the event of a call, and
// the two rule kinds (one hooked method; a timed pair of start and end
// methods). Built by UMSAopLoader at start-up on the main thread; the hooks
// run on the thread of the hooked call.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/aop/UMSAopJudge.h"

namespace kelvo {

// An event to log: id and label, both the given id.
struct UMSAopEvent {
  static UMSAopEvent eventWithId(const std::string& eventId) { return {eventId, eventId}; }
  std::string eventId;
  std::string eventLabel;
};

// One hooked method and its condition.
class UMSAopTarget {
 public:
  static constexpr std::uint64_t kBefore = 0;
  static constexpr std::uint64_t kAfter = 1;
  using Block = std::function<void(Invocation& invocation)>;

  // insertAspectUsingUMSBlock:: installs `block`, run only when the judge
  // holds (never with a null judge), before the method for type 0 and
  // after it for type 1; any other type, or a name that is no class,
  // installs nothing. Throws "aop invalid selector" as AopManager does.
  void insertAspectUsingUMSBlock(Block block) const;

  std::string clazz;
  std::string selector;
  std::shared_ptr<UMSAopJudge> judge;
  std::uint64_t type = kAfter;
};

// Chooses the event of a hooked call, if any.
class UMSAopConditionMap {
 public:
  virtual ~UMSAopConditionMap() = default;
  virtual std::optional<UMSAopEvent> getEventForInvocation(const Invocation& invocation) const = 0;
};

// One conditional event.
struct UMSAopCondition {
  UMSAopEvent event;
  std::shared_ptr<UMSAopJudge> judge;
};

// Gives its one event for every call.
class UMSAopTautologyCondition : public UMSAopConditionMap {
 public:
  explicit UMSAopTautologyCondition(UMSAopEvent event) : event(std::move(event)) {}
  std::optional<UMSAopEvent> getEventForInvocation(const Invocation& invocation) const override;
  UMSAopEvent event;
};

// Gives the event of the first condition whose judge holds; none when none does.
class UMSAopCommonConditionMap : public UMSAopConditionMap {
 public:
  std::optional<UMSAopEvent> getEventForInvocation(const Invocation& invocation) const override;
  std::vector<UMSAopCondition> conditions;
};

// A rule: its condition map, and startUMS, which installs its hooks.
class UMSAopAbstractObject {
 public:
  virtual ~UMSAopAbstractObject() = default;
  virtual void startUMS() {}
  std::shared_ptr<UMSAopConditionMap> condition;
};

// A rule with one hooked method: each call logs the event its condition map
// gives (nothing when it gives none).
class UMSAopCommonObject : public UMSAopAbstractObject {
 public:
  void startUMS() override;
  std::shared_ptr<UMSAopTarget> target;
};

// A timed rule: a start call stores the time in the rule's one slot; the next
// end call logs the time since then (ms) and empties the slot. An end with an
// empty slot logs nothing; a second start restarts the measurement.
class UMSAopTimeKeeperObject : public UMSAopAbstractObject {
 public:
  void startUMS() override;
  std::shared_ptr<UMSAopTarget> startTarget;
  std::shared_ptr<UMSAopTarget> endTarget;

 private:
  // Shared with the installed hooks, which outlive the rule object.
  std::shared_ptr<std::atomic<std::int64_t>> startSlot_ = std::make_shared<std::atomic<std::int64_t>>(0);
};

}  // namespace kelvo
