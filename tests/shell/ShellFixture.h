// What the shell's screen tests share: a copy of the application bundle
// with some lists replaced or pictures added (made the main bundle before
// anything reads it), and small registered screens standing in for the
// tab screens other subsystems will provide.
#pragma once

#include <map>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/Geometry.h"

namespace kelvo::testing {

// Copies the built bundle into the test's sandbox, writes `lists` (name ->
// property list) and `pictures` (name -> PNG of that size) into it and makes
// it the main bundle. Call first in a test, before any bundle read.
void useFixtureBundle(const std::map<std::string, Value>& lists, const std::map<std::string, CGSize>& pictures = {});

// Registers plain base screens under the tab screen names the fixture lists
// use ("MainContainerViewController", "HomePageViewController",
// "FindingViewController", "UserViewController").
void registerTabStandIns();

// Every library's registrations the shell's screens need: the shell, the
// daily, settings and web screens, and the stand-ins.
void registerScreensForTesting();

// Lets the main window a test built go, with the screens in it (the next
// test builds its own), stops the message count's polling they started, and
// runs out the work their closing queued: for the teardown of a fixture that
// builds the main window, once it has let go of the screens it holds (a
// screen kept goes on loading its page).
void endMainWindow();

// The five-entry bar of the bundle (question list, study, the centre
// question button, finding, user) as a list value.
Value standardTabList();

}  // namespace kelvo::testing
