// TFormDesigner: the designed form's code as design-time tools reach it. The host keeps the form's
// methods in its source (the program keeps them in the banner's script): tools ask it whether a
// method exists, to create an empty one of a method type, to list the methods of a type, to rename
// one and to show one in the code editor, and they write into the code editor it offers.
#pragma once

#include "platform/core/Classes.h"

#include <functional>
#include <typeinfo>
#include <vector>

class TDCMemo;
class TDreamDesigner;

// A method type: the event type's signature (TPropInfo::EventSignature) and the names its
// parameters get in a new method.
struct TMethodType {
    const std::type_info *Signature = nullptr;
    std::vector<String> Params;
};

// Told of what happens to the host's source.
class TFormDesignerNotifier {
public:
    virtual ~TFormDesignerNotifier() = default;
    // The source changed, or another file was opened in it.
    virtual void SourceChanged() {}
    // The designer is going away: forget it.
    virtual void DesignerClosing() {}
};

class TFormDesigner {
public:
    virtual ~TFormDesigner();

    virtual bool MethodExists(const String &Name) = 0;
    // Adds an empty method Name of Type to the source. EDesignError when the source cannot take it.
    virtual void CreateMethod(const String &Name, const TMethodType &Type) = 0;
    // The methods of the source that fit Type, in source order.
    virtual std::vector<String> GetMethods(const TMethodType &Type) = 0;
    // EDesignError when there is no method CurName or NewName cannot name one.
    virtual void RenameMethod(const String &CurName, const String &NewName) = 0;
    // Brings the code editor up at the method.
    virtual void ShowMethod(const String &Name) = 0;
    // The code editor showing the source, or null when none is open.
    virtual TDCMemo *CodeEditor() = 0;
    // Brings the code editor up where the user sees it.
    virtual void ShowCodeEditor() = 0;

    void AddNotifier(TFormDesignerNotifier *Notifier);
    void RemoveNotifier(TFormDesignerNotifier *Notifier);

protected:
    // For the host: tells every notifier (a notifier may remove itself meanwhile).
    void NotifySourceChanged();
    void NotifyClosing();

private:
    std::vector<TFormDesignerNotifier *> FNotifiers;
};

// The form designer of the form Component is on (through its owners), or null.
TFormDesigner *FormDesignerOf(TComponent *Component);
