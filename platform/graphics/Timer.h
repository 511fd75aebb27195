// TTimer: fires OnTimer every Interval milliseconds from the message loop while it is enabled,
// has an interval and has a handler (and is not being designed).
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Properties.h"

#include <memory>

class QTimer;

class TTimer : public TComponent {
    PLAKORA_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent *AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    const TNotifyEvent &OnTimer() const { return FOnTimer; }
    void SetOnTimer(const TNotifyEvent &Value);
    void Loaded() override;

protected:
    // Runs OnTimer; an exception goes to the message loop's exception display (the application's).
    virtual void Timer();

private:
    void UpdateTimer();
    bool FEnabled = true;
    unsigned FInterval = 1000;
    TNotifyEvent FOnTimer;
    std::unique_ptr<QTimer> FTimer;
};
