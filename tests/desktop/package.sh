#!/bin/sh
# Builds the .deb from the build folder into a scratch folder and checks its file list and
# dependencies. Arguments: BUILD-FOLDER
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch" >/dev/null)
deb=$(ls "$scratch"/plakora_*.deb)
fail() { echo "FAIL: $*" >&2; exit 1; }

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$scratch/files"
for f in /usr/bin/plakora /usr/bin/plakora-cli /usr/bin/plakora-cli-render /usr/libexec/plakora/plakora \
         /usr/libexec/plakora/plakora-script-host /usr/libexec/plakora/plakora-script-host-js \
         /usr/libexec/plakora/plakora-script-host-perl \
         /usr/share/applications/org.plakora.Plakora.desktop /usr/share/metainfo/org.plakora.Plakora.metainfo.xml \
         /usr/share/mime/packages/plakora.xml /usr/share/icons/hicolor/scalable/apps/org.plakora.Plakora.svg \
         /usr/share/icons/hicolor/48x48/apps/org.plakora.Plakora.png /usr/share/man/man1/plakora-cli.1 \
         /usr/share/fontconfig/conf.avail/60-plakora-fonts.conf \
         /usr/share/plakora/examples/green-garden-javascript.qvf; do
  grep -qx "$f" "$scratch/files" || fail "$f not in the package"
done
# Nothing outside /usr, and no build or test leftovers.
if grep -v '^/usr' "$scratch/files" | grep -qv '^/$'; then fail "files outside /usr"; fi
if grep -Eq '_tests$|/tests/|\.a$' "$scratch/files"; then fail "test or build files packaged"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6qml6 libseccomp2 perl fonts-liberation2 fonts-dejavu-core libc6; do
  echo "$depends" | grep -q "\b$package\b" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = plakora ] || fail "package name"
echo "package checks passed"
