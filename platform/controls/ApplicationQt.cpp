// The process's Qt application and the classic look every control is drawn in.
#include "ControlsQt.h"

#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

QColor System(int Index)
{
    return ToQColor(TColor(0x80000000u | unsigned(Index)));
}

void ApplyClassicLook()
{
    if (QStyle *Style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(Style);
    QApplication::setPalette(ClassicPalette());
    QApplication::setFont(ClassicFont());
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

} // namespace

QPalette ClassicPalette()
{
    QPalette P;
    P.setColor(QPalette::Window, System(15));
    P.setColor(QPalette::WindowText, System(8));
    P.setColor(QPalette::Base, System(5));
    P.setColor(QPalette::AlternateBase, System(15));
    P.setColor(QPalette::Text, System(8));
    P.setColor(QPalette::Button, System(15));
    P.setColor(QPalette::ButtonText, System(18));
    P.setColor(QPalette::BrightText, System(20));
    P.setColor(QPalette::Light, System(20));
    P.setColor(QPalette::Midlight, System(22));
    P.setColor(QPalette::Mid, System(16));
    P.setColor(QPalette::Dark, System(16));
    P.setColor(QPalette::Shadow, System(21));
    P.setColor(QPalette::Highlight, System(13));
    P.setColor(QPalette::HighlightedText, System(14));
    P.setColor(QPalette::ToolTipBase, System(24));
    P.setColor(QPalette::ToolTipText, System(23));
    P.setColor(QPalette::PlaceholderText, System(17));
    for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        P.setColor(QPalette::Disabled, Role, System(17));
    return P;
}

QFont ClassicFont()
{
    QFont F(QStringLiteral("MS Sans Serif"));
    F.setPixelSize(11);
    return F;
}

void EnsureGuiApplication()
{
    static bool LookApplied = false;
    if (!QCoreApplication::instance()) {
        PrepareQtEnvironment();
        static int Argc = 1;
        static char Name[] = "plakora";
        static char *Argv[] = {Name, nullptr};
        // The font configuration (its files and caches) is read while the application starts:
        // both take a few milliseconds, and the first text measured or drawn needs it.
        std::thread Fonts([] { FcInit(); });
        new QApplication(Argc, Argv); // lives as long as the process
        Fonts.join();
    }
    if (!LookApplied && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        LookApplied = true;
        ApplyClassicLook();
    }
}

// Any program with controls starts their application, also where graphics code asks first.
static const bool StarterInstalled = (SetApplicationStarter(&EnsureGuiApplication), true);
