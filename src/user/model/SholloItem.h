// A good sold for the second currency (Shollo). Item id 1 is the permanent
// gold question card, any other id a time-limited package card. Plain
// values; main thread.
#pragma once

#include <cstdint>

#include "user/model/Item.h"

namespace kelvo {

class SholloItem : public Item {
 public:
  std::int64_t sholloPrice = 0;
  std::int64_t itemCount = 0;
};

}  // namespace kelvo
