#!/usr/bin/env bash
# A windowed run keeps what the audio libraries print while starting off the console: ALSA
# writes several lines when there is no sound card, and SDL's one-line reason is enough.
# usage: quiet_audio.sh GAME DATA_DIR
set -uo pipefail
game=$1 data=$2
export ASAN_OPTIONS=detect_leaks=0
export SDL_AUDIODRIVER=alsa
err=$(xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$data" --frames 30 2>&1 >/dev/null)
rc=$?
echo "$err"
if [[ $rc -ne 0 ]]; then echo "expected exit code 0, got $rc"; exit 1; fi
if grep -q "ALSA lib" <<<"$err"; then echo "ALSA's own messages reached the console"; exit 1; fi
