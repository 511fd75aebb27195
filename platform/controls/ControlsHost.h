// The widgets behind windowed controls (platform code only). A host widget hands each event to its
// control as a message; the control's default handling gives the event back to the widget class.
#pragma once

#include "ControlsQt.h"

#include <QEvent>
#include <QWidget>

class QPainter;
class TCanvas;
class TFont;
class TWinControl;

// Puts a canvas drawing through Painter into Slot for the scope's lifetime (Paint's Canvas).
class TCanvasScope {
public:
    TCanvasScope(TCanvas *&Slot, QPainter &Painter, const TFont *Font);
    ~TCanvasScope();
    TCanvasScope(const TCanvasScope &) = delete;
    TCanvasScope &operator=(const TCanvasScope &) = delete;

private:
    TCanvas *&FSlot;
    TCanvas *FPrevious;
};

class TWidgetHost {
public:
    virtual ~TWidgetHost() = default;
    // The control the widget belongs to; null once the control is being destroyed.
    TWinControl *Control = nullptr;
    // Which events become messages: a form's outer window takes the frame events, its client
    // widget the others.
    enum : unsigned { RouteFrame = 1, RouteInput = 2, RoutePaint = 4, RouteAll = 7 };
    unsigned Routes = RouteAll;
    virtual QWidget *AsWidget() = 0;
    // The widget class's own handling of Event; remembers that it ran and its answer.
    bool RunDefault(QEvent *Event);
    // Set while an event is delivered as a message.
    bool DefaultRan = false;
    bool DefaultResult = false;
    // Set while an event of one of the widget's parts is delivered: the default handling then only
    // notes that it was allowed, and the part handles its own event.
    bool Relaying = false;

protected:
    virtual bool BaseEvent(QEvent *Event) = 0;
};

// Turns Event into a message for Host's control and delivers it; false when it is not one of the
// events that become messages (the widget then handles it itself).
bool DeliverAsMessage(TWidgetHost &Host, QEvent *Event, bool &Result);

// Mouse events of the widget's parts (the viewport of a list, memo or tree, a combo box's edit, scroll
// bars, a tab bar) reach the control as messages too, in the control's coordinates; a part handles
// its event only when the control's handling lets the default run. Parts made later are covered
// as they are added.
void RelayPartsInput(TWidgetHost &Host);

// The event type carrying a posted message.
QEvent::Type PostedMessageEventType();

template <class W>
class THost : public W, public TWidgetHost {
public:
    template <class... A>
    explicit THost(TWinControl *AControl, A &&...Args) : W(std::forward<A>(Args)...)
    {
        Control = AControl;
        W::setMouseTracking(true);
        W::setAttribute(Qt::WA_NoMousePropagation, false);
    }
    QWidget *AsWidget() override { return this; }

protected:
    bool event(QEvent *Event) override
    {
        bool Result = false;
        if (Control && DeliverAsMessage(*this, Event, Result))
            return Result;
        return W::event(Event);
    }
    bool BaseEvent(QEvent *Event) override { return W::event(Event); }
};
