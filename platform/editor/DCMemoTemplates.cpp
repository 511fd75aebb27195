// The code templates the editor offers on Ctrl+J, by template type. "|" marks the caret.
#include "DCMemo.h"

namespace {

// Each entry is a name, a description and code. Names must be unique and space-free; lines after
// the first get the insertion indent.
constexpr TCodeTemplate DelphiTemplates[] = {
    {"arrayc", "array declaration (const)", "array[0..|] of = ();"},
    {"arrayd", "array declaration (var)", "array[0..|] of ;"},
    {"casee", "case statement (with else)", "case | of\n  : ;\n  : ;\nelse ;\nend;"},
    {"cases", "case statement", "case | of\n  : ;\n  : ;\nend;"},
    {"classc", "class declaration (with Create/Destroy overrides)",
     "T| = class(T)\nprivate\n\nprotected\n\npublic\n  constructor Create; override;\n"
     "  destructor Destroy; override;\npublished\n\nend;"},
    {"classd", "class declaration (no parts)", "T| = class(T)\n\nend;"},
    {"classf", "class declaration (all parts)", "T| = class(T)\nprivate\n\nprotected\n\npublic\n\npublished\n\nend;"},
    {"forb", "for statement", "for | :=  to  do\nbegin\n\nend;"},
    {"fors", "for (no begin/end)", "for | :=  to  do"},
    {"function", "function declaration", "function |(): ;\nbegin\n\nend;"},
    {"ifb", "if statement", "if | then\nbegin\n\nend;"},
    {"ife", "if then (no begin/end) else (no begin/end)", "if | then\n\nelse"},
    {"ifeb", "if then else", "if | then\nbegin\n\nend\nelse\nbegin\n\nend"},
    {"ifs", "if (no begin/end)", "if | then"},
    {"procedure", "procedure declaration", "procedure |();\nbegin\n\nend;"},
    {"trycf", "try finally (with Create/Free)", "|variable := typename.Create;\ntry\n\nfinally\n  variable.Free;\nend;"},
    {"trye", "try except", "try\n  |\nexcept\n\nend;"},
    {"tryf", "try finally", "try\n  |\nfinally\n\nend;"},
    {"whileb", "while statement", "while | do\nbegin\n\nend;"},
    {"whiles", "while (no begin)", "while | do"},
    {"withb", "with statement", "with | do\nbegin\n\nend;"},
    {"withs", "with (no begin)", "with | do"},
};

// Ties a template type name to its templates.
struct TTemplateTable {
    std::string_view Type;
    std::span<const TCodeTemplate> Templates;
};

constexpr TTemplateTable TemplateTables[] = {
    {"Delphi", DelphiTemplates},
};

} // namespace

std::span<const TCodeTemplate> CodeTemplates(std::string_view TemplatesType)
{
    // Type names are compared without case. An unknown type gives an empty span, so ShowTemplates
    // shows nothing and InsertTemplate answers false.
    for (const TTemplateTable &T : TemplateTables)
        if (SameText(T.Type, TemplatesType))
            return T.Templates;
    return {};
}
