/*
 * Gives layers below the controls Qt's own event processing as the default loop, which never
 * reports termination and prints every non-abort exception to standard error, until SetMessageLoop
 * installs another.
 */
#include "MessageLoop.h"

#include "QtBridge.h"

#include <QCoreApplication>

#include <iostream>

namespace {

class TQtMessageLoop final : public TMessageLoop {
public:
    void ProcessMessages() override
    {
        EnsureGraphicsApplication();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    bool Terminated() const override { return false; }
    void HandleException(TObject *, const std::exception &E) override
    {
        if (!dynamic_cast<const EAbort *>(&E))
            std::cerr << E.what() << '\n';
    }
};

TQtMessageLoop QtMessageLoop;
// Holds the address, not a copy, so a loop passed to SetMessageLoop must outlive every later call
// to MessageLoop().
TMessageLoop *CurrentLoop = &QtMessageLoop;

} // namespace

TMessageLoop &MessageLoop()
{
    return *CurrentLoop;
}

void SetMessageLoop(TMessageLoop &Loop)
{
    CurrentLoop = &Loop;
}
