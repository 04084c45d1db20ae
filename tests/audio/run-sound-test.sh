#!/usr/bin/env bash
# Runs a sound test program against a private PulseAudio server: a null sink whose
# monitor is remapped into a source, so whatever the program plays it can record.
# The server lives in a temporary folder (its own runtime, state and home), never
# touches a user's server, and is always stopped when the script ends.
#   run-sound-test.sh PROGRAM [ARGS...]
set -euo pipefail
program=$1
shift

tmp=$(mktemp -d "${TMPDIR:-/tmp}/varnel-sound.XXXXXX")
pa_pid=
keep_pid=
cleanup() {
  if [[ -n "$keep_pid" ]]; then
    kill "$keep_pid" 2>/dev/null || true
    wait "$keep_pid" 2>/dev/null || true
  fi
  if [[ -n "$pa_pid" ]] && kill -0 "$pa_pid" 2>/dev/null; then
    kill "$pa_pid" 2>/dev/null || true
    wait "$pa_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp/runtime" "$tmp/state" "$tmp/home/.config"
chmod 700 "$tmp/runtime"
socket="$tmp/runtime/native"

cat >"$tmp/server.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$socket
load-module module-null-sink sink_name=varnel_sink rate=11025 channels=1 sink_properties=device.description=VarnelSink
load-module module-remap-source source_name=varnel_source master=varnel_sink.monitor source_properties=device.description=VarnelSource
set-default-sink varnel_sink
set-default-source varnel_source
PA
echo "autospawn = no" >"$tmp/client.conf"

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_RUNTIME_DIR="$tmp/runtime"
export PULSE_RUNTIME_PATH="$tmp/runtime" PULSE_STATE_PATH="$tmp/state" PULSE_CLIENTCONFIG="$tmp/client.conf"
# No session bus: the server would only warn about it.
unset DBUS_SESSION_BUS_ADDRESS

# As root, --system=false (a per-user server) is what we want; the server then only
# warns that it is not meant to run as root. Its log goes to a file, shown on failure.
pulseaudio --system=false --daemonize=no --exit-idle-time=-1 -n -F "$tmp/server.pa" \
  --use-pid-file=false --realtime=false --high-priority=false --disable-shm=true \
  --log-target="file:$tmp/pulse.log" &
pa_pid=$!

export PULSE_SERVER="unix:$socket"
ready=
for _ in $(seq 100); do
  if ! kill -0 "$pa_pid" 2>/dev/null; then break; fi
  if [[ -S "$socket" ]] && pactl info >/dev/null 2>&1; then ready=1; break; fi
  sleep 0.1
done
if [[ -z "$ready" ]]; then
  echo "the private PulseAudio server did not start:" >&2
  cat "$tmp/pulse.log" >&2 || true
  exit 1
fi

# A source remapped from a monitor delivers its first samples only about two seconds
# after it starts. A client that keeps it running from here on makes it behave like
# a live microphone: a stream opened later gets samples at once.
parec -d varnel_source --rate=11025 --channels=1 --format=s16le --latency-msec=20 >"$tmp/keepalive.raw" 2>/dev/null &
keep_pid=$!
for _ in $(seq 100); do
  [[ -s "$tmp/keepalive.raw" ]] && break
  sleep 0.1
done
if [[ ! -s "$tmp/keepalive.raw" ]]; then
  echo "the private source delivers no samples" >&2
  exit 1
fi

status=0
QT_QPA_PLATFORM=offscreen "$program" "$@" || status=$?
if [[ $status -ne 0 ]]; then
  echo "--- PulseAudio log ---" >&2
  cat "$tmp/pulse.log" >&2 || true
fi
exit $status
