// The web addresses the program links to: the help site (its folder, holding "tutorial.htm",
// "components.htm" and "tips.htm") and the product page. They are settings of the installation:
// the file "plakora.ini" beside the program, overridden by the user's own
// "$XDG_CONFIG_HOME/plakora/plakora.ini" (or "~/.config/plakora/plakora.ini"), in its [Web]
// section with the keys HelpSite and ProductPage.
#pragma once

#include "platform/core/SysUtils.h"

#include <functional>
#include <vector>

struct TWebAddresses {
    String HelpSite = "https://plakora.example/help/";
    String ProductPage = "https://products.example/plakora/";
};

// The addresses of this installation, read once.
const TWebAddresses &WebAddresses();
// The address of Page in the help site's folder: joined with exactly one "/", whether the
// setting ends with none, one or several.
String HelpPage(const String &HelpSite, const String &Page);
// Applies the [Web] entries of an INI text to Addresses (other sections and keys are ignored).
void ApplyWebSettings(std::string_view IniText, TWebAddresses &Addresses);

// The texts of the installation's settings files: the file beside the program, then the user's.
// A file that is missing or larger than 64 KB gives an empty text.
std::vector<String> InstallationSettingsTexts();
// Calls Entry with the key and value of each "key = value" line of Section in an INI text.
void ForEachSetting(std::string_view IniText, std::string_view Section,
                    const std::function<void(const String &Key, const String &Value)> &Entry);
