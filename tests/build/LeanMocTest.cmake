# The build's moc step (cmake/LeanMoc.cmake) on a small project of its own, built as the project builds
# its libraries: a class whose slot and invokable stand under macros of system libraries' headers
# (libsodium's and xcb's, found as the project finds them) keeps both in moc's output. moc passes over a
# header it cannot find without a word, and with it whatever stands under that header's macros.
# Run as: cmake -DCHECK=<LeanMoc.cmake> -DWORK=<folder> -DGENERATOR=<generator> -DMAKE_PROGRAM=<its program>
#   -DCXX=<C++ compiler> -DQT_DIR=<Qt6_DIR> -P LeanMocTest.cmake
cmake_minimum_required(VERSION 3.25)

# Each run works in a fresh folder of its own under WORK, removed when it is done.
include(${CMAKE_CURRENT_LIST_DIR}/../support/ScratchFolder.cmake)
vd_make_scratch_folder(${WORK} run)
set(failures "")

set(dir ${run}/probe)
file(WRITE ${dir}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(t CXX)\n" [=[
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Core)
]=] "include(${CHECK})\n" [=[
vd_lean_moc(VD_MOC)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
add_library(probe STATIC Probe.cpp Probe.h)
target_link_libraries(probe PUBLIC Qt6::Core PkgConfig::SODIUM PkgConfig::XCB)
vd_use_lean_moc(${CMAKE_SOURCE_DIR} ${VD_MOC})
]=])
file(WRITE ${dir}/Probe.h [=[
#pragma once
#include <QObject>
#include <sodium.h>
#include <xcb/xcb.h>

class Probe : public QObject {
  Q_OBJECT
public slots:
#ifdef crypto_pwhash_STRBYTES
  void underSodium() {}
#endif
public:
#ifdef XCB_NONE
  Q_INVOKABLE void underXcb() {}
#endif
};
]=])
file(WRITE ${dir}/Probe.cpp "#include \"Probe.h\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build -G ${GENERATOR}
                        -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX} -DQt6_DIR=${QT_DIR}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  set(failures "${failures}  the probe's configure failed: ${err}\n")
else()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir}/build --target probe_autogen
                  RESULT_VARIABLE rc OUTPUT_VARIABLE err ERROR_VARIABLE err)
  file(GLOB_RECURSE outputs ${dir}/build/probe_autogen/moc_Probe.cpp)
  if(NOT rc EQUAL 0 OR NOT outputs)
    set(failures "${failures}  the probe's moc step failed: ${err}\n")
  else()
    file(READ ${outputs} output)
    foreach(method underSodium underXcb)
      if(NOT output MATCHES "\"${method}\"")
        set(failures "${failures}  ${method} is missing from moc's output\n")
      endif()
    endforeach()
  endif()
endif()

file(REMOVE_RECURSE ${run})
if(failures)
  message(FATAL_ERROR "The build's moc step lost what a class declares:\n${failures}")
endif()
