#!/bin/sh
# The desktop entries and the AppStream metainfo files pass the freedesktop validators; warnings
# fail too. Arguments: any number of .desktop and .metainfo.xml files.
set -eu
for f in "$@"; do
  case "$f" in
    *.desktop)
      out=$(desktop-file-validate "$f" 2>&1) || { echo "$out"; exit 1; }
      if [ -n "$out" ]; then echo "$out"; exit 1; fi ;;
    *.xml) appstreamcli validate --no-net --pedantic "$f" ;;
    *) echo "not a file to validate: $f"; exit 1 ;;
  esac
done
