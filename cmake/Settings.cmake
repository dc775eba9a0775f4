# Links and ad-network identifiers are settings supplied for the build, compiled into one header.
# Placeholders of our own until the game has its store pages and ad accounts. A build folder configured
# with the earlier defaults, which looked like real services' ids, takes the placeholders instead.
foreach(retired IN ITEMS
        "TT_MORE_GAME_URL=https://play.example.com/store/apps/developer?id=Torchtomb+Studio"
        "TT_RATE_US_URL=https://play.example.com/store/apps/details?id=com.torchtomb.game"
        "TT_VIDEO_GAME_ID_ANDROID=3800001" "TT_VIDEO_GAME_ID_IOS=3800002"
        "TT_DISPLAY_APP_ID=ca-app-pub-0000000000000000~0000000000"
        "TT_DISPLAY_INTERSTITIAL_UNIT_ID=ca-app-pub-0000000000000000/0000000000")
  string(FIND "${retired}" "=" split)
  string(SUBSTRING "${retired}" 0 ${split} name)
  math(EXPR split "${split} + 1")
  string(SUBSTRING "${retired}" ${split} -1 value)
  if("${${name}}" STREQUAL "${value}")
    unset(${name} CACHE)
  endif()
endforeach()
set(TT_MORE_GAME_URL "https://torchtomb.example.com/more-games" CACHE STRING "Store page of our other games")
set(TT_RATE_US_URL "https://torchtomb.example.com/rate" CACHE STRING "Rating page of this game")
set(TT_PRIVACY_POLICY_URL "https://torchtomb.example.com/privacy-policy.html" CACHE STRING "Privacy-policy document")
set(TT_VIDEO_GAME_ID_ANDROID "video-game-id-android-unset" CACHE STRING "Video ad network game id (Android)")
set(TT_VIDEO_GAME_ID_IOS "video-game-id-ios-unset" CACHE STRING "Video ad network game id (iOS)")
set(TT_DISPLAY_APP_ID "display-app-id-unset" CACHE STRING "Display ad network application id")
set(TT_DISPLAY_INTERSTITIAL_UNIT_ID "display-interstitial-unit-unset" CACHE STRING "Display ad network interstitial unit id")
option(TT_ADS_TEST_MODE "Ad networks in test mode" ON)
if(TT_ADS_TEST_MODE)
  set(TT_ADS_TEST_MODE_VALUE true)
else()
  set(TT_ADS_TEST_MODE_VALUE false)
endif()
if(NOT DEFINED OUT)
  set(OUT ${CMAKE_BINARY_DIR}/generated/BuildSettings.h)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${OUT} @ONLY)
