/*
 * Reads the settings file beside the program and then the user's, and applies their [Web] entries
 * over the built-in defaults. ForEachSetting is the shared line parser: it tracks the current
 * section and passes each key and value of the wanted section to a callback, and the trace
 * settings use it too. WebAddresses builds its result once and keeps it.
 */
#include "WebAddresses.h"

#include "platform/core/ProgramDirectory.h"
#include "platform/core/Streams.h"
#include "platform/core/UserFolders.h"


namespace {

// Settings files are small; anything larger is not read.
constexpr int64_t MaxSettingsSize = 64 * 1024;

// Any exception from opening or reading, a missing file included, gives an empty text, and so does
// an empty or oversized file; an empty text yields no settings.
String ReadSmallFile(const String &FileName)
{
    try {
        TFileStream File(FileName, fmOpenRead);
        const int64_t Size = File.Size();
        if (Size <= 0 || Size > MaxSettingsSize)
            return {};
        String Text(size_t(Size), '\0');
        File.ReadBuffer(Text.data(), Size);
        return Text;
    } catch (const std::exception &) {
        return {};
    }
}

String UserSettingsFile()
{
    const String Folder = UserConfigFolder();
    // With no config folder there is no user file, and InstallationSettingsTexts then reads only
    // the program's.
    return Folder.empty() ? String() : Folder + "/plakora.ini";
}

} // namespace

void ForEachSetting(std::string_view IniText, std::string_view Section,
                    const std::function<void(const String &Key, const String &Value)> &Entry)
{
    String Current;
    size_t Start = 0;
    while (Start < IniText.size()) {
        size_t End = IniText.find('\n', Start);
        if (End == IniText.npos)
            End = IniText.size();
        const String Line = Trim(IniText.substr(Start, End - Start));
        Start = End + 1;
        // A line such as "[ Web ]" sets the section to "Web"; lines before any header have an
        // empty section and so match no named section.
        if (Line.size() >= 2 && Line.front() == '[' && Line.back() == ']') {
            Current = Trim(std::string_view(Line).substr(1, Line.size() - 2));
            continue;
        }
        // Only the first '=' splits, so "HelpSite = a=b" gives the key "HelpSite" and the value
        // "a=b"; a line without '=' is skipped.
        const size_t Eq = Line.find('=');
        if (!SameText(Current, Section) || Eq == Line.npos)
            continue;
        Entry(Trim(std::string_view(Line).substr(0, Eq)), Trim(std::string_view(Line).substr(Eq + 1)));
    }
}

void ApplyWebSettings(std::string_view IniText, TWebAddresses &Addresses)
{
    ForEachSetting(IniText, "Web", [&](const String &Key, const String &Value) {
        if (SameText(Key, "HelpSite"))
            Addresses.HelpSite = Value;
        else if (SameText(Key, "ProductPage"))
            Addresses.ProductPage = Value;
    });
}

std::vector<String> InstallationSettingsTexts()
{
    std::vector<String> Texts{ReadSmallFile(ProgramDirectory() + "plakora.ini")};
    if (const String User = UserSettingsFile(); !User.empty())
        Texts.push_back(ReadSmallFile(User));
    return Texts;
}

String HelpPage(const String &HelpSite, const String &Page)
{
    const size_t End = HelpSite.find_last_not_of('/');
    return HelpSite.substr(0, End == String::npos ? 0 : End + 1) + "/" + Page;
}

const TWebAddresses &WebAddresses()
{
    // The lambda runs only on the first call, so edits to the files after that are not seen.
    static const TWebAddresses Addresses = [] {
        TWebAddresses A;
        for (const String &Text : InstallationSettingsTexts())
            ApplyWebSettings(Text, A);
        return A;
    }();
    return Addresses;
}
