// Keeps the closed-day record of community banners by banner id: a closed
// banner stays hidden for the rest of its server day (UTC+8). The record is
// saved to a property list in Documents on entering the background and on a
// memory warning, which also drops it from memory. Process-wide
// (getInstance). Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class BaseBanner;

class CommunityBannerManager {
 public:
  static constexpr const char* kClosedDayFileName = "com_morrant_kelvo_dicCommunityBannerClosedDay.plist";

  static std::shared_ptr<CommunityBannerManager> getInstance();
  // Drops the shared manager unsaved; the next getInstance() makes a new one.
  static void resetForTesting();
  ~CommunityBannerManager();
  CommunityBannerManager(const CommunityBannerManager&) = delete;
  CommunityBannerManager& operator=(const CommunityBannerManager&) = delete;

  // Hides the banner and records today's server day under its id.
  void closeBanner(const std::shared_ptr<BaseBanner>& banner);

  std::vector<std::shared_ptr<BaseBanner>> banners;
  // Banner id as decimal text to server day number; read from its file on
  // first use.
  const Value& dicBannerClosedDay();
  void setDicBannerClosedDay(Value record);

  static std::string pathDicBannerClosedDay();

 private:
  CommunityBannerManager();
  void save();
  void handleMemoryWarning();

  bool recordLoaded_ = false;
  Value closedDays_ = Value::object();
  ObserverToken backgroundToken_ = 0;
  ObserverToken memoryWarningToken_ = 0;
};

}  // namespace kelvo
