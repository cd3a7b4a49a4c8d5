/*
 * Adapts the shared user-question row to the collections screen. The builder puts the question
 * row's parts into a 170-point screen-wide row and calls awakeFromNib. awakeFromNib swaps the more
 * button's action and adds a long press on the content and a tap on the question picture. The long
 * press (as it begins) and the more button both ask the collection delegate for the uncollect
 * menu, and the tap asks for the picture preview.
 */
#include "user/collections/UserCollectionCell.h"

#include "kit/image/KXImageView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

UserCollectionCell::UserCollectionCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UserQuestionCell(style, std::move(reuseIdentifier)) {}

UserCollectionCell::~UserCollectionCell() = default;

void UserCollectionCell::registerNib() {
  UINib::registerBuilder(kName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = UIView::make<UserCollectionCell>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 170));
    buildQuestionParts(cell);
    cell->awakeFromNib();
    return {cell};
  });
  nameScreenActions("UserCollectionCell", screenAction("onClickButtonMore:", &UserCollectionCell::onClickButtonMore),
                    screenAction("handleLongPress:", &UserCollectionCell::handleLongPress),
                    screenAction("handleTapImage:", &UserCollectionCell::handleTapImage));
}

void UserCollectionCell::awakeFromNib() {
  UserQuestionCell::awakeFromNib();
  auto self = std::static_pointer_cast<UserCollectionCell>(this->self());
  // Drops the touch-up action the question row set on this cell, so a tap on the button reaches
  // only onClickButtonMore.
  buttonMore->removeTarget(this, UIControlEventTouchUpInside);
  addScreenAction(*buttonMore, self, &UserCollectionCell::onClickButtonMore, UIControlEventTouchUpInside);
  auto longPress = UILongPressGestureRecognizer::create();
  addScreenAction(*longPress, self, &UserCollectionCell::handleLongPress);
  contentView()->addGestureRecognizer(longPress);
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, self, &UserCollectionCell::handleTapImage);
  // The picture tap goes to the collection delegate's preview, not the row's selection.
  questionPicContent->addGestureRecognizer(tap);
}

// Held weakly for the collection messages and also handed to the question row, so one object
// answers both sets of messages.
void UserCollectionCell::setCollectionDelegate(const std::shared_ptr<UserCollectionCellDelegate>& delegate) {
  collectionDelegate_ = delegate;
  setDelegate(delegate);
}

void UserCollectionCell::handleLongPress(UIGestureRecognizer& recognizer) {
  // Only Began asks, so one press opens one menu.
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (auto d = collectionDelegate_.lock()) d->userCollectionCellDidLongPress(*this);
}

void UserCollectionCell::onClickButtonMore(UIControl&) {
  if (auto d = collectionDelegate_.lock()) d->userCollectionCellDidLongPress(*this);
}

void UserCollectionCell::handleTapImage(UIGestureRecognizer&) {
  if (auto d = collectionDelegate_.lock()) d->userCollectionCellTapImage(*this);
}

}  // namespace kelvo
