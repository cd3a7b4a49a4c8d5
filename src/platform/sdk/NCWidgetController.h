// Stand-in of the Today widget controller. The class exists at run time
// unless a test removes it (as on a system too old to have it); it records
// which widgets were flagged as having content in SdkCallLog. Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class NCWidgetController {
 public:
  // Whether the class exists at run time (NSClassFromString).
  static bool classExists();
  static void setClassExistsForTesting(bool exists);

  static std::shared_ptr<NCWidgetController> widgetController();
  // setHasContent:forWidgetWithBundleIdentifier:.
  void setHasContent(bool hasContent, const std::string& bundleIdentifier);
};

}  // namespace kelvo
