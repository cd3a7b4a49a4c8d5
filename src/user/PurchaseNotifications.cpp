#include "user/PurchaseNotifications.h"
