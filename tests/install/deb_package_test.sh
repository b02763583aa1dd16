#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it: the project's version, library
# dependencies computed by dpkg-shlibdeps beside the declared ones, and the same files as
# an installation, under /usr.
# deb_package_test.sh BUILD_DIR EXPECTED_LIST VERSION
set -euo pipefail
build=$1 expected=$2 version=$3
for tool in dpkg-shlibdeps dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (Debian package dpkg-dev)"
    exit 77
  fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; exit 1; }
package=$(ls "$out"/tunevine_"$version"_*.deb)

[ "$(dpkg-deb -f "$package" Version)" = "$version" ]
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for needed in libc6 libstdc++6 libqt6core6 libqt6widgets6 qt6-qpa-plugins; do
  grep -qxF "$needed" <<<"$names" || { echo "$needed is not a dependency" >&2; exit 1; }
done
diff -u <(sed 's|^|usr/|' "$expected") \
  <(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
