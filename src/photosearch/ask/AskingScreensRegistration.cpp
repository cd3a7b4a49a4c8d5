/*
 * Registers QuestionViewController's class and the named actions of the two pickers it uses, so
 * they can be found by name.
 */
#include "photosearch/ask/AskingScreensRegistration.h"

#include "photosearch/ask/ChooseView.h"
#include "photosearch/ask/PibbetSelectingView.h"
#include "photosearch/ask/QuestionViewController.h"

namespace kelvo {

void registerAskingScreens() {
  QuestionViewController::registerClass();
  ChooseView::registerActions();
  PibbetSelectingView::registerActions();
}

}  // namespace kelvo
