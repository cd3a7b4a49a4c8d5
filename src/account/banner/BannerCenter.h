// Decides which promotional banners may show at a screen location now: the
// banners come from the unified server settings, each shows only inside its
// time window, and a user who closes a banner hides its location until the
// next server day (days turn at midnight UTC+8). The closed days persist in
// a property list in Documents, written when the app enters the background.
// Process-wide (defaultBannerCenter). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class BaseBanner;

class BannerCenter {
 public:
  static constexpr const char* kClosedDayFileName = "com_morrant_kelvo_dicBannerClosedDay.plist";

  using Banners = std::vector<std::shared_ptr<BaseBanner>>;
  // Reads the banner section of the settings; nullopt when it is missing.
  using BannerConfigReader = std::function<std::optional<Banners>()>;

  static std::shared_ptr<BannerCenter> defaultBannerCenter();
  // Drops the shared centre unsaved; the next defaultBannerCenter() makes a
  // new one.
  static void resetForTesting();
  ~BannerCenter();
  BannerCenter(const BannerCenter&) = delete;
  BannerCenter& operator=(const BannerCenter&) = delete;

  // Re-read the settings first (a missing section keeps the last list). The
  // first banner of the location that shows, or null.
  std::shared_ptr<BaseBanner> getSingleBannerWithLocationId(std::int64_t locationId);
  // Every banner of the location that shows, in list order.
  Banners getGroupBannersWithLocationId(std::int64_t locationId);
  // Hides the banner and closes its location for the rest of the server day.
  void closeBanner(const std::shared_ptr<BaseBanner>& banner);
  // Hides every banner of the group and closes the first one's location; an
  // empty group changes nothing.
  void closeBannerGroup(const Banners& banners);
  // Records the location as closed on today's server day.
  void registerCloseDay(std::int64_t locationId);
  // Writes the closed-day record to its file atomically.
  void saveDicBannerClosedDayToFile();
  // The record (location id as decimal text to server day number), read
  // from its file on first use; empty when the file is missing or damaged.
  const Value& dicBannerClosedDay();
  static std::string pathDicBannerClosedDay();

  const Banners& banners() const { return banners_; }

  // Null restores the unified server settings.
  static void setBannerConfigReaderForTesting(BannerConfigReader reader);

 private:
  BannerCenter();
  void requestBanners();
  void judgeBannerIsNeedShow(BaseBanner& banner);
  static bool isCurrentTimeInBannerDuration(const BaseBanner& banner);
  bool isBannerClosedToday(const BaseBanner& banner);

  Banners banners_;
  bool recordLoaded_ = false;
  Value closedDays_ = Value::object();
  ObserverToken backgroundToken_ = 0;
};

}  // namespace kelvo
