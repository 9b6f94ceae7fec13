# A folder of one run of a check's own, for the projects and trees it writes: two runs at once (two suites
# in one build folder) must never write, read or remove each other's files.

# Sets `out` to a new folder under `parent`, made for this run alone: a name drawn at random is taken only
# if no folder has it yet, and only while this process holds its lock, so that two runs that draw the same
# name at once cannot both take it. The run removes the folder when it is done.
function(vd_make_scratch_folder parent out)
  set(taken "")
  while(NOT taken)
    string(RANDOM LENGTH 12 name)
    set(dir ${parent}/run-${name})
    if(NOT EXISTS ${dir})
      file(LOCK ${dir} DIRECTORY GUARD PROCESS TIMEOUT 0 RESULT_VARIABLE held)
      if(held EQUAL 0)
        set(taken ${dir})
      endif()
    endif()
  endwhile()
  set(${out} ${taken} PARENT_SCOPE)
endfunction()
