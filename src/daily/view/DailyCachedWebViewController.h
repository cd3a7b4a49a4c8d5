// The page container of the cached daily article: the client's hybrid page
// controller with the cached daily web view, starting on the bundle's blank
// "startpage.html" (the article loads when its screen asks), without a
// loading bar; a tap on its reload view loads the failed request again, not
// the start page. Held by its screen as a child; main thread.
#pragma once

#include <memory>
#include <string>

#include "web/hybrid/KXHybridViewController.h"

namespace kelvo {

class DailyCachedWebView;

class DailyCachedWebViewController : public KXHybridViewController {
 public:
  static constexpr const char* kStartPage = "startpage.html";

  DailyCachedWebViewController();

  std::shared_ptr<DailyCachedWebView> dailyWebView() const;

  void viewDidLoad() override;

 protected:
  void reloadWebview() override;
};

}  // namespace kelvo
