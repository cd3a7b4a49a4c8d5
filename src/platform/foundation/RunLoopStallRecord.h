// The main run loop's stall record: the longest real time one of its items
// (a post, a timer, one pump of the external sources) took since the record
// was last reset, which is the longest the client left a person without an
// answer. Kept by the loop itself, so a screen's cost is read where it is
// felt. Main thread.
#pragma once

namespace kelvo::RunLoopStallRecord {

double longestSeconds();
void reset();

}  // namespace kelvo::RunLoopStallRecord
