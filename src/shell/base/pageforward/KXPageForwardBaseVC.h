// An optional base for screens that name their own initialiser for the
// page-forward registry: "initWithArgs:", which a subclass offers in the
// screen table. The base's own initWithArgs: makes no screen.
#pragma once

#include <string>

#include "platform/uikit/UIViewController.h"

namespace kelvo {

class KXPageForwardBaseVC : public UIViewController {
 public:
  static constexpr const char* kInitWithArgs = "initWithArgs:";

  static std::string getInitSelector() { return kInitWithArgs; }
  // Registers the base in the screen table with its none-giving
  // initWithArgs:.
  static void registerClass();
};

}  // namespace kelvo
