/*
 * Sets up the recognizer returned by sharedInstance for dictation, using fixed parameters and the
 * chosen language.
 */
#include "capture/dictation/RecognizerFactory.h"

#include "capture/dictation/RecognizeLanguageHelper.h"
#include "platform/sdk/speech/IFlySpeechConstant.h"
#include "platform/sdk/speech/IFlySpeechRecognizer.h"

namespace kelvo {

std::shared_ptr<IFlySpeechRecognizer> RecognizerFactory::CreateRecognizer(
    const std::weak_ptr<IFlySpeechRecognizerDelegate>& delegate, std::int64_t recognizeLanguage) {
  // Each call sets its delegate and every parameter again on the object sharedInstance returns,
  // rather than building a new recognizer.
  auto recognizer = IFlySpeechRecognizer::sharedInstance();
  recognizer->setDelegate(delegate);
  recognizer->setParameter("iat", IFlySpeechConstant::kDomain);
  recognizer->setParameter("16000", IFlySpeechConstant::kSampleRate);
  // No copy of the sound is kept.
  recognizer->setParameter("", IFlySpeechConstant::kAudioSavePath);
  // Language and accent go through setSpeechRecognizer, so they are set in one place only. An
  // unknown code sets both to the empty string.
  setSpeechRecognizer(recognizer, recognizeLanguage);
  recognizer->setParameter("60000", IFlySpeechConstant::kSpeechTimeout);
  recognizer->setParameter("6000", IFlySpeechConstant::kFrontSilence);
  recognizer->setParameter("9000", IFlySpeechConstant::kEndSilence);
  recognizer->setParameter("9000", "eos");
  // Results come as JSON text, which is the form ISRDataHelper::getResultFromJson parses.
  recognizer->setParameter("json", IFlySpeechConstant::kResultType);
  return recognizer;
}

void RecognizerFactory::setSpeechRecognizer(const std::shared_ptr<IFlySpeechRecognizer>& recognizer,
                                            std::int64_t language) {
  // For English (code 1) the accent is set to the empty string, because its table row has none.
  recognizer->setParameter(RecognizeLanguageHelper::recognizerLanguage(language), IFlySpeechConstant::kLanguage);
  recognizer->setParameter(RecognizeLanguageHelper::recognizerAccent(language), IFlySpeechConstant::kAccent);
}

}  // namespace kelvo
