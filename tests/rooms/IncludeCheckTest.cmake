# The rooms' include check (cmake/Rooms.cmake) on a small project of its own: a few rooms of one or
# two files, built with the same tools as the game. A clean table builds; each back edge added to it
# stops the next build with the file, the line, the include and the declaration it breaks; a room
# that names a room declared after it stops the configuration.
#
#     cmake -DROOMS=cmake/Rooms.cmake -DWORK=dir -DGENERATOR=Ninja -DCXX=g++ -P IncludeCheckTest.cmake
cmake_minimum_required(VERSION 3.25)
foreach(required ROOMS WORK GENERATOR CXX)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "IncludeCheckTest.cmake needs -D${required}=...")
  endif()
endforeach()

function(fail text)
  message(NOTICE "FAILED: ${text}")
  set_property(GLOBAL APPEND PROPERTY failures "${text}")
endfunction()

set(project ${WORK}/project)
file(REMOVE_RECURSE ${WORK})

# The clean table: presentation stands beside the others, actors uses state and audio.
set(rooms_table [=[
tt_guard(platform DIR src/platform)
tt_room(state)
tt_room(audio USES state)
tt_room(presentation)
tt_room(actors USES state audio)
]=])
function(write_project extra)
  file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(rooms_fixture LANGUAGES CXX)
add_library(tt_platform INTERFACE)
target_include_directories(tt_platform INTERFACE src)
add_library(tt_warnings INTERFACE)
include(${ROOMS})
${rooms_table}${extra}")
endfunction()
write_project("")

# Each file as the clean table has it; the cases below change one and put it back.
set(clean_platform/Clock.h "#pragma once\n#include <cstdint>\ninline int64_t ticks() { return 0; }\n")
set(clean_state/Progress.h "#pragma once\n#include \"platform/Clock.h\"\nint level();\n")
set(clean_state/Progress.cpp "#include \"state/Progress.h\"\n\nint level() { return 3; }\n")
set(clean_audio/Sounds.h "#pragma once\n#include \"state/Progress.h\"\nint sound();\n")
set(clean_audio/Sounds.cpp "#include \"audio/Sounds.h\"\n\nint sound() { return level() + 1; }\n")
set(clean_presentation/Shake.cpp "#include \"platform/Clock.h\"\n\nint shake() { return 2; }\n")
# Includes that are no room's (system, generated, relative) and a commented-out one are not edges.
set(clean_actors/Explorer.cpp [=[
#include <vector>

#include "BuildSettings.h"
#include "actors/Explorer.h"
#include "audio/Sounds.h"
#include "platform/Clock.h"
#include "state/Progress.h"
// #include "presentation/Shake.h" would be a use actors does not declare
int explore() { return sound() + level() + static_cast<int>(ticks()); }
]=])
set(clean_actors/Explorer.h "#pragma once\nint explore();\n")
file(WRITE ${project}/src/actors/BuildSettings.h "#pragma once\n")
set(files platform/Clock.h state/Progress.h state/Progress.cpp audio/Sounds.h audio/Sounds.cpp
          presentation/Shake.cpp actors/Explorer.cpp actors/Explorer.h)
foreach(f IN LISTS files)
  file(WRITE ${project}/src/${f} "${clean_${f}}")
endforeach()

function(run out_result out_output)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

# Runs the command after `name` and `says`: it must fail and say every one of `says`.
function(expect_refused name says)
  run(result output ${ARGN})
  if(result EQUAL 0)
    fail("${name}: it went through")
  endif()
  foreach(text IN LISTS says)
    string(FIND "${output}" "${text}" at)
    if(at EQUAL -1)
      fail("${name}: it does not say\n  ${text}\nit says:\n${output}")
    endif()
  endforeach()
endfunction()

run(result output ${CMAKE_COMMAND} -S ${project} -B ${WORK}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fixture does not configure:\n${output}")
endif()
run(result output ${CMAKE_COMMAND} --build ${WORK}/build)
if(NOT result EQUAL 0)
  fail("the clean table does not build:\n${output}")
endif()

# Back edges, each added to the built project: the file, its new text, and what the build must say.
set(cases
    "a lower room includes a higher one's header"
    "a header carries the back edge"
    "a room includes a room below it that it does not declare"
    "the engine includes a room")
set(file_0 state/Progress.cpp)
set(text_0 "#include \"state/Progress.h\"\n#include \"audio/Sounds.h\"\n\nint level() { return 3; }\n")
set(says_0 [[src/state/Progress.cpp:2: error: includes "audio/Sounds.h", but state does not use audio: state may include state, platform (tt_room(state))]])
set(file_1 audio/Sounds.h)
set(text_1 "#pragma once\n#include \"state/Progress.h\"\n\n#include \"actors/Explorer.h\"\nint sound();\n")
set(says_1 [[src/audio/Sounds.h:4: error: includes "actors/Explorer.h", but audio does not use actors: audio may include audio, platform, state (tt_room(audio USES state))]])
set(file_2 actors/Explorer.h)
set(text_2 "#pragma once\n#include \"presentation/Shake.h\"\nint explore();\n")
set(says_2 [[src/actors/Explorer.h:2: error: includes "presentation/Shake.h", but actors does not use presentation: actors may include actors, platform, state, audio (tt_room(actors USES state audio))]])
set(file_3 platform/Clock.h)
set(text_3 "#pragma once\n#include <cstdint>\n#include \"state/Progress.h\"\ninline int64_t ticks() { return 0; }\n")
set(says_3 [[src/platform/Clock.h:3: error: includes "state/Progress.h", but platform does not use state: platform may include platform (tt_guard(platform))]])

list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET cases ${i} name)
  file(WRITE ${project}/src/${file_${i}} "${text_${i}}")
  expect_refused("${name}, the build" "${says_${i}};A lower room that must call up declares a small interface"
                 ${CMAKE_COMMAND} --build ${WORK}/build)
  # Put back, the project builds again: the check follows the sources.
  file(WRITE ${project}/src/${file_${i}} "${clean_${file_${i}}}")
  run(result output ${CMAKE_COMMAND} --build ${WORK}/build)
  if(NOT result EQUAL 0)
    fail("${name}: put back, the project does not build:\n${output}")
  endif()
endforeach()

# A room may name only rooms declared before it: a use of a room declared later is refused at once.
write_project("tt_room(hud USES menu)\ntt_room(menu USES hud)\n")
file(WRITE ${project}/src/hud/Hud.cpp "int hud() { return 0; }\n")
file(WRITE ${project}/src/menu/Menu.cpp "int menu() { return 0; }\n")
expect_refused("a circle between two rooms, the configuration"
               "tt_room(hud) uses menu, which is not declared before it"
               ${CMAKE_COMMAND} -S ${project} -B ${WORK}/circle -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX})

get_property(failures GLOBAL PROPERTY failures)
if(failures)
  list(LENGTH failures count)
  message(FATAL_ERROR "${count} failure(s) in the rooms' include check")
endif()
message(NOTICE "the rooms' include check: a clean table builds, ${count} back edges and a circle are refused")
