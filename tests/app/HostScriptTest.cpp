// The host's scripts: what a script may say, the pictures the bundle
// lacks, and what a step reaches as a person would: nothing under the
// keyboard, nothing under a guide laid over the screen, nothing scrolled
// out of sight; a tap that cannot be made names what a person would look
// at instead; and typing stops where an alert comes in front.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "HostScript.h"
#include "HostStartup.h"
#include "kit/input/LimitInput.h"
#include "kit/input/UITextViewLimitInput.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIWindow.h"
#include "support/SettleMainQueue.h"

namespace kelvo::host {
namespace {

TEST(HostScript, ParsesCommandsAndNamesTheLineOfAMistake) {
  struct Row {
    const char* name;
    const char* text;
    bool ok;
    const char* error;
  };
  const Row rows[] = {
      {"every command", "tap 搜索\ntap-label 消息\ntype abc\nback\nwait 1\nbackground\nforeground\n"
                        "push {\"aps\":{}}\nurl TodayWidget://JumpSearch\ndump\nturn landscape-left\ntap-image x.png\n"
                        "wait-for 题目收藏成功\nwait-for-label 拍照 5\nclear\n", true, ""},
      {"comments and blank lines", "# start\n\n  dump  \n", true, ""},
      {"unknown command", "dump\nfly away\n", false, "line 2: unknown command \"fly\""},
      {"tap without text", "tap\n", false, "line 1: tap needs an argument"},
      {"arguments that run", "wait 0.5\ntap-at 10 20\nswipe left 发现\ndrag -80\ndrag 1 2 3 4 0.2\nscroll down 40\n"
                             "answer sent\nturn flat\ncommand KXCommand://Switch?className=X\n", true, ""},
      // A mistake late in a script is found before the launch, not when
      // the steps before it have run.
      {"seconds that are no number", "dump\ntap 搜索\nwait abc\n", false, "line 3: wait needs a number of seconds"},
      {"negative seconds", "wait -1\n", false, "line 1: wait needs a number of seconds"},
      {"one coordinate", "tap-at 10\n", false, "line 1: tap-at needs two numbers: X Y (points)"},
      {"a swipe sideways", "swipe across\n", false, "line 1: swipe needs left, right, up or down"},
      {"a drag of three numbers", "drag 1 2 3\n", false,
       "line 1: drag needs X1 Y1 X2 Y2 (points) and, if given, a number of seconds"},
      {"a scroll by words", "scroll down far\n", false, "line 1: scroll needs a number of points after down"},
      {"a push that is no object", "push [1]\n", false, "line 1: push needs a JSON object"},
      {"a command that is no link", "command Switch?className=X\n", false, "line 1: command needs a KXCommand:// link"},
      {"an answer nobody gives", "answer maybe\n", false,
       "line 1: answer needs success, cancel or failure (a client), or sent, cancelled or failed (the SMS composer)"},
      {"a way to hold nobody knows", "turn sideways\n", false,
       "line 1: turn needs portrait, upside-down, landscape-left, landscape-right or flat"},
      {"wait-for without text", "wait-for\n", false, "line 1: wait-for needs an argument"},
      {"a text to wait to go, and for how long", "wait-gone 题目收藏成功\nwait-gone 已收藏 2.5\n", true, ""},
      {"wait-gone without text", "wait-gone\n", false, "line 1: wait-gone needs an argument"},
      {"a screen to wait for, and for how long", "wait-for-screen KXSearchViewController\nwait-for-screen X 2.5\n", true, ""},
      {"a screen of two words", "wait-for-screen the search\n", false,
       "line 1: wait-for-screen needs a screen's class, as the dump names it, and, if given, a number of seconds"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto steps = parseScript(row.text);
    ASSERT_EQ(steps.ok(), row.ok);
    if (!row.ok) {
      EXPECT_EQ(steps.error().description, row.error);
    }
  }
  auto steps = parseScript("# x\ntap 搜索题目、知识点\nback\n");
  ASSERT_TRUE(steps.ok());
  ASSERT_EQ(steps->size(), 2u);
  EXPECT_EQ((*steps)[0].line, 2);
  EXPECT_EQ((*steps)[0].argument, "搜索题目、知识点");
}

// A line typed on its own is read as the script's line of that number.
TEST(HostScript, ALineOnItsOwnIsReadAsThatLineOfAScript) {
  auto step = parseScriptLine("  tap-label 拍照  ", 7);
  ASSERT_TRUE(step.ok());
  ASSERT_TRUE(step->has_value());
  EXPECT_EQ((*step)->line, 7);
  EXPECT_EQ((*step)->command, "tap-label");
  EXPECT_EQ((*step)->argument, "拍照");
  for (const char* nothing : {"", "   ", "# a note"}) {
    auto none = parseScriptLine(nothing, 3);
    ASSERT_TRUE(none.ok()) << nothing;
    EXPECT_FALSE(none->has_value()) << nothing;
  }
  auto wrong = parseScriptLine("wait soon", 12);
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().description, "line 12: wait needs a number of seconds");
}

TEST(HostScript, TheLastLineNamesThePicturesTheBundleLacks) {
  UIImage::forgetMissingImages();
  EXPECT_EQ(missingPicturesLine(), "");
  EXPECT_EQ(UIImage::imageNamed("image_never_drawn"), nullptr);
  EXPECT_NE(UIImage::imageNamed("image_tip_gray"), nullptr);
  EXPECT_EQ(UIImage::imageNamed("button_never_drawn"), nullptr);
  EXPECT_EQ(missingPicturesLine(), "missing pictures: image_never_drawn (launch) button_never_drawn (launch)\n")
      << "no screen was on show yet";
}

// A screen of 320 x 568 points: a field near the top, a field and a button
// at the bottom, where the keyboard comes up over them.
class HostReach : public ::testing::Test {
 protected:
  void SetUp() override {
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
    setStepWaitSeconds(1);
    window->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(topField);
    window->addSubview(bottomField);
    send->setTitle("发送", UIControlStateNormal);
    send->addTarget(this, [this](UIControl&, UIEvent*) { ++sent; }, UIControlEventTouchUpInside);
    window->addSubview(send);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    window->endEditing(true);
    setStepWaitSeconds(kDefaultStepWaitSeconds);
    window->setHidden(true);
    EXPECT_TRUE(testing::settleMainQueue(10)) << "the keyboard's moves end";
  }

  // Runs one script line; its error's text, empty when it ran.
  static std::string run(const std::string& line) {
    auto steps = parseScript(line);
    if (!steps.ok() || steps->size() != 1) return "unreadable: " + line;
    std::ostringstream out;
    auto ran = runScriptStep(steps->front(), out);
    return ran.ok() ? std::string() : ran.error().description;
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<UITextField> topField = UITextField::create(CGRectMake(10, 80, 300, 30));
  std::shared_ptr<UITextField> bottomField = UITextField::create(CGRectMake(10, 525, 240, 36));
  std::shared_ptr<UIButton> send = UIButton::create(CGRectMake(260, 525, 50, 36));
  int sent = 0;
};

TEST_F(HostReach, TheKeyboardHidesWhatItIsDrawnOver) {
  struct Row {
    const char* name;
    std::shared_ptr<UITextField> editing;
    const char* line;
    const char* fault;  // empty: the step runs
  };
  const Row rows[] = {
      {"typing into the field the keyboard covers", bottomField, "type 答案", "the keyboard is in front of"},
      {"tapping the button the keyboard covers", topField, "tap 发送", "the keyboard is in front of \"发送\""},
      {"typing into the field above the keyboard", topField, "type 答案", ""},
      {"tapping the button with the keyboard down", nullptr, "tap 发送", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window->endEditing(true);
    bottomField->setText("");
    topField->setText("");
    sent = 0;
    if (row.editing) {
      ASSERT_TRUE(row.editing->becomeFirstResponder());
    }
    ASSERT_EQ(UIKeyboard::shared()->isVisible(), row.editing != nullptr);
    const std::string error = run(row.line);
    if (std::string(row.fault).empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(row.fault), std::string::npos) << error;
      EXPECT_EQ(bottomField->text(), "") << "nothing typed behind the keyboard";
      EXPECT_EQ(sent, 0) << "nothing tapped behind the keyboard";
    }
  }
  EXPECT_EQ(sent, 1);
}

// A guide dimming the whole screen, closed by a tap anywhere, over the
// button: a tap meant for the button must not land on the guide instead.
TEST_F(HostReach, AGuideOverTheScreenIsWaitedOutElseNamed) {
  const auto addGuide = [&](bool dimmed) {
    auto guide = UIView::create(window->bounds());
    if (dimmed) guide->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    auto text = UILabel::create(CGRectMake(20, 190, 280, 40));
    if (dimmed) text->setText("轻触屏幕关闭");
    guide->addSubview(text);
    std::weak_ptr<UIView> weak = guide;
    auto tap = UITapGestureRecognizer::create();
    tap->addTarget(guide.get(), [weak](UIGestureRecognizer&) {
      if (auto g = weak.lock()) g->removeFromSuperview();
    });
    guide->addGestureRecognizer(tap);
    window->addSubview(guide);
    return guide;
  };

  auto guide = addGuide(true);
  const std::string error = run("tap 发送");
  EXPECT_NE(error.find("\"轻触屏幕关闭\" is in front of \"发送\""), std::string::npos) << error;
  EXPECT_NE(guide->superview(), nullptr) << "the tap did not land on the guide";
  EXPECT_EQ(sent, 0);

  // Closed while the step waits: the tap then reaches the button.
  setStepWaitSeconds(kDefaultStepWaitSeconds);
  std::weak_ptr<UIView> closing = guide;
  dispatchMainAfter(0.3, [closing] {
    if (auto g = closing.lock()) g->removeFromSuperview();
  });
  EXPECT_EQ(run("tap 发送"), "");
  EXPECT_EQ(guide->superview(), nullptr);
  EXPECT_EQ(sent, 1);

  // A see-through view over the button that takes its taps is the button's
  // own way of being tapped, as far as a person can tell.
  auto overlay = addGuide(false);
  EXPECT_EQ(run("tap 发送"), "");
  EXPECT_EQ(overlay->superview(), nullptr) << "the overlay took the tap";
}

// A tap wants the whole of a text: one that finds none names the views
// whose text holds it (as a wait-for would have found them); and what lies
// in front of the view it wants is named by its text, whether a plate in
// the same window or another window.
TEST_F(HostReach, ATapThatCannotBeMadeNamesWhatHoldsItsTextAndWhatIsInFront) {
  auto tip = UILabel::create(CGRectMake(10, 40, 300, 30));
  tip->setText("发送后不能修改");
  window->addSubview(tip);
  struct Row {
    const char* name;
    const char* line;
    std::function<std::shared_ptr<UIView>()> cover;  // laid over the button
    const char* fault;
  };
  const auto plate = [&] {
    auto over = UIView::create(CGRectMake(0, 480, 320, 88));
    over->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    auto words = UILabel::create(CGRectMake(10, 20, 300, 30));
    words->setText("正在上传");
    over->addSubview(words);
    window->addSubview(over);
    return over;
  };
  const auto alertWindow = [&]() -> std::shared_ptr<UIView> {
    auto alert = UIWindow::create(window->bounds());
    auto words = UILabel::create(CGRectMake(20, 250, 280, 40));
    words->setText("请先绑定手机");
    alert->addSubview(words);
    alert->makeKeyAndVisible();
    return alert;
  };
  const Row rows[] = {
      {"a part of two texts", "tap 发", nullptr, "nothing shows \"发\" as the whole of a text; \"发送后不能修改\", \"发送\" hold it"},
      {"a text nothing holds", "tap 收到", nullptr, "nothing shows \"收到\" ("},
      {"a plate over the button", "tap 发送", plate, "\"正在上传\" is in front of \"发送\" and takes the tap"},
      {"a window over the button", "tap 发送", alertWindow,
       "\"请先绑定手机\" is in front of \"发送\" and takes the tap"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto cover = row.cover ? row.cover() : nullptr;
    const std::string error = run(row.line);
    EXPECT_NE(error.find(row.fault), std::string::npos) << error;
    if (auto other = std::dynamic_pointer_cast<UIWindow>(cover)) {
      other->setHidden(true);
      window->makeKeyAndVisible();
    } else if (cover) {
      cover->removeFromSuperview();
    }
  }
  EXPECT_EQ(sent, 0);
}

// A list ending above the screen's bottom, holding a button further down
// its content: neither a wait-for nor a tap counts it until it is scrolled
// to, and a tap says where it lies rather than that something took it.
TEST_F(HostReach, WhatAListHoldsOutOfSightIsNeitherWaitedForNorTapped) {
  auto list = UIScrollView::create(CGRectMake(0, 0, 320, 300));
  list->setContentSize(CGSizeMake(320, 900));
  auto logout = UIButton::create(CGRectMake(20, 600, 280, 44));
  logout->setTitle("退出登录", UIControlStateNormal);
  int loggedOut = 0;
  logout->addTarget(this, [&](UIControl&, UIEvent*) { ++loggedOut; }, UIControlEventTouchUpInside);
  list->addSubview(logout);
  window->addSubview(list);
  struct Row {
    const char* name;
    CGFloat offset;  // the list's content offset
    const char* line;
    const char* fault;  // empty: the step runs
  };
  const Row rows[] = {
      {"waiting while it lies below", 0, "wait-for 退出登录 0.5", "waited 0.5 s for \"退出登录\" to show"},
      {"tapping while it lies below", 0, "tap 退出登录",
       "\"退出登录\" lies below the screen's bottom: scroll down to it"},
      {"waiting once scrolled past it", 800, "wait-for 退出登录 0.5", "waited 0.5 s for \"退出登录\" to show"},
      {"tapping once scrolled past it", 800, "tap 退出登录", "\"退出登录\" lies above the screen's top: scroll up to it"},
      {"waiting once scrolled to it", 450, "wait-for 退出登录 0.5", ""},
      {"tapping once scrolled to it", 450, "tap 退出登录", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    list->setContentOffset(CGPointMake(0, row.offset));
    const std::string error = run(row.line);
    if (std::string(row.fault).empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(row.fault), std::string::npos) << error;
    }
  }
  EXPECT_EQ(loggedOut, 1) << "only the tap on the button in sight lands";
  list->removeFromSuperview();
}

// Typing past a box's limit stops at the alert its first refused key
// raises: one alert, which one tap on its button closes, and the step
// tells how many characters went in.
TEST_F(HostReach, TypingPastABoxsLimitStopsAtItsAlert) {
  LimitInput::sharedInstance();
  auto box = UITextView::create(CGRectMake(10, 130, 300, 200));
  setLimit(box, 1000);
  window->addSubview(box);
  ASSERT_TRUE(box->becomeFirstResponder());
  auto steps = parseScript("type " + std::string(1200, 'a') + "\n");
  ASSERT_TRUE(steps.ok());
  std::ostringstream out;
  const auto typed = runScriptStep(steps->front(), out);
  EXPECT_TRUE(typed.ok()) << typed.error().description;
  EXPECT_NE(out.str().find("type: typed 1,000 of 1,200 characters: \"输入的文字太长了，不要超过1000字哦!\" came in "
                           "front of the text input\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(box->text(), std::string(1000, 'a'));
  EXPECT_EQ(KXAlertViewManager::shareManager()->alertViewsStack().size(), 1u);
  // Behind the alert the box takes no more keys.
  EXPECT_NE(run("type b").find("is in front of the text input being edited"), std::string::npos);
  EXPECT_EQ(run("tap 好吧"), "");
  EXPECT_TRUE(KXAlertViewManager::shareManager()->alertViewsStack().empty());
  box->removeFromSuperview();
}

}  // namespace
}  // namespace kelvo::host
