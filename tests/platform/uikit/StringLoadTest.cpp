#include "platform/uikit/webengine/StringLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo::webengine {
namespace {

// Plays a string's events through its bookkeeping and writes down what the
// page does at each: "?N" the engine asks about navigation N, "yesN"/"noN"
// the owner answers it, "wait"/"wait-owner" the wait for the commit runs out
// (while the owner is still deciding, for the second), "commit" the engine
// commits the string, "dropped"/"loading" the wait after the commit runs out
// with the engine no longer loading the document that it never reported
// loaded, or still loading it.
std::vector<std::string> play(const std::vector<std::string>& events) {
  StringLoad load;
  std::vector<std::string> done;
  for (const std::string& e : events) {
    if (e[0] == '?') {
      switch (load.asked(std::stoull(e.substr(1)))) {
        case StringLoad::Ask::kOwner: done.push_back("ask owner"); break;
        case StringLoad::Ask::kUse: done.push_back("use"); break;
        case StringLoad::Ask::kRefuseAndLoadAgain: done.push_back("refuse, load again"); break;
      }
    } else if (e.rfind("yes", 0) == 0 || e.rfind("no", 0) == 0) {
      const bool allow = e[0] == 'y';
      const bool kept = load.answered(std::stoull(e.substr(allow ? 3 : 2)), allow);
      done.push_back(kept ? "kept" : "given up");
    } else if (e == "commit") {
      load.committed();
    } else if (e == "dropped" || e == "loading") {
      switch (load.readWaitEnded(e == "dropped")) {
        case StringLoad::Watch::kWaitMore: done.push_back("wait more"); break;
        case StringLoad::Watch::kLoadAgain: done.push_back("load again"); break;
        case StringLoad::Watch::kLetBe: done.push_back("let be"); break;
      }
    } else {
      switch (load.waitEnded(e == "wait-owner")) {
        case StringLoad::Watch::kWaitMore: done.push_back("wait more"); break;
        case StringLoad::Watch::kLoadAgain: done.push_back("load again"); break;
        case StringLoad::Watch::kLetBe: done.push_back("let be"); break;
      }
    }
  }
  return done;
}

TEST(StringLoad, AsksItsOwnerOnceHoweverOftenTheStringIsLoaded) {
  struct Row {
    const char* name;
    std::vector<std::string> events, expected;
  } rows[] = {
      {"committed at once", {"?1", "yes1"}, {"ask owner", "kept"}},
      // A busy engine that has not committed after the wait loads the
      // string again; its owner, who allowed it, is not asked again (a rich
      // text page refuses a second question for its own page).
      {"stuck, then loaded again",
       {"?1", "yes1", "wait", "?2", "wait", "?3"},
       {"ask owner", "kept", "load again", "use", "load again", "use"}},
      // The owner has not answered yet: the engine was never told it may
      // load, so the string is not stuck.
      {"owner slow to answer",
       {"?1", "wait-owner", "wait-owner", "yes1", "wait", "?2"},
       {"ask owner", "wait more", "wait more", "kept", "load again", "use"}},
      {"refused", {"?1", "no1"}, {"ask owner", "given up"}},
      // The engine asks about the string a second time before a commit: it
      // would fetch the base address in place of the string.
      {"asked twice", {"?1", "yes1", "?2"}, {"ask owner", "kept", "refuse, load again"}},
      // An answer to some other navigation changes nothing of the string's.
      {"another navigation's answer", {"?1", "no7", "yes1"}, {"ask owner", "kept", "kept"}},
      {"loaded four times at most",
       {"?1", "yes1", "wait", "?2", "wait", "?3", "wait", "?4", "wait", "?5"},
       {"ask owner", "kept", "load again", "use", "load again", "use", "load again", "use", "let be", "ask owner"}},
      // Once committed, what the document asks for (its laid-out signal, a
      // link) is its owner's to decide, however often the string loaded.
      {"committed, then the document navigates", {"?1", "yes1", "commit", "?2"}, {"ask owner", "kept", "ask owner"}},
      // A document the engine dropped unread after its commit is loaded
      // again without a second question; one still loading is waited for.
      {"dropped after the commit",
       {"?1", "yes1", "commit", "loading", "dropped", "?2", "commit", "loading"},
       {"ask owner", "kept", "wait more", "load again", "use", "wait more"}},
      // Loads spent before the commit count against those after it.
      {"dropped after the last load",
       {"?1", "yes1", "wait", "?2", "wait", "?3", "wait", "?4", "commit", "dropped"},
       {"ask owner", "kept", "load again", "use", "load again", "use", "load again", "use", "let be"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(play(row.events), row.expected);
  }
}

}  // namespace
}  // namespace kelvo::webengine
