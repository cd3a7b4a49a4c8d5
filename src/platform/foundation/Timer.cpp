#include "platform/foundation/Timer.h"
