#include "discussion/screen/DiscussPromptCell.h"

#include <string>
#include <utility>

#include "account/session/UserCenter.h"
#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

constexpr CGFloat kPanelTop = 10;
constexpr CGFloat kPanelExtra = 30;

struct PanelText {
  const char* text;
  const char* button;  // null: none
  void (SpecialCell::*action)(UIControl&);
};

// The panels' words; the buttons' actions are the only behaviour they carry.
const std::array<PanelText, 8>& panelTexts() {
  static const std::array<PanelText, 8> texts = {{
      {"这个回答帮到你了吗？满意就采纳TA吧", "采纳答案", &SpecialCell::adoptAnswer},
      {"你已采纳了这个回答", nullptr, nullptr},
      {"这个回答已被评为优解", nullptr, nullptr},
      {"采纳之后也能推荐优解哦", "推荐优解", &SpecialCell::recommendAnswer},
      {"已经采纳了别的回答，也谢谢TA的帮助吧", "感谢学霸", &SpecialCell::appreciateAnswer},
      // The asker may still put an adopted answer forward as a best one.
      {"这个回答已被提问者采纳", "推荐优解", &SpecialCell::recommendAnswer},
      {"这个回答被评为优解啦", nullptr, nullptr},
      {"这个回答已被采纳并评为优解", nullptr, nullptr},
  }};
  return texts;
}

NibObjects buildSpecialCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = ChatBubbleStyle::screenWidth();
  auto cell = UIView::make<SpecialCell>(CGRectMake(0, 0, w, 44));
  cell->setBackgroundColor(std::nullopt);
  for (std::size_t i = 0; i < cell->tipsArray.size(); ++i) {
    auto panel = UIView::create(CGRectMake(15, kPanelTop, w - 30, SpecialCell::kPanelHeights[i]));
    panel->setBackgroundColor(UIColor::colorWithRed(1, 0.98, 0.93, 1));
    panel->layer()->setCornerRadius(6);
    const auto& words = panelTexts()[i];
    const bool withButton = words.button != nullptr;
    auto label = ChatBubbleStyle::addLabel(panel, CGRectMake(12, 10, w - 54, 20), 13, 90);
    label->setText(words.text);
    if (withButton) {
      auto button = UIButton::buttonWithType(UIButtonType::Custom);
      button->setFrame(CGRectMake((w - 30 - 100) / 2, SpecialCell::kPanelHeights[i] - 36, 100, 28));
      button->setTitle(std::string(words.button), UIControlStateNormal);
      button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
      button->setBackgroundColor(UIColor::colorWithRed(31 / 255.0, 135 / 255.0, 120 / 255.0, 1));
      button->layer()->setCornerRadius(4);
      addScreenAction(*button, cell, words.action, UIControlEventTouchUpInside);
      panel->addSubview(button);
      if (i == static_cast<std::size_t>(SpecialCell::kStyleAdopted)) cell->buttonRecommend = button;
    }
    panel->setHidden(true);
    cell->contentView()->addSubview(panel);
    cell->tipsArray[i] = panel;
  }
  cell->askGoodTips = UIView::create(CGRectZero);
  cell->askGoodTips->setHidden(true);
  cell->contentView()->addSubview(cell->askGoodTips);
  return {cell};
}

}  // namespace

void SpecialCell::registerNib() {
  UINib::registerBuilder(kNibName, buildSpecialCell);
  nameScreenActions("SpecialCell", screenAction("adoptAnswer:", &SpecialCell::adoptAnswer),
                    screenAction("recommendAnswer:", &SpecialCell::recommendAnswer),
                    screenAction("appreciateAnswer:", &SpecialCell::appreciateAnswer));
}

SpecialCell::SpecialCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

SpecialCell::~SpecialCell() = default;

namespace {

bool isAsker(const UserAnswer& answer) {
  const auto center = UserCenter::myUserCenter();
  const auto& question = answer.question;
  return center->isLoggedIn() && question && question->proposer && center->isMyself(*question->proposer);
}

}  // namespace

int SpecialCell::getCellSpecialStyle(const UserAnswer& answer) {
  const auto& question = answer.question;
  if (!isAsker(answer)) return answer.isAdopted ? kStyleAdopted : kStyleNone;
  if (answer.isAdopted) return kStyleAdopted;
  if (question->adoptCnt != 0) return answer.isBeAppreciated ? kStyleNone : kStyleAppreciate;
  return kStyleAskAdopt;
}

CGFloat SpecialCell::getCellHeight(const UserAnswer& answer) {
  const int style = getCellSpecialStyle(answer);
  if (style == kStyleNone) return 0;
  return kPanelHeights[static_cast<std::size_t>(style)] + kPanelExtra;
}

void SpecialCell::setCellData(const std::shared_ptr<UserAnswer>& answer) {
  for (const auto& panel : tipsArray) panel->setHidden(true);
  const int style = answer ? getCellSpecialStyle(*answer) : kStyleNone;
  CGRect frame = this->frame();
  if (style == kStyleNone) {
    frame.size.height = 0;
  } else {
    const auto& panel = tipsArray[static_cast<std::size_t>(style)];
    CGRect panelFrame = panel->frame();
    panelFrame.origin.y = kPanelTop;
    panel->setFrame(panelFrame);
    panel->setHidden(false);
    // Recommending is the asker's, once per answer.
    if (buttonRecommend) buttonRecommend->setHidden(!(style == kStyleAdopted && isAsker(*answer) && !answer->isRecommended));
    frame.size.height = panelFrame.size.height + kPanelExtra;
  }
  setFrame(frame);
}

void SpecialCell::adoptAnswer(UIControl&) {
  if (auto d = delegate_.lock()) d->specialCellAdopt(*this);
}

void SpecialCell::recommendAnswer(UIControl&) {
  if (auto d = delegate_.lock()) d->specialCellRecommend(*this);
}

void SpecialCell::appreciateAnswer(UIControl&) {
  if (auto d = delegate_.lock()) d->specialCellAppreciate(*this);
}

}  // namespace kelvo
