# The installed game finds its content wherever its prefix is: installs the build into a fresh prefix,
# moves the prefix, and from an unrelated folder runs the bot through level 0 and a scenario whose level
# file is named inside the game's content. A copy of the program without its share folder says where it
# looked. The system's shared folders are hidden from every run (XDG_DATA_DIRS), so only the prefix
# can serve. Run by ctest: cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P InstallTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/nothing ${WORK}/alone)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "cmake --install failed: ${error}")
endif()
file(RENAME ${WORK}/prefix ${WORK}/moved)
set(prefix ${WORK}/moved)
foreach(file bin/torchtomb share/torchtomb/levels/level-00.json share/torchtomb/levels/level-29.json
             share/torchtomb/scenarios/level-test.json)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

# Runs `program` with the arguments from the unrelated folder; sets status, out and err.
function(play program)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=TORCHTOMB_SAVE_DIR XDG_DATA_DIRS=${WORK}/nothing
            ${program} ${ARGN}
    WORKING_DIRECTORY ${WORK}/elsewhere
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

play(${prefix}/bin/torchtomb --headless --level 0 --bot)
if(NOT status EQUAL 0 OR NOT out MATCHES "bot: level 0 complete")
  message(FATAL_ERROR "the bot did not finish level 0 in the installed game (status ${status}):\n${err}\n${out}")
endif()

play(${prefix}/bin/torchtomb --headless --scenario ${prefix}/share/torchtomb/scenarios/level-test.json)
if(NOT status EQUAL 0 OR NOT out MATCHES "\"scene\":\"Level_Size_Test\"")
  message(FATAL_ERROR "the test chamber's scenario did not play in the installed game (status ${status}):\n${err}\n${out}")
endif()

file(COPY ${prefix}/bin/torchtomb DESTINATION ${WORK}/alone)
play(${WORK}/alone/torchtomb --headless)
if(NOT status EQUAL 2 OR NOT err MATCHES "cannot find the game's content"
   OR NOT err MATCHES "${WORK}/share/torchtomb" OR NOT err MATCHES "${WORK}/nothing/torchtomb")
  message(FATAL_ERROR "a program without its content should say where it looked (status ${status}):\n${err}")
endif()

file(REMOVE_RECURSE ${WORK})
