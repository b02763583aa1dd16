#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: exactly the
# listed files, programs that run from there and report the project's version, metainfo
# of that version, and man pages that format without a warning.
# installed_files_test.sh BUILD_DIR EXPECTED_LIST VERSION
set -euo pipefail
build=$1 expected=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
diff -u "$expected" <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)

[ "$("$prefix/bin/tunevine-cli" --version)" = "tunevine-cli $version" ]
[ "$(QT_QPA_PLATFORM=offscreen "$prefix/bin/tunevine" --version 2>/dev/null)" = "Tunevine $version" ]
grep -q "<release version=\"$version\"" "$prefix"/share/metainfo/*.metainfo.xml

if command -v groff >/dev/null; then
  for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
    if [ -n "$warnings" ]; then
      echo "$page: $warnings" >&2
      exit 1
    fi
  done
else
  echo "groff is missing: the man pages are not formatted (Debian package groff-base)"
fi
