#!/bin/sh
# Installs the build into a scratch prefix and checks what landed there: the file list, the
# project file type (by name and by the first bytes), and the launcher's start folder.
# Arguments: BUILD-FOLDER VERSION
set -eu
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

helpers=libexec/plakora
for f in bin/plakora bin/plakora-cli bin/plakora-cli-render $helpers/plakora $helpers/plakora-script-host \
         $helpers/plakora-script-host-js $helpers/plakora-script-host-perl $helpers/libtsad.so $helpers/plakora.ini \
         share/plakora/ads/ads.manifest share/plakora/ads/banner-plakora.png \
         share/applications/org.plakora.Plakora.desktop share/metainfo/org.plakora.Plakora.metainfo.xml \
         share/mime/packages/plakora.xml share/fontconfig/conf.avail/60-plakora-fonts.conf \
         share/icons/hicolor/scalable/apps/org.plakora.Plakora.svg \
         share/icons/hicolor/16x16/apps/org.plakora.Plakora.png \
         share/icons/hicolor/256x256/apps/org.plakora.Plakora.png \
         share/man/man1/plakora.1 share/man/man1/plakora-cli.1 share/man/man1/tagsmith.1 bin/tagsmith \
         share/applications/org.plakora.Tagsmith.desktop share/metainfo/org.plakora.Tagsmith.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.plakora.Tagsmith.svg share/icons/hicolor/48x48/apps/org.plakora.Tagsmith.png \
         share/plakora/examples/green-garden-javascript.qvf share/plakora/adpresets.ini; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done
for f in bin/plakora bin/plakora-cli bin/plakora-cli-render $helpers/plakora $helpers/plakora-script-host \
         $helpers/plakora-script-host-js $helpers/plakora-script-host-perl; do
  [ -x "$prefix/$f" ] || fail "$f not executable"
  missing=$(ldd "$prefix/$f" | grep "not found" || true)
  [ -z "$missing" ] || fail "$f lacks libraries: $missing"
done
# The installed designer starts (it links the ad library beside it), and its settings name the
# installed house ads: a folder relative to the designer, holding every image of the manifest.
[ "$(env -u DISPLAY "$prefix/$helpers/plakora" --version)" = "plakora $version" ] || fail "installed designer does not start"
folder=$(sed -n 's/^Folder=//p' "$prefix/$helpers/plakora.ini")
case "$folder" in /*) fail "ad folder not relative: $folder" ;; esac
ads=$prefix/$helpers/$folder
for image in $(sed -n 's/^ad [0-9]* \([^ ]*\) .*/\1/p' "$ads/ads.manifest"); do
  [ -f "$ads/$image" ] || fail "house ad $image not installed"
done
grep -q "^ProductId=" "$prefix/$helpers/plakora.ini" || fail "installed settings lack the ad identity"
grep -q "^Exec=plakora %f$" "$prefix/share/applications/org.plakora.Plakora.desktop" || fail "Exec does not pass the file"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/org.plakora.Plakora.metainfo.xml" || fail "metainfo version"
for id in org.plakora.Plakora org.plakora.Tagsmith; do
  [ "$(file -b --mime-type "$prefix/share/icons/hicolor/48x48/apps/$id.png")" = image/png ] || fail "48x48 icon of $id is no PNG"
done
[ "$(env -u DISPLAY "$prefix/bin/tagsmith" --version)" = "tagsmith $version" ] || fail "tagsmith --version"

# The installed programs run from the prefix.
[ "$("$prefix/bin/plakora-cli" --version)" = "plakora-cli $version" ] || fail "plakora-cli --version"
"$prefix/bin/plakora-cli" render "$prefix/share/plakora/examples/green-garden-javascript.qvf" "$scratch/out.gif" --language JavaScript \
  || fail "render of an installed example"
[ -s "$scratch/out.gif" ] || fail "render wrote nothing"
# The rule sets are found in share/plakora: the example loops forever, which iab refuses (1, not 3).
status=0
"$prefix/bin/plakora-cli" lint "$scratch/out.gif" --preset iab >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "lint of an installed example answered $status"

# The file type: the shared MIME database built from the installed package knows the name
# pattern and the first four bytes of a project.
update-mime-database "$prefix/share/mime"
grep -q "application/x-plakora-project:\*\.qvf" "$prefix/share/mime/globs2" || fail "*.qvf not in globs2"
grep -q "application/x-plakora-project" "$prefix/share/mime/magic" || fail "no magic entry"
head -c 4 "$prefix/share/plakora/examples/green-garden-javascript.qvf" > "$scratch/start"
grep -qF "$(cat "$scratch/start")" "$prefix/share/mime/magic" || fail "magic bytes differ from a project's start"

# The launcher, with a stand-in for the designer that reports where it runs and what it got.
mkdir -p "$scratch/stage/bin" "$scratch/stage/libexec/plakora" "$scratch/home" "$scratch/work"
cp "$prefix/bin/plakora" "$scratch/stage/bin/plakora"
cat > "$scratch/stage/libexec/plakora/plakora" <<'PROGRAM'
#!/bin/sh
pwd
for a in "$@"; do echo "[$a]"; done
PROGRAM
chmod +x "$scratch/stage/libexec/plakora/plakora"
config=$scratch/home/config
out=$(cd "$scratch/work" && XDG_CONFIG_HOME=$config "$scratch/stage/bin/plakora" "my banner.qvf" /abs/b.qvf --version -- -odd.qvf)
expected="$config/plakora
[$scratch/work/my banner.qvf]
[/abs/b.qvf]
[--version]
[--]
[$scratch/work/-odd.qvf]"
[ "$out" = "$expected" ] || fail "launcher ran as
$out
expected
$expected"
[ "$(stat -c %a "$config/plakora")" = 700 ] || fail "config folder mode $(stat -c %a "$config/plakora")"
# A relative XDG_CONFIG_HOME is ignored, as the base directory rules say.
out=$(cd "$scratch/work" && HOME=$scratch/home XDG_CONFIG_HOME=relative "$scratch/stage/bin/plakora" | head -1)
[ "$out" = "$scratch/home/.config/plakora" ] || fail "relative XDG_CONFIG_HOME used: $out"
# A folder that is a link is refused rather than followed.
mkdir -p "$scratch/elsewhere" "$scratch/linked"
ln -s "$scratch/elsewhere" "$scratch/linked/plakora"
if XDG_CONFIG_HOME=$scratch/linked "$scratch/stage/bin/plakora" >/dev/null 2>&1; then fail "linked folder accepted"; fi
echo "install checks passed"
