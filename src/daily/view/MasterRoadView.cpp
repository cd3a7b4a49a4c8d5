/*
 * Lays out one stage page of the expert road in code and fills it from the user's expert record
 * and the stage's configuration. The builder places a centred 150-point picture, a marker beside
 * it, the title and time labels and, under the time, the requirement card. setState then picks the
 * done or not-done picture and card content, and shows the marker only on the user's current
 * stage. calProgress is a separate helper that turns achieved and required values into a fraction.
 */
#include "daily/view/MasterRoadView.h"

#include <algorithm>

#include "account/master/Master.h"
#include "account/master/MasterConfig.h"
#include "account/model/StarData.h"
#include "daily/view/MasterRoadViews.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

NibObjects buildMasterRoadView(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto page = MasterRoadView::create(CGRectMake(0, 0, w, MasterRoadView::kHeight));
  page->setBackgroundColor(UIColor::clearColor());
  // Centred horizontally: on a 320-wide screen x is (320 - 150) / 2 = 85.
  page->imageViewCurrentMaster = UIImageView::create(CGRectMake((w - 150) / 2, 10, 150, 150));
  page->addSubview(page->imageViewCurrentMaster);
  // Starts 130 points right of the picture's left edge, so it straddles the picture's right edge
  // (x 215 to 259 on a 320-wide screen).
  page->imageViewUFO = UIImageView::create(CGRectMake((w - 150) / 2 + 130, 4, 44, 32));
  page->imageViewUFO->setImage(UIImage::imageNamed("image_master_road_ufo"));
  page->addSubview(page->imageViewUFO);
  page->labelTitle = UILabel::create(CGRectMake(0, 168, w, 24));
  page->labelTitle->setFont(UIFont::boldSystemFontOfSize(18));
  page->labelTitle->setTextColor(UIColor::whiteColor());
  page->labelTitle->setTextAlignment(NSTextAlignment::Center);
  page->addSubview(page->labelTitle);
  page->labelTime = UILabel::create(CGRectMake(0, 194, w, 18));
  page->labelTime->setFont(UIFont::systemFontOfSize(13));
  page->labelTime->setTextColor(UIColor::colorWithRed(1, 0.9, 0.6, 1));
  page->labelTime->setTextAlignment(NSTextAlignment::Center);
  page->addSubview(page->labelTime);
  // The card hangs 15 points under the time.
  const CGFloat top = CGRectGetMaxY(page->labelTime->frame()) + 15;
  // 80 + (w - 320) / 2 equals (w - 160) / 2, so the 160-wide card is centred at any width; on a
  // 320-wide screen x is 80.
  page->cardView = MasterCardView::create(CGRectMake(80 + (w - 320) / 2, top, 160, 57));
  page->addSubview(page->cardView);
  return {page};
}

}  // namespace

void MasterRoadView::registerNib() { UINib::registerBuilder(kNibName, buildMasterRoadView); }

int MasterRoadView::setState(const std::shared_ptr<User>&, const std::shared_ptr<Master>& masterInfo,
                             const std::shared_ptr<MasterConfig>& config) {
  // Without a stage configuration nothing is updated and the page keeps what it showed before.
  if (!config) return 0;
  const bool expert = masterInfo && masterInfo->isMaster;
  // A missing record counts as stage 0, so the marker then shows only on a page whose starType is
  // 0.
  const std::int64_t reached = masterInfo ? masterInfo->type : 0;
  labelTitle->setText(config->starName);
  labelTime->setHidden(!expert);
  const std::string stage = std::to_string(config->starType);
  // Completed only for a current expert at or past this page: with type 2, pages with starType 0,
  // 1 and 2 show completed, a page with starType 3 shows the requirement card.
  if (expert && reached >= config->starType) {
    imageViewCurrentMaster->setImage(UIImage::imageNamed("image_master_road_" + stage + "_completed"));
    cardView->showCompleted();
  } else {
    imageViewCurrentMaster->setImage(UIImage::imageNamed("image_master_road_" + stage + "_not"));
    cardView->resetState(config->starType, masterInfo, config);
  }
  imageViewUFO->setHidden(reached != config->starType);
  return 0;
}

void MasterRoadView::updateTimeText(const std::string& text) { labelTime->setText("剩余时间：" + text); }

double MasterRoadView::calProgress(const std::vector<std::shared_ptr<StarData>>& achieved,
                                   const std::vector<std::shared_ptr<StarData>>& configs) {
  double done = 0;
  double required = 0;
  for (const auto& config : configs) {
    if (!config) continue;
    std::int64_t value = 0;
    for (const auto& item : achieved) {
      // The first achieved entry with the same valueId wins; a requirement with no match counts as
      // 0.
      if (item && item->valueId == config->valueId) {
        value = item->value;
        break;
      }
    }
    // Each requirement adds at most its own value, so a surplus on one never makes up for another:
    // 8 of 5 and 1 of 5 gives (5 + 1) / 10 = 0.6.
    done += static_cast<double>(std::min(value, config->value));
    required += static_cast<double>(config->value);
  }
  return required > 0 ? done / required : 0;
}

}  // namespace kelvo
