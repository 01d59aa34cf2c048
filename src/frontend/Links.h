#pragma once
// Addresses the menus open in the browser or the store app. Build settings: a
// build may override any of them with a compile definition of the same name.

#ifndef COACHWAY_STORE_DETAILS_URL
#define COACHWAY_STORE_DETAILS_URL "https://play.google.com/store/apps/details?id="
#endif
#ifndef COACHWAY_DEVELOPER_PAGE_URL
#define COACHWAY_DEVELOPER_PAGE_URL "https://play.google.com/store/apps/dev?id=coachway.games"
#endif
#ifndef COACHWAY_PRIVACY_POLICY_URL
#define COACHWAY_PRIVACY_POLICY_URL "https://coachway.games/privacy-policy"
#endif
#ifndef COACHWAY_OTHER_TITLE_ID
#define COACHWAY_OTHER_TITLE_ID "com.coachway.citydrive"
#endif

namespace Links {
// Prefix of an app's store page; the app's package identifier follows it.
inline constexpr const char* StoreDetails = COACHWAY_STORE_DETAILS_URL;
inline constexpr const char* DeveloperPage = COACHWAY_DEVELOPER_PAGE_URL;
inline constexpr const char* PrivacyPolicy = COACHWAY_PRIVACY_POLICY_URL;
// The other title the mode panel of "Privicypanel" advertises.
inline constexpr const char* OtherTitleStorePage = COACHWAY_STORE_DETAILS_URL COACHWAY_OTHER_TITLE_ID;
}  // namespace Links
