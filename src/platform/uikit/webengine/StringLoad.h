// A string a page loads (loadHtml, loadData), from the load until the engine
// has loaded it: which of the engine's navigation questions go to the page's
// owner, and when a string that does not commit, or whose committed document
// the engine drops unread, is loaded again over itself. Plain state with no
// engine calls, so that the order of events the engine may produce can be
// played through it.
#pragma once

#include <cstdint>

namespace kelvo::webengine {

class StringLoad {
 public:
  // Loads of one string at most, the first included.
  static constexpr int kLoads = 4;

  enum class Ask {
    // The owner decides: the string's first navigation, or one that is not
    // the string's.
    kOwner,
    // The string loaded again: its owner has allowed it already, and would
    // take a second question for a navigation of its own (a rich-text page
    // lets its own page load once per load it asked for).
    kUse,
    // Asked a second time before anything committed, the engine would fetch
    // the base address in place of the string (a blank or a wrong page):
    // the navigation is refused and the string loaded again.
    kRefuseAndLoadAgain,
  };
  // The engine asks about navigation `id` while the string is pending.
  Ask asked(std::uint64_t id) {
    // The document is the string's: what it asks for is its owner's to decide.
    if (committed_) return Ask::kOwner;
    if (decision_ != 0) return canLoadAgain() ? Ask::kRefuseAndLoadAgain : Ask::kOwner;
    decision_ = id;
    return allowed_ ? Ask::kUse : Ask::kOwner;
  }

  // The owner's answer to navigation `id`. False: the string is given up (a
  // refused string is not loaded again).
  bool answered(std::uint64_t id, bool allow) {
    if (id != decision_) return true;
    allowed_ = allow;
    return allow;
  }

  enum class Watch { kWaitMore, kLoadAgain, kLetBe };
  // The wait for the commit ran out. `ownerDeciding`: the string's
  // navigation still waits for the owner's answer, so the engine has not
  // been told it may load it: not stuck.
  Watch waitEnded(bool ownerDeciding) {
    if (ownerDeciding) return Watch::kWaitMore;
    if (!canLoadAgain()) return Watch::kLetBe;
    ++loads_;
    decision_ = 0;
    return Watch::kLoadAgain;
  }

  // The engine committed the string's document: it is watched now until the
  // engine reports it loaded or failed.
  void committed() { committed_ = true; }
  bool isCommitted() const { return committed_; }

  // The wait after the commit ran out. `dropped`: the engine no longer loads
  // the document although it never reported it loaded or failed (while
  // several pages load at once its process can stall and come back with a
  // freshly committed document forgotten, unread). Such a document is
  // loaded again while loads remain; one still loading is waited for.
  Watch readWaitEnded(bool dropped) {
    if (!dropped) return Watch::kWaitMore;
    if (!canLoadAgain()) return Watch::kLetBe;
    ++loads_;
    decision_ = 0;
    committed_ = false;
    return Watch::kLoadAgain;
  }

  bool canLoadAgain() const { return loads_ < kLoads; }
  // The string's navigation, once the engine asked about it; else 0.
  std::uint64_t decision() const { return decision_; }

 private:
  std::uint64_t decision_ = 0;
  bool allowed_ = false;
  bool committed_ = false;
  int loads_ = 1;
};

}  // namespace kelvo::webengine
