#!/usr/bin/env bash
# Makes examples/demo.wav, the demo signal that ships with Varnel: a spoken sentence,
# 16-bit mono at 11025 samples per second.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
espeak-ng -v en -s 150 -w "$tmp/speech.wav" \
  "Varnel follows the peaks and valleys of a signal across many levels of smoothing."
sox "$tmp/speech.wav" -r 11025 -c 1 -b 16 -e signed-integer examples/demo.wav
