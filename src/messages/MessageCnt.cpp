#include "messages/MessageCnt.h"
