# Sourced where a sanitizer build runs (scripts/sanitize.sh, scripts/test.sh with QM_SANITIZE):
# a report ends the program, so its test fails. Library faults are left out only by the
# suppression files beside this one, each line with its reason.
_supp="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# A report ends the program with this exit code, which the desktop tests look for in the
# application they started.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:exitcode=86"
export LSAN_OPTIONS="suppressions=$_supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86:suppressions=$_supp/ubsan.supp"
unset _supp
