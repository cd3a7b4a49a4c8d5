/*
 * Builds the composer as a navigation controller around one compose screen whose bar buttons
 * finish it as cancelled or sent. A process-wide script holds three things: whether text can be
 * sent, what each composer held when it first appeared, and weak references to the composers on
 * screen. viewDidAppear and viewDidDisappear maintain that on-screen list, and pendingComposer
 * reads it from the newest end. Results reach the delegate only through finishWithResult.
 */
#include "platform/uikit/MFMessageComposeViewController.h"

#include <algorithm>
#include <utility>

#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

// The compose screen's layout in points: the side margin (also the gap below the recipients), the
// recipients line's top, and its least height.
constexpr CGFloat kMargin = 15;
constexpr CGFloat kFirstLineTop = 74;
constexpr CGFloat kLineHeight = 20;

struct ComposerScript {
  bool canSendText = true;
  std::vector<MFMessageComposeViewController::Composed> composed;
  // Composers on screen, in the order they came.
  std::vector<std::weak_ptr<MFMessageComposeViewController>> shown;
};

// One static shared by every composer; resetForTesting replaces it wholesale.
ComposerScript& script() {
  static ComposerScript instance;
  return instance;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (const auto& item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text;
}

}  // namespace

std::shared_ptr<MFMessageComposeViewController> MFMessageComposeViewController::create() {
  auto composer = std::make_shared<MFMessageComposeViewController>();
  auto screen = std::make_shared<UIViewController>();
  screen->navigationItem()->setTitle(kTitle);
  // The buttons hold the composer weakly, so a tap after the composer is gone does nothing.
  std::weak_ptr<MFMessageComposeViewController> weak = composer;
  screen->navigationItem()->setLeftBarButtonItem(UIBarButtonItem::createWithTitle(
      kCancelTitle, UIBarButtonItemStyle::Plain, composer.get(), [weak](UIBarButtonItem&) {
        if (auto shown = weak.lock()) shown->finishWithResult(MessageComposeResult::Cancelled);
      }));
  screen->navigationItem()->setRightBarButtonItem(UIBarButtonItem::createWithTitle(
      kSendTitle, UIBarButtonItemStyle::Done, composer.get(), [weak](UIBarButtonItem&) {
        if (auto shown = weak.lock()) shown->finishWithResult(MessageComposeResult::Sent);
      }));
  composer->composeScreen_ = screen;
  composer->initWithRootViewController(screen);
  return composer;
}

bool MFMessageComposeViewController::canSendText() { return script().canSendText; }

void MFMessageComposeViewController::setCanSendText(bool canSend) { script().canSendText = canSend; }

std::vector<MFMessageComposeViewController::Composed> MFMessageComposeViewController::composed() {
  return script().composed;
}

std::shared_ptr<MFMessageComposeViewController> MFMessageComposeViewController::pendingComposer() {
  auto& shown = script().shown;
  // Newest first, skipping entries whose composer no longer exists.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (auto composer = it->lock()) return composer;
  }
  return nullptr;
}

bool MFMessageComposeViewController::answerPendingComposer(MessageComposeResult result) {
  auto composer = pendingComposer();
  if (!composer) return false;
  composer->finishWithResult(result);
  return true;
}

void MFMessageComposeViewController::resetForTesting() { script() = ComposerScript(); }

void MFMessageComposeViewController::setBody(std::string body) {
  body_ = std::move(body);
  // Until the screen's view is loaded the value is only stored; viewDidAppear fills the screen
  // then.
  if (composeScreen_ && composeScreen_->isViewLoaded()) fillComposeScreen();
}

void MFMessageComposeViewController::setRecipients(std::vector<std::string> recipients) {
  recipients_ = std::move(recipients);
  if (composeScreen_ && composeScreen_->isViewLoaded()) fillComposeScreen();
}

void MFMessageComposeViewController::finishWithResult(MessageComposeResult result) {
  // The presenter may dismiss (and drop) the composer from the call.
  auto self = std::static_pointer_cast<MFMessageComposeViewController>(shared_from_this());
  if (auto delegate = messageComposeDelegate()) delegate->messageComposeViewControllerDidFinishWithResult(*self, result);
}

void MFMessageComposeViewController::viewDidAppear(bool animated) {
  UINavigationController::viewDidAppear(animated);
  auto& s = script();
  auto self = std::static_pointer_cast<MFMessageComposeViewController>(shared_from_this());
  // A later appearance of the same composer neither lists it twice nor records it again, so
  // composed() has one entry per composer, holding the body and recipients from its first
  // appearance.
  const bool listed = std::any_of(s.shown.begin(), s.shown.end(), [&](const auto& w) { return w.lock() == self; });
  if (!listed) s.shown.push_back(self);
  if (!recorded_) {
    recorded_ = true;
    s.composed.push_back({body_, recipients_});
  }
  fillComposeScreen();
}

void MFMessageComposeViewController::viewDidDisappear(bool animated) {
  UINavigationController::viewDidDisappear(animated);
  // Drops this composer and any expired entries, so pendingComposer falls back to an earlier
  // composer still on screen.
  auto& shown = script().shown;
  shown.erase(std::remove_if(shown.begin(), shown.end(),
                             [this](const auto& w) {
                               auto composer = w.lock();
                               return !composer || composer.get() == this;
                             }),
              shown.end());
}

void MFMessageComposeViewController::fillComposeScreen() {
  const auto& view = composeScreen_->view();
  const CGFloat width = view->bounds().size.width - 2 * kMargin;
  // Finds the label by its tag, or makes and adds it the first time, so repeated fills update the
  // same two labels instead of stacking new ones.
  auto lineFor = [&](int tag) {
    auto label = std::dynamic_pointer_cast<UILabel>(view->viewWithTag(tag));
    if (!label) {
      label = UILabel::create();
      label->setTag(tag);
      label->setFont(UIFont::systemFontOfSize(15));
      label->setNumberOfLines(0);
      view->addSubview(label);
    }
    return label;
  };
  view->setBackgroundColor(UIColor::whiteColor());
  auto to = lineFor(1);
  // Recipients a and b read 收件人：a、b; an empty list leaves only the prefix.
  to->setText(kRecipientsPrefix + joined(recipients_, "、"));
  const CGSize toSize = to->sizeThatFits({width, 0});
  // At least one line high even when the text fits in less; a fitted height of 40 stays 40.
  to->setFrame({{kMargin, kFirstLineTop}, {width, std::max(kLineHeight, toSize.height)}});
  auto body = lineFor(2);
  body->setText(body_);
  body->setTextColor(UIColor::darkGrayColor());
  const CGSize bodySize = body->sizeThatFits({width, 0});
  // The body starts one margin below where the recipients label ends, so a wrapped recipients line
  // pushes it down.
  body->setFrame({{kMargin, CGRectGetMaxY(to->frame()) + kMargin}, {width, bodySize.height}});
}

}  // namespace kelvo
