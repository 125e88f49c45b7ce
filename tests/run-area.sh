#!/usr/bin/env bash
# Runs one test area of the sanitizer build. At the end of a program the leak checker stops every
# thread to look for leaks; on a heavily loaded machine its own tracer thread now and then crashes
# ("Tracer caught signal 11", "LeakSanitizer has encountered a fatal error") after every test of
# the area has passed. That is the checker failing, not a test, so the area is run once more and
# that run's result counts. Any other failure, or a failed test, ends the area as it is.
set -uo pipefail
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
   ! grep -q "^\[  FAILED  \]" "$log"; then
  echo "== The leak checker itself failed after the tests passed: the area runs once more"
  "$@"
  status=$?
fi
exit "$status"
