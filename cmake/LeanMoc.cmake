# The automatic moc step of every target runs Qt's moc through cmake/LeanMoc.in, which keeps the C++
# library's and the compiler's own include folders from moc (see there why). vd_lean_moc() writes it into
# the build folder (after find_package(Qt6)); vd_use_lean_moc() gives it to every target built with
# AUTOMOC, called at the end of the top CMakeLists.txt once every folder is added, so that a target added
# later needs no line.
function(vd_lean_moc out)
  get_target_property(qtMoc Qt6::moc LOCATION)
  if(NOT CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    set(${out} ${qtMoc} PARENT_SCOPE)
    return()
  endif()
  # The compiler's own folder is the one it names for its own headers (clang's and g++'s answer to
  # -print-file-name=include; g++ may search an include-fixed beside it); the C++ library's folders are
  # named c++ (libstdc++'s, libc++'s, and libstdc++'s for the machine's own headers). The rest are where
  # the system's libraries keep their headers, which moc must read: a class may declare a slot under a
  # library's macro.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include OUTPUT_VARIABLE own
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(dropped "")
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    if(dir STREQUAL own OR dir STREQUAL "${own}-fixed" OR "${dir}/" MATCHES "/c\\+\\+/")
      list(APPEND dropped ${dir})
    endif()
  endforeach()
  if(NOT dropped)
    set(${out} ${qtMoc} PARENT_SCOPE)
    return()
  endif()
  list(TRANSFORM dropped PREPEND "'-I")
  list(TRANSFORM dropped APPEND "'")
  list(JOIN dropped " | " VD_MOC_DROPPED)
  set(VD_QT_MOC ${qtMoc})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/LeanMoc.in ${CMAKE_BINARY_DIR}/moc/moc @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${out} ${CMAKE_BINARY_DIR}/moc/moc PARENT_SCOPE)
endfunction()

function(vd_use_lean_moc dir moc)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${moc})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${folders})
    vd_use_lean_moc(${d} ${moc})
  endforeach()
endfunction()
