#include "question/cells/WebAnswerTableViewCell.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/data/CollectionExtension.h"
#include "foundation/log/KXLog.h"
#include "kit/text/KXRemixView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWebView.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "question/cells/AnswerTableViewCellDelegate.h"
#include "question/cells/WebAnswerTableViewCellDelegate.h"

namespace kelvo {
namespace {

// The bundle's page frame `name`.html as text; empty when it cannot be read.
const std::string& pageFrame(const char* name) {
  static const auto read = [](const char* n) {
    auto text = Files::readText(Bundle::mainBundle()->pathForResource(n, "html"));
    if (!text) KXLog("WebAnswerTableViewCell: no %s.html in the bundle", n);
    return text ? *text : std::string();
  };
  static const std::string pre = read("pre");
  static const std::string pro = read("pro");
  return std::string_view(name) == "pre" ? pre : pro;
}

// One code point of UTF-8 `text` at `at`, with fullwidth ASCII forms read as
// their ASCII letters (the server writes the tag either way); advances `at`.
char32_t nextNarrowed(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  char32_t c = byte(at);
  std::size_t length = 1;
  if (c >= 0xF0 && at + 3 < text.size()) {
    c = ((c & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) | (byte(at + 3) & 0x3F);
    length = 4;
  } else if (c >= 0xE0 && at + 2 < text.size()) {
    c = ((c & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
    length = 3;
  } else if (c >= 0xC0 && at + 1 < text.size()) {
    c = ((c & 0x1F) << 6) | (byte(at + 1) & 0x3F);
    length = 2;
  }
  at += length;
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
  return c;
}

// Every "<blank/>" (fullwidth forms too) written "<blank></blank>", so that
// the page's parser does not take it for an opening tag that swallows the
// rest of the answer.
std::string openBlanks(const std::string& text) {
  static constexpr std::string_view kTag = "<blank/>";
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t probe = at;
    std::size_t matched = 0;
    while (matched < kTag.size() && probe < text.size() &&
           nextNarrowed(text, probe) == static_cast<char32_t>(kTag[matched])) {
      ++matched;
    }
    if (matched == kTag.size()) {
      out += "<blank></blank>";
      at = probe;
    } else {
      std::size_t next = at;
      nextNarrowed(text, next);
      out.append(text, at, next - at);
      at = next;
    }
  }
  return out;
}

// `text` as a JSON string that can stand inside a script element (text
// that is not UTF-8 has its bad bytes replaced).
std::string scriptString(const std::string& text) {
  const std::string json = Value(text).dump(-1, ' ', false, Value::error_handler_t::replace);
  std::string out;
  out.reserve(json.size());
  CollectionExtension::ScriptJsonSink(out).append(json.data(), json.size());
  return out;
}

}  // namespace

void WebAnswerTableViewCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    (void)owner;
    auto cell = make<WebAnswerTableViewCell>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 160),
                                             UITableViewCellStyle::Default, std::string(kNibName));
    buildInterface(cell);
    return {cell};
  });
}

WebAnswerTableViewCell::~WebAnswerTableViewCell() {
  if (webView_) webView_->setDelegate(nullptr);
}

void WebAnswerTableViewCell::awakeFromNib() {
  AnswerTableViewCell::awakeFromNib();
  labelAnswerContent->setHidden(true);
  webView_ = makePageView(CGRectMake(40, kTextTop, screenWidth() - kTextInset, 21),
                          std::dynamic_pointer_cast<WebAnswerTableViewCell>(UIView::self()));
  viewMain->addSubview(webView_);
  contentView()->setClipsToBounds(true);
  isContentLoadFinished_ = false;
}

std::shared_ptr<UIWebView> WebAnswerTableViewCell::makePageView(CGRect frame,
                                                               const std::shared_ptr<UIWebViewDelegate>& delegate) {
  auto view = UIWebView::create(frame);
  view->setDelegate(delegate);
  view->setDataDetectorTypes(UIDataDetectorTypeNone);
  view->scrollView()->setBounces(false);
  view->setOpaque(false);
  view->setWebViewOpaque(false);
  view->setBackgroundColor(UIColor::clearColor());
  return view;
}

bool WebAnswerTableViewCell::isLoadedReport(const NSURLRequest& request) {
  const std::string& url = request.URL;
  return url.substr(0, url.find(':')) == kLoadedScheme;
}

std::string WebAnswerTableViewCell::pageWithAnswerText(const std::string& text) {
  return pageFrame("pre") + scriptString(openBlanks(text)) + pageFrame("pro");
}

void WebAnswerTableViewCell::setUserAnswer(const std::shared_ptr<ViewingAnswer>& answer, bool applyForBest,
                                           bool audioEnabled) {
  if (isContentLoadFinished_) return;
  AnswerTableViewCell::setUserAnswer(answer, applyForBest, audioEnabled);
  labelAnswerContent->setHidden(true);
  CGRect page = webView_->frame();
  page.origin.y = labelAnswerContent->frame().origin.y;
  webView_->setFrame(page);
  const auto userAnswer = answer ? answer->userAnswer() : nullptr;
  const std::string text =
      userAnswer && userAnswer->content && userAnswer->content->text ? *userAnswer->content->text : std::string();
  webView_->loadHTMLString(pageWithAnswerText(text), "file://" + Bundle::mainBundle()->bundlePath() + "/");
  height_ = frame().size.height;
}

bool WebAnswerTableViewCell::webView(UIWebView& webView, const NSURLRequest& request,
                                     UIWebViewNavigationType navigationType) {
  (void)webView;
  (void)navigationType;
  if (isLoadedReport(request)) {
    resizeWebViewFrame();
    return false;
  }
  return true;
}

void WebAnswerTableViewCell::resizeWebViewFrame() {
  const std::string measured = webView_->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight");
  CGRect page = webView_->frame();
  page.size.height = std::strtod(measured.c_str(), nullptr);
  webView_->setFrame(page);
  height_ = layoutBelow(webView_, false, false);
  finishLoadCallBack();
}

void WebAnswerTableViewCell::finishLoadCallBack() {
  // Measured before the report: the screen reloads its table from it and
  // configures this row again, which must then change nothing.
  isContentLoadFinished_ = true;
  auto self = UIView::self();
  if (auto d = std::dynamic_pointer_cast<WebAnswerTableViewCellDelegate>(delegate())) {
    d->webAnswerTableViewCell(*this, height_);
  }
}

std::shared_ptr<UIView> WebAnswerTableViewCell::hitTest(CGPoint point, UIEvent* event) {
  return AnswerTableViewCell::hitTest(point, event) ? UIView::self() : nullptr;
}

}  // namespace kelvo
