// Shared by the message screens' tests: the loopback site and a logged-in
// user, the message screens registered, a visible window with a navigation
// stack, and stand-ins registered under the names of the screens a list
// opens, which record how they were made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "messages/MessagesOverLoopback.h"
#include "account/model/User.h"
#include "kit/KitRegistration.h"
#include "messages/MessagesRegistration.h"
#include "messages/count/UserMessageManager.h"
#include "messages/model/MessageCnt.h"
#include "messages/screen/MessageScreensRegistration.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/SettleNetwork.h"

namespace kelvo::testing {

// A screen a list opens, as it was made: the initialiser and its
// arguments, and the properties set on it.
class OpenedScreen : public BaseViewController {
 public:
  // Built with an empty name because only the recorded fields below matter; nothing in this
  // fixture reads a nib.
  OpenedScreen() : BaseViewController("") {}
  // Names the initialiser that made the screen, "init" or one of the selectors given to
  // defineOpenedScreen, so a test can tell which way a list opened it.
  std::string selector;
  // Filled by the Text and TwoTexts initialisers; it stays empty for screens made by "init" or by
  // an object initialiser.
  std::string text;
  std::string secondText;
  // Filled by the Object and ObjectAndFlag initialisers; flag is only set by ObjectAndFlag.
  std::shared_ptr<KVCObject> object;
  bool flag = false;
  // userAnswer, message and type are only written through the properties registered in
  // defineOpenedScreen, so they show what a list set after making the screen.
  std::shared_ptr<KVCObject> userAnswer;
  std::shared_ptr<KVCObject> message;
  std::int64_t type = 0;
};

// A distinct type for each N gives every registered name its own class, while all of them still
// cast to OpenedScreen, which opened() relies on.
template <int N>
class OpenedScreenOf : public OpenedScreen {};

// The arguments an initialiser of a stand-in takes.
enum class Takes { Text, TwoTexts, Object, ObjectAndFlag };

template <int N>
void defineOpenedScreen(const std::string& name, const std::vector<std::pair<std::string, Takes>>& selectors) {
  using Screen = OpenedScreenOf<N>;
  auto builder = ScreenTable::define<Screen, BaseViewController>(name);
  builder.property("userAnswer", &OpenedScreen::userAnswer)
      .property("message", &OpenedScreen::message)
      .property("type", &OpenedScreen::type);
  builder.initializer("init", [] {
    auto screen = std::make_shared<Screen>();
    screen->selector = "init";
    return screen;
  });
  for (const auto& [selector, takes] : selectors) {
    // Copied out of the loop element so each initialiser owns its selector: the vector may be a
    // temporary that is gone by the time a list calls the initialiser.
    const std::string named = selector;
    switch (takes) {
      case Takes::Text:
        builder.initializer(named, [named](std::string text) {
          auto screen = std::make_shared<Screen>();
          screen->selector = named;
          screen->text = std::move(text);
          return screen;
        });
        break;
      case Takes::TwoTexts:
        builder.initializer(named, [named](std::string text, std::string second) {
          auto screen = std::make_shared<Screen>();
          screen->selector = named;
          screen->text = std::move(text);
          screen->secondText = std::move(second);
          return screen;
        });
        break;
      case Takes::Object:
        builder.initializer(named, [named](std::shared_ptr<KVCObject> object) {
          auto screen = std::make_shared<Screen>();
          screen->selector = named;
          screen->object = std::move(object);
          return screen;
        });
        break;
      case Takes::ObjectAndFlag:
        // For example, AnswerViewController made through "initWithQuestion:isOcrAnswer:" records
        // that selector, the question object and the flag.
        builder.initializer(named, [named](std::shared_ptr<KVCObject> object, bool flag) {
          auto screen = std::make_shared<Screen>();
          screen->selector = named;
          screen->object = std::move(object);
          screen->flag = flag;
          return screen;
        });
        break;
    }
  }
}

class MessageScreensOverLoopback : public MessagesOverLoopback {
 protected:
  MessageScreensOverLoopback() {
    registerKit();
    registerShellBase();
    registerMessages();
    registerMessageScreens();
    defineOpenedScreen<1>("DiscussViewController", {});
    defineOpenedScreen<2>("AnswerViewController",
                          {{"initWithQuestion:", Takes::Object}, {"initWithQuestion:isOcrAnswer:", Takes::ObjectAndFlag}});
    defineOpenedScreen<3>("TeacherAnswerViewController", {{"initWithQuestionId:", Takes::Text}});
    defineOpenedScreen<4>("CommunityDetailViewController", {});
    defineOpenedScreen<5>("WapBrowserViewController", {{"initWithTargetURL:", Takes::Text}});
    defineOpenedScreen<6>("OCRAnswerViewController", {{"initWithTargetURL:", Takes::Text}});
    defineOpenedScreen<7>("OCRPostQuestionViewController", {{"initWithRecordId:", Takes::Text}});
    defineOpenedScreen<8>("OtherUserViewController", {{"initWithOtherUser:", Takes::Object}});
    defineOpenedScreen<9>("MyItemsViewController", {});
    defineOpenedScreen<10>("ActivityViewController", {{"initWithActivityUrl:title:", Takes::TwoTexts}});
    // The navigation stack becomes the root of a visible key window, and half a second of the run
    // loop lets it come into view before a test pushes a list.
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    RunLoop::main().advance(0.5);
  }
  ~MessageScreensOverLoopback() override {
    // Pops without animation back to the plain root, then gives the run loop 5 seconds so work the
    // screens started can finish before the network must be settled.
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(5);
    EXPECT_TRUE(settleNetwork());
    // Clears simulated events so none carry over into the next test.
    UIEventSimulator::resetForTesting();
  }

  // The module's unread counts, as a counts reply brings them.
  static void setCounts(std::int64_t replies, std::int64_t discussions) {
    // Only the replies and discussions counts vary: system is always 2 and adoptions 1. The counts
    // go through the manager's success path, the same one a counts reply takes.
    auto counts = std::make_shared<MessageCnt>();
    counts->questionMsgCnt = replies;
    counts->discussMsgCnt = discussions;
    counts->systemMsgCnt = 2;
    counts->adoptMsgCnt = 1;
    UserMessageManager::sharedManager()->didGetUserMessageSuccess(counts);
  }

  // Makes the named list as the centre does and lets it come into view.
  template <typename List>
  std::shared_ptr<List> open(const std::string& name) {
    // Created with the nib-name initialiser and the nib "BaseMessageViewController". If the result
    // is not a List, the test fails with the name and nothing is pushed.
    auto list = std::dynamic_pointer_cast<List>(
        ScreenTable::create(name, ScreenTable::kInitWithNibName, {std::string("BaseMessageViewController")}));
    EXPECT_TRUE(list) << name;
    if (!list) return nullptr;
    navigation->pushViewController(list, false);
    // Half a second lets the pushed list appear before the caller inspects or taps it.
    RunLoop::main().advance(0.5);
    return list;
  }

  // The screen on top of the stack when a list opened one.
  std::shared_ptr<OpenedScreen> opened() const {
    return std::dynamic_pointer_cast<OpenedScreen>(navigation->topViewController());
  }

  std::shared_ptr<UIWindow> window = UIWindow::create(UIScreen::mainScreen()->bounds());
  // The plain root controller is what the destructor pops back to.
  std::shared_ptr<BaseNavigationViewController> navigation =
      BaseNavigationViewController::create(std::make_shared<BaseViewController>());
};

}  // namespace kelvo::testing
