// The settings services' start-up registrations; the screens (settings,
// login, registration) register theirs apart. Called once at start-up by the
// application (calling it again changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerSettings();

}  // namespace kelvo
