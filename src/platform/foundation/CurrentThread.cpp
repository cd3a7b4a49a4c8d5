#include "platform/foundation/CurrentThread.h"

#include <pthread.h>

namespace kelvo {
namespace {

thread_local std::string threadName;

// The system keeps at most 15 bytes and a terminator.
constexpr std::size_t kSystemNameBytes = 15;

}  // namespace

void CurrentThread::setName(const std::string& name) {
  threadName = name;
  pthread_setname_np(pthread_self(), name.substr(0, kSystemNameBytes).c_str());
}

std::string CurrentThread::name() { return threadName; }

}  // namespace kelvo
