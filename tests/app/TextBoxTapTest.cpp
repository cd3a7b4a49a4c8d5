// A tap on a text box reaches it on every screen that folds the keyboard
// with a tap on its background: a person who typed a few lines, scrolls
// back to a typo near the start and taps it types there with the keyboard
// still up and the caret's line in sight; a tap on the box with the
// keyboard down brings it back; a tap on blank space folds it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "FeaturePages.h"
#include "HostDemo.h"
#include "HostScript.h"
#include "HostStartup.h"
#include "HostWalk.h"
#include "ServedHosts.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"

namespace kelvo::host {
namespace {

constexpr double kSettleSeconds = 10;

// Several lines in any composer, lacking the "得" of "我觉得".
const std::string kLongTypo =
    "我觉这道题可以先设未知数，再根据题目里的等量关系列出方程，解出来以后还要代回去检查一下是不是符合题意，"
    "最后写到这里";

constexpr const char* kPictureGuide = "点击题目图片可以查看大图哦";

struct Row {
  const char* screen;
  // Script lines from the home page to the screen with its box being
  // edited.
  std::string open;
  // What is typed, the place of its typo (UTF-16 units), the key that
  // mends it and the start of the mended text.
  std::string typed;
  std::size_t typoAt;
  std::string key;
  std::string mended;
  // A point of the screen's blank space (screen points), where a tap there
  // folds the keyboard.
  CGPoint blank;
};

// The text input being edited, if any.
std::shared_ptr<UIView> editingBox() {
  for (const auto& view : UIScreenProbe::findViews<UIView>()) {
    if (!view->isFirstResponder()) continue;
    if (std::dynamic_pointer_cast<UITextView>(view) || std::dynamic_pointer_cast<UITextField>(view)) return view;
  }
  return nullptr;
}

std::string textOf(const std::shared_ptr<UIView>& box) {
  if (auto field = std::dynamic_pointer_cast<UITextField>(box)) return field->text();
  return std::static_pointer_cast<UITextView>(box)->text();
}

// The caret's rectangle before `position` in the box's own coordinates
// (its content's, for a text view).
CGRect caretRect(const std::shared_ptr<UIView>& box, std::size_t position) {
  if (auto view = std::dynamic_pointer_cast<UITextView>(box)) return view->caretRectForPosition(position);
  auto field = std::static_pointer_cast<UITextField>(box);
  const CGRect text = field->textRectForBounds(field->bounds());
  const std::string before = Text::substringToUtf16Index(field->text(), position);
  return CGRectMake(text.origin.x + TextMetrics::widthOfString(before, field->font()), text.origin.y, 2,
                    text.size.height);
}

// Whether the caret's line shows whole: inside the box's visible bounds and
// above the keyboard.
::testing::AssertionResult caretLineInSight(const std::shared_ptr<UIView>& box) {
  std::size_t position = 0;
  if (auto view = std::dynamic_pointer_cast<UITextView>(box)) position = view->selectedRange().location;
  if (auto field = std::dynamic_pointer_cast<UITextField>(box)) position = field->selectedRange().location;
  const CGRect caret = caretRect(box, position);
  const CGRect shown = box->bounds();
  if (caret.origin.y < shown.origin.y - 0.5 || CGRectGetMaxY(caret) > CGRectGetMaxY(shown) + 0.5) {
    return ::testing::AssertionFailure() << "caret line " << caret.origin.y << ".." << CGRectGetMaxY(caret)
                                         << " outside the box's " << shown.origin.y << ".."
                                         << CGRectGetMaxY(shown);
  }
  const CGPoint bottom = box->convertPointToView(CGPointMake(caret.origin.x, CGRectGetMaxY(caret)), nullptr);
  const CGFloat keyboardTop = UIKeyboard::shared()->frame().origin.y;
  if (UIKeyboard::shared()->isVisible() && bottom.y > keyboardTop + 0.5) {
    return ::testing::AssertionFailure() << "caret line ends at " << bottom.y << " under the keyboard at "
                                         << keyboardTop;
  }
  return ::testing::AssertionSuccess();
}

// Types into the box being edited, key by key, as the host does.
bool typeKeys(const std::string& text) { return walk("type " + text); }

void checkRow(const Row& row) {
  auto box = editingBox();
  ASSERT_TRUE(box) << "no box is being edited\n" << UIScreenProbe::dump(true);
  // What the box held before (a floor reply's "回复2楼：") stays ahead.
  const std::string held = textOf(box);
  const std::size_t start = Text::utf16Length(held);
  ASSERT_TRUE(typeKeys(row.typed));
  settle(kSettleSeconds);
  // Scrolled back to where the typo shows, as a person drags the box.
  if (auto view = std::dynamic_pointer_cast<UITextView>(box)) {
    view->setContentOffset(CGPointMake(view->contentOffset().x, -view->contentInset().top));
  }
  const CGRect typo = caretRect(box, start + row.typoAt);
  UIScreenProbe::tapAtScreenPoint(box->convertPointToView(CGPointMake(CGRectGetMidX(typo), CGRectGetMidY(typo)), nullptr));
  settle(kSettleSeconds);
  EXPECT_EQ(editingBox(), box) << "the tap on the typo left the box";
  EXPECT_TRUE(UIKeyboard::shared()->isVisible()) << "the tap on the typo folded the keyboard";
  ASSERT_TRUE(typeKeys(row.key));
  settle(kSettleSeconds);
  const std::string text = textOf(box);
  EXPECT_EQ(text.substr(0, std::min(text.size(), held.size() + row.mended.size())), held + row.mended)
      << "the key did not land at the tap: " << text;
  EXPECT_TRUE(caretLineInSight(box));

  // Blank space folds the keyboard (a guide over the question, shown once,
  // is tapped away first, as a person does).
  if (UIScreenProbe::findViewWithText(kPictureGuide)) {
    UIScreenProbe::tapViewWithText(kPictureGuide);
    settle(kSettleSeconds);
  }
  UIScreenProbe::tapAtScreenPoint(row.blank);
  settle(kSettleSeconds);
  EXPECT_FALSE(UIKeyboard::shared()->isVisible()) << "a tap on blank space left the keyboard up";
  EXPECT_FALSE(box->isFirstResponder());
  box->endEditing(true);
  settle(kSettleSeconds);

  // With the keyboard down a tap on the box starts editing again.
  UIScreenProbe::tapAtScreenPoint(UIScreenProbe::screenCenterOf(box));
  settle(kSettleSeconds);
  EXPECT_TRUE(box->isFirstResponder()) << "a tap on the box with the keyboard down did not start editing";
  EXPECT_TRUE(UIKeyboard::shared()->isVisible());
  box->endEditing(true);
  settle(kSettleSeconds);
}

TEST(TextBoxTap, ATapOnATypoTypesThereAndBlankSpaceFoldsTheKeyboardOnEveryComposer) {
  const std::string answerQuestion =
      "tap 问答\nwait-for 一个三角形的三个内角分别是40°、60°和多少度？\n"
      "tap 一个三角形的三个内角分别是40°、60°和多少度？\nwait-for 请输入回答内容或图片\n";
  const std::string teacherQuestion =
      "tap 问答\nwait-for 问题大厅\nscroll down 120\nwait-for “春风又绿江南岸”中的“绿”字用得好在哪里？\n"
      "tap “春风又绿江南岸”中的“绿”字用得好在哪里？\n";
  const Row rows[] = {
      {"answer composer", answerQuestion + "tap 请输入回答内容或图片", kLongTypo, 2, "得", "我觉得这", CGPointMake(260, 200)},
      {"discussion composer",
       "command KXCommand://Switch?className=DiscussViewController&type=0&args={\"questionId\":\"501\","
       "\"answerId\":7001}\nwait-for 我知道了\ntap 我知道了\ntap 请输入回答内容或图片",
       kLongTypo, 2, "得", "我觉得这", CGPointMake(60, 72)},
      {"teacher composer",
       teacherQuestion + "wait-for 请输入回答内容或图片\ntap 请输入回答内容或图片",
       kLongTypo, 2, "得", "我觉得这", CGPointMake(160, 150)},
      {"community thread's bar",
       "background\npush {\"aps\":{\"alert\":\"新回复\"},\"messageType\":-6,\"id\":\"5103\"}\n"
       "wait-for 第2楼：设未知数列方程\ntap-at 160 540",
       kLongTypo, 2, "得", "我觉得这", CGPointMake(160, 150)},
      {"community floor reply",
       "background\npush {\"aps\":{\"alert\":\"新回复\"},\"messageType\":-6,\"id\":\"5103\"}\n"
       "wait-for 第2楼：设未知数列方程\ntap 第2楼：设未知数列方程",
       kLongTypo, 2, "得", "我觉得这", CGPointMake(160, 150)},
      {"new topic",
       "tap 发现\ntap 社区\nwait-for 发帖\ntap 发帖\nwait 1\ntap-at 160 170", kLongTypo, 2, "得", "我觉得这",
       CGPointMake(160, 300)},
      {"daily comments",
       "command KXCommand://Switch?className=DailyCommentViewController&type=0&args={\"key_daily_id\":501}\n"
       "wait-for 你也说两句吧\ntap 你也说两句吧",
       kLongTypo, 2, "得", "我觉得这", CGPointMake(160, 150)},
      {"ask",
       "tap 搜索题目、知识点\ntype 鸡兔同笼\ntap 搜索\nwait-for 找不到答案？直接提问吧\n"
       "tap 找不到答案？直接提问吧\nwait 1\ntap-at 160 150",
       kLongTypo, 2, "得", "我觉得这", CGPointMake(50, 335)},
      {"teacher appraisal",
       teacherQuestion + "wait-for 评价\ntap 评价\nwait-for 对答案不满意\n"
       "tap 对答案不满意\nwait-for 请输入不满意的原因，Kelvo老师会认真改进哦\n"
       "tap 请输入不满意的原因，Kelvo老师会认真改进哦",
       kLongTypo, 2, "得", "我觉得这", CGPointMake(160, 300)},
      {"search input", "tap 搜索题目、知识点\nwait 1", "鸡同笼", 1, "兔", "鸡兔同笼", CGPointMake(160, 300)},
      {"bank question's error report",
       "tap 搜索题目、知识点\ntype 勾股定理\ntap 搜索\nwait-for 求斜边AB的长\ntap-at 160 210\n"
       "wait-for 由勾股定理\ntap 更多\nwait-for 纠错\ntap 纠错\nwait-for-screen SubjectCorrectViewController\n"
       "tap-at 160 150",
       kLongTypo, 2, "得", "我觉得这", CGPointMake(160, 400)},
  };

  auto started = startDemoServer(0, KELVO_DEMO_MANIFEST);
  ASSERT_TRUE(started.ok()) << started.error().description;
  std::optional<ServedHosts> hosts((*started)->baseUrl());
  storeLoginRecordIfNone({kDemoAccount, kDemoPassword});
  std::ostringstream out, err;
  const int code = runApplication(out, err, {}, [&](const std::string& step) {
    if (step != "started") return;
    ASSERT_TRUE(leaveFeaturePages());
    for (const Row& row : rows) {
      SCOPED_TRACE(row.screen);
      if (walk(row.open)) {
        settle(kSettleSeconds);
        checkRow(row);
      }
      returnHome();
    }
  });
  hosts.reset();
  EXPECT_EQ(code, 0) << err.str();
}

}  // namespace
}  // namespace kelvo::host
