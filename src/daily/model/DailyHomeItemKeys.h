// The keys of the daily home list's records: a day record holds the day's
// date and weekday texts and its article records, an article record the
// article's id, title, page address and picture address. Each key's value is
// its own name. The records are plain property-list values, so the daily
// cache file stores them unchanged.
#pragma once

namespace kelvo {

// Day record.
inline constexpr const char* DailyHomeItemKeyDate = "DailyHomeItemKeyDate";
inline constexpr const char* DailyHomeItemKeyWeek = "DailyHomeItemKeyWeek";
inline constexpr const char* DailyHomeItemKeyPapers = "DailyHomeItemKeyPapers";
// Article record; the picture key is absent when the article has no picture.
inline constexpr const char* DailyHomeItemKeyPaperId = "DailyHomeItemKeyPaperId";
inline constexpr const char* DailyHomeItemKeyPaperTitle = "DailyHomeItemKeyPaperTitle";
inline constexpr const char* DailyHomeItemKeyPaperLinkUrl = "DailyHomeItemKeyPaperLinkUrl";
inline constexpr const char* DailyHomeItemKeyPaperImageUrl = "DailyHomeItemKeyPaperImageUrl";

}  // namespace kelvo
