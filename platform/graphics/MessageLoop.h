// The program's message loop as the layers below the controls see it: timers fire from it and
// the GIF painter waits on it. The controls' application installs itself as the loop (so these
// reach TApplication there); a program without controls gets Qt's own event processing.
#pragma once

#include "platform/core/Classes.h"

#include <exception>

class TMessageLoop {
public:
    virtual ~TMessageLoop() = default;
    // Handles all waiting messages and returns.
    virtual void ProcessMessages() = 0;
    // Whether the program is ending: waits on the loop give up.
    virtual bool Terminated() const = 0;
    // Shows an exception that escaped an event handler run from the loop.
    virtual void HandleException(TObject *Sender, const std::exception &E) = 0;
};

TMessageLoop &MessageLoop();
void SetMessageLoop(TMessageLoop &Loop);
