// The component palette's contents: pages in the order the designer's PaletteOptions give them,
// each offering the registered component classes that belong there and are not hidden.
#pragma once

#include "platform/core/SysUtils.h"

#include <vector>

class TPaletteOptions;

struct TPalettePage {
    String Name;
    std::vector<String> Classes;
};

// Adds component classes to a palette page (created after the predefined ones when new), as a
// package of components does when it is installed.
void RegisterComponents(const String &Page, const std::vector<String> &Classes);

// The pages to show. A predefined line "Page" offers the designer's own classes of that page,
// "Page=TA,TB" those and TA, TB; "Hidden=TA,TB," lines name classes never offered. Only classes
// that are registered and can be created are offered, and never a designer or a form. With
// OnlyDefinedItems, pages that are not predefined are left out.
std::vector<TPalettePage> PalettePages(const TPaletteOptions &Options);

// Whether the palette offers ClassName with these options.
bool PaletteOffers(const TPaletteOptions &Options, const String &ClassName);
