// The sponsor record: the two handover files an installer leaves in the user's temporary
// directory, the sponsor files kept in the working directory, and the lines of the sponsor page.
#pragma once

#include "platform/core/SysUtils.h"

#include <vector>

// Moves the handover file HandoverPath (exactly Size bytes) to SponsorPath. A handover file is
// taken only when it is a regular file, not a link, owned by the user running the program and
// writable by nobody else; anything else is left alone. Once taken it is deleted, also when the
// sponsor file could not be written.
void TakeHandoverFile(const String &HandoverPath, const String &SponsorPath, size_t Size);
// The text of a sponsor file read into a buffer of Size bytes (empty when it cannot be read).
String ReadSponsorFile(const String &Path, size_t Size);
// The markup lines of the sponsor page for Url and Description.
std::vector<String> SponsorPageLines(const String &Url, const String &Description);
// True for an http or https address with a host: the only sponsor addresses that are opened.
bool IsWebAddress(const String &Url);
