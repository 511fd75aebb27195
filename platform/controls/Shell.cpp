/*
 * Checks addresses before handing them to a replaceable opener that defaults to the desktop
 * services' URL opening.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

bool DesktopOpen(const String &Url)
{
    return QDesktopServices::openUrl(QUrl(QString::fromLatin1(Url.data(), qsizetype(Url.size())), QUrl::StrictMode));
}

TURLOpener &Opener()
{
    static TURLOpener Current = DesktopOpen;
    return Current;
}

} // namespace

bool IsOpenableURL(const String &Url)
{
    // Any control character, space or DEL refuses the address before it is parsed.
    for (unsigned char C : Url)
        if (C <= ' ' || C == 0x7F)
            return false;
    QUrl Parsed(QString::fromLatin1(Url.data(), qsizetype(Url.size())), QUrl::StrictMode);
    if (!Parsed.isValid())
        return false;
    QString Scheme = Parsed.scheme().toLower();
    if (Scheme == "http" || Scheme == "https")
        return !Parsed.host().isEmpty();
    return Scheme == "mailto" && !Parsed.path().isEmpty();
}

bool OpenURL(const String &Url)
{
    return IsOpenableURL(Url) && Opener()(Url);
}

TURLOpener SetURLOpener(TURLOpener NewOpener)
{
    TURLOpener Previous = Opener();
    // An empty opener restores the desktop one, so Opener never holds an empty function, which
    // would throw when called.
    Opener() = NewOpener ? std::move(NewOpener) : TURLOpener(DesktopOpen);
    return Previous;
}
