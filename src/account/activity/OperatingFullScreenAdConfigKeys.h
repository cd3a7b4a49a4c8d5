// The keys of one full-screen advert entry, a dictionary the operating
// service builds from the advert list reply and the launch-advert manager
// reads and keeps. Each key's text is its own name.
#pragma once

namespace kelvo::OperatingFullScreenAdConfigKeys {

// Text: the picture's address.
inline constexpr const char* kImageURL = "OperatingFullScreenAdConfigKeyOfImageURL";
// Numbers, seconds since 1970: the first and the last day of the advert.
inline constexpr const char* kStartTime = "OperatingFullScreenAdConfigKeyOfStartTime";
inline constexpr const char* kEndTime = "OperatingFullScreenAdConfigKeyOfEndTime";
// Numbers: shows allowed per user, where a tap leads, shows allowed per day,
// seconds on screen.
inline constexpr const char* kShowTimesPerUser = "OperatingFullScreenAdConfigKeyOfShowTimesPerUser";
inline constexpr const char* kDestinationKey = "OperatingFullScreenAdConfigKeyOfDestinationKey";
inline constexpr const char* kDailyTimes = "OperatingFullScreenAdConfigKeyOfDailyTimes";
inline constexpr const char* kDuration = "OperatingFullScreenAdConfigKeyOfDuration";

}  // namespace kelvo::OperatingFullScreenAdConfigKeys
