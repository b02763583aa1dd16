#!/usr/bin/env bash
# The programs' own options: --version prints the project's version and --help the usage,
# both without a display; Qt's options stay Qt's; a word the window cannot take ends it
# with a message.
# program_options_test.sh TUNEVINE TUNEVINE_CLI VERSION
set -euo pipefail
tunevine=$1 cli=$2 version=$3
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60)

[ "$("${headless[@]}" "$tunevine" --version 2>/dev/null)" = "Tunevine $version" ]
[ "$("${headless[@]}" "$tunevine" -platform minimal --version 2>/dev/null)" = "Tunevine $version" ]
help=$("${headless[@]}" "$tunevine" --help 2>/dev/null)
grep -q '^Usage: .*tunevine \[options\] \[LIST \[AUDIO\.\.\.\]\]$' <<<"$help"
[ "$("$cli" --version)" = "tunevine-cli $version" ]

status=0
error=$(QT_QPA_PLATFORM=offscreen timeout 60 "$tunevine" --no-such-option 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || { echo "status $status for an unknown option" >&2; exit 1; }
grep -q "no-such-option" <<<"$error"
