# The layer check against small source trees: a rules file that reaches a screen header fails it in
# every form of include, and the forms that stay within the rules pass.
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DWORK=<folder> -P CheckLayersTest.cmake

# Each run works in a fresh folder of its own under WORK, removed when it is done.
include(${CMAKE_CURRENT_LIST_DIR}/../support/ScratchFolder.cmake)
vd_make_scratch_folder(${WORK} run)
set(failures "")

# Writes a tree with one screen header, one data header and a rules file holding `line`, then runs the
# check on it; `expect` is FAIL or PASS.
function(case name line expect)
  set(src ${run}/${name}/src)
  file(WRITE ${src}/shell/screens/Screen.h "#pragma once\n")
  file(WRITE ${src}/data/Database.h "#pragma once\n")
  file(WRITE ${src}/shell/rules/Other.h "#pragma once\n")
  file(WRITE ${src}/shell/rules/Rule.cpp "${line}\nint rule() { return 0; }\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${src} -P ${CHECK} RESULT_VARIABLE rc OUTPUT_QUIET
                  ERROR_VARIABLE err)
  if(expect STREQUAL "FAIL" AND rc EQUAL 0)
    set(failures "${failures}  ${name}: `${line}` passed the check\n" PARENT_SCOPE)
  elseif(expect STREQUAL "PASS" AND NOT rc EQUAL 0)
    set(failures "${failures}  ${name}: `${line}` failed the check: ${err}\n" PARENT_SCOPE)
  endif()
endfunction()

case(quoted_from_src "#include \"shell/screens/Screen.h\"" FAIL)
case(angle_from_src "#include <shell/screens/Screen.h>" FAIL)
case(relative_to_the_file "#include \"../screens/Screen.h\"" FAIL)
case(through_dotdot "#include \"shell/rules/../screens/Screen.h\"" FAIL)
case(angle_through_dotdot "#include <data/../shell/screens/Screen.h>" FAIL)
case(spaced_directive "  #  include\"../../shell/screens/Screen.h\"" FAIL)

case(lower_layer "#include \"data/Database.h\"" PASS)
case(lower_layer_relative "#include \"../../data/Database.h\"" PASS)
case(own_folder "#include \"Other.h\"" PASS)
case(outside_src "#include <QString>" PASS)

file(REMOVE_RECURSE ${run})
if(failures)
  message(FATAL_ERROR "The layer check judged wrongly:\n${failures}")
endif()
