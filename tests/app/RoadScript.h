// What a road script (tests/support/demo/*.script) says its road must do,
// in comment lines the host skips:
//   #expect request METHOD PATH   the demo received this method and path
//   #expect upload METHOD PATH FILE
//                                 the demo received there a picture (the
//                                 part "file") of what FILE shows (its
//                                 centred square when the upload is square;
//                                 a path from the checkout root)
//   #expect shows TEXT            the last screen shows TEXT
//   #expect hides TEXT            the last screen does not show TEXT
//   #expect prints TEXT           the host printed a line holding TEXT (a
//                                 hand-over to another application)
//   #expect pasteboard TEXT       the phone's pasteboard holds TEXT at the
//                                 end (a copy)
//   #args FLAGS...                host flags for the road (paths from the
//                                 checkout root)
//   #before NAME.script           a launch before the road's, on the same
//                                 sandbox, running that script (for what a
//                                 second or third start shows)
//   #known-gap WHY                the road meets the demo's missing replies
//                                 (a request with no reply, an error page
//                                 after it): expected, and only that
// and what no road may show on any screen: a network error's text or page,
// or a reply's raw body.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace kelvo::testing {

struct RoadExpectations {
  struct Request {
    std::string method;
    std::string path;
  };
  std::vector<Request> requests;
  struct Upload {
    Request request;
    std::string picture;
  };
  std::vector<Upload> uploads;
  std::vector<std::string> shows;
  std::vector<std::string> hides;
  std::vector<std::string> prints;
  std::optional<std::string> pasteboard;
  std::vector<std::string> args;
  std::vector<std::string> before;
  std::optional<std::string> knownGap;
};

// The expectations of a script's text; a "#expect" of an unknown kind, or
// one without what it expects, is an error naming its line (a typo would
// otherwise expect nothing).
Result<RoadExpectations> readRoadExpectations(const std::string& script);

// The lines of `shown` (a screen dump, a page's text) that no road may
// show: a network error's text, a sign of a raw reply body.
std::vector<std::string> brokenRoadTexts(const std::string& shown);

// The lines of a screen dump where an alert or a toast tells of a failure
// (a registration refused, a picture that could not be shown): a road that
// ends on one has not done what it set out to.
std::vector<std::string> failureNotices(const std::string& dump);

}  // namespace kelvo::testing
