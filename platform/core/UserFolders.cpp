#include "UserFolders.h"

#include <cstdlib>

namespace {

String UserFolder(const char *Variable, const char *UnderHome)
{
    if (const char *Base = std::getenv(Variable); Base && *Base == '/')
        return String(Base) + "/plakora";
    if (const char *Home = std::getenv("HOME"); Home && *Home == '/')
        return String(Home) + UnderHome + "/plakora";
    return String();
}

} // namespace

String UserConfigFolder()
{
    return UserFolder("XDG_CONFIG_HOME", "/.config");
}

String UserStateFolder()
{
    return UserFolder("XDG_STATE_HOME", "/.local/state");
}
