# The game's rooms and the one-way rule between them (docs/architecture.md has the table).
#
# Every room is a static library of its folder, src/<room>, that declares the rooms it uses:
#     tt_room(actors USES state audio presentation)
# A room may use only rooms declared before it, so the rooms are declared lowest first and no circle
# can form; the engine (src/platform) is below every room. Linking alone does not keep a lower room
# from including a higher one's header (all rooms share the include root src), so each guarded folder
# also gets a check in the default build: every `#include "<room>/..."` in its sources must name the
# folder itself or a room it declares. A new back edge stops the build with the file, the line, the
# include and the rule.
#
#     tt_guard(NAME DIR dir [EXCLUDE regex] USES name...)  the check alone (the engine, the front ends)
#     tt_room(NAME USES name...)                           a room's library, its links and its check
#
# Run as a script (cmake -P cmake/Rooms.cmake) this file is the check itself; see tt_guard for its
# arguments.

# Every name the check knows: an include whose path starts with one of these belongs to that room.
set(TT_GUARDED_NAMES
    platform ads state audio presentation actors store hud menu scenes bot
    frontends/headless frontends/gl frontends/desktop frontends/web app)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # --- the check: -DNAME=room "-DUSES=a;b" -DRULE=declaration -DSOURCES=list-file -DROOT=dir -DSTAMP=file
  cmake_minimum_required(VERSION 3.25)
  foreach(required NAME RULE SOURCES ROOT STAMP)
    if(NOT DEFINED ${required})
      message(FATAL_ERROR "Rooms.cmake as a script needs -D${required}=...")
    endif()
  endforeach()
  set(allowed ${NAME} platform ${USES})  # the engine is below every room
  list(REMOVE_DUPLICATES allowed)
  list(JOIN allowed ", " allowedText)

  file(STRINGS "${SOURCES}" files)
  set(faults 0)
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" path "${line}")
      string(REGEX MATCH "^frontends/[^/]+/|^[^/]+/" owner "${path}")
      string(REGEX REPLACE "/$" "" owner "${owner}")
      if(NOT owner IN_LIST TT_GUARDED_NAMES OR owner IN_LIST allowed)
        continue()
      endif()
      # Only a fault costs its line number: the lines before the include, counted.
      file(READ "${file}" text)
      string(FIND "${text}" "${line}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks number)
      math(EXPR number "${number} + 1")
      file(RELATIVE_PATH shown "${ROOT}" "${file}")
      message(NOTICE "${shown}:${number}: error: includes \"${path}\", but ${NAME} does not use ${owner}: "
                     "${NAME} may include ${allowedText} (${RULE})")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
  if(faults GREATER 0)
    message(NOTICE "A lower room that must call up declares a small interface that the higher one "
                   "implements; the rooms and their uses are declared in CMakeLists.txt, lowest first "
                   "(docs/architecture.md).")
    message(FATAL_ERROR "${faults} include(s) in ${NAME} cross the rooms' order")
  endif()
  file(WRITE "${STAMP}" "")
  return()
endif()

set(TT_ROOMS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# The declaration as written, "tt_room(actors USES state audio)", for the check's messages.
function(tt_declaration out command name)
  set(text "${command}(${name}")
  if(ARGN)
    list(JOIN ARGN " " uses)
    string(APPEND text " USES ${uses}")
  endif()
  set(${out} "${text})" PARENT_SCOPE)
endfunction()

# The include check on the sources (.cpp and .h) under DIR, part of the default build.
function(tt_guard name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIR;EXCLUDE;RULE" "USES")
  if(NOT arg_RULE)
    tt_declaration(arg_RULE tt_guard ${name} ${arg_USES})
  endif()
  if(NOT name IN_LIST TT_GUARDED_NAMES)
    message(FATAL_ERROR "tt_guard(${name}): add ${name} to TT_GUARDED_NAMES in cmake/Rooms.cmake")
  endif()
  foreach(use IN LISTS arg_USES)
    if(NOT use IN_LIST TT_GUARDED_NAMES)
      message(FATAL_ERROR "tt_guard(${name}): ${use} is no room the check knows (cmake/Rooms.cmake)")
    endif()
  endforeach()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${arg_DIR}/*.cpp ${arg_DIR}/*.h)
  if(arg_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  string(REPLACE "/" "_" id "${name}")
  set(list ${CMAKE_CURRENT_BINARY_DIR}/rooms/${id}.sources)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/rooms/${id}.checked)
  list(JOIN files "\n" text)
  file(CONFIGURE OUTPUT ${list} CONTENT "${text}\n" @ONLY)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DNAME=${name}" "-DUSES=${arg_USES}" "-DRULE=${arg_RULE}" -DSOURCES=${list}
            -DROOT=${CMAKE_CURRENT_SOURCE_DIR} -DSTAMP=${stamp} -P ${TT_ROOMS_SCRIPT}
    DEPENDS ${files} ${list} ${TT_ROOMS_SCRIPT}
    COMMENT "Checking the includes of ${name} against the rooms it uses"
    VERBATIM)
  add_custom_target(tt_includes_${id} ALL DEPENDS ${stamp})
endfunction()

# A room: the library tt_<name> of src/<name>, linked to the rooms it uses, with its include check.
function(tt_room name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  get_property(declared GLOBAL PROPERTY TT_ROOMS)
  foreach(use IN LISTS arg_USES)
    if(NOT use IN_LIST declared)
      message(FATAL_ERROR "tt_room(${name}) uses ${use}, which is not declared before it: rooms are "
                          "declared lowest first and use only rooms below them")
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS src/${name}/*.cpp)
  # A room's tools/ holds programs of their own (built where they are used), not the room's library.
  list(FILTER sources EXCLUDE REGEX "/src/${name}/tools/")
  add_library(tt_${name} STATIC ${sources})
  list(TRANSFORM arg_USES PREPEND tt_ OUTPUT_VARIABLE libraries)
  target_link_libraries(tt_${name} PUBLIC tt_platform ${libraries} PRIVATE tt_warnings)
  tt_declaration(rule tt_room ${name} ${arg_USES})
  tt_guard(${name} DIR src/${name} USES ${arg_USES} RULE "${rule}")
  # The check runs before the room compiles, so a back edge is reported before the errors it may cause.
  add_dependencies(tt_${name} tt_includes_${name})
  set_property(GLOBAL APPEND PROPERTY TT_ROOMS ${name})
endfunction()
