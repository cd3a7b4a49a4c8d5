// The dictation library's start-up registrations: the interface files of
// the panel, its language picker and the microphone entry. Called once at
// start-up (again changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerDictation();

}  // namespace kelvo
