#!/usr/bin/env bash
# ./build.sh run [FILE]   set up, build, and open the workbench on FILE (default: the
#                         bundled demo signal)
# ./build.sh test         set up, build, and run every test
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
build="$root/build"
demo="$root/examples/demo.wav"

# configure_and_build [CMAKE OPTIONS]: the tests build with the project's own warnings
# as errors; run keeps what the build folder has (off in a new one), so that running
# after testing rebuilds nothing.
configure_and_build() {
  "$root/scripts/deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}

case "${1:-}" in
  run)
    configure_and_build
    file="${2:-$demo}"
    exec "$build/varnel" "$file"
    ;;
  test)
    configure_and_build -DVARNEL_WERROR=ON
    cd "$build"
    ctest --output-on-failure --parallel "$(nproc)" --timeout 900
    ;;
  *)
    echo "usage: ./build.sh run [FILE] | ./build.sh test" >&2
    exit 2
    ;;
esac
