#include "InterpParser.h"
#include "ScriptErrors.h"
namespace Interp {
std::shared_ptr<const TProgram> ParseVB(const String &Text) { throw EScriptSyntaxError("VBScript is not available yet", 0); }
}
