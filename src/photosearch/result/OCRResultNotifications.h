// The names of the notifications between the photo-search result views and
// the result screens. All go through the default centre with no object and
// no user information, except the picture request (user info "imgURL").
#pragma once

namespace kelvo {

inline constexpr const char* kOCRTakePhotoAgainNotification = "com.ocr.takePhotoAgainMsg";
inline constexpr const char* kOCRTakePhotoTutorialNotification = "com.ocr.takePhotoTutorialMsg";
inline constexpr const char* kOCRAskOthersNotification = "com.ocr.askOthersMsg";
inline constexpr const char* kOCRAdoptAnswersNotification = "com.ocr.adoptAnswersMsg";
// Posted by the answer-page filter when a page asks for its big picture.
inline constexpr const char* kBrowserBigPicNotification = "com.public.browserBigPicMsg";
inline constexpr const char* kBrowserBigPicURLKey = "imgURL";

}  // namespace kelvo
