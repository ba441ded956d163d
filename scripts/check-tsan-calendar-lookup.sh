#!/usr/bin/env bash
# Builds the church-calendar tests with ThreadSanitizer in build-tsan/ and runs the Bible
# lookup tests (the lookup reads the sermon data's loading state on worker threads while the
# main thread changes it). Prints TSan's reports; exits non-zero on a report or a failure.
# Only our code is instrumented: the QtConcurrent hand-off of results is left out of the run
# because Qt's own locks are invisible to TSan there.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
[ -f build-tsan/build.ninja ] || cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DQM_BUILD_BENCH=OFF
cmake --build build-tsan -j "$(nproc)" -- -l "$(nproc)" tests_church_calendar
log=$(mktemp)
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=0" build-tsan/tests/church-calendar/tests_church_calendar \
  --gtest_filter='CalendarBibleLookup.*:CalendarBibleAdapter.*:-CalendarBibleLookup.EngineViewOfTheResult' 2>&1 | tee "$log"
if grep -q "ThreadSanitizer" "$log"; then echo "check-tsan-calendar-lookup: reports above" >&2; exit 1; fi
echo "check-tsan-calendar-lookup: clean"
