#include "shell/base/BaseViewController.h"

#include <utility>

namespace kelvo {
namespace {

struct ScreenNames {
  std::string current;
  std::string source;
};

ScreenNames& screenNames() {
  static ScreenNames names;
  return names;
}

}  // namespace

BaseViewController::BaseViewController(std::string nibName) : UIViewController(std::move(nibName)) {}

BaseViewController::~BaseViewController() = default;

void BaseViewController::setCurrentViewControllerName(std::string name) { screenNames().current = std::move(name); }

void BaseViewController::setSourceViewControllerName(std::string name) { screenNames().source = std::move(name); }

std::string BaseViewController::getCurrentViewControllerName() { return screenNames().current; }

std::string BaseViewController::getSourceViewControllerName() { return screenNames().source; }

}  // namespace kelvo
