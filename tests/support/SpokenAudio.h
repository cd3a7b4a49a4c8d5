// Speech for the recognizer's microphone: espeak-ng says a text into a WAV
// file in the test's sandbox (22050 Hz, mono, 16-bit, as espeak-ng writes).
// A text that begins with "<speak>" is SSML (<break time="1s"/> pauses).
#pragma once

#include <string>

namespace kelvo::testing {

// The WAV file's path; fails the test (and returns "") when espeak-ng cannot
// run. `name` is the file's name in the sandbox's tmp folder.
std::string speakToWav(const std::string& text, const std::string& name);

// The duration in seconds of a 16-bit mono WAV file as espeak-ng writes it.
double wavSeconds(const std::string& path);

}  // namespace kelvo::testing
