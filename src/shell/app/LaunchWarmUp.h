// Work the launch needs whose first use is slow and which any thread may do:
// preparing the date formatters of its first dates (the locale's data and
// the zone), reading the bundle's key maps for the reply decoders, opening
// the font, starting the global queues' workers; mapping the memory pages
// the main thread is about to touch (fresh heap, the program's code and
// constants). Started on a background queue before the application
// registers its classes, so the main thread finds each one ready instead of
// doing it in turn; whatever the main thread reaches first it does itself,
// as before, and the two meet on the same shared result.
#pragma once

namespace kelvo {

void startLaunchWarmUp();

}  // namespace kelvo
