#!/bin/sh
# Writes the manual pages plakora.1, plakora-cli.1 and tagsmith.1 from the programs' own help, so
# the pages say what `plakora --help`, `plakora-cli help COMMAND` and `tagsmith --help` say.
# Usage: make-man.sh PLAKORA PLAKORA-CLI TAGSMITH VERSION OUT-FOLDER
set -eu
plakora=$1
cli=$2
tagsmith=$3
version=$4
out=$5
mkdir -p "$out"

# Text as roff: backslashes doubled, and a line starting with a dot or quote kept as text.
roff_text() {
  sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
}

options() { # the options plakora and tagsmith share
  cat <<'TEXT'
.SH OPTIONS
.TP
.B \-\-version
Print the version and exit.
.TP
.B \-\-help
Print the usage and exit.
TEXT
}

header() { # NAME SECTION-TITLE
  printf '.TH %s 1 "" "Plakora %s" "%s"\n' "$(echo "$1" | tr a-z A-Z)" "$version" "$2"
}

{
  header plakora "User Commands"
  printf '.SH NAME\nplakora \\- design animated GIF banners\n'
  printf '.SH SYNOPSIS\n.nf\n'
  "$plakora" --help | sed 's/^usage: *//; s/^ *//' | roff_text
  printf '.fi\n.SH DESCRIPTION\n'
  cat <<'TEXT'
The banner designer. Given a project file, it opens it at start as File > Open would;
without one it starts with a new project.
.PP
The installed \fBplakora\fR starts the designer in \fI$XDG_CONFIG_HOME/plakora\fR
(\fI~/.config/plakora\fR when the variable is unset), made readable by the user only when it
is first created, where the designer keeps its options file and sponsor files.
TEXT
  options
  cat <<'TEXT'
.SH FILES
.TP
.I $XDG_CONFIG_HOME/plakora/options.dat
The designer's options.
.SH SEE ALSO
.BR plakora-cli (1),
.BR tagsmith (1)
TEXT
} > "$out/plakora.1"

{
  header plakora-cli "User Commands"
  printf '.SH NAME\nplakora-cli \\- render, encode and convert Plakora projects and GIFs without a window\n'
  printf '.SH SYNOPSIS\n.nf\nplakora-cli COMMAND [ARGUMENTS]\nplakora-cli help [COMMAND]\nplakora-cli \\-\\-version\n.fi\n'
  printf '.SH COMMANDS\n'
  "$cli" help | sed -n 's/^  \([a-z][a-z0-9-]*\) .*/\1/p' | while read -r command; do
    printf '.SS %s\n.nf\n' "$command"
    "$cli" help "$command" | roff_text
    printf '.fi\n'
  done
  printf '.SH EXIT STATUS\n0 on success, 1 when the command failed, 2 for a usage error.\n'
  printf '.SH SEE ALSO\n.BR plakora (1)\n'
} > "$out/plakora-cli.1"

{
  header tagsmith "User Commands"
  printf '.SH NAME\ntagsmith \\- put a sponsor into a copy of the Plakora installer\n'
  printf '.SH SYNOPSIS\n.nf\n'
  "$tagsmith" --help | sed -n 's/^usage: *//; s/^ *\(tagsmith.*\)/\1/p' | roff_text
  printf '.fi\n.SH DESCRIPTION\n'
  "$tagsmith" --help | grep -v '^ *\(usage: *\)\{0,1\}tagsmith' | roff_text
  cat <<'TEXT'
.PP
The installer file is replaced only by a complete changed copy. When a user runs the installer,
it hands the sponsor's address and description to
.BR plakora (1).
TEXT
  options
  cat <<'TEXT'
.SH SEE ALSO
.BR plakora (1)
TEXT
} > "$out/tagsmith.1"
