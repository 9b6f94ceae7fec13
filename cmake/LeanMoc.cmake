# The automatic moc step of every target runs Qt's moc through cmake/LeanMoc.in, which keeps the
# compiler's own include folders from moc (see there why). vd_lean_moc() writes it into the build folder
# (after find_package(Qt6)); vd_use_lean_moc() gives it to every target built with AUTOMOC, called at the
# end of the top CMakeLists.txt once every folder is added, so that a target added later needs no line.
function(vd_lean_moc out)
  get_target_property(qtMoc Qt6::moc LOCATION)
  if(NOT CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    set(${out} ${qtMoc} PARENT_SCOPE)
    return()
  endif()
  set(dropped ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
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
