#include "user/screen/MyItemFeedBackViewController.h"

#include <algorithm>
#include <cstdio>

#include "account/common/FeedbackService.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "kit/input/KXInputViewKeyboardAdapter.h"
#include "kit/input/PlaceholderTextView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "shell/base/titles/KXNaviView.h"
#include "user/model/EntityItem.h"
#include "user/screen/MyItemScreenParts.h"

namespace kelvo {
namespace {

NibObjects buildFeedBackScreen(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<MyItemFeedBackViewController>(owner);
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
  if (!screen) return {view};
  std::weak_ptr<MyItemFeedBackViewController> weak = screen;
  auto navi = makeItemNaviBar(MyItemFeedBackViewController::kTitle, [weak] {
    if (auto me = weak.lock()) me->close();
  });
  if (navi) {
    navi->setFrame(CGRectMake(0, 0, bounds.size.width, 64));
    view->addSubview(navi);
  }
  auto text = PlaceholderTextView::create(CGRectMake(10, 74, bounds.size.width - 20, 180));
  text->setFont(UIFont::systemFontOfSize(15));
  text->setBackgroundColor(UIColor::whiteColor());
  text->layer()->setCornerRadius(5);
  text->setDelegate(screen);
  view->addSubview(text);
  screen->textViewFeedBack = text;
  // While the keyboard shows, a tap on the screen's blank space folds it.
  auto keyboard = KXInputViewKeyboardAdapter::create();
  keyboard->setParentView(view);
  keyboard->addInputView(text);
  view->addGestureRecognizer(keyboard->backgroundRecognizer());
  screen->inputViewKeyboardAdapter = keyboard;

  auto commit = UIButton::create(CGRectMake(10, 266, bounds.size.width - 20, 40));
  commit->setTitle("提交", UIControlStateNormal);
  commit->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  commit->setBackgroundColor(ColorStyle::readableGreenColor());
  commit->layer()->setCornerRadius(5);
  addScreenAction(*commit, screen, &MyItemFeedBackViewController::onClickSubmit, UIControlEventTouchUpInside);
  view->addSubview(commit);
  screen->buttonCommit = commit;

  auto notes = UIButton::create(CGRectMake(10, 316, bounds.size.width - 20, 30));
  notes->setTitle("商城兑换注意事项", UIControlStateNormal);
  notes->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  notes->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  addScreenAction(*notes, screen, &MyItemFeedBackViewController::onClickShowGetItemWaring, UIControlEventTouchUpInside);
  view->addSubview(notes);

  auto success = UIView::create(bounds);
  success->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
  auto done = UILabel::create(CGRectMake(20, bounds.size.height / 2 - 60, bounds.size.width - 40, 60));
  done->setNumberOfLines(0);
  done->setTextAlignment(NSTextAlignment::Center);
  done->setFont(UIFont::systemFontOfSize(16));
  done->setText("反馈已提交，我们会尽快处理！\n轻触屏幕返回");
  success->addSubview(done);
  auto tap = std::make_shared<UITapGestureRecognizer>();
  addScreenAction(*tap, screen, &MyItemFeedBackViewController::onTapFeedBackSuccessView);
  success->addGestureRecognizer(tap);
  success->setHidden(true);
  screen->viewFeedBackSuccess = success;
  screen->setNavi(navi);
  screen->setView(view);
  return {view};
}

}  // namespace

void MyItemFeedBackViewController::registerClass() {
  UINib::registerBuilder(kName, buildFeedBackScreen);
  ScreenTable::define<MyItemFeedBackViewController, BaseViewController>(kName).initializer(
      "initWithFeedBackItem:", [](std::shared_ptr<KVCObject> item) {
        return initWithFeedBackItem(std::dynamic_pointer_cast<EntityItem>(item));
      });
  nameScreenActions(kName, screenAction("onClickShowGetItemWaring:", &MyItemFeedBackViewController::onClickShowGetItemWaring),
                    screenAction("onClickSubmit:", &MyItemFeedBackViewController::onClickSubmit),
                    screenAction("onTapFeedBackSuccessView:", &MyItemFeedBackViewController::onTapFeedBackSuccessView));
}

std::shared_ptr<MyItemFeedBackViewController> MyItemFeedBackViewController::initWithFeedBackItem(
    const std::shared_ptr<EntityItem>& item) {
  auto screen = std::make_shared<MyItemFeedBackViewController>();
  screen->entityItem = item;
  return screen;
}

MyItemFeedBackViewController::MyItemFeedBackViewController() : BaseViewController(kName) {}

MyItemFeedBackViewController::~MyItemFeedBackViewController() {
  if (inputViewKeyboardAdapter) inputViewKeyboardAdapter->stopAdapter();
  FeedbackService::getInstance()->stopFeedback(this);
}

void MyItemFeedBackViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (textViewFeedBack) textViewFeedBack->setPlaceholder("请耐心等待审核和发货哦~如有问题请告诉我们！");
  if (inputViewKeyboardAdapter) inputViewKeyboardAdapter->startAdapter();
  if (navi_ && navi_->buttonBack()) ButtonBackSetter::getInstance()->setButtonBack(*navi_->buttonBack(), *this);
}

void MyItemFeedBackViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (!viewFeedBackSuccess) return;
  viewFeedBackSuccess->setHidden(true);
  viewFeedBackSuccess->setFrame(view()->bounds());
  view()->addSubview(viewFeedBackSuccess);
}

void MyItemFeedBackViewController::onClickSubmit(UIControl&) {
  if (textViewFeedBack) textViewFeedBack->resignFirstResponder();
  submitFeedBack();
}

std::optional<std::string> MyItemFeedBackViewController::filterText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (text->find_first_not_of(" \n") == std::string::npos) return std::nullopt;
  return text;
}

std::string MyItemFeedBackViewController::feedBackHead() const {
  const double date = entityItem && entityItem->submitTime ? *entityItem->submitTime : 0;
  return DateFormatter("[商品-yyyy-MM-dd]").stringFromDate(date);
}

void MyItemFeedBackViewController::submitFeedBack() {
  const std::string typed = textViewFeedBack ? textViewFeedBack->text() : std::string();
  if (typed.empty()) {
    KXAlertView::initWithTitle("反馈内容不能为空！", "", "确定")->show();
    return;
  }
  if (!filterText(typed)) {
    KXAlertView::initWithTitle("你又调皮了, 不要只输入空格和换行哟~", "", "确定")->show();
    return;
  }
  auto loading = KXLoadingView::initWithTitle("提交反馈中...");
  loading->show();
  std::weak_ptr<MyItemFeedBackViewController> weak = sharedFromThisAs<MyItemFeedBackViewController>();
  FeedbackService::getInstance()->startFeedback(
      feedBackHead() + typed, std::nullopt, std::nullopt, selfController(),
      [weak, loading](const std::shared_ptr<ServiceResultObject>& result) {
        loading->dismiss();
        auto me = weak.lock();
        if (!me) return;
        if (result && result->success()) {
          me->feedbackSuccess();
        } else {
          me->feedbackFail(result);
        }
      });
}

bool MyItemFeedBackViewController::textView(UITextView& view, NSRange range, const std::string& text) {
  const std::size_t current = Text::utf16Length(view.text());
  const std::size_t removed = std::min<std::size_t>(range.length, current);
  if (current - removed + Text::utf16Length(text) <= kMaxLength) return true;
  char message[96];
  std::snprintf(message, sizeof message, "输入的文字太长了，不要超过%d字", static_cast<int>(kMaxLength));
  KXAlertView::initWithTitle("警告", message, "好吧")->show();
  return false;
}

void MyItemFeedBackViewController::feedbackSuccess() {
  if (!viewFeedBackSuccess) return;
  view()->bringSubviewToFront(viewFeedBackSuccess);
  viewFeedBackSuccess->setHidden(false);
}

void MyItemFeedBackViewController::feedbackFail(const std::shared_ptr<ServiceResultObject>& result) {
  KXToast::makeToast(result ? result->detail.value_or(ServiceResultObject::kNetworkFailureDetail)
                            : ServiceResultObject::kNetworkFailureDetail,
                     0);
}

void MyItemFeedBackViewController::onTapFeedBackSuccessView(UITapGestureRecognizer&) { close(); }
void MyItemFeedBackViewController::onClickBack(UIControl&) { close(); }

void MyItemFeedBackViewController::close() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void MyItemFeedBackViewController::onClickShowGetItemWaring(UIControl&) { pushShopNoticePage(navigationController()); }

}  // namespace kelvo
