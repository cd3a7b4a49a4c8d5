// Where the host finds the application bundle and its demo replies, so that a
// build tree can be moved and an installed copy runs from anywhere. Both are
// looked for beside the executable, in the layouts the build makes:
//   <build>/app/kelvo       with <build>/bundle and <build>/demo/manifest.json
//   <prefix>/bin/kelvo      with <prefix>/share/kelvo/bundle and .../demo/manifest.json
// KELVO_BUNDLE names the bundle folder instead (its sibling "demo" folder is
// then tried first for the replies). Free functions.
#pragma once

#include <string>

#include "platform/foundation/Result.h"

namespace kelvo::host {

struct HostData {
  // The bundle folder (holding Info.plist).
  std::string bundle;
  // The demo replies' manifest file; empty when there is none (a host run
  // against real servers needs none).
  std::string demoManifest;
};

// Looks from `executable` (an absolute path); `bundleOverride` is the
// KELVO_BUNDLE value, empty when unset. An error (no bundle) names the
// folders looked in.
Result<HostData> locateHostData(const std::string& executable, const std::string& bundleOverride);

// The absolute path of the running executable.
std::string currentExecutable();

}  // namespace kelvo::host
