// The web addresses the program links to: the help site (its folder, holding "tutorial.htm",
// "components.htm" and "tips.htm") and the product page. They are settings of the installation:
// the file "plakora.ini" beside the program, overridden by the user's own
// "$XDG_CONFIG_HOME/plakora/plakora.ini" (or "~/.config/plakora/plakora.ini"), in its [Web]
// section with the keys HelpSite and ProductPage.
#pragma once

#include "platform/core/SysUtils.h"

struct TWebAddresses {
    String HelpSite = "https://plakora.example/help/";
    String ProductPage = "https://products.example/plakora/";
};

// The addresses of this installation, read once.
const TWebAddresses &WebAddresses();
// Applies the [Web] entries of an INI text to Addresses (other sections and keys are ignored).
void ApplyWebSettings(std::string_view IniText, TWebAddresses &Addresses);
