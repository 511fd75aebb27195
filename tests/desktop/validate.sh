#!/bin/sh
# The desktop entry and the AppStream metainfo pass the freedesktop validators; warnings fail too.
# Arguments: DESKTOP-FILE METAINFO-FILE
set -eu
out=$(desktop-file-validate "$1" 2>&1) || { echo "$out"; exit 1; }
if [ -n "$out" ]; then echo "$out"; exit 1; fi
appstreamcli validate --no-net --pedantic "$2"
