# The browser build: the game with the shared GL renderer (WebGL 2), the page's host and the scripted
# runs, linked into torchtomb.js + torchtomb.wasm with the content packed beside them, then laid out
# as a deployable site in build/web/site (scripts/web/make-site.mjs: page, manifest, icons, service
# worker).
file(GLOB_RECURSE TT_GL_SOURCES CONFIGURE_DEPENDS src/frontends/gl/*.cpp)
file(GLOB_RECURSE TT_WEB_SOURCES CONFIGURE_DEPENDS src/frontends/web/*.cpp)
list(FILTER TT_APP_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")

add_library(tt_gl STATIC ${TT_GL_SOURCES})
target_link_libraries(tt_gl PUBLIC tt_game tt_stb PRIVATE tt_warnings)

add_library(tt_web STATIC ${TT_WEB_SOURCES})
target_link_libraries(tt_web PUBLIC tt_gl PRIVATE tt_warnings)
# The font rasteriser's own code is not ours to keep warning-free.
set_source_files_properties(src/frontends/web/StbTruetype.cpp PROPERTIES COMPILE_OPTIONS "-w")

set(TT_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${TT_FONT_FILE})
  message(FATAL_ERROR "the browser build packs ${TT_FONT_FILE}: run scripts/setup --web")
endif()

add_executable(torchtomb ${TT_APP_SOURCES})
target_link_libraries(torchtomb PRIVATE tt_web tt_headless tt_warnings)
set_target_properties(torchtomb PROPERTIES SUFFIX ".js")
set(TT_WEB_EXPORTS
  _main _malloc _free _tt_init _tt_start_game _tt_start_scripted _tt_start_replay _tt_resize _tt_pointer _tt_key _tt_text
  _tt_page_hidden _tt_pad _tt_back _tt_set_muted _tt_field_keyboard_at _tt_query)
list(JOIN TT_WEB_EXPORTS "," TT_WEB_EXPORT_LIST)
target_link_options(torchtomb PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sTOTAL_STACK=1048576
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=${TT_WEB_EXPORT_LIST}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,FS
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/levels@/content/levels"
  "SHELL:--preload-file ${TT_FONT_FILE}@/fonts/DejaVuSans.ttf")
target_compile_options(tt_platform PUBLIC -fexceptions)
# The level files are packed in at the link: a changed level links the program again.
file(GLOB TT_WEB_LEVELS CONFIGURE_DEPENDS content/levels/*.json)
set_property(TARGET torchtomb APPEND PROPERTY LINK_DEPENDS ${TT_WEB_LEVELS})

# The site: the program, the page around it, the scenarios (scripted runs load them from the
# game's own address), the manifest, the icons and the service worker with its versioned cache.
set(TT_SITE ${CMAKE_BINARY_DIR}/site)
file(GLOB TT_SITE_INPUTS CONFIGURE_DEPENDS src/frontends/web/shell/* content/scenarios/*.json scripts/web/*.mjs)
add_custom_command(OUTPUT ${TT_SITE}/version.txt
  COMMAND node ${CMAKE_SOURCE_DIR}/scripts/web/make-site.mjs --build ${CMAKE_BINARY_DIR} --source ${CMAKE_SOURCE_DIR}
          --out ${TT_SITE}
  DEPENDS torchtomb ${TT_SITE_INPUTS}
  COMMENT "Laying out the site in ${TT_SITE}"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${TT_SITE}/version.txt)
