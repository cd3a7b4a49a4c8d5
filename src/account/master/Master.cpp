#include "account/master/Master.h"

#include <mutex>

#include "account/model/StarData.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void Master::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    StarData::registerClass();
    ClassRegistry::define<Master>("Master")
        .property("isMaster", &Master::isMaster)
        .property("progress", &Master::progress)
        .property("type", &Master::type)
        .property("nowType", &Master::nowType)
        .property("copperNum", &Master::copperNum)
        .property("sliverNum", &Master::sliverNum)
        .property("goldNum", &Master::goldNum)
        .property("starData", &Master::starData);
  });
}

}  // namespace kelvo
