// The web addresses the program links to: the help site (its folder, holding "tutorial.htm",
// "components.htm" and "tips.htm") and the product page. They are settings of the installation:
// the file "plakora.ini" beside the program, overridden by the user's own
// "$XDG_CONFIG_HOME/plakora/plakora.ini" (or "~/.config/plakora/plakora.ini"), in its [Web]
// section with the keys HelpSite and ProductPage.
#pragma once

#include "platform/SysUtils.h"

#include <functional>
#include <vector>

struct TWebAddresses {
    String HelpSite = "https://plakora.example/help/";
    String ProductPage = "https://products.example/plakora/";
};

// The addresses of this installation, read once.
const TWebAddresses &WebAddresses();
// Applies the [Web] entries of an INI text to Addresses (other sections and keys are ignored).
void ApplyWebSettings(std::string_view IniText, TWebAddresses &Addresses);

// The installation's settings file and the user's, in that order (a missing one is empty).
std::vector<String> SettingsFileTexts();
// Calls Fn with each Key=Value line of Section in an INI text (section names in any case).
void ForEachSetting(std::string_view IniText, std::string_view Section,
                    const std::function<void(const String &Key, const String &Value)> &Fn);
