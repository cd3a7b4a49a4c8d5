// The dissatisfied-appraisal form and the teacher profile screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TeacherTestSupport.h"
#include "account/master/TeacherInfo.h"
#include "discussion/screen/TeacherAnswerViewController.h"
#include "discussion/screen/TeacherInfoViewController.h"
#include "discussion/screen/VipAppraiseViewController.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextView.h"

namespace kelvo::testing {
namespace {

// Fixture for the dissatisfied-appraisal form: the answer gets id 9001 and the question is marked
// as proposed by `me`.
class TeacherAppraisal : public TeacherOverLoopback {
 protected:
  TeacherAppraisal() {
    answer->answerId = 9001;
    question->proposer = me;
  }
  std::shared_ptr<VipAppraiseViewController> openForm() {
    auto form = std::make_shared<VipAppraiseViewController>();
    form->setUserAnswer(answer);
    nav->pushViewController(form, false);
    // Advancing one second lets the push and the form's setup finish.
    RunLoop::main().advance(1);
    return form;
  }
  // Types `text` as a person would: editing begins, the text goes in.
  static void write(VipAppraiseViewController& form, const std::string& text) {
    // Editing begins before the text goes in, so the placeholder has already been cleared and the
    // form treats the text as written.
    form.textViewDidBeginEditing(*form.myTextView);
    form.myTextView->setText(text);
  }
  // Builds `piece` repeated `times` times; zero or fewer times gives an empty string.
  static std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  }
};

TEST_F(TeacherAppraisal, ReasonLengthCountsGb18030BytesAndDropsSpaces) {
  // A failing server reply keeps the form on screen, so every row is submitted from the same form.
  server.route("POST", kAppraise, Reply::json(failure(-9, "稍后再试")));
  struct Row {
    const char* name;
    std::string written;
    bool sent;
    std::string reason;
  };
  // The limit is 1000 GB18030 bytes. Each character here takes 2 bytes and each Latin letter 1, so
  // 500 characters (1000 bytes) pass, while 501 characters (1002 bytes) fail.
  const Row rows[] = {
      {"500 Chinese characters", repeated("好", 500), true, repeated("好", 500)},
      {"501 Chinese characters", repeated("好", 501), false, ""},
      {"1000 Latin letters", repeated("a", 1000), true, repeated("a", 1000)},
      {"1001 Latin letters", repeated("a", 1001), false, ""},
      // Spaces and line breaks never count and are never sent.
      {"spaces inside", "a b", true, "ab"},
      {"spaces around 1000 letters", " " + repeated("a", 1000) + "\n", true, repeated("a", 1000)},
      {"only blanks", " \n ", true, ""},
  };
  auto form = openForm();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Requests are counted before each row, so a refused row is proven to have added none.
    const auto before = server.requestsTo(kAppraise).size();
    write(*form, row.written);
    form->submitReason(*form->buttonSubmit);
    settle();
    if (row.sent) {
      ASSERT_EQ(server.requestsTo(kAppraise).size(), before + 1);
      const auto sent = server.requestsTo(kAppraise).back();
      EXPECT_EQ(sent.formField("appraiseContent"), row.reason);
      // A dissatisfied appraisal is always sent with "appraise" set to "2".
      EXPECT_EQ(sent.formField("appraise"), "2");
    } else {
      EXPECT_EQ(server.requestsTo(kAppraise).size(), before);
      // A refused row gets the fixed error text.
      EXPECT_EQ(form->errorStr(), "评价不能超过1000个字符哦");
    }
  }
}

TEST_F(TeacherAppraisal, PlaceholderAndBackgroundTapFollowEditingAndTheKeyboard) {
  auto form = openForm();
  // The form opens showing its placeholder, tagged as such.
  EXPECT_EQ(form->myTextView->tag(), VipAppraiseViewController::kTagPlaceholder);
  // The background tap is enabled only between keyboard did-show and will-hide.
  EXPECT_FALSE(form->tapGesture->isEnabled());
  NotificationCenter::defaultCenter()->post(UIKeyboardDidShowNotification);
  EXPECT_TRUE(form->tapGesture->isEnabled());
  NotificationCenter::defaultCenter()->post(UIKeyboardWillHideNotification);
  EXPECT_FALSE(form->tapGesture->isEnabled());
  // Beginning to edit clears the placeholder text and switches the tag to writing.
  form->textViewDidBeginEditing(*form->myTextView);
  EXPECT_EQ(form->myTextView->text(), "");
  EXPECT_EQ(form->myTextView->tag(), VipAppraiseViewController::kTagWriting);
  // Left empty, the placeholder comes back.
  form->textViewDidEndEditing(*form->myTextView);
  EXPECT_EQ(form->myTextView->tag(), VipAppraiseViewController::kTagPlaceholder);
  EXPECT_EQ(form->myTextView->text(), VipAppraiseViewController::kPlaceholder);
}

TEST_F(TeacherAppraisal, FailureKeepsTheTextAndTheForm) {
  server.route("POST", kAppraise, Reply::json(failure(-9, "稍后再试")));
  auto form = openForm();
  write(*form, "没讲清楚");
  form->submitReason(*form->buttonSubmit);
  settle();
  EXPECT_TRUE(showsText("稍后再试"));
  EXPECT_EQ(form->myTextView->text(), "没讲清楚");
  EXPECT_EQ(nav->topViewController(), form);
  // After the failure the loading view is no longer showing, so the form is usable again.
  EXPECT_FALSE(form->loadingView()->isShowing());
}

TEST_F(TeacherAppraisal, UntouchedPlaceholderSendsNothingAndTheScreenAddsNoReply) {
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(1))));
  server.route("POST", kAppraise, Reply::json(envelope(0)));
  auto screen = TeacherAnswerViewController::initWithQuestionId(kQuestionId);
  nav->pushViewController(screen, false);
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kTeacherDetail).size() == 1; }));
  settle();
  // Choice 2 on the action sheet opens the appraisal form.
  screen->kxActionSheetClickedButtonAtIndex(*KXActionSheet::initWithTitle("", {}, "取消", {}), 2);
  RunLoop::main().advance(1);
  auto form = std::dynamic_pointer_cast<VipAppraiseViewController>(nav->topViewController());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->myTextView->text(), "请输入不满意的原因，Kelvo老师会认真改进哦");
  // The placeholder is shown, but reason() is empty: placeholder text never counts as a reason.
  EXPECT_EQ(form->reason(), "");
  form->submitReason(*form->buttonSubmit);
  settle();
  ASSERT_EQ(server.requestsTo(kAppraise).size(), 1u);
  EXPECT_EQ(server.requestsTo(kAppraise)[0].formField("appraiseContent"), "");
  // Success pops the form back to the answer screen.
  EXPECT_EQ(nav->topViewController(), screen);
  // Unlike a written reason, an empty one adds no reply to the list.
  EXPECT_EQ(screen->userDiscussArray().size(), 1u);
  // The question is marked appraised with type 2, matching the form's "appraise" field.
  EXPECT_EQ(screen->userQuestion()->appraisedType, 2);
  EXPECT_EQ(screen->labelSolvedTip->text(), "已评价");
  EXPECT_FALSE(screen->teacherTipView->isHidden());
}

TEST_F(TeacherAppraisal, LeavingTheFormStopsItsRequest) {
  Reply late = Reply::json(envelope(0));
  // A 0.3-second delay lets the form be popped while its request is pending.
  late.delaySeconds = 0.3;
  server.route("POST", kAppraise, late);
  int posted = 0;
  auto token = NotificationCenter::defaultCenter()->addObserver(VipAppraiseViewController::kAppraiseSuccessNotification,
                                                                nullptr, [&](const Notification&) { ++posted; });
  auto form = openForm();
  write(*form, "没讲清楚");
  form->submitReason(*form->buttonSubmit);
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kAppraise).size() == 1; }));
  nav->popViewControllerAnimated(false);
  RunLoop::main().advance(1);
  settle();
  // The observer is removed before asserting, so the callback, which captures the local `posted`,
  // cannot run after this test ends.
  NotificationCenter::defaultCenter()->removeObserver(token);
  EXPECT_EQ(posted, 0);
  // Without a success notice the question's appraised type stays 0.
  EXPECT_EQ(question->appraisedType, 0);
}

class TeacherProfile : public TeacherOverLoopback {
 protected:
  // Pushes a profile built from a fixed teacher card, with only the introduction varying, and
  // advances one second so it lays out.
  std::shared_ptr<TeacherInfoViewController> openWith(const std::string& intro) {
    auto card = std::make_shared<TeacherInfo>();
    card->teacherName = "周老师";
    card->identity = "高级语文教师";
    card->anum = 1288;
    card->adoptPercent = 87;
    card->onlineTime = 320;
    card->introDetail = intro;
    card->teachFeature = "讲得细";
    auto screen = TeacherInfoViewController::initWithTeacherInfo(card);
    nav->pushViewController(screen, false);
    RunLoop::main().advance(1);
    return screen;
  }
};

TEST_F(TeacherProfile, CountsAndCardsGrowWithTheIntroduction) {
  // No introduction fits the one 16-point line the card starts with.
  auto fits = openWith("");
  EXPECT_EQ(fits->labelAnswerNumber->text(), "1288");
  EXPECT_EQ(fits->labelAdoptPercent->text(), "87%");
  EXPECT_EQ(fits->labelOnlineTime->text(), "320小时");
  const CGFloat introHeight = fits->viewTeacherIntro->frame().size.height;
  const CGFloat featureTop = fits->viewTeachFeature->frame().origin.y;
  EXPECT_DOUBLE_EQ(fits->labelTeacherIntro->frame().size.height, 16);
  // The feature card starts exactly where the intro card ends, and the scroll content height is
  // the two cards together.
  EXPECT_DOUBLE_EQ(featureTop, introHeight);
  EXPECT_DOUBLE_EQ(fits->scrollView->contentSize().height,
                   introHeight + fits->viewTeachFeature->frame().size.height);

  nav->popToRootViewControllerAnimated(false);
  auto grown = openWith("毕业于师范大学中文系，从事初中语文教学十二年，擅长古诗文鉴赏与现代文阅读，带过的班级多次名列前茅。");
  // d is how much the label grew; for example, a 48-point label gives d = 32.
  const CGFloat d = grown->labelTeacherIntro->frame().size.height - 16;
  EXPECT_GT(d, 16);  // at least three lines
  // The intro card grows by d, the feature card moves down by d, and the content height grows by
  // d.
  EXPECT_DOUBLE_EQ(grown->viewTeacherIntro->frame().size.height, introHeight + d);
  EXPECT_DOUBLE_EQ(grown->viewTeachFeature->frame().origin.y, featureTop + d);
  EXPECT_DOUBLE_EQ(grown->scrollView->contentSize().height,
                   introHeight + d + grown->viewTeachFeature->frame().size.height);
}

TEST_F(TeacherProfile, FailedFetchToastsAndFillsNothing) {
  server.route("GET", kTeacherCard, Reply::json(failure(-6, "老师信息获取失败")));
  // With only a user id, the screen fetches the card and sends the id as "userIdString".
  auto screen = TeacherInfoViewController::initWithUserId("t1");
  nav->pushViewController(screen, false);
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kTeacherCard).size() == 1; }));
  settle();
  EXPECT_EQ(server.requestsTo(kTeacherCard)[0].queryParam("userIdString"), "t1");
  EXPECT_TRUE(showsText("老师信息获取失败"));
  EXPECT_EQ(screen->labelTeacherName->text(), "");
  EXPECT_EQ(screen->labelAnswerNumber->text(), "");
  // After the failure the labels stay empty and the intro label is never created.
  EXPECT_FALSE(screen->labelTeacherIntro);

  // The route is replaced before the second screen is pushed, so its fetch gets the success reply.
  server.route("GET", kTeacherCard, Reply::json(envelope(0, teacherCardJson())));
  nav->popToRootViewControllerAnimated(false);
  auto fetched = TeacherInfoViewController::initWithUserId("t1");
  nav->pushViewController(fetched, false);
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kTeacherCard).size() == 2; }));
  settle();
  EXPECT_EQ(fetched->labelTeacherName->text(), "周老师");
  // The fetched card's values are applied to the labels, with the percent sign added.
  EXPECT_EQ(fetched->labelAdoptPercent->text(), "96%");
}

}  // namespace
}  // namespace kelvo::testing
