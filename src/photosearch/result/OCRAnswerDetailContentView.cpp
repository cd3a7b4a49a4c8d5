/*
 * Sets up a transparent answer page and loads its HTML with the bundle folder as the base URL.
 * shouldLoadAnswerRequest hands each request, together with this web view, to the shared web view
 * manager, whose answer decides the load.
 */
#include "photosearch/result/OCRAnswerDetailContentView.h"

#include "platform/foundation/Bundle.h"
#include "platform/uikit/UIColor.h"
#include "web/WebViewManager.h"

namespace kelvo {

void OCRAnswerDetailContentView::initWithFrame(CGRect frame) {
  UIWebView::initWithFrame(frame);
  setDataDetectorTypes(UIDataDetectorTypeNone);
  setBackgroundColor(UIColor::clearColor());
  setOpaque(false);
  setWebViewOpaque(false);
}

void OCRAnswerDetailContentView::setContent(const std::string& content) {
  // Identical HTML is skipped, so setting the same content again does not reload the page.
  if (content == content_) return;
  content_ = content;
  // The trailing '/' makes the base a folder, so relative references resolve inside the bundle.
  loadHTMLString(content_, "file://" + Bundle::mainBundle()->bundlePath() + "/");
}

bool OCRAnswerDetailContentView::shouldLoadAnswerRequest(const NSURLRequest& request, UIWebView& webView) {
  return WebViewManager::sharedManager()->handleRequestUrl(
      request, std::static_pointer_cast<UIWebView>(webView.shared_from_this()));
}


}  // namespace kelvo
