#!/usr/bin/env bash
# Makes examples/demo.wav, the demo signal that ships with Varnel: a spoken sentence,
# 16-bit mono at 11025 samples per second.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
espeak-ng -v en -s 170 -w "$tmp/speech.wav" "Listen to the sound of a simple sentence."
sox -D "$tmp/speech.wav" -r 11025 -c 1 -b 16 -e signed-integer examples/demo.wav
