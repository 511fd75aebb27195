// The process's Qt application as the graphics layer needs it, and the environment it runs in.
#include "QtBridge.h"

#include <QGuiApplication>

namespace {

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Without a display Qt warns of what the offscreen platform cannot do (raise a window) and of a
// missing runtime folder it never needs; neither means anything there, and plakora-cli's output
// should carry only its own messages.
QtMessageHandler OuterMessageHandler = nullptr;

void QuietOffscreenMessages(QtMsgType Type, const QMessageLogContext &Context, const QString &Message)
{
    if (Type == QtWarningMsg && (Message == QLatin1String("This plugin does not support raise()") ||
                                 Message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))))
        return;
    OuterMessageHandler(Type, Context, Message);
}

void StartGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    PrepareQtEnvironment();
    static int Argc = 1;
    static char Name[] = "plakora";
    static char *Argv[] = {Name, nullptr};
    new QGuiApplication(Argc, Argv); // lives as long as the process
}

void (*Starter)() = &StartGuiApplication;

} // namespace

void PrepareQtEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !HasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One pixel per pixel and 96 dots per inch everywhere, as the banner's image needs.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && !OuterMessageHandler)
        OuterMessageHandler = qInstallMessageHandler(QuietOffscreenMessages);
}

void SetApplicationStarter(void (*NewStarter)())
{
    Starter = NewStarter;
}

void EnsureGraphicsApplication()
{
    Starter();
}
