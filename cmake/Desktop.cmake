# The desktop front end: SDL2 window, input and sound, OpenGL 3.3 core through libepoxy, text through
# stb_truetype and screenshots through stb_image_write (Debian's libstb), DejaVu Sans for the font.
# The GL renderer itself (src/frontends/gl) is shared with the browser build.
find_package(SDL2 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

file(GLOB_RECURSE TT_GL_SOURCES CONFIGURE_DEPENDS src/frontends/gl/*.cpp)
add_library(tt_gl STATIC ${TT_GL_SOURCES})
target_link_libraries(tt_gl PUBLIC tt_game PkgConfig::EPOXY PkgConfig::STB PRIVATE tt_warnings)
file(GLOB_RECURSE TT_DESKTOP_SOURCES CONFIGURE_DEPENDS src/frontends/desktop/*.cpp)
list(FILTER TT_DESKTOP_SOURCES EXCLUDE REGEX "/src/frontends/desktop/tools/")
if(TT_DESKTOP_SOURCES)
  add_library(tt_desktop STATIC ${TT_DESKTOP_SOURCES})
  find_package(Threads REQUIRED)
  target_link_libraries(tt_desktop PUBLIC tt_gl SDL2::SDL2 Threads::Threads PRIVATE tt_warnings)
  target_link_libraries(torchtomb PRIVATE tt_desktop)
  target_compile_definitions(torchtomb PRIVATE TT_HAVE_DESKTOP=1)

  # The render benchmark draws the desktop demo's scenes (examples/desktop-demo) in the desktop front
  # end; bench/ builds every benchmark against the headless one, so link this one up once bench/ and
  # examples/ have defined their targets.
  function(tt_desktop_link_benchmarks)
    if(TARGET bench_RenderBench)
      target_link_libraries(bench_RenderBench PRIVATE tt_desktop_demo)
      target_compile_definitions(bench_RenderBench PRIVATE TT_HAVE_DESKTOP=1)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tt_desktop_link_benchmarks)
endif()
