/*
 * Registers the interface file of each community table row, input bar and board list row. It also
 * binds the comment preview view's two tap action names to that view's member functions, so the
 * views can be loaded and wired by name.
 */
#include "community/view/CommunityViewsRegistration.h"

#include "community/view/CommunityArticleDetailCell.h"
#include "community/view/CommunityBannerCell.h"
#include "community/view/CommunityCommentCell.h"
#include "community/view/CommunityCommentLoadLeadingCell.h"
#include "community/view/CommunityCommentLoadingCell.h"
#include "community/view/CommunityCommentPreviewView.h"
#include "community/view/CommunityJumpFloorInputView.h"
#include "community/view/CommunityListCell.h"
#include "community/view/CommunityNoCommentCell.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

void registerCommunityViews() {
  CommunityArticleDetailCell::registerNib();
  CommunityCommentCell::registerNib();
  CommunityCommentLoadingCell::registerNib();
  CommunityNoCommentCell::registerNib();
  CommunityCommentLoadLeadingCell::registerNib();
  CommunityJumpFloorInputView::registerNib();
  CommunityListCell::registerNib();
  CommunityBannerCell::registerNib();
  // Each action name, trailing colon included, is bound to the CommunityCommentPreviewView member
  // given after it.
  nameScreenActions("CommunityCommentPreviewView",
                    screenAction("onTapBackground:", &CommunityCommentPreviewView::onTapBackground),
                    screenAction("onTapImage:", &CommunityCommentPreviewView::onTapImage));
}

}  // namespace kelvo
