// The question-and-answer library's start-up registrations: its models with
// the class registry, for the JSON mapper. Called once at start-up by the
// application and before any mapping of these models (calling it again
// changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerQa();

}  // namespace kelvo
