#include "user/model/PurchaseNotifications.h"
