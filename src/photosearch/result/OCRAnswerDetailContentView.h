// One answer page: a web view showing an answer's HTML with the bundle's
// folder as its base, so that the page's relative references reach the
// bundle's files. Transparent and without data detection. The list and the
// full-screen pager each make their own pages of one answer. Main thread
// only.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIWebView.h"

namespace kelvo {

class OCRAnswerDetailContentView : public UIWebView {
 public:
  static std::shared_ptr<OCRAnswerDetailContentView> create(CGRect frame = CGRectZero) {
    return make<OCRAnswerDetailContentView>(frame);
  }

  const std::string& content() const { return content_; }
  // A different page is kept and loaded; the same one again does nothing.
  void setContent(const std::string& content);

  // Whether an answer page may load `request`: the page URL handler's
  // answer-page filter decides (a "kx://" command is run there instead).
  static bool shouldLoadAnswerRequest(const NSURLRequest& request, UIWebView& webView);

  void initWithFrame(CGRect frame) override;

 private:
  std::string content_;
};

}  // namespace kelvo
