/*
 * Builds the component palette's pages from the designer's palette options, the built-in page
 * contents and classes registered at run time. The options lines are read first and make the
 * predefined pages, in their order. Registered pages are then merged into matching pages or
 * appended after them. Finally hidden and uncreatable classes are dropped. PaletteOffers rebuilds
 * the whole list on each call.
 */
#include "DesignPalette.h"

#include "DreamDesigner.h"
#include "platform/controls/Forms.h"

#include <algorithm>
#include <set>

namespace {

// The banner components of the platform, page by page.
const std::vector<TPalettePage> &BuiltInPages()
{
    static const std::vector<TPalettePage> Pages = {
        {"Standard", {"TLabel", "TEdit", "TMemo", "TButton", "TCheckBox", "TRadioButton", "TListBox", "TComboBox",
                      "TScrollBar", "TGroupBox", "TRadioGroup", "TPanel"}},
        {"Additional", {"TBitBtn", "TSpeedButton", "TImage", "TShape", "TBevel", "TStaticText", "TDCFormFill"}},
        {"Win32", {"TProgressBar", "TTrackBar", "TStatusBar"}},
        {"Win3.1", {"TTabSet", "TOutline", "TTabbedNotebook", "TNotebook", "THeader"}},
    };
    return Pages;
}

std::vector<TPalettePage> &RegisteredPages()
{
    static std::vector<TPalettePage> Pages;
    return Pages;
}

std::vector<String> SplitClasses(const String &List)
{
    std::vector<String> Names;
    size_t Start = 0;
    // The <= lets the text after the last comma be read: "TA, ,TB " gives TA and TB, because a
    // blank entry is trimmed to nothing and dropped.
    while (Start <= List.size()) {
        size_t Comma = List.find(',', Start);
        if (Comma == String::npos)
            Comma = List.size();
        String Name = List.substr(Start, Comma - Start);
        Name.erase(0, Name.find_first_not_of(' '));
        Name.erase(Name.find_last_not_of(' ') + 1);
        if (!Name.empty())
            Names.push_back(Name);
        Start = Comma + 1;
    }
    return Names;
}

void AddClasses(std::vector<TPalettePage> &Pages, const String &Page, const std::vector<String> &Classes)
{
    // Pages match by name case-insensitively, but class names are deduplicated only on an exact
    // match.
    auto It = std::find_if(Pages.begin(), Pages.end(), [&](const TPalettePage &P) { return SameText(P.Name, Page); });
    if (It == Pages.end())
        It = Pages.insert(Pages.end(), TPalettePage{Page, {}});
    for (const String &C : Classes)
        if (std::find(It->Classes.begin(), It->Classes.end(), C) == It->Classes.end())
            It->Classes.push_back(C);
}

std::vector<String> ClassesOf(const std::vector<TPalettePage> &Pages, const String &Page)
{
    for (const TPalettePage &P : Pages)
        if (SameText(P.Name, Page))
            return P.Classes;
    return {};
}

// A class counts only when it is registered under that name with a NewComponent maker and is
// neither a designer nor a form.
bool Creatable(const String &Name)
{
    const TClassInfo *C = GetClass(Name);
    return C && C->NewComponent && !C->InheritsFrom(TDreamDesigner::StaticClass()) &&
           !C->InheritsFrom(TCustomForm::StaticClass());
}

struct TPaletteLines {
    std::vector<TPalettePage> Pages;
    std::set<String> Hidden;
};

TPaletteLines ReadLines(const TPaletteOptions &Options)
{
    TPaletteLines L;
    const TStringList &Lines = *Options.PredefinedPages();
    for (int I = 0; I < Lines.Count(); ++I) {
        const String Line = Lines.Get(I);
        const size_t Eq = Line.find('=');
        // A line without '=' is all page name with no listed classes; a line that starts with '='
        // has an empty name and is skipped below.
        const String Page = Line.substr(0, Eq);
        const std::vector<String> Listed = Eq == String::npos ? std::vector<String>() : SplitClasses(Line.substr(Eq + 1));
        if (SameText(Page, "Hidden")) {
            L.Hidden.insert(Listed.begin(), Listed.end());
            continue;
        }
        if (Page.empty())
            continue;
        // The page's built-in classes come first and then the listed ones: "Standard=TFoo" gives
        // the 12 Standard classes followed by TFoo.
        AddClasses(L.Pages, Page, ClassesOf(BuiltInPages(), Page));
        AddClasses(L.Pages, Page, Listed);
    }
    return L;
}

} // namespace

void RegisterComponents(const String &Page, const std::vector<String> &Classes)
{
    AddClasses(RegisteredPages(), Page, Classes);
}

std::vector<TPalettePage> PalettePages(const TPaletteOptions &Options)
{
    TPaletteLines L = ReadLines(Options);
    // Only pages from the options count as predefined when OnlyDefinedItems filters out the
    // registered pages.
    const size_t Predefined = L.Pages.size();
    for (const TPalettePage &P : RegisteredPages()) {
        const bool Known = std::any_of(L.Pages.begin(), L.Pages.begin() + long(Predefined),
                                       [&](const TPalettePage &Q) { return SameText(Q.Name, P.Name); });
        if (Known || !Options.OnlyDefinedItems())
            AddClasses(L.Pages, P.Name, P.Classes);
    }
    for (TPalettePage &P : L.Pages)
        std::erase_if(P.Classes, [&](const String &C) { return L.Hidden.count(C) || !Creatable(C); });
    return L.Pages;
}

bool PaletteOffers(const TPaletteOptions &Options, const String &ClassName)
{
    for (const TPalettePage &P : PalettePages(Options))
        for (const String &C : P.Classes)
            if (SameText(C, ClassName))
                return true;
    return false;
}
