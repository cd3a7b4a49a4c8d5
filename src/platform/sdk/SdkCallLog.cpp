/*
 * Keeps one process-wide list of call lines in the order they were recorded; only clear empties
 * it, and nothing here removes a single line.
 */
#include "platform/sdk/SdkCallLog.h"

namespace kelvo {
namespace {

std::vector<std::string>& lines() {
  static std::vector<std::string> recorded;
  return recorded;
}

}  // namespace

void SdkCallLog::record(std::string line) { lines().push_back(std::move(line)); }
const std::vector<std::string>& SdkCallLog::calls() { return lines(); }
void SdkCallLog::clear() { lines().clear(); }

}  // namespace kelvo
