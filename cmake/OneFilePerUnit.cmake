# Every source file is a unit of its own (see CMakeLists.txt): a target built several files to a unit
# (UNITY_BUILD) would bring back unseen what that rule keeps out, so the configure refuses one, naming it,
# whichever folder declares it and however its property was set.
function(vd_refuse_unity_builds dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(unity ${t} UNITY_BUILD)
    if(unity)
      message(FATAL_ERROR "The target ${t} is built several files to a unit (UNITY_BUILD ${unity}). "
        "Every source file is compiled as a unit of its own, so that a file that uses a name without "
        "including its header fails the build: remove the setting.")
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${folders})
    vd_refuse_unity_builds(${d})
  endforeach()
endfunction()
