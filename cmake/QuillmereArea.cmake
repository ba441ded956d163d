# Build helpers. Every library and test program made with them gets, without any line of
# its own, what keeps a cold build on two cores short as the code grows: libraries and programs
# share three precompiled headers (the C++ library, ICU and the Qt modules they can see: Core,
# +Gui, +Widgets; see qm_share_precompiled_headers) and compile their sources in batches (unity
# builds); test programs share one precompiled header (that set plus GoogleTest and GoogleMock),
# are compiled without optimisation, since only the code they test needs it, and in batches too.
# In a unity batch, helpers in anonymous namespaces (and file-level statics and constants) share
# one translation unit: give them names unique in their library or test program, best with the
# file's own prefix.
option(QM_PRECOMPILED_HEADERS "Precompile the common headers" ON)
option(QM_UNITY_BUILD "Compile each library's sources in batches" ON)
set(QM_UNITY_BATCH_SIZE 16 CACHE STRING "Sources compiled together in one unity batch")
# -pthread for all: a shared precompiled header is used only where _REENTRANT agrees.
if(QM_DEBUG_INFO)
  set(_qm_test_debug -g1)
else()
  set(_qm_test_debug -g0)
endif()
set(QM_TEST_COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O0>" "$<$<NOT:$<CONFIG:Debug>>:${_qm_test_debug}>" -pthread)

# qm_area(<name> [DEPS <targets>...] [EXCLUDE <files>...] [NO_UNITY <files>...])
# One static library per area folder; every .cpp/.h below the folder belongs to it, except
# what lies in a subfolder with a CMakeLists.txt of its own (a library of its own, e.g.
# platform/testing or app/ui). NO_UNITY keeps files out of the batches.
# Sets QM_AREA_SCOPE (PUBLIC, or INTERFACE while the area has headers only) for the caller.
function(qm_area name)
  _qm_library(qm_${name} ${ARGN})
  set(QM_AREA_SCOPE ${QM_AREA_SCOPE} PARENT_SCOPE)
endfunction()

function(_qm_library target)
  cmake_parse_arguments(A "" "" "DEPS;EXCLUDE;NO_UNITY" ${ARGN})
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
  target_include_directories(${target} ${_scope} ${PROJECT_SOURCE_DIR}/Quillmere ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} ${_scope} ${A_DEPS})
  if(_src)
    qm_speed_up(${target} NO_UNITY ${A_NO_UNITY})
  endif()
  set(QM_AREA_SCOPE ${_scope} PARENT_SCOPE)
endfunction()

# qm_speed_up(<target> [NO_PRECOMPILED] [NO_UNITY <files>...])
# Unity batches and the shared precompiled header for a library or program made without the
# helpers here (benchmarks, tools, replay programs). NO_PRECOMPILED: batches only (a program
# with compile options of its own, e.g. a sanitizer, cannot use the shared header).
function(qm_speed_up target)
  cmake_parse_arguments(A "NO_PRECOMPILED" "" "NO_UNITY" ${ARGN})
  if(QM_PRECOMPILED_HEADERS AND NOT A_NO_PRECOMPILED)
    set_property(GLOBAL APPEND PROPERTY QM_PRECOMPILED_USERS ${target})
    target_compile_options(${target} PRIVATE -pthread)
  endif()
  if(QM_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QM_UNITY_BATCH_SIZE})
    foreach(_f ${A_NO_UNITY})
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
endfunction()

# qm_share_precompiled_headers(): called once, after every target exists. Each library or
# program registered by qm_speed_up reuses the precompiled header of the richest Qt level its
# links reach (Widgets, else Gui, else Core), so the header is compiled three times in all
# rather than once per target, and no target sees a module it does not link. Targets that do
# not reach Qt Concurrent and QCoro (which the set holds) keep parsing their headers.
function(qm_share_precompiled_headers)
  get_property(_users GLOBAL PROPERTY QM_PRECOMPILED_USERS)
  foreach(_t ${_users})
    _qm_link_closure(${_t} _closure)
    if(NOT "Qt6::Concurrent" IN_LIST _closure OR NOT "QCoro6::Core" IN_LIST _closure)
      continue()
    endif()
    if("Qt6::Widgets" IN_LIST _closure)
      set(_level widgets)
    elseif("Qt6::Gui" IN_LIST _closure)
      set(_level gui)
    else()
      set(_level core)
    endif()
    if(NOT TARGET qm_pch_${_level})
      set(_src ${PROJECT_BINARY_DIR}/qm_pch_${_level}.cpp)
      file(WRITE ${_src} "// The shared precompiled header (${_level}) is made with this empty file.\n")
      add_library(qm_pch_${_level} OBJECT ${_src})
      set(_qt Qt6::Core Qt6::Concurrent QCoro6::Core)
      if(_level STREQUAL "widgets")
        list(APPEND _qt Qt6::Gui Qt6::Widgets)
      elseif(_level STREQUAL "gui")
        list(APPEND _qt Qt6::Gui)
      endif()
      target_link_libraries(qm_pch_${_level} PRIVATE ${_qt} ICU::uc ICU::i18n)
      target_compile_options(qm_pch_${_level} PRIVATE -pthread)
      set_target_properties(qm_pch_${_level} PROPERTIES AUTOMOC OFF)
      target_precompile_headers(qm_pch_${_level} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/QmPrecompiled.h)
    endif()
    set_target_properties(${_t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM qm_pch_${_level})
  endforeach()
endfunction()

# Every target the given one links, directly or through others (imported ones included).
function(_qm_link_closure target out)
  set(_seen)
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(NOT TARGET ${_t} OR _t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_real ${_t} ALIASED_TARGET)
    if(_real)
      list(APPEND _todo ${_real})
      continue()
    endif()
    get_target_property(_imported ${_t} IMPORTED)
    set(_links)
    if(NOT _imported)
      get_target_property(_direct ${_t} LINK_LIBRARIES)
      if(_direct)
        list(APPEND _links ${_direct})
      endif()
    endif()
    get_target_property(_interface ${_t} INTERFACE_LINK_LIBRARIES)
    if(_interface)
      list(APPEND _links ${_interface})
    endif()
    foreach(_l ${_links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
      list(APPEND _todo ${_l})
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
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

# qm_area_tests(<area> [XCB] [DEPS <targets>...] [LABELS <labels>...] [NO_UNITY <files>...])
# One test program per area from tests/<area>/*.cpp; each test case is its own CTest entry.
# Sources added later with target_sources join the batches too; NO_UNITY keeps files out.
# XCB: the whole program runs once more on an X server of its own (with-desktop.sh), where
# real fonts and a window manager's asynchronous activation show what offscreen hides.
function(qm_area_tests area)
  cmake_parse_arguments(A "XCB" "" "DEPS;LABELS;NO_UNITY" ${ARGN})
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
  if(A_XCB)
    # A private desktop, so it runs beside the desktop tests without taking their windows'
    # focus; skipped (77) where no X server can be started.
    add_test(NAME ${_t}.xcb
             COMMAND sh -c "command -v xvfb-run >/dev/null || exit 77; exec env -u QM_IN_DESKTOP \"\$1\" \"\$0\""
                     $<TARGET_FILE:${_t}> ${PROJECT_SOURCE_DIR}/scripts/with-desktop.sh)
    set_tests_properties(${_t}.xcb PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" SKIP_RETURN_CODE 77
                         LABELS "${area};xcb" TIMEOUT 600)
  endif()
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
