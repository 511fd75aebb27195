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
for f in /usr/bin/plakora /usr/bin/plakora-cli /usr/bin/plakora-cli-render /usr/bin/tagsmith /usr/libexec/plakora/plakora \
         /usr/libexec/plakora/plakora-script-host /usr/libexec/plakora/plakora-script-host-js \
         /usr/libexec/plakora/plakora-script-host-perl /usr/libexec/plakora/libtsad.so /usr/libexec/plakora/plakora.ini \
         /usr/share/plakora/ads/ads.manifest \
         /usr/share/applications/org.plakora.Plakora.desktop /usr/share/metainfo/org.plakora.Plakora.metainfo.xml \
         /usr/share/applications/org.plakora.Tagsmith.desktop /usr/share/man/man1/tagsmith.1 \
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
for package in libqt6widgets6 libqt6qml6 libperl5 libseccomp2 perl fonts-liberation2 fonts-dejavu-core libc6; do
  echo "$depends" | grep -q "\b$package\b" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = plakora ] || fail "package name"

# Unpacked into a scratch root, the package renders an example it carries with its own programs.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/plakora-cli" render "$root/usr/share/plakora/examples/spring-sale-delphiscript.qvf" "$scratch/out.gif" \
  --language DelphiScript >/dev/null || fail "render from the unpacked package"
[ "$(head -c 6 "$scratch/out.gif")" = GIF89a ] || fail "the unpacked package wrote no GIF"
# The programs are packaged without the build's debugging information.
for f in usr/bin/plakora-cli usr/libexec/plakora/plakora usr/libexec/plakora/libtsad.so; do
  file "$root/$f" | grep -q ", stripped" || fail "$f is not stripped"
done
echo "package checks passed"
