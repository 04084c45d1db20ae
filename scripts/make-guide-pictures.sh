#!/usr/bin/env bash
# Makes the pictures of docs/guide.md with varnel-cli render, from the demo signal, and
# the picture of the linked windows with the workbench's own widgets (drawn offscreen by
# the GUI test that checks them).
# usage: scripts/make-guide-pictures.sh [BUILD]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${1:-build}/cli/varnel-cli"
out=docs/pictures
demo=examples/demo.wav
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
picture() {  # NAME DOCUMENT
  "$cli" render --width 480 --height 180 "$2" -o "$out/$1.png"
}
run() {  # COMMAND OPTIONS... ; result in $tmp/COMMAND.wav
  local command=$1
  shift
  "$cli" "$command" --quiet "$@" "$demo" -o "$tmp/$command.wav"
}
picture demo "$demo"
for command in smooth-level smooth-fft fft resample2n histogram histogram-log; do
  run "$command"
  picture "$command" "$tmp/$command.wav"
done
for command in maxima-tree maxima-skeleton full-histogram full-tree; do
  run "$command"
  picture "$command" "$tmp/$command.wav"
done
# A level of the maxima tree back as a signal, smooth and linear.
"$cli" extract-level --level 40 "$tmp/maxima-tree.wav" -o "$tmp/level.wav"
picture extract-level "$tmp/level.wav"
# The demo beside its smoothed self as a stereo pair, and their correlation.
"$cli" add-channel --to "$tmp/smooth-level.wav" "$demo" -o "$tmp/stereo.wav"
picture add-channel "$tmp/stereo.wav"
"$cli" correlation "$tmp/stereo.wav" -o "$tmp/correlation.wav"
picture correlation "$tmp/correlation.wav"
# Exploring a tree: the spectrogram, and the demo linked to its maxima tree.
"$cli" render --spectrogram --axes --width 480 --height 240 "$demo" -o "$out/spectrogram.png"
QT_QPA_PLATFORM=offscreen VARNEL_GUIDE_PICTURES="$PWD/$out" "${1:-build}/tests/test_app" \
  --gtest_filter='GuidePictures.ExploringATree' >/dev/null
ls -l "$out"
