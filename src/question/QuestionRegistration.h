// The question detail services' start-up registrations; the question and
// answer screens register theirs apart. Called once at start-up by the
// application (calling it again changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerQuestion();

}  // namespace kelvo
