#include "messages/model/MessageCnt.h"
