#!/bin/sh
# The manual pages format without warnings, carry every command plakora-cli lists and tagsmith's
# own usage. Arguments: the .1 files (plakora.1, plakora-cli.1, tagsmith.1)
set -eu
for page in "$@"; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
  lexgrog "$page" >/dev/null || { echo "$page: no NAME section man can read"; exit 1; }
done
cli_page=$2
for command in render encode dump pack; do
  grep -q "^\.SS $command\$" "$cli_page" || { echo "no section for $command"; exit 1; }
done
grep -q "usage: plakora-cli render" "$cli_page" || { echo "render's own help missing"; exit 1; }
tagsmith_page=$3
grep -q "^tagsmith --version$" "$tagsmith_page" || { echo "tagsmith's usage missing"; exit 1; }
grep -q "Crunch It!" "$tagsmith_page" || { echo "tagsmith's help text missing"; exit 1; }
