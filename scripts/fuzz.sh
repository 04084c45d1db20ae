#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS [HARNESS...]]
# Builds the libFuzzer harnesses of fuzz/ with clang (address and undefined behaviour
# sanitizers) in build-fuzz/ and runs each for SECONDS (default 30) from its seed corpus
# in fuzz/corpus/HARNESS. New inputs go to build-fuzz/corpus/HARNESS, findings to
# build-fuzz/findings/. HARNESS is document, eeg, import or operate (default: all four).
# FUZZ_JOBS=N runs N fuzzing processes per harness. Exit status 1 on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# FUZZ_BUILD=DIR uses a build folder configured with -DVARNEL_FUZZ=ON already (as
# scripts/sanitize.sh does) instead of build-fuzz/.
build="${FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-30}"
shift || true
harnesses=("$@")
[[ ${#harnesses[@]} -eq 0 ]] && harnesses=(document eeg import operate)

if [[ -z "${FUZZ_BUILD:-}" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNEL_FUZZ=ON -DVARNEL_SANITIZE=address,undefined -DVARNEL_GUI=OFF -DVARNEL_TESTS=OFF \
    -DVARNEL_BENCH=OFF >/dev/null
fi
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$build" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"

# Leaks of the system's libraries that no caller can release (fuzz/lsan.supp).
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
for h in "${harnesses[@]}"; do
  mkdir -p "$build/corpus/$h" "$build/findings/$h"
  echo "== fuzz_$h: ${seconds} s"
  jobs=("-fork=${FUZZ_JOBS:-1}")
  [[ "${FUZZ_JOBS:-1}" -le 1 ]] && jobs=()
  if ! "$build/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
      -print_final_stats=1 "${jobs[@]}" -artifact_prefix="$build/findings/$h/" \
      "$build/corpus/$h" "$root/fuzz/corpus/$h" 2>"$build/fuzz-$h.log"; then
    status=1
    tail -n 40 "$build/fuzz-$h.log" >&2
  fi
  grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)|cov:" "$build/fuzz-$h.log" | tail -n 3
done
exit $status
