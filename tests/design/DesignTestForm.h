// A form with a designer on it, as the program's banner form has, for the designer's tests.
#pragma once

#include "design/DesignState.h"
#include "design/DreamDesigner.h"
#include "platform/controls/Forms.h"

class TDesignTestForm : public TForm {
    PLAKORA_CLASS(TDesignTestForm, TForm)
public:
    explicit TDesignTestForm(TComponent *AOwner) : TForm(AOwner)
    {
        SetName("TestForm");
        SetBounds(0, 0, 400, 300);
        DreamDesigner = new TDreamDesigner(this);
        DreamDesigner->SetName("Designer");
    }
    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override { GetFormChildren(this, Proc, Root); }
    TDreamDesigner *DreamDesigner;
};
