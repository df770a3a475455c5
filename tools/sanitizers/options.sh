# The sanitizers' runtime options for the test runs of the sanitizer builds; tools/dev.sh sanitize sources this
# file, and so can a person rerunning one test by hand (`. tools/sanitizers/options.sh`).

# Tests that ask for more memory than any machine has check that the failure is reported; the runtimes abort
# on such a request unless told to fail it. Every report stops the process, so it fails its test. The
# suppression files cover only libraries outside this tree, each rule with its reason.
suppressions="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="allocator_may_return_null=1:halt_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="suppressions=$suppressions/tsan.supp:allocator_may_return_null=1:halt_on_error=1:second_deadlock_stack=1"
