#!/usr/bin/env bash
# fuzz/corpus/make-import-seeds.sh: writes the import seeds made with sox and from the
# EDF+/BDF+ seeds (their plain EDF and BDF forms: the reserved field blanked). Each
# seed is the harness's choice byte followed by the file.
set -euo pipefail
cd "$(dirname "$0")/import"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed() { { printf "\\x$1"; cat "$2"; } >"$3"; }

sox -n -r 8000 -c 1 "$work/v.ogg" synth 0.05 sine 300
sox -n -r 8000 -c 2 -b 16 "$work/a.aifc" synth 0.01 sine 300
sox -n -r 8000 -c 1 -b 16 "$work/w.w64" synth 0.01 sine 300
seed 00 "$work/v.ogg" ogg-vorbis.bin         # no choice: the mono channel
seed 05 "$work/a.aifc" aifc-stereo-mix.bin   # the mix
seed 80 "$work/w.w64" w64-8bit.bin           # an 8-bit document

for kind in edf:2 bdf:1; do
  name=${kind%:*} signal=${kind#*:}
  tail -c +2 "$name-signal$signal.bin" >"$work/plain.$name"
  printf '%-44s' '' | dd of="$work/plain.$name" bs=1 seek=192 conv=notrunc 2>/dev/null
  seed "0$signal" "$work/plain.$name" "$name-plain-signal$signal.bin"
done
