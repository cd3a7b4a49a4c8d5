#include "discussion/screen/DiscussLeadView.h"

#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "foundation/util/KXImageCompressor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

constexpr CGFloat kLeadHeight = 110;
constexpr CGFloat kLeadTitleHeight = 26;

std::string withLineBreaks(std::string title) {
  for (auto at = title.find('$'); at != std::string::npos; at = title.find('$', at + 1)) title[at] = '\n';
  return title;
}

NibObjects buildDiscussLeadView(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = ChatBubbleStyle::screenWidth();
  auto view = UIView::make<DiscussLeadView>(CGRectMake(0, 0, w, kLeadHeight));
  view->setBackgroundColor(std::nullopt);
  view->imageLeadBg = UIImageView::create(CGRectMake(0, 0, w, kLeadHeight));
  view->imageLeadBg->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  view->addSubview(view->imageLeadBg);
  view->labelTitle = ChatBubbleStyle::addLabel(view, CGRectMake(12, 4, w - 24, 18), 12, 110);
  const CGFloat slot = (w - 10) / DiscussLeadView::kSlots;
  for (std::size_t i = 0; i < DiscussLeadView::kSlots; ++i) {
    const CGRect frame = CGRectMake(5 + slot * static_cast<CGFloat>(i) + 3, kLeadTitleHeight + 6, slot - 6, 70);
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTag(static_cast<std::int64_t>(i));
    addScreenAction(*button, view, &DiscussLeadView::onButtonLead, UIControlEventTouchUpInside);
    view->addSubview(button);
    auto label = ChatBubbleStyle::addLabel(view, CGRectInset(frame, 4, 4), 12, 60);
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignment::Center);
    label->setUserInteractionEnabled(false);
    view->buttonArrays[i] = button;
    view->labelArrays[i] = label;
  }
  view->awakeFromNib();
  return {view};
}

}  // namespace

void DiscussLeadView::registerNib() {
  UINib::registerBuilder(kNibName, buildDiscussLeadView);
  nameScreenActions("DiscussLeadView", screenAction("onButtonLead:", &DiscussLeadView::onButtonLead));
}

DiscussLeadView::DiscussLeadView() = default;
DiscussLeadView::~DiscussLeadView() = default;

void DiscussLeadView::awakeFromNib() {
  imageLeadBg->setImage(KXImageCompressor::resizableImage(UIImage::imageNamed("image_discussLead_background"),
                                                          UIEdgeInsetsMake(30, 100, 50, 100)));
  const UIEdgeInsets caps = UIEdgeInsetsMake(10, 10, 10, 10);
  for (const auto& button : buttonArrays) {
    button->setBackgroundImage(KXImageCompressor::resizableImage(UIImage::imageNamed("button_discussLead_item"), caps),
                               UIControlStateNormal);
    button->setBackgroundImage(
        KXImageCompressor::resizableImage(UIImage::imageNamed("button_discussLead_item_down"), caps),
        UIControlStateHighlighted);
  }
}

std::shared_ptr<DiscussLeadView> DiscussLeadView::discussLeadViewIsNormal(
    bool normal, const std::shared_ptr<DiscussLeadViewDelegate>& delegate) {
  for (const auto& object : loadNibNamed(kNibName, nullptr)) {
    if (auto view = std::dynamic_pointer_cast<DiscussLeadView>(object)) {
      view->initData(normal, delegate);
      return view;
    }
  }
  return nullptr;
}

void DiscussLeadView::initData(bool normal, const std::shared_ptr<DiscussLeadViewDelegate>& delegate) {
  delegate_ = delegate;
  const std::string path = Bundle::mainBundle()->pathForResource(kListName, "plist");
  auto list = path.empty() ? Result<Value>(Value()) : PropertyList::readFile(path);
  const char* key = normal ? kNormalSection : kVipSection;
  const Value empty = Value::object();
  const Value& section = list.ok() && list->is_object() && list->contains(key) && (*list)[key].is_object()
                             ? (*list)[key]
                             : empty;
  viewTitleString_ = section.contains("Title") && section["Title"].is_string() ? section["Title"].get<std::string>()
                                                                                 : std::string();
  if (section.contains("Items") && section["Items"].is_array()) {
    for (const Value& item : section["Items"]) {
      if (!item.is_object()) continue;
      itemTitles_.push_back(withLineBreaks(item.value("Title", "")));
      itemTexts_.push_back(item.value("Text", ""));
    }
  }
  labelTitle->setText(viewTitleString_);
  for (std::size_t i = 0; i < kSlots; ++i) {
    const bool filled = i < itemTitles_.size();
    labelArrays[i]->setText(filled ? itemTitles_[i] : std::string());
    labelArrays[i]->setHidden(!filled);
    buttonArrays[i]->setHidden(!filled);
  }
}

void DiscussLeadView::onButtonLead(UIControl& sender) {
  const auto index = sender.tag();
  if (index < 0 || static_cast<std::size_t>(index) >= itemTexts_.size()) return;
  if (auto d = delegate_.lock()) d->discussLeadViewDidSelectedText(*this, itemTexts_[static_cast<std::size_t>(index)], index);
}

}  // namespace kelvo
