# qm_fuzz_replay(<name> SOURCE <fuzz source> CORPUS <folder> DEPS <targets>...)
# Builds a libFuzzer target's entry point with FuzzReplayMain.cpp in the normal build and
# adds a test that runs it over the seed corpus, so CI replays every seed.
function(qm_fuzz_replay name)
  cmake_parse_arguments(R "" "SOURCE;CORPUS;LABEL" "DEPS" ${ARGN})
  add_executable(fuzz_replay_${name} ${R_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/FuzzReplayMain.cpp)
  target_link_libraries(fuzz_replay_${name} PRIVATE ${R_DEPS} Qt6::Core)
  add_test(NAME fuzz_replay.${name} COMMAND fuzz_replay_${name} ${R_CORPUS})
  set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS "${R_LABEL};fuzz_replay")
endfunction()
