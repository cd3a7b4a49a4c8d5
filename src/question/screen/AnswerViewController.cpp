#include "question/screen/AnswerViewController.h"

#include <string>
#include <utility>

#include "kit/image/KXImageView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr CGFloat kPictureTop = 80;
constexpr CGFloat kPictureSide = 160;
constexpr CGFloat kAskOtherHeight = 50;

}  // namespace

AnswerViewController::AnswerViewController(std::shared_ptr<UserQuestion> question, bool newQuestion)
    : BaseViewController(kName), question_(std::move(question)), newQuestion_(newQuestion) {}

AnswerViewController::~AnswerViewController() = default;

void AnswerViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<AnswerViewController, BaseViewController>(kName).initializer(
      "initWithQuestion:", [](std::shared_ptr<KVCObject> question) {
        return std::make_shared<AnswerViewController>(std::dynamic_pointer_cast<UserQuestion>(question));
      })
      .initializer("initWithQuestion:newQuestion:", [](std::shared_ptr<KVCObject> question, bool newQuestion) {
        return std::make_shared<AnswerViewController>(std::dynamic_pointer_cast<UserQuestion>(question), newQuestion);
      })
      .initializer("initWithQuestion:askOtherButton:", [](std::shared_ptr<KVCObject> question,
                                                          std::shared_ptr<KVCObject> button) {
        auto screen = std::make_shared<AnswerViewController>(std::dynamic_pointer_cast<UserQuestion>(question));
        screen->setAskOtherButton(std::dynamic_pointer_cast<UIButton>(button));
        return screen;
      });
}

void AnswerViewController::askOther() {
  // Fired first: the page posts with itself as the request's owner, and
  // this screen leaving changes nothing there.
  if (auto pageButton = askOtherButton_.lock()) pageButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}

void AnswerViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (!askOtherButton_.expired()) {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    buttonAskOther_ = UIButton::create(
        CGRectMake(0, bounds.size.height - kAskOtherHeight, bounds.size.width, kAskOtherHeight));
    buttonAskOther_->setTitle(std::string(kAskOtherTitle), UIControlStateNormal);
    std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
    buttonAskOther_->addTarget(buttonAskOther_.get(), [weak](UIControl&, UIEvent*) {
      if (auto self = weak.lock()) self->askOther();
    }, UIControlEventTouchUpInside);
    view()->addSubview(buttonAskOther_);
  }
  if (!question_ || !question_->content || !question_->content->photoURL || question_->content->photoURL->empty()) {
    return;
  }
  const std::string& photo = *question_->content->photoURL;
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  imageQuestion_ = KXImageView::create(CGRectMake((width - kPictureSide) / 2, kPictureTop, kPictureSide, kPictureSide));
  view()->addSubview(imageQuestion_);
  imageQuestion_->loadImageFromURL(photo.rfind("http://", 0) == 0 ? photo : "http://" + photo);
  NotificationCenter::defaultCenter()->post(kSetImageShowNotification, nullptr,
                                            Value{{kShowQuestionIdKey, question_->questionId.value_or("")}});
}

}  // namespace kelvo
