// The banner's code as the designer's tools see it: the methods of the banner form are the
// procedures of the script in the main window's script editor, in the script's language. Creating
// one appends an empty procedure with the method type's parameters; listing them reads the
// script; showing one brings up the Script page with the caret on its name.
#pragma once

#include "design/FormDesigner.h"

class TDCMemo;

class TBannerCode : public TFormDesigner {
public:
    ~TBannerCode() override;

    bool MethodExists(const String &Name) override;
    void CreateMethod(const String &Name, const TMethodType &Type) override;
    std::vector<String> GetMethods(const TMethodType &Type) override;
    void RenameMethod(const String &CurName, const String &NewName) override;
    void ShowMethod(const String &Name) override;
    TDCMemo *CodeEditor() override;
    void ShowCodeEditor() override;

private:
    String Language() const;
};

// The program's one banner code, given to the banner form's designer.
TBannerCode &BannerCode();
