#!/usr/bin/env bash
# Builds the Debian package and checks it with lintian and dpkg-deb.
#   check_package.sh BUILD_DIR
set -euo pipefail

build=$1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cd "$build"
rm -f vendrel_*.deb
cpack -G DEB >/dev/null
deb=$(ls vendrel_*.deb)
echo "built $deb"

lintian --fail-on error,warning "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian"
echo "ok: lintian"

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/vendrel ./usr/bin/vendrel-calc ./usr/share/applications/org.example.Vendrel.desktop \
  ./usr/share/icons/hicolor/64x64/apps/org.example.Vendrel.png ./usr/share/man/man1/vendrel-calc.1.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libc6 fonts-liberation qt6-qpa-plugins qt6-translations-l10n; do
  grep -q "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
echo "ok: contents and dependencies"
echo "1 passed, 0 failed"
