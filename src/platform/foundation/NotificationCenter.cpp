#include "platform/foundation/NotificationCenter.h"
