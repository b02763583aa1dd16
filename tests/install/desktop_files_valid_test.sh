#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass the freedesktop validators.
# desktop_files_valid_test.sh DESKTOP_ENTRY METAINFO
set -euo pipefail
missing=()
command -v desktop-file-validate >/dev/null || missing+=("desktop-file-validate (desktop-file-utils)")
command -v appstreamcli >/dev/null || missing+=("appstreamcli (appstream)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: the validators are missing: ${missing[*]}"
  exit 77
fi
desktop-file-validate "$1"
appstreamcli validate --no-net "$2"
