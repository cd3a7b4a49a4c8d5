// A view controller for the controller tests that writes each life-cycle
// call it hears ("A.willAppear", "A.didDisappear", "A.viewDidLoad", ...)
// into a log shared with the other controllers of the test, so that the
// order across controllers can be checked.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/UIViewController.h"

namespace kelvo::testing {

using CallLog = std::vector<std::string>;

class LoggingController : public UIViewController {
 public:
  LoggingController(std::string name, std::shared_ptr<CallLog> log, std::string nibName = {})
      : UIViewController(std::move(nibName)), name_(std::move(name)), log_(std::move(log)) {}

  // Also log will/didMoveToParentViewController ("A.willMove(parent)",
  // "A.didMove(nil)").
  bool logsContainment = false;

  void loadView() override {
    ++loadViewCount;
    UIViewController::loadView();
  }
  void viewDidLoad() override { add("viewDidLoad"); }
  void viewWillAppear(bool) override { add("willAppear"); }
  void viewDidAppear(bool) override { add("didAppear"); }
  void viewWillDisappear(bool) override { add("willDisappear"); }
  void viewDidDisappear(bool) override { add("didDisappear"); }
  void didReceiveMemoryWarning() override { add("memoryWarning"); }
  void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override {
    if (logsContainment) add(parent ? "willMove(parent)" : "willMove(nil)");
  }
  void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override {
    if (logsContainment) add(parent ? "didMove(parent)" : "didMove(nil)");
  }

  const std::string& name() const { return name_; }
  int loadViewCount = 0;

 private:
  void add(const std::string& call) { log_->push_back(name_ + "." + call); }

  std::string name_;
  std::shared_ptr<CallLog> log_;
};

inline std::shared_ptr<LoggingController> makeController(const std::string& name, const std::shared_ptr<CallLog>& log) {
  return std::make_shared<LoggingController>(name, log);
}

}  // namespace kelvo::testing
