// The row of a search that found nothing (display state 3): take the photo
// again, ask others, or read how to take a good photo.
#pragma once

#include "photosearch/result/OCRBaseTableViewCell.h"

namespace kelvo {

class UIControl;
class UIGestureRecognizer;

class OCRNoAnswerCell : public OCRBaseTableViewCell {
 public:
  static constexpr const char* kNibName = "OCRNoAnswerCell";
  static void registerNib();

  // Each posts its notification once (OCRResultNotifications.h).
  void takePhotoAgainAction(UIControl& sender);
  void askOthersAction(UIControl& sender);
  void takePhotpTutorialTapAction(UIGestureRecognizer& recognizer);
};

}  // namespace kelvo
