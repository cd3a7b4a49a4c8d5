// Every key the client keeps in the standard user defaults, with its type,
// the value read when it is absent and the class or subsystem that owns it.
// Owners write and read their keys through these names; UserDefaultHandler's
// build-change reset removes the group listed in kBuildChangeResetKeys.
// Constants only; any thread.
#pragma once

#include <array>

namespace kelvo::UserDefaultKeys {

// ---- UserDefaultHandler ----
// BOOL (NO once written); presence marks that the first-use step has run.
inline constexpr const char* kIsFirstUse = "IsFirstUse";
// The twelve first-visit keys, BOOL, YES when absent: a first-visit hint is
// still due. In the order the first-use step sets them. The semicolon of
// "isfirst_follow_preference;" belongs to the key.
inline constexpr std::array<const char*, 12> kFirstVisitKeys = {
    "isfirst_user_preference",        "isfirst_main_preference",       "isfirst_answer_preference",
    "isfirst_supply_preference",      "isfirst_question_preference",   "isfirst_follow_preference;",
    "isfirst_follow_show_preference", "isfirst_take_photo_preference", "isfirst_user_store_preference",
    "isfirst_discuss_preference",     "isfirst_ranking_preference",    "isfirst_gong_lue_button",
};
// int; 3 is written at launch when absent. Picture mode: 1 automatic (saves
// data without Wi-Fi), 2 data saving, 3 with pictures; read modulo 4.
inline constexpr const char* kShowImageMode = "showImage_perference";
// BOOL, NO: the account is the quick-login account whose password is still to be set.
inline constexpr const char* kAutoLoginFlag = "auto_login_flag_perference";
// BOOL, NO: that password has been set.
inline constexpr const char* kDidResetedPw = "did_reseted_pw_perference";
// integer, 0: rating prompt counter (the prompt shows at 7, which restarts it at 1).
inline constexpr const char* kShowDiscribeAlertViewCount = "godiscribe_perference";
// BOOL, YES: the rating prompt may still be shown.
inline constexpr const char* kNeedShowDiscribe = "needShow_discribe_perference";
// BOOL, NO: a user was logged in at the last exit, so auto-login is wanted.
inline constexpr const char* kNeedRelogin = "loginout_perference";
// integer, absent = no count: praises of others' answers since the last build
// change; -1 once the user has shared.
inline constexpr const char* kAdoptTimes = "AdoptTimes";
// integer, 1: launches since the last build change.
inline constexpr const char* kEnterTimes = "EnterTimes";
// integer, 1: launches on the day in kDaysFrom1970.
inline constexpr const char* kEnterAppTimesToday = "EnterAppTimesToday";
// integer day index (seconds since 1970 UTC / 86400, truncated), absent = no day.
inline constexpr const char* kDaysFrom1970 = "daysFrom1970";
// BOOL, YES: the reminder that push is switched off may still be shown.
inline constexpr const char* kNeedAlertNotificationsSetting = "NeedAlertNotificationsSetting";
// BOOL, YES: the second-launch rating prompt is still due.
inline constexpr const char* kIsNeededShowDiscribeOnMain = "IsNeededShowDiscribeOnMain";
// integer, 0: showings of the current full-screen advert.
inline constexpr const char* kOperatingFullScreenAdShowTimes = "OperatingFullScreenAdShowTimes";
// integer, absent = build changed: the build number of the last launch.
inline constexpr const char* kVersionCodeRecord = "VersionCodeRecord";
// BOOL, NO: YES from the first login on this device until the next login or
// until the discover page clears it.
inline constexpr const char* kIsFirstLogin = "IsFirstLogin";
// BOOL, YES: the daily-article push switch.
inline constexpr const char* kDailySwitchState = "DailySwitchState";

// ---- Other owners in the account subsystem ----
// integer: the build for which the bundle copy of the unified settings was installed.
inline constexpr const char* kUnifyConfigVersionCode = "unifyConfig$versionCode";
// dictionary (round text -> integer): update alerts shown per check round (KXVersionManager).
inline constexpr const char* kVersionCheckingTimes = "VersionCheckingTimesKey";
// BOOL by presence: the review flag (AppManager).
inline constexpr const char* kUserDefaultVerify = "user_default_verify";
// string: the push device token.
inline constexpr const char* kUserToken = "user_token";
// BOOL: remembered telecom binding support.
inline constexpr const char* kTelecomPhoneSupportedIdentifier = "TelecomPhoneSupportedIdentifier";
// string: the logged-in user's id (the session); the analytics agent stores
// "" when absent and takes that for a first installation.
inline constexpr const char* kUid = "uid";
// strings: login records of the normal and of the quick-login account.
inline constexpr const char* kLoginUserID = "LoginUserID";
inline constexpr const char* kLoginUserPwKey = "LoginUserPwKey";
inline constexpr const char* kLoginUserAutoID = "LoginUserAutoID";
inline constexpr const char* kLoginUserAutoPwKey = "LoginUserAutoPwKey";
// BOOL: the phone-binding reminder was given.
inline constexpr const char* kUserRemindedBindingPhone = "UserRemindedBindingPhoneKey";
// dictionaries of cookie properties: the saved session cookies (CookieManager).
inline constexpr const char* kSessionCookie = "KELVO_SESSION";
inline constexpr const char* kJSessionIdCookie = "JSESSIONID";
// dictionary, date: once-a-day marks and counters, and their day origin (DailyMarkManager).
inline constexpr const char* kMarkData = "MarkData";
inline constexpr const char* kFirstFindingDate = "FirstFindingDate";
// BOOL, NO: address-book access granted (KXAddressBookManager).
inline constexpr const char* kUserGrantedAccessAddressBook = "UserGrantedAccessAddressBook";
// integers: last seen activity and home-page activity (activity manager).
inline constexpr const char* kActivityVersion = "activity_version";
inline constexpr const char* kHomePageActivityId = "HomePageActivityId";
// property-list object: a home-page activity (activity services).
inline constexpr const char* kHomePageActivity = "HomePageActivityKey";

// ---- Other subsystems ----
// App shell: the question-list filter, a dictionary of "kIsReward" BOOL,
// "IsNoAnswer" BOOL, "GradeIndex" and "CourseInedx" integers (all NO and 0
// when absent); the community filter index and board (integers, 0); the
// feature-pages version last shown (int; absent: feature pages due).
inline constexpr const char* kFilterResult = "FilterResult";
inline constexpr const char* kCommunityFilterResult = "CommunityFilterResult";
inline constexpr const char* kCommunityBlockId = "CommunityBlockId";
inline constexpr const char* kFeatureVersion = "FeatureVersion";
// Capture: dictation language (integer, 0) and dictation help shown (BOOL, NO).
inline constexpr const char* kRecognizeLanguage = "kRecognizeLanguage";
inline constexpr const char* kHasShownSpeechRecognizerGuide = "kHasShownSpeechRecognizerGuide";
// Web pages: the client identity string handed to web views (a registered
// default only).
inline constexpr const char* kUserAgent = "UserAgent";
// Photo search: last search type (integer, 0) and text (string, none); the
// photo-tutorial tip, "%i_%i_%f" of shown flag, ask-help count and time of
// the last event (tip not shown, count 0, now when absent).
inline constexpr const char* kLastSearchInputSearchType = "LastSearchInputSearchType";
inline constexpr const char* kLastSearchInputSearchText = "LastSearchInputSearchText";
inline constexpr const char* kAdoptEvt = "com.kelvo.adoptEvtKey";
// Question screens: guides shown (BOOL, NO).
inline constexpr const char* kHasImagePreViewGuideShowed = "hasImagePreViewGuideShowed";
inline constexpr const char* kHasOcrAnswerGuideShowed = "hasOcrAnswerGuideShowed";
// Discussion: chat bubble skins, an array of {"bubbleId", "direction", "playerId"}.
inline constexpr const char* kPlayerInfos = "playerInofs";
// Messages: message and push switches (BOOL, YES when absent).
inline constexpr std::array<const char*, 11> kMessageSwitchKeys = {
    "community_perference", "question_perference", "discuss_perference",    "adopt_perference",
    "best_perference",      "system_perference",   "askHelp_perference",    "SoundSwitchStateKey",
    "VibrateSwitchStateKey", "allable_perference", "camera_perference",
};
// Daily feed: last seen leaderboard positions, {"userId" string, "userRanks"
// 9 integers} (empty id, every rank -1 when absent).
inline constexpr const char* kRankInfo = "rankInfo";
// Settings: the share entry still carries its new mark (int; 1 is written on
// first read, 0 once opened).
inline constexpr const char* kSettingShare = "SettingShare";
// Sharing: the share gate (first day date; {"Days", "TodayTimes"}; the day of
// the last other share) and the social accounts' authorisations (strings and
// dates; valid while more than 600 s before expiry).
inline constexpr const char* kFirstShareDate = "FirstShareDate";
inline constexpr const char* kShareQs = "Share_qs";
inline constexpr const char* kOtherShareDate = "OtherShareDate";
inline constexpr std::array<const char*, 8> kSocialAccountKeys = {
    "TXaccessToken",   "TXopenid",       "TXexpireDate",       "SinaaccessToken",
    "SinaUserId",      "SinaExpireDate", "TCWeiboAccessToken", "TCWeiboExpireDate",
};
// Analytics: the start time and the pending records.
inline constexpr std::array<const char*, 7> kAnalyticsKeys = {"LastTime", "ex", "ev", "pr", "sc", "share", "dp"};

// ---- The build-change reset ----
// Removed, in this order, when the build number differs from the last launch's.
inline constexpr std::array<const char*, 9> kBuildChangeResetKeys = {
    kShowDiscribeAlertViewCount, kNeedShowDiscribe, kIsNeededShowDiscribeOnMain,
    kEnterAppTimesToday,         kEnterTimes,       kNeedAlertNotificationsSetting,
    kAdoptTimes,                 kDaysFrom1970,     kUserDefaultVerify,
};

}  // namespace kelvo::UserDefaultKeys
