/*
 * Drives the captcha popup over the loopback site on the manual clock. SetUp stores a session
 * cookie, loads the popup from its nib, fills it with setData and hooks a Listener that notes each
 * delegate call with the popup's vertical position, or with "gone" once it is detached. show()
 * presents the popup on a base screen and waits for the picture from the captcha endpoint. Tests
 * then tap through the event simulator and settle the slide to check the field, the error label,
 * the order of what the delegate heard and the requests sent.
 */
#include "settings/screen/form/CaptchaView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "kit/KitRegistration.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWindow.h"
#include "settings/screen/SettingsScreensRegistration.h"
#include "settings/screen/form/LoginForm.h"
#include "shell/base/BaseViewController.h"
#include "support/FixtureFileReply.h"
#include "support/TypingRows.h"

namespace kelvo {
namespace {

using testing::Reply;

// What the delegate heard, with where the popup was at that moment.
class Listener : public CaptchaViewDelegate {
 public:
  // Holds the popup so each note can read where the popup is at the moment of the call.
  explicit Listener(std::shared_ptr<CaptchaView> popup) : popup_(std::move(popup)) {}
  void captchaViewDidInputCaptcha(const std::string& captcha) override { note("input " + captcha); }
  void captchaViewCanceled() override { note("cancel"); }
  void captchaViewDismiss() override { note("dismiss"); }
  std::vector<std::string> heard;

 private:
  // Appends " at y=N" while the popup has a superview, else " gone". y is cast to int, so a frame
  // at 568.0 reads "at y=568".
  void note(const std::string& what) {
    heard.push_back(what + (popup_->superview() ? " at y=" + std::to_string(int(popup_->frame().origin.y)) : " gone"));
  }
  std::shared_ptr<CaptchaView> popup_;
};

class CaptchaPopup : public testing::SiteOverLoopback {
 protected:
  // The clock and registrations come before the popup loads. The session cookie is stored before
  // any show, so every picture request can carry it.
  void SetUp() override {
    installManualClock();
    registerKit();
    registerSettingsScreens();
    // The picture is a small PNG fixture served as image/png.
    server.route("GET", "/mobile/captcha4SMSMsg.json", testing::fixtureFileReply("quality/tiny.png", "image/png"));
    CookieStorage::sharedHTTPCookieStorage()->setCookiesFromResponseHeaders({"KELVO_SESSION=s1; Path=/"},
                                                                            server.url("/"));
    window = UIWindow::create();
    screen = std::make_shared<BaseViewController>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    // The nib load can give null, hence the assert before setData.
    popup = CaptchaView::loadFromNib();
    ASSERT_NE(popup, nullptr);
    popup->setData();
    listener = std::make_shared<Listener>(popup);
    popup->setDelegate(listener);
  }
  void TearDown() override {
    // Clears the event simulator's state so nothing carries into the next test.
    UIEventSimulator::resetForTesting();
    // A dismissal still sliding out, and a picture on its way, finish.
    RunLoop::main().advance(1);
    RunLoop::main().drain();
  }

  // Shows the popup and waits for its picture.
  void show() {
    popup->showInViewController(*screen);
    // One animation length finishes the slide-in. The picture may still be loading, so the wait
    // follows.
    RunLoop::main().advance(CaptchaView::kAnimationSeconds);
    ASSERT_TRUE(waitFor([this] { return popup->captchaImageView()->image() != nullptr; }));
  }
  // A tenth past the animation time, enough for the slide-out and the detach that follows it.
  static void settle() { RunLoop::main().advance(CaptchaView::kAnimationSeconds + 0.1); }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BaseViewController> screen;
  std::shared_ptr<CaptchaView> popup;
  std::shared_ptr<Listener> listener;
};

// The title is attributed, and only the first character's attributes are read: a single underline
// and the login form's green.
TEST_F(CaptchaPopup, TheChangeButtonIsAnUnderlinedGreenAnotherOne) {
  auto title = popup->buttonChange()->attributedTitleForState(UIControlStateNormal);
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(title->string(), "换一个");
  const NSTextAttributes attributes = title->attributesAtIndex(0);
  EXPECT_EQ(attributes.underlineStyle, NSUnderlineStyleSingle);
  EXPECT_EQ(attributes.foregroundColor, LoginForm::green());
}

// Before the clock moves, the popup takes no touches and the field has no keyboard. Both turn on
// once the slide ends at y=0, and the picture request carries KELVO_SESSION=s1.
TEST_F(CaptchaPopup, ItSlidesUpTakesTheKeyboardAndLoadsAPictureWithTheSessionCookies) {
  popup->showInViewController(*screen);
  EXPECT_FALSE(popup->isUserInteractionEnabled());
  EXPECT_FALSE(popup->captchaTextField()->isFirstResponder());
  // show() calls showInViewController a second time and then waits, so the checks below hold for
  // the popup at rest.
  show();
  EXPECT_EQ(popup->frame().origin.y, 0);
  EXPECT_TRUE(popup->isUserInteractionEnabled());
  EXPECT_TRUE(popup->captchaTextField()->isFirstResponder());
  auto sent = server.requestsTo("/mobile/captcha4SMSMsg.json");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().cookie("KELVO_SESSION"), "s1");
}

// Confirming with no text shows the error label with its message, tells the delegate nothing and
// keeps the popup attached.
TEST_F(CaptchaPopup, AnEmptyAnswerShowsTheErrorAndTellsNobody) {
  show();
  ASSERT_TRUE(UIEventSimulator::tapView(popup->buttonSure()));
  EXPECT_FALSE(popup->errorLabel()->isHidden());
  EXPECT_EQ(popup->errorLabel()->text(), "验证码不能为空");
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_NE(popup->superview(), nullptr);

  // Confirming after the error hides it.
  UIEventSimulator::typeText(popup->captchaTextField(), "7k2x");
  ASSERT_TRUE(UIEventSimulator::tapView(popup->buttonSure()));
  EXPECT_TRUE(popup->errorLabel()->isHidden());
}

// Each row shows the popup, types the same answer and taps one button. The answer or the cancel
// must come at y=0, and the dismissal at y=568 while still attached, then the popup leaves its
// superview.
TEST_F(CaptchaPopup, TheDelegateHearsTheAnswerOrTheCancelBeforeTheSlideAndTheDismissalAfter) {
  struct Row {
    const char* name;
    bool confirm;
    std::vector<std::string> heard;
  };
  const Row rows[] = {
      // The dismissal comes once the popup has slid out, before it is detached.
      {"confirm", true, {"input 7k2x at y=0", "dismiss at y=568"}},
      {"cancel", false, {"cancel at y=0", "dismiss at y=568"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The popup and listener are shared across rows, so what was heard is cleared first.
    listener->heard.clear();
    show();
    UIEventSimulator::typeText(popup->captchaTextField(), "7k2x");
    ASSERT_TRUE(UIEventSimulator::tapView(row.confirm ? popup->buttonSure() : popup->buttonCancel()));
    settle();
    EXPECT_EQ(listener->heard, row.heard);
    EXPECT_EQ(popup->superview(), nullptr);
    // Alpha is still 1 after the popup is detached.
    EXPECT_EQ(popup->alpha(), 1);
  }
}

// Cancelling clears both the typed text and the picture. The next show starts empty and fetches a
// second picture, and both requests carry the session cookie.
TEST_F(CaptchaPopup, ASecondShowingIsEmptyAndFetchesAgain) {
  show();
  UIEventSimulator::typeText(popup->captchaTextField(), "abc");
  ASSERT_TRUE(UIEventSimulator::tapView(popup->buttonCancel()));
  settle();
  EXPECT_EQ(popup->captchaTextField()->text(), "");
  EXPECT_EQ(popup->captchaImageView()->image(), nullptr);

  show();
  EXPECT_EQ(popup->captchaTextField()->text(), "");
  auto sent = server.requestsTo("/mobile/captcha4SMSMsg.json");
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& request : sent) EXPECT_EQ(request.cookie("KELVO_SESSION"), "s1");
}

// Each row gives what is typed and the text expected after it. A space and a newline are refused,
// fifteen letters fit, and a sixteenth is dropped.
TEST_F(CaptchaPopup, SpacesNewlinesAndASixteenthCharacterAreRefused) {
  show();
  auto& field = *popup->captchaTextField();
  expectTyping(field, {
                          {"a space", " ", ""},
                          {"a newline", "\n", ""},
                          {"fifteen characters", "abcdefghijklmno", "abcdefghijklmno"},
                          {"a sixteenth", "p", "abcdefghijklmno"},
                      });
  // Deleting at the limit still works and removes the last letter.
  field.deleteBackward();
  EXPECT_EQ(field.text(), "abcdefghijklmn");
}

}  // namespace
}  // namespace kelvo
