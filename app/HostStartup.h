// The launch steps the client host runs, in the application's start-up order,
// as far as the client has them: the logger's observers, the user-defaults
// handler, auto-login (a stored account, else the demo account), the unified
// settings fetch, the silent version check and the server time. Main thread.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace kelvo::host {

struct DemoAccount {
  std::string account;
  std::string password;
};

// Called after each step with its name ("logger", "user-defaults", "login",
// "settings", "version-check", "server-time").
using StepHandler = std::function<void(const std::string& step)>;

// Runs the steps, pumping the main run loop until each request has answered
// (at most `timeoutSeconds` each), then writes who is logged in and what the
// settings say to `out`. Returns false when nobody is logged in at the end.
bool runStartup(std::ostream& out, const DemoAccount& demo, double timeoutSeconds,
                const StepHandler& afterStep = nullptr);

}  // namespace kelvo::host
