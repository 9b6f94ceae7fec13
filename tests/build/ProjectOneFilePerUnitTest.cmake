# The refusal of several files to a unit, on the project's own configure: wherever the refusal stands in
# the top CMakeLists.txt, it must see every target the project declares, in every folder. The project's
# real top CMakeLists.txt is configured (nothing is built): as it is, it passes; with UNITY_BUILD set on the
# last target declared in one of its folders, right after that target's declaration as the folder itself
# would set it, it fails naming that target. The folders are those the plain configure declares targets in.
# Run as: cmake -DSOURCE=<project> -DWORK=<folder> -DGENERATOR=<generator> -DMAKE_PROGRAM=<its program>
#   -DCXX=<C++ compiler> -DQT_DIR=<Qt6_DIR> -P ProjectOneFilePerUnitTest.cmake
cmake_minimum_required(VERSION 3.25)

# Each run works in a fresh folder of its own under WORK, removed when it is done.
include(${CMAKE_CURRENT_LIST_DIR}/../support/ScratchFolder.cmake)
vd_make_scratch_folder(${WORK} run)
set(failures "")

# Included by the project's own project() call, so that every library and executable declared after it,
# in any folder, passes through here: each is noted with its folder in targets.txt, and the one named
# VD_UNITY_TARGET is given UNITY_BUILD.
set(log ${run}/targets.txt)
file(WRITE ${run}/inject.cmake "set(VD_TARGETS_LOG ${log})\n" [=[
file(WRITE ${VD_TARGETS_LOG} "")
function(vd_note_target name)
  if(NOT "ALIAS" IN_LIST ARGN AND NOT "IMPORTED" IN_LIST ARGN AND NOT "INTERFACE" IN_LIST ARGN)
    file(APPEND ${VD_TARGETS_LOG} "${CMAKE_CURRENT_SOURCE_DIR}|${name}\n")
  endif()
  if(name STREQUAL "${VD_UNITY_TARGET}")
    set_property(TARGET ${name} PROPERTY UNITY_BUILD ON)
  endif()
endfunction()
function(add_library name)
  _add_library(${ARGV})
  vd_note_target(${name} ${ARGN})
endfunction()
function(add_executable name)
  _add_executable(${ARGV})
  vd_note_target(${name} ${ARGN})
endfunction()
]=])

# Configures the project with UNITY_BUILD on `target` (none if empty): the result in `rc`, the errors in
# `err` with their lines joined (a message is wrapped wherever its width falls). Every configure after the
# first reuses its cache, so that only the first looks for the compiler, Qt and the libraries.
function(configure target)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${run}/build -G ${GENERATOR}
                          -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX} -DQt6_DIR=${QT_DIR}
                          -DCMAKE_PROJECT_INCLUDE=${run}/inject.cmake -DVD_UNITY_TARGET=${target}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  set(rc ${result} PARENT_SCOPE)
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  set(err "${errors}" PARENT_SCOPE)
endfunction()

configure("")
file(STRINGS ${log} declared)
if(NOT rc EQUAL 0)
  set(failures "${failures}  the plain configure failed: ${err}\n")
elseif(NOT declared)
  set(failures "${failures}  no target was seen declared: the injection did not reach the project\n")
endif()

# The last target declared in each folder: a refusal that runs before the folder's end misses it.
set(folders "")
foreach(line ${declared})
  string(REPLACE "|" ";" pair "${line}")
  list(GET pair 0 folder)
  list(GET pair 1 target)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  if(NOT folder IN_LIST folders)
    list(APPEND folders ${folder})
  endif()
  set(last_${key} ${target})
endforeach()

foreach(folder ${folders})
  string(MAKE_C_IDENTIFIER "${folder}" key)
  set(target ${last_${key}})
  configure(${target})
  file(RELATIVE_PATH where ${SOURCE} ${folder}/)
  if(rc EQUAL 0)
    set(failures "${failures}  ${target} (declared in ./${where}): the configure passed\n")
  elseif(NOT err MATCHES "The target ${target} is built several files to a unit")
    set(failures "${failures}  ${target} (declared in ./${where}): not refused naming it: ${err}\n")
  endif()
endforeach()

file(REMOVE_RECURSE ${run})
if(failures)
  message(FATAL_ERROR "The project's configure judged several files to a unit wrongly:\n${failures}")
endif()
