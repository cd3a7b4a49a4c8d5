// The system's SMS composer. No phone network is here: the composer shows
// the body and recipients it was given, records them, and the user's part
// (sending, cancelling, the network failing) is played by a test or a host
// script through answerPendingComposer, or by its own cancel and send
// buttons. Whether the phone can send text at all is a setting
// (setCanSendText). Presented modally by its caller, who also dismisses it;
// main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UINavigationController.h"

namespace kelvo {

class MFMessageComposeViewController;

// The composer's outcomes, with the platform's numbers.
enum class MessageComposeResult : int { Cancelled = 0, Sent = 1, Failed = 2 };

// Held weakly.
class MFMessageComposeViewControllerDelegate {
 public:
  virtual ~MFMessageComposeViewControllerDelegate() = default;
  // messageComposeViewController:didFinishWithResult:. The composer stays on
  // screen until its presenter dismisses it.
  virtual void messageComposeViewControllerDidFinishWithResult(MFMessageComposeViewController& controller,
                                                               MessageComposeResult result) = 0;
};

class MFMessageComposeViewController : public UINavigationController {
 public:
  static constexpr const char* kTitle = "新信息";
  static constexpr const char* kCancelTitle = "取消";
  static constexpr const char* kSendTitle = "发送";
  static constexpr const char* kRecipientsPrefix = "收件人：";

  // What one composer was given when it came on screen.
  struct Composed {
    std::string body;
    std::vector<std::string> recipients;
  };

  // With its compose screen (cancel and send in the bar, recipients and body).
  static std::shared_ptr<MFMessageComposeViewController> create();

  // Whether the phone can send text messages (yes unless set otherwise).
  static bool canSendText();
  static void setCanSendText(bool canSend);

  // The composers that came on screen, oldest first.
  static std::vector<Composed> composed();
  // The latest composer on screen that has not been dismissed; null when
  // none shows.
  static std::shared_ptr<MFMessageComposeViewController> pendingComposer();
  // The user's (or the network's) answer to the pending composer; false
  // when no composer shows.
  static bool answerPendingComposer(MessageComposeResult result);
  static void resetForTesting();

  const std::string& body() const { return body_; }
  // Set before the composer shows.
  void setBody(std::string body);
  const std::vector<std::string>& recipients() const { return recipients_; }
  void setRecipients(std::vector<std::string> recipients);
  std::shared_ptr<MFMessageComposeViewControllerDelegate> messageComposeDelegate() const {
    return messageComposeDelegate_.lock();
  }
  void setMessageComposeDelegate(const std::shared_ptr<MFMessageComposeViewControllerDelegate>& delegate) {
    messageComposeDelegate_ = delegate;
  }

  // The delegate hears `result`; the composer stays where it is.
  void finishWithResult(MessageComposeResult result);

  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  void fillComposeScreen();

  std::string body_;
  std::vector<std::string> recipients_;
  std::weak_ptr<MFMessageComposeViewControllerDelegate> messageComposeDelegate_;
  std::shared_ptr<UIViewController> composeScreen_;
  bool recorded_ = false;
};

}  // namespace kelvo
