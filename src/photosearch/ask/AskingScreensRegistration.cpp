#include "photosearch/ask/AskingScreensRegistration.h"

#include "photosearch/ask/QuestionViewController.h"

namespace kelvo {

void registerAskingScreens() { QuestionViewController::registerClass(); }

}  // namespace kelvo
