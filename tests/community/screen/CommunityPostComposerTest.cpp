// The post composer against the loopback server, by taps, typing and the
// manual clock: the draft taken at start and offered on leaving, the checks
// before posting in their order, what is posted for each board, the thread
// that opens afterwards, the editor's length rule and a login from the
// composer.
#include "community/screen/CommunityPostViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/screen/CommunityPostEditViewController.h"
#include "community/screen/CommunityPostGradeViewController.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "kit/KitRegistration.h"
#include "kit/image/ImagePreView.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/draft/CommunityDraft.h"
#include "qa/draft/DraftManager.h"
#include "service/CommunityOverLoopback.h"
#include "settings/screen/SettingsScreensRegistration.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/login/LoginNavigationController.h"
#include "support/Reply.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::answerAlert;
using testing::openAlertTitles;
using testing::Reply;

// Tests push the post composer onto the fixture's navigation stack and drive it by typing into its
// edit child's text view, by simulated taps, and by direct calls on its grade child; `settle`
// drains network work around each clock advance. The upload, send and thread-detail routes answer
// with success unless a test replaces them, and the send reply carries 777, which becomes the
// opened thread's id. Drafts go through the shared DraftManager under kind 2 for a given user:
// `storeDraft` writes one and `takeDraft` reads it back. Alerts are read through the capture
// helpers and posted fields from the server's request log.
constexpr const char* kUploadPath = "/upload/pic_upload.json";
constexpr const char* kSendPath = "/mobile/sendTopic.json";

// A 12 by 8 RGBA image, 4 bytes per pixel. The red byte is i * 5 cut to 8 bits, so the pixels
// differ and a quarter turn shows up as an 8 by 12 size.
std::shared_ptr<UIImage> picture() {
  Bytes rgba;
  for (std::size_t i = 0; i < 12 * 8; ++i) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 5), 80, 20, 255});
  return UIImage::imageWithCGImage(CGImage::create(12, 8, std::move(rgba)));
}

class PostComposer : public testing::CommunityOverLoopback {
 protected:
  PostComposer() {
    registerShellBase();
    registerKit();
    registerCommunityScreens();
    registerSettingsScreens();
    window->setRootViewController(navigation);
    navigation->navigationBar()->setHidden(true);
    window->makeKeyAndVisible();
    // The block-list reply fails with code 500, so the composer's grade picker works from the
    // built-in boards.
    server.route("GET", "/mobile/forumBlockDefine.json", Reply::json(envelope(500)));
    server.route("POST", kUploadPath,
                 Reply::json({{"resultCode", {{"code", 0}, {"detail", "upload"}}},
                              {"value", {{"picUrl", "http://img.example/new.jpg"}}}}));
    // A successful send whose value, 777, is the new thread's article id.
    server.route("POST", kSendPath, Reply::json(envelope(0, 777)));
    server.route("GET", "/mobile/showTopicDetailNew.json", Reply::json(envelope(0)));
  }
  void TearDown() override {
    settle(5);
    testing::settleNetwork();
    UIEventSimulator::resetForTesting();
  }
  static void settle(double seconds = 0.6) {
    testing::settleNetwork();
    RunLoop::main().advance(seconds);
    testing::settleNetwork();
  }

  std::shared_ptr<CommunityPostViewController> open() {
    auto screen =
        std::dynamic_pointer_cast<CommunityPostViewController>(ScreenTable::create(CommunityPostViewController::kName));
    EXPECT_TRUE(screen);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }
  // The text is typed through the simulator, and the ASSERT returns only from this helper if the
  // typing is refused. The keyboard is then dismissed so the editor stops editing before the next
  // step.
  static void type(const std::shared_ptr<CommunityPostViewController>& screen, const std::string& text) {
    ASSERT_TRUE(UIEventSimulator::typeText(screen->editViewController()->textViewEditor, text));
    screen->editViewController()->dismissKeyboard();
  }
  // Any optional left unset is stored as absent. Kind 2 is the same key `takeDraft` and the
  // composer use for community drafts.
  static void storeDraft(const std::shared_ptr<User>& user, std::optional<std::string> text, bool withPicture,
                         std::optional<std::int64_t> block, std::optional<std::int64_t> grade) {
    auto draft = std::make_shared<CommunityDraft>();
    draft->content = std::move(text);
    if (withPicture) draft->setImage(picture());
    draft->blockId = block;
    draft->gradeId = grade;
    DraftManager::getInstance()->saveDraft(draft, 2, user);
  }
  // The lookup returns a variant; the result is null unless the variant holds a draft pointer that
  // is also a `CommunityDraft`.
  static std::shared_ptr<CommunityDraft> takeDraft(const std::shared_ptr<User>& user) {
    auto taken = DraftManager::getInstance()->getDraftWithUser(user, 2, nullptr);
    auto* held = std::get_if<std::shared_ptr<Draft>>(&taken);
    return held ? std::dynamic_pointer_cast<CommunityDraft>(*held) : nullptr;
  }
  static std::string buttonTitle(const std::shared_ptr<CommunityPostViewController>& screen) {
    return screen->gradeViewController()->button->titleForState(UIControlStateNormal).value_or("");
  }
  void send(const std::shared_ptr<CommunityPostViewController>& screen) {
    ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSubmit));
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<UINavigationController> navigation = UINavigationController::create(root);
};

TEST_F(PostComposer, ADraftFillsTheComposerOnceAndBackOffersToKeepIt) {
  auto me = logInAs();
  storeDraft(me, "上次没写完的话", true, 2, 3);
  auto screen = open();
  auto editor = screen->editViewController();
  EXPECT_TRUE(editor->isTextEditing());
  EXPECT_EQ(editor->textViewEditor->text(), "上次没写完的话");
  EXPECT_TRUE(editor->selectedImage());
  EXPECT_EQ(screen->gradeViewController()->selectedBlockID(), 2);
  EXPECT_EQ(screen->gradeViewController()->selectedGradeID(), 3);
  // The title joins the board name and the grade name for block 2 and grade 3.
  EXPECT_EQ(buttonTitle(screen), "学习交流 初二");
  navigation->popViewControllerAnimated(false);
  settle();

  // Handed out once: the second opening starts empty.
  auto second = open();
  EXPECT_FALSE(second->editViewController()->isTextEditing());
  EXPECT_EQ(second->editViewController()->textViewEditor->text(), CommunityPostViewController::kPlaceHolder);
  EXPECT_FALSE(second->editViewController()->selectedImage());
  // -1 means no board has been chosen.
  EXPECT_EQ(second->gradeViewController()->selectedBlockID(), -1);
  // Nothing entered: back leaves without asking.
  ASSERT_TRUE(UIEventSimulator::tapView(second->buttonBack));
  settle();
  EXPECT_TRUE(openAlertTitles().empty());
  EXPECT_EQ(navigation->topViewController(), root);

  // A board alone is something entered: back asks, and "是" keeps it.
  auto third = open();
  // Board 1 and no grade, with no text typed.
  third->gradeViewController()->updateButtonTitleWithBlockId(1, -1);
  ASSERT_TRUE(UIEventSimulator::tapView(third->buttonBack));
  settle();
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{CommunityPostViewController::kSaveDraftQuestion});
  // Button 1 is "是"; the composer closes and the draft is kept.
  ASSERT_TRUE(answerAlert(1));
  settle();
  EXPECT_EQ(navigation->topViewController(), root);
  auto kept = takeDraft(me);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->blockId, std::optional<std::int64_t>(1));
  // A grade of -1 is stored as no grade, and the placeholder text is not saved as content.
  EXPECT_EQ(kept->gradeId, std::nullopt);
  EXPECT_EQ(kept->content, std::nullopt);
}

TEST_F(PostComposer, AKeptDraftIsOnDiskWhenTheAlertCloses) {
  auto me = logInAs();
  auto screen = open();
  type(screen, "写到一半");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonBack));
  settle();
  ASSERT_EQ(openAlertTitles(), std::vector<std::string>{CommunityPostViewController::kSaveDraftQuestion});
  ASSERT_TRUE(answerAlert(1));
  settle();
  EXPECT_EQ(navigation->topViewController(), root);
  // Killed now, with no background and the store still held: a new
  // process reads the file.
  auto afterKill = DraftManager::makeForTesting();
  auto taken = afterKill->getDraftWithUser(me, 2, nullptr);
  auto* held = std::get_if<std::shared_ptr<Draft>>(&taken);
  ASSERT_NE(held, nullptr);
  auto kept = std::dynamic_pointer_cast<CommunityDraft>(*held);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->content, "写到一半");
}

TEST_F(PostComposer, TheChecksComeInTheirOrder) {
  auto screen = open();
  // Logged out: the login flow, nothing else.
  send(screen);
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController()) ||
              std::dynamic_pointer_cast<LoginNavigationController>(navigation->presentedViewController()));
  // The grade picker stays hidden while the login flow is up.
  EXPECT_TRUE(screen->gradeViewController()->view()->isHidden());
  // The login may be presented from either controller, so both are checked and dismissed without
  // animation.
  if (auto login = navigation->presentedViewController()) navigation->dismissViewControllerAnimated(false, nullptr);
  if (auto login = screen->presentedViewController()) screen->dismissViewControllerAnimated(false, nullptr);
  settle();

  logInAs();
  // No board: the picker opens.
  send(screen);
  settle();
  EXPECT_FALSE(screen->gradeViewController()->view()->isHidden());
  EXPECT_TRUE(openAlertTitles().empty());
  // `buttonAfter` closes the picker so the next check starts with it hidden.
  ASSERT_TRUE(UIEventSimulator::tapView(screen->gradeViewController()->buttonAfter));
  settle();
  // The study board without a grade opens it too.
  screen->gradeViewController()->updateButtonTitleWithBlockId(2, -1);
  send(screen);
  settle();
  EXPECT_FALSE(screen->gradeViewController()->view()->isHidden());
  ASSERT_TRUE(UIEventSimulator::tapView(screen->gradeViewController()->buttonAfter));
  settle();

  // Board 3 needs no grade, so the text checks come next: empty text gives one alert and
  // whitespace only gives another.
  screen->gradeViewController()->updateButtonTitleWithBlockId(3, -1);
  send(screen);
  settle();
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{CommunityPostViewController::kEmptyText});
  ASSERT_TRUE(answerAlert(0));
  type(screen, "  \n ");
  send(screen);
  settle();
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{CommunityPostViewController::kBlankText});
  ASSERT_TRUE(answerAlert(0));
  settle();
  // None of the checks lets a post through.
  EXPECT_TRUE(server.requestsTo(kSendPath).empty());
}

TEST_F(PostComposer, WhatIsPostedForEachBoard) {
  struct Case {
    const char* name;
    std::int64_t board;
    std::int64_t grade;
    const char* text;
    bool withPicture;
    std::optional<std::string> gradeSent;
    std::string contentSent;
  };
  // Board 1 drops its grade, the study board sends its grade, and a picture goes with blank text,
  // which is posted as empty content after a prior upload.
  const std::vector<Case> cases = {
      {"board 1 after a grade", 1, 3, "明星们", false, std::nullopt, "明星们"},
      {"study board with its grade", 2, 4, "这道题怎么做", false, "4", "这道题怎么做"},
      {"picture with blank text", 3, -1, "   ", true, std::nullopt, ""},
  };
  logInAs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRecords();
    auto screen = open();
    screen->gradeViewController()->updateButtonTitleWithBlockId(c.board, c.grade);
    type(screen, c.text);
    if (c.withPicture) screen->editViewController()->setPickedImage(picture());
    send(screen);
    // The loading view shows as soon as the send starts, before any reply arrives.
    ASSERT_TRUE(screen->loadingView());
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() != screen; }));
    settle();
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) {
      if (request.path == kUploadPath || request.path == kSendPath) paths.push_back(request.path);
    }
    if (c.withPicture) {
      EXPECT_EQ(paths, (std::vector<std::string>{kUploadPath, kSendPath}));
    } else {
      EXPECT_EQ(paths, std::vector<std::string>{kSendPath});
    }
    const auto sent = server.requestsTo(kSendPath).front();
    EXPECT_EQ(sent.formField("blockId"), std::to_string(c.board));
    EXPECT_EQ(sent.formField("gradeId"), c.gradeSent);
    EXPECT_EQ(sent.formField("content"), c.contentSent);
    // The composer gives way to the new thread.
    auto thread = std::dynamic_pointer_cast<CommunityDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(thread);
    ASSERT_TRUE(thread->article());
    EXPECT_EQ(thread->article()->articleID(), 777);
    // The thread takes the composer's place on the stack: the root and the thread, nothing more.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_FALSE(screen->loadingView());
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(PostComposer, AFailedPostKeepsTheInput) {
  server.route("POST", kSendPath, Reply::json(envelope(-2)));
  logInAs();
  auto screen = open();
  screen->gradeViewController()->updateButtonTitleWithBlockId(3, -1);
  type(screen, "说点什么");
  send(screen);
  ASSERT_TRUE(waitFor([&] { return !openAlertTitles().empty(); }));
  // The failure alert shows the reply's detail, and the screen, its text and its cleared loading
  // view all remain.
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{"d-2"});
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(screen->editViewController()->textViewEditor->text(), "说点什么");
  EXPECT_FALSE(screen->loadingView());
  ASSERT_TRUE(answerAlert(0));
}

// With a picture picked, the camera button opens it in the editing viewer:
// turning it there changes the picture to be posted, deleting it brings the
// camera back.
TEST_F(PostComposer, TheCameraShowsThePictureWhichCanBeTurnedOrDeleted) {
  auto screen = open();
  auto editor = screen->editViewController();
  editor->setPickedImage(picture());
  const auto viewerOnScreen = [&]() -> std::shared_ptr<ImagePreView> {
    for (const auto& v : screen->view()->subviews()) {
      if (auto viewer = std::dynamic_pointer_cast<ImagePreView>(v); viewer && viewer->alpha() > 0) return viewer;
    }
    return nullptr;
  };

  ASSERT_TRUE(UIEventSimulator::tapView(editor->buttonCamera));
  settle(1);
  auto viewer = viewerOnScreen();
  ASSERT_TRUE(viewer);
  // Style 1 is the viewer with rotate and delete buttons.
  EXPECT_EQ(viewer->imagePreViewStyle(), 1);
  // The action is fired straight on the button, without a hit test over the viewer.
  viewer->buttonRotateRight->sendActionsForControlEvents(UIControlEventTouchUpInside);
  settle(1);
  viewer->dismiss();
  settle(1);
  ASSERT_TRUE(editor->selectedImage());
  // Turning right swaps the 12 by 8 picture to 8 by 12, and the camera button then shows the
  // turned picture.
  EXPECT_EQ(editor->selectedImage()->size(), CGSizeMake(8, 12));
  EXPECT_EQ(editor->buttonCamera->imageForState(UIControlStateNormal), editor->selectedImage());

  ASSERT_TRUE(UIEventSimulator::tapView(editor->buttonCamera));
  settle(1);
  viewer = viewerOnScreen();
  ASSERT_TRUE(viewer);
  viewer->buttonDelete->sendActionsForControlEvents(UIControlEventTouchUpInside);
  settle(1);
  EXPECT_FALSE(editor->selectedImage());
  ASSERT_TRUE(editor->buttonCamera->imageForState(UIControlStateNormal));
  // With no picture left, the camera button shows its default icon again.
  EXPECT_EQ(editor->buttonCamera->imageForState(UIControlStateNormal)->name(), "button_question_camera");
}

// A text longer than the editor's box: the camera button lies clear of the
// text, and the line being typed shows whole, above the button's top.
TEST_F(PostComposer, ALongTextStaysClearOfTheCameraAndShowsItsEnd) {
  auto screen = open();
  auto editor = screen->editViewController();
  auto text = editor->textViewEditor;
  ASSERT_TRUE(UIEventSimulator::typeText(text, "今天学会了一种新的解题方法，先把题目里的条件一个一个写下来，再找出它们之间的"
                                                "关系，最后列出方程来解，这样做题又快又准，写到这里结束"));
  const CGRect camera = editor->buttonCamera->frame();
  EXPECT_FALSE(CGRectIntersectsRect(text->frame(), camera));
  // The caret sits at the selection's start, which is the end of the typed text.
  const CGRect caret = text->caretRectForPosition(text->selectedRange().location);
  const CGFloat top = text->contentOffset().y;
  EXPECT_GT(top, 0) << "the text outgrows the box";
  EXPECT_GE(caret.origin.y, top);
  EXPECT_LE(CGRectGetMaxY(caret), top + text->bounds().size.height);
  // Moved into the editor's coordinates, the caret's bottom must lie above the camera button's
  // top.
  EXPECT_LE(text->frame().origin.y + CGRectGetMaxY(caret) - top, camera.origin.y);
  editor->dismissKeyboard();
}

TEST_F(PostComposer, TheEditorHoldsTwoThousandGbBytes) {
  struct Case {
    const char* name;
    std::string text;
    bool fits;
  };
  std::string chinese;
  // 1000 Chinese characters take 2000 bytes in GB encoding, two each, so one more goes over, while
  // Latin letters count one byte each.
  for (int i = 0; i < 1000; ++i) chinese += "字";
  const std::vector<Case> cases = {
      {"1000 Chinese characters", chinese, true},
      {"1001 Chinese characters", chinese + "字", false},
      {"2000 Latin letters", std::string(2000, 'a'), true},
      {"2001 Latin letters", std::string(2001, 'a'), false},
      {"line breaks inside are free", std::string(1000, 'a') + "\n\n\n" + std::string(1000, 'a'), true},
      {"a final line break counts one", std::string(2000, 'a') + "\n", false},
      {"one before it", std::string(1999, 'a') + "\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Line breaks in the middle are not counted, but a trailing break counts one byte: 2000
    // letters plus a break do not fit, and 1999 letters plus a break do.
    EXPECT_EQ(CommunityPostEditViewController::fitsLength(c.text), c.fits);
  }
  // Typing the 1001st character is refused with the alert.
  auto screen = open();
  auto text = screen->editViewController()->textViewEditor;
  type(screen, chinese);
  ASSERT_TRUE(text->becomeFirstResponder());
  // Passes whether the simulator reports the typing as refused or the text simply stays unchanged.
  EXPECT_FALSE(UIEventSimulator::typeText(text, "多") && text->text() != chinese);
  settle();
  EXPECT_EQ(text->text(), chinese);
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{CommunityPostEditViewController::kTooLongText});
  ASSERT_TRUE(answerAlert(0));
}

TEST_F(PostComposer, ALoginFromTheComposerLeavesTheNewUsersDraftStored) {
  auto newcomer = std::make_shared<User>();
  newcomer->userId = "5150";
  // The newcomer's draft is stored while logged out, before the composer opens.
  storeDraft(newcomer, "新用户的草稿", false, 3, std::nullopt);
  // Logged out: the store serves the default user.
  auto screen = open();
  type(screen, "正在写的字");
  send(screen);
  settle();
  // The newcomer becomes the current user before the login screen reports that it is closing, as a
  // finished login would.
  UserCenter::myUserCenter()->setMyUserForTesting(newcomer);
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(navigation->presentedViewController());
  if (!login) login = std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController());
  ASSERT_TRUE(login);
  // Called directly on the composer. Afterwards the draft store serves the newcomer's id, the
  // typed text stays in the editor, and the newcomer's stored draft is still there, not replaced
  // by what was being written.
  screen->loginNavigationControllerWillDismiss(*login);
  EXPECT_EQ(DraftManager::getInstance()->userId(), "5150");
  EXPECT_EQ(screen->editViewController()->textViewEditor->text(), "正在写的字");
  auto kept = takeDraft(newcomer);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->content, std::optional<std::string>("新用户的草稿"));
  if (navigation->presentedViewController()) navigation->dismissViewControllerAnimated(false, nullptr);
  if (screen->presentedViewController()) screen->dismissViewControllerAnimated(false, nullptr);
}

}  // namespace
}  // namespace kelvo
