/*
 * Adapts the two answer rows for a screen where the button bar does nothing. Each row is built by
 * its base interface builder, which ends by calling the row's own awakeFromNib, and that switches
 * the base row into reduced mode. Delegate calls arrive at an AnswerLessOprForwarder that the row
 * owns. The forwarder passes each call on to the reduced delegate under that protocol's names.
 * Reduced heights come from the base height routine, called with this row's bottom margin and
 * adopted mark height.
 */
#include "question/cells/AnswerLessOprTableViewCell.h"

#include <string>

#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "question/cells/AnswerTableViewCellDelegate.h"
#include "question/cells/WebAnswerTableViewCellDelegate.h"

namespace kelvo {

// Holds the reduced delegate weakly, so the forwarder never keeps it alive. Once that delegate is
// gone, each call is dropped without effect.
class AnswerLessOprForwarder : public AnswerTableViewCellDelegate, public WebAnswerTableViewCellDelegate {
 public:
  explicit AnswerLessOprForwarder(std::weak_ptr<AnswerLessOprTableViewCellDelegate> to) : to_(std::move(to)) {}

  void answerTableViewCellAnswerWillBeAdopted(AnswerTableViewCell& cell,
                                              const std::shared_ptr<UserAnswer>& answer) override {
    if (auto d = to_.lock()) d->answerLessOprTableViewCellAnswerWillBeAdopted(cell, answer);
  }
  void answerTableViewCellAnswerWillBePraised(AnswerTableViewCell& cell,
                                              const std::shared_ptr<UserAnswer>& answer) override {
    if (auto d = to_.lock()) d->answerLessOprTableViewCellAnswerWillBePraised(cell, answer);
  }
  void answerTableViewCellAnswerWillBeComment(AnswerTableViewCell& cell,
                                              const std::shared_ptr<UserAnswer>& answer) override {
    if (auto d = to_.lock()) d->answerLessOprTableViewCellAnswerWillBeComment(cell, answer);
  }
  void answerTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<UIImage>& image,
                           const std::optional<std::string>& url, bool formula) override {
    if (auto d = to_.lock()) d->answerLessOprTableViewCell(cell, image, url, formula);
  }
  void answerTableViewCellDidLongPress(AnswerTableViewCell& cell) override {
    if (auto d = to_.lock()) d->answerLessOprTableViewCellDidLongPress(cell);
  }
  void answerTableViewCellNeedReloading(AnswerTableViewCell& cell) override {
    if (auto d = to_.lock()) d->answerLessOprTableViewCellNeedReloading(cell);
  }
  void answerTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<User>& user) override {
    if (auto d = to_.lock()) d->answerLessOprTableViewCell(cell, user);
  }
  void webAnswerTableViewCell(WebAnswerTableViewCell& cell, double height) override {
    // The page height is passed on only if the same delegate also implements
    // WebAnswerLessOprTableViewCellDelegate; otherwise the cast yields null and the call is
    // dropped.
    if (auto d = std::dynamic_pointer_cast<WebAnswerLessOprTableViewCellDelegate>(to_.lock())) {
      d->webAnswerLessOprTableViewCell(cell, height);
    }
  }

 private:
  std::weak_ptr<AnswerLessOprTableViewCellDelegate> to_;
};

namespace {

// This is only a starting frame: the full screen width and 160 points tall. layoutBelow later sets
// the real height.
CGRect rowFrame() { return CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 160); }

}  // namespace

// buildInterface ends with a virtual awakeFromNib, so this subclass's override runs on the new row
// and turns it reduced before the builder returns it.
void AnswerLessOprTableViewCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = make<AnswerLessOprTableViewCell>(rowFrame(), UITableViewCellStyle::Default,
                                                 std::string(kReuseIdentifier));
    buildInterface(cell);
    return {cell};
  });
}

AnswerLessOprTableViewCell::~AnswerLessOprTableViewCell() = default;

void AnswerLessOprTableViewCell::awakeFromNib() {
  AnswerTableViewCell::awakeFromNib();
  // Must run after the base awakeFromNib, because setReduced hides viewButtonBar, which has to
  // exist by then.
  setReduced(kReducedBottom, kAdoptedHeight);
}

// Applies the same stacking as the base rows, with kReducedBottom in place of the bar height and
// kAdoptedRowHeight for an adopted answer's mark.
CGFloat AnswerLessOprTableViewCell::calHeightByViewingAnswer(const ViewingAnswer& answer, bool applyForBest) {
  (void)applyForBest;
  return heightByViewingAnswer(answer, kReducedBottom, kAdoptedRowHeight);
}

// The base row only locks its delegate weakly, so forwarder_ is what keeps the forwarder alive.
// Each call replaces the previous forwarder.
void AnswerLessOprTableViewCell::setDelegate(const std::shared_ptr<AnswerLessOprTableViewCellDelegate>& delegate) {
  forwarder_ = std::make_shared<AnswerLessOprForwarder>(delegate);
  AnswerTableViewCell::setDelegate(forwarder_);
}

void WebAnswerLessOprTableViewCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = make<WebAnswerLessOprTableViewCell>(rowFrame(), UITableViewCellStyle::Default, std::string(kNibName));
    buildInterface(cell);
    return {cell};
  });
}

WebAnswerLessOprTableViewCell::~WebAnswerLessOprTableViewCell() = default;

// As in the plain row, this hides the bar and sets the reduced margins once the views exist.
void WebAnswerLessOprTableViewCell::awakeFromNib() {
  WebAnswerTableViewCell::awakeFromNib();
  setReduced(kReducedBottom, kAdoptedHeight);
}

void WebAnswerLessOprTableViewCell::setDelegate(const std::shared_ptr<AnswerLessOprTableViewCellDelegate>& delegate) {
  forwarder_ = std::make_shared<AnswerLessOprForwarder>(delegate);
  AnswerTableViewCell::setDelegate(forwarder_);
}

}  // namespace kelvo
