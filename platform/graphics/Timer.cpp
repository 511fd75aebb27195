/*
 * Runs a Qt timer for the component only while Enabled, a positive Interval and an OnTimer handler
 * all hold and the component is neither designing, loading nor destroying. Every setter and Loaded
 * re-evaluate that condition through UpdateTimer, which stops the timer or (re)starts it. The
 * QTimer is created on the first run, after the Qt application exists. Its timeout calls Timer,
 * which hands any std::exception from the handler to the message loop.
 */
#include "Timer.h"

#include "MessageLoop.h"
#include "QtBridge.h"

#include <QTimer>

// The defaults given here (true, 1000) match the field initialisers in the header.
PLAKORA_PUBLISH(TTimer, P)
{
    P.Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true);
    P.Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000);
    P.Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent *AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value)
{
    if (FInterval == Value)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent &Value)
{
    FOnTimer = Value;
    UpdateTimer();
}

void TTimer::Loaded()
{
    inherited::Loaded();
    // Setters called during loading left the timer off because csLoading was set, so the condition
    // is checked again after inherited::Loaded.
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    const TComponentState S = ComponentState();
    const bool Run = FEnabled && FInterval > 0 && bool(FOnTimer) && !S.Contains(csDesigning) &&
                     !S.Contains(csLoading) && !S.Contains(csDestroying);
    if (!Run) {
        if (FTimer)
            FTimer->stop();
        return;
    }
    if (!FTimer) {
        // A QTimer needs the Qt application, so this creates it first when it does not exist yet.
        EnsureGraphicsApplication();
        FTimer = std::make_unique<QTimer>();
        FTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Timer(); });
    }
    // Restarting counts the interval from now, as setting Interval or Enabled does.
    FTimer->start(int(std::min<unsigned>(FInterval, 0x7FFFFFFF)));
}

void TTimer::Timer()
{
    try {
        FOnTimer(this);
    } catch (const std::exception &E) {
        MessageLoop().HandleException(this, E);
    }
}
