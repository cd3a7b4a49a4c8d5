// The names of the notifications between the photo-search result views and
// the result screens. All go through the default centre with no object and
// no user information.
#pragma once

namespace kelvo {

inline constexpr const char* kOCRTakePhotoAgainNotification = "com.ocr.takePhotoAgainMsg";
inline constexpr const char* kOCRTakePhotoTutorialNotification = "com.ocr.takePhotoTutorialMsg";
inline constexpr const char* kOCRAskOthersNotification = "com.ocr.askOthersMsg";
inline constexpr const char* kOCRAdoptAnswersNotification = "com.ocr.adoptAnswersMsg";

}  // namespace kelvo
