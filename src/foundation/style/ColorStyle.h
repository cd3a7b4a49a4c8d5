// The client's named colours, shared by the screens: each call makes a new
// opaque colour (alpha 1 unless noted) from fixed components. Colours
// written as a hexadecimal number come from ColorExtension::colorWithHex.
// Stateless functions; any thread.
#pragma once

#include "platform/uikit/UIColor.h"

namespace kelvo::ColorStyle {

UIColor iconColor();
UIColor subjectLabelBackgroundColor();
UIColor answerViewSwitchBarGreenColor();
UIColor answerViewSwitchBarGrayColor();
UIColor answerViewDateGrayColor();
UIColor answerViewPraiseCountGrayColor();
UIColor answerViewPraiseRedColor();
UIColor answerViewUserNameGrayColor();
UIColor answerViewNoAnswerGrayColor();
UIColor answerViewToastFontColor();
// Alpha 0.9.
UIColor answerViewToastBackgroundColor();
UIColor answerViewSupplyHintBlueColor();
UIColor awardJiFenToastBackgroundColor();
UIColor questionViewPibbetGreenColor();
UIColor questionViewPibbetGrayColor();
UIColor categoryViewSubjectTitleGrayColor();
UIColor categoryViewGradeTitleGrayColor();
UIColor categoryViewGradeTitleGreenColor();
UIColor refreshTableViewBackgroundColor();
UIColor tableViewBackgroundGrayColor();
UIColor hintGrayColor();
UIColor vipQaTextColor();
UIColor systemAnswerTagBackgroundGreenColor();
UIColor imageViewBackgroundColor();
UIColor tabNormalTitleColor();
UIColor tabSelectedTitleColor();
UIColor rankNomalTitleColor();
UIColor rankSelectedTitleColor();
UIColor dialogItemBackgroundColor();
UIColor masterViewExpGrayColor();
UIColor masterViewExpYellowColor();
UIColor masterViewExpFontColor();
UIColor masterViewFontGrayColor();
UIColor masterViewFontGreenColor();
UIColor masterViewProgressRedColor();
UIColor masterViewProgressGrayColor();
UIColor masterViewFontCopperColor();
UIColor masterViewFontSliverColor();
UIColor masterViewFontGoldColor();
UIColor progressViewBackgroundColor();
UIColor progressViewContentColor();
UIColor myItemViewGrayColor();
UIColor myItemViewGoldColor();
UIColor myItemViewGreenColor();
UIColor myItemViewRedColor();
UIColor myItemViewBrownColor();
UIColor myItemViewTabColor();
UIColor teacherInfoTextColor();
UIColor tipYellowColor();
UIColor tipBlueColor();
UIColor tipGrayColor();
UIColor tipGreenColor();
UIColor tipRedColor();
UIColor storeTabNormalColor();
UIColor storeTabHighlightColor();
UIColor inviteTabNormalColor();
UIColor inviteTabHighlightColor();
UIColor entityStateTextColorSuccess();
UIColor entityStateTextColorWait();
UIColor entityStateTextColorFail();
// The screens' own green where text must read: white on it, or it on white
// (a contrast of at least 4:1 either way), and its pressed shade. Every title
// bar whose interface is the client's own wears it.
UIColor readableGreenColor();
UIColor readableGreenPressedColor();
// A blue that reads on white and carries white text (3.8:1): the topics'
// grade marks.
UIColor readableBlueColor();
// A dark slate plate that light greys read on: the question rows' header
// and footer bands (RGB 179 grey at 6.3:1, RGB 128 grey at 3.3:1).
UIColor readablePlateColor();
// A grey that reads on white (4.6:1), where a light grey does not: the
// answers' times on their white cards.
UIColor readableGrayColor();

}  // namespace kelvo::ColorStyle
