#include "WebAddresses.h"

#include "platform/core/Streams.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// Settings files are small; anything larger is not read.
constexpr int64_t MaxSettingsSize = 64 * 1024;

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

String ProgramDirectory()
{
    char Buffer[4096];
    const ssize_t N = readlink("/proc/self/exe", Buffer, sizeof Buffer - 1);
    if (N <= 0)
        return {};
    String Path(Buffer, size_t(N));
    return Path.substr(0, Path.rfind('/') + 1);
}

String UserSettingsFile()
{
    if (const char *Config = std::getenv("XDG_CONFIG_HOME"); Config && *Config)
        return String(Config) + "/plakora/plakora.ini";
    if (const char *Home = std::getenv("HOME"); Home && *Home)
        return String(Home) + "/.config/plakora/plakora.ini";
    return {};
}

} // namespace

void ApplyWebSettings(std::string_view IniText, TWebAddresses &Addresses)
{
    String Section;
    size_t Start = 0;
    while (Start < IniText.size()) {
        size_t End = IniText.find('\n', Start);
        if (End == IniText.npos)
            End = IniText.size();
        const String Line = Trim(IniText.substr(Start, End - Start));
        Start = End + 1;
        if (Line.size() >= 2 && Line.front() == '[' && Line.back() == ']') {
            Section = Trim(std::string_view(Line).substr(1, Line.size() - 2));
            continue;
        }
        const size_t Eq = Line.find('=');
        if (!SameText(Section, "Web") || Eq == Line.npos)
            continue;
        const String Key = Trim(std::string_view(Line).substr(0, Eq));
        const String Value = Trim(std::string_view(Line).substr(Eq + 1));
        if (SameText(Key, "HelpSite"))
            Addresses.HelpSite = Value;
        else if (SameText(Key, "ProductPage"))
            Addresses.ProductPage = Value;
    }
}

const TWebAddresses &WebAddresses()
{
    static const TWebAddresses Addresses = [] {
        TWebAddresses A;
        ApplyWebSettings(ReadSmallFile(ProgramDirectory() + "plakora.ini"), A);
        if (const String User = UserSettingsFile(); !User.empty())
            ApplyWebSettings(ReadSmallFile(User), A);
        return A;
    }();
    return Addresses;
}
