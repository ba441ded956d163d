# Build helpers. Every library and test program made with them gets, without any line of
# its own, what keeps a cold build on two cores short as the code grows: libraries compile
# their sources in batches (unity builds) and test programs share one precompiled header
# (Qt, the C++ library, GoogleTest and GoogleMock), are compiled without optimisation,
# since only the code they test needs it, and in batches too. In a unity batch, helpers in
# anonymous namespaces (and file-level statics and constants) share one translation unit:
# give them names unique in their library or test program, best with the file's own prefix.
option(QM_PRECOMPILED_HEADERS "Precompile the common headers" ON)
option(QM_LIBRARY_PRECOMPILED_HEADERS "Precompile the common headers per library too" OFF)
option(QM_UNITY_BUILD "Compile each library's sources in batches" ON)
set(QM_UNITY_BATCH_SIZE 8 CACHE STRING "Sources compiled together in one unity batch")
# -pthread for all: the shared precompiled header is used only where _REENTRANT agrees.
if(QM_DEBUG_INFO)
  set(_qm_test_debug -g1)
else()
  set(_qm_test_debug -g0)
endif()
set(QM_TEST_COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O0>" "$<$<NOT:$<CONFIG:Debug>>:${_qm_test_debug}>" -pthread)

# qm_area(<name> [DEPS <targets>...] [EXCLUDE <files>...] [PRECOMPILE <headers>...] [NO_UNITY <files>...])
# One static library per area folder; every .cpp/.h below the folder belongs to it, except
# what lies in a subfolder with a CMakeLists.txt of its own (a library of its own, e.g.
# platform/testing or app/ui). PRECOMPILE adds headers of the area's own dependencies to
# its precompiled set ("<unicode/unistr.h>"); NO_UNITY keeps files out of the batches.
# Sets QM_AREA_SCOPE (PUBLIC, or INTERFACE while the area has headers only) for the caller.
function(qm_area name)
  _qm_library(qm_${name} ${PROJECT_SOURCE_DIR}/Quillmere ${ARGN})
  set(QM_AREA_SCOPE ${QM_AREA_SCOPE} PARENT_SCOPE)
endfunction()

# qm_root_library([DEPS <targets>...] [EXCLUDE <files>...] [PRECOMPILE ...] [NO_UNITY ...])
# A library at the top of the tree (ZedazeZevevidoZar/, VantorSuiteUI/, ...): the target is named
# after its folder and its headers are included as "<Folder>/<Header>.h".
function(qm_root_library)
  get_filename_component(_name ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  _qm_library(${_name} ${PROJECT_SOURCE_DIR} ${ARGN})
  set(QM_AREA_SCOPE ${QM_AREA_SCOPE} PARENT_SCOPE)
endfunction()

function(_qm_library target include_root)
  cmake_parse_arguments(A "" "" "DEPS;EXCLUDE;PRECOMPILE;NO_UNITY" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(_x ${A_EXCLUDE})
    list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${_x})
  endforeach()
  file(GLOB_RECURSE _own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(_cm ${_own})
    get_filename_component(_sub ${_cm} DIRECTORY)
    _qm_drop_below(_src ${_sub})
    _qm_drop_below(_hdr ${_sub})
  endforeach()
  if(_src)
    add_library(${target} STATIC ${_src} ${_hdr})
    set(_scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(_scope INTERFACE)
  endif()
  target_include_directories(${target} ${_scope} ${include_root} ${PROJECT_SOURCE_DIR}/Quillmere ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} ${_scope} ${A_DEPS})
  if(_src)
    qm_speed_up(${target} PRECOMPILE ${A_PRECOMPILE} NO_UNITY ${A_NO_UNITY})
  endif()
  set(QM_AREA_SCOPE ${_scope} PARENT_SCOPE)
endfunction()

# qm_speed_up(<target> [PRECOMPILE <headers>...] [NO_UNITY <files>...])
# Unity batches (and, with QM_LIBRARY_PRECOMPILED_HEADERS, precompiled headers) for a library
# or program made without the helpers here (benchmarks, tools).
function(qm_speed_up target)
  cmake_parse_arguments(A "" "" "PRECOMPILE;NO_UNITY" ${ARGN})
  if(QM_PRECOMPILED_HEADERS AND QM_LIBRARY_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/QmPrecompiled.h ${A_PRECOMPILE})
  endif()
  if(QM_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QM_UNITY_BATCH_SIZE})
    foreach(_f ${A_NO_UNITY})
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
endfunction()

# The test programs' shared precompiled header, made once by an object library of its own
# with the same options as the programs.
function(_qm_test_precompiled target)
  if(NOT QM_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET qm_test_pch)
    set(_src ${PROJECT_BINARY_DIR}/qm_test_pch.cpp)
    file(WRITE ${_src} "// The test programs' precompiled header is made with this empty file.\n")
    add_library(qm_test_pch OBJECT ${_src})
    target_link_libraries(qm_test_pch PRIVATE qm_test_support GTest::gmock Qt6::Concurrent QCoro6::Core)
    target_compile_options(qm_test_pch PRIVATE ${QM_TEST_COMPILE_OPTIONS})
    target_precompile_headers(qm_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/QmTestPrecompiled.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM qm_test_pch)
endfunction()

# qm_area_tests(<area> [DEPS <targets>...] [LABELS <labels>...] [NO_UNITY <files>...])
# One test program per area from tests/<area>/*.cpp; each test case is its own CTest entry.
# Sources added later with target_sources join the batches too; NO_UNITY keeps files out.
function(qm_area_tests area)
  cmake_parse_arguments(A "" "" "DEPS;LABELS;NO_UNITY" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  string(REPLACE "-" "_" _t "tests_${area}")
  add_executable(${_t} ${_src})
  target_link_libraries(${_t} PRIVATE ${A_DEPS} qm_test_support GTest::gmock)
  target_compile_definitions(${_t} PRIVATE QM_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
                                          QM_RESOURCES_BUILD_DIR="${PROJECT_BINARY_DIR}/Resources")
  target_compile_options(${_t} PRIVATE ${QM_TEST_COMPILE_OPTIONS})
  _qm_test_precompiled(${_t})
  if(QM_UNITY_BUILD)
    set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QM_UNITY_BATCH_SIZE})
    foreach(_f ${A_NO_UNITY})
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
  gtest_discover_tests(${_t} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${area}")
  if(A_LABELS)
    # A list passed through gtest_discover_tests' PROPERTIES loses its separators:
    # add the extra labels after discovery instead.
    string(REPLACE ";" "\\;" _labels "${area};${A_LABELS}")
    set(_props ${CMAKE_CURRENT_BINARY_DIR}/${_t}_labels.cmake)
    file(WRITE ${_props} "set_tests_properties(\${${_t}_TESTS} PROPERTIES LABELS \"${_labels}\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_props})
  endif()
endfunction()

# Removes from the list variable every path that lies below folder.
function(_qm_drop_below var folder)
  set(_kept)
  string(LENGTH "${folder}/" _n)
  foreach(_f ${${var}})
    string(SUBSTRING "${_f}" 0 ${_n} _head)
    if(NOT _head STREQUAL "${folder}/")
      list(APPEND _kept ${_f})
    endif()
  endforeach()
  set(${var} ${_kept} PARENT_SCOPE)
endfunction()
