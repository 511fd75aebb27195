// The text form of a project, so projects can live in version control: plakora-cli dump writes
// it and plakora-cli pack reads it back.
//
//   # comment
//   script
//   | procedure GenerateFrame;        one line of the script, followed by CR LF in the file
//   '#9'x'#10'y'                      a line holding bytes a "|" line cannot, quoted
//   ~                                 the line before has no CR LF after it
//   end
//   frame 'New Frame' 250 resource 'TBANNERFORM'
//     object BannerForm: TBannerForm  the state as the text form of its form resource
//     end
//   frame 'Other' 250 form            a component stream without resource header
//   frame 'Blank' 250 empty           a frame whose state was never stored
//   frame 'Raw' 250 bytes             any other state, 32 bytes of hex per line
//     FF0A00
//
// The text form of a state is used only when converting it back gives the same bytes, so
// dump followed by pack always reproduces the project file byte for byte.
#pragma once

#include "ProjectFile.h"

void ProjectToText(TStream &Output, const String &Script, const TProjectFrames &Frames);
// EParserError "Line N: ..." for malformed text, and for a state text the form reader refuses.
void ProjectFromText(TStream &Input, TProject &Out);

// A Pascal-style quoted string: printable bytes between quotes ('' for a quote), control bytes
// as #nnn; bytes from 128 up stay as they are.
String QuotedText(const String &Value);
