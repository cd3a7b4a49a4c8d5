/*
 * Calls each dictation controller's registerNib in turn; the language picker's registers its
 * interface builder and its named screen actions.
 */
#include "capture/dictation/DictationRegistration.h"

#include "capture/dictation/SRLanguageSelectViewController.h"
#include "capture/dictation/SRWithMicViewController.h"
#include "capture/dictation/SpeechRecognizerViewController.h"

namespace kelvo {

void registerDictation() {
  SpeechRecognizerViewController::registerNib();
  SRLanguageSelectViewController::registerNib();
  SRWithMicViewController::registerNib();
}

}  // namespace kelvo
