# The refusal of several files to a unit, against small projects: a target with UNITY_BUILD set, in the
# top folder or a folder below, by its property or by the variable that sets it on new targets, fails
# the configure naming it; a project without passes.
# Run as: cmake -DCHECK=<OneFilePerUnit.cmake> -DWORK=<folder> -P OneFilePerUnitTest.cmake

# Each run works in a fresh folder of its own under WORK, removed when it is done.
include(${CMAKE_CURRENT_LIST_DIR}/../support/ScratchFolder.cmake)
vd_make_scratch_folder(${WORK} run)
set(failures "")

# Writes a project of two libraries, the second in a folder below, with `top` and `below` after each
# one's declaration, configures it, and compares with `expect` (PASS, or the name of the target refused).
function(case name top below expect)
  set(dir ${run}/${name})
  file(WRITE ${dir}/unit.c "int unit(void) { return 0; }\n")
  file(WRITE ${dir}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(t C)\n"
    "include(${CHECK})\nadd_library(first STATIC unit.c)\n${top}\nadd_subdirectory(below)\n"
    "vd_refuse_unity_builds(\${CMAKE_SOURCE_DIR})\n")
  file(WRITE ${dir}/below/CMakeLists.txt "add_library(second STATIC ../unit.c)\n${below}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build RESULT_VARIABLE rc OUTPUT_QUIET
                  ERROR_VARIABLE err)
  if(expect STREQUAL "PASS")
    if(NOT rc EQUAL 0)
      set(failures "${failures}  ${name}: refused: ${err}\n" PARENT_SCOPE)
    endif()
  elseif(rc EQUAL 0 OR NOT err MATCHES "The target ${expect} is built several files to a unit")
    set(failures "${failures}  ${name}: not refused naming ${expect}: ${err}\n" PARENT_SCOPE)
  endif()
endfunction()

case(none "" "" PASS)
case(off "set_target_properties(first PROPERTIES UNITY_BUILD OFF)" "" PASS)
case(top_property "set_target_properties(first PROPERTIES UNITY_BUILD ON)" "" first)
case(below_property "" "set_property(TARGET second PROPERTY UNITY_BUILD TRUE)" second)
case(below_variable "" "set(CMAKE_UNITY_BUILD ON)\nadd_library(third STATIC ../unit.c)" third)

file(REMOVE_RECURSE ${run})
if(failures)
  message(FATAL_ERROR "The refusal of several files to a unit judged wrongly:\n${failures}")
endif()
