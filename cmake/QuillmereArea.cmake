# qm_area(<name> [DEPS <targets>...] [EXCLUDE <files>...])
# One static library per area folder; every .cpp/.h below the folder belongs to it, except
# what lies in a subfolder with a CMakeLists.txt of its own (a library of its own, e.g.
# platform/testing or app/ui).
# Sets QM_AREA_SCOPE (PUBLIC, or INTERFACE while the area has headers only) for the caller.
function(qm_area name)
  _qm_library(qm_${name} ${PROJECT_SOURCE_DIR}/Quillmere ${ARGN})
  set(QM_AREA_SCOPE ${QM_AREA_SCOPE} PARENT_SCOPE)
endfunction()

# qm_root_library([DEPS <targets>...] [EXCLUDE <files>...])
# A library at the top of the tree (ZedazeZevevidoZar/, VantorSuiteUI/, ...): the target is named
# after its folder and its headers are included as "<Folder>/<Header>.h".
function(qm_root_library)
  get_filename_component(_name ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  _qm_library(${_name} ${PROJECT_SOURCE_DIR} ${ARGN})
  set(QM_AREA_SCOPE ${QM_AREA_SCOPE} PARENT_SCOPE)
endfunction()

function(_qm_library target include_root)
  cmake_parse_arguments(A "" "" "DEPS;EXCLUDE" ${ARGN})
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
  set(QM_AREA_SCOPE ${_scope} PARENT_SCOPE)
endfunction()

# qm_area_tests(<area> [DEPS <targets>...] [LABELS <labels>...])
# One test program per area from tests/<area>/*.cpp; each test case is its own CTest entry.
function(qm_area_tests area)
  cmake_parse_arguments(A "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  string(REPLACE "-" "_" _t "tests_${area}")
  add_executable(${_t} ${_src})
  target_link_libraries(${_t} PRIVATE ${A_DEPS} qm_test_support GTest::gmock)
  target_compile_definitions(${_t} PRIVATE QM_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
                                          QM_RESOURCES_BUILD_DIR="${PROJECT_BINARY_DIR}/Resources")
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
