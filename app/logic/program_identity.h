// Who the program is: the name, version and codes shown in the title bar,
// reports and the reliability layer.
#pragma once

constexpr const char* PRODUCT_NAME = "Quorvel";
constexpr const char16_t* PRODUCT_NAME_16 = u"Quorvel";
constexpr const char* PRODUCT_VERSION = "3.19.0";
constexpr const char16_t* PRODUCT_VERSION_16 = u"3.19.0";
constexpr const char* PRODUCT_CODE = "QVL";
constexpr const char* BUILD_DATE = "2026-11-28";
constexpr const char* SUPPORT_ADDRESS = "support@tessmark.example";
// The reliability library's build, as crash and hang reports name it.
constexpr const char* RELIABILITY_BUILD = "1012, shared parts 1000";
// The build as the About box's version line names it, and the maker with
// the year of its rights notice (About box and help window footer).
constexpr const char* BUILD_NUMBER = "1012";
constexpr const char* BUILD_TIME = "6 Dec 2026 08:52";
constexpr const char* MAKER_NAME = "Tessmark";
constexpr const char* RIGHTS_YEAR = "2026";
