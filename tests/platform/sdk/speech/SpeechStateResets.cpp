// The speech stand-ins' part of the state put back before each test (see
// support/LeftoverCheck.h): no speech utility made, and the recognizer's
// microphone, grammar and forced failure as a new process has them. It adds
// its reset as the program starts.
#include "platform/sdk/IFlySpeechUtility.h"
#include "platform/sdk/speech/IFlySpeechRecognizer.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetSpeech() {
  IFlySpeechUtility::resetForTesting();
  IFlySpeechRecognizer::resetSettingsForTesting();
}

[[maybe_unused]] const bool speechResetAdded = (addStateReset(resetSpeech), true);

}  // namespace
}  // namespace kelvo::testing
