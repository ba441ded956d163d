# qm_fuzz_replay(<name> SOURCES <fuzz target sources> DEPS <targets> CORPUS <folders>)
# Builds the fuzz target's code with FuzzReplayMain.cpp instead of libFuzzer, so any
# compiler can run its seed corpus, and registers the replay as a test (label fuzz-replay).
function(qm_fuzz_replay name)
  cmake_parse_arguments(F "" "" "SOURCES;DEPS;CORPUS" ${ARGN})
  set(_t replay_${name})
  add_executable(${_t} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/FuzzReplayMain.cpp)
  target_link_libraries(${_t} PRIVATE ${F_DEPS})
  qm_speed_up(${_t})
  add_test(NAME fuzz_replay_${name} COMMAND ${_t} ${F_CORPUS})
  set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS "fuzz-replay" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
