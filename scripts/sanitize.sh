#!/usr/bin/env bash
# scripts/sanitize.sh [address|thread] [FUZZ_SECONDS]
# address (default): builds the engine, varnel-cli, their tests and the fuzz harnesses
#   with clang under AddressSanitizer and UndefinedBehaviorSanitizer (GUI off; the
#   undefined group includes pointer-overflow) in build-sanitize/, runs the tests,
#   then each harness for FUZZ_SECONDS (default 30) over its seed corpus.
# thread: builds the engine tests under ThreadSanitizer in build-tsan/ and runs the
#   analysis and signal-processing suites with several workers.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
kind="${1:-address}"
jobs="${SANITIZE_JOBS:-$(nproc)}"

case "$kind" in
  address)
    build="$root/build-sanitize"
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVARNEL_SANITIZE=address,undefined -DVARNEL_FUZZ=ON -DVARNEL_GUI=OFF -DVARNEL_BENCH=OFF >/dev/null
    cmake --build "$build" --parallel "$jobs"
    # Leaks of the system's libraries that no caller can release (fuzz/lsan.supp).
    (cd "$build" && LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" \
      ctest --output-on-failure --parallel "$jobs" --timeout 900)
    FUZZ_BUILD="$build" "$root/scripts/fuzz.sh" "${2:-30}"
    ;;
  thread)
    build="$root/build-tsan"
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVARNEL_SANITIZE=thread -DVARNEL_GUI=OFF -DVARNEL_BENCH=OFF >/dev/null
    cmake --build "$build" --parallel "$jobs" --target test_analysis test_dsp
    VARNEL_THREADS=4 TSAN_OPTIONS=halt_on_error=1 "$build/tests/test_analysis"
    VARNEL_THREADS=4 TSAN_OPTIONS=halt_on_error=1 "$build/tests/test_dsp"
    ;;
  *)
    echo "usage: scripts/sanitize.sh [address|thread] [FUZZ_SECONDS]" >&2
    exit 2
    ;;
esac
