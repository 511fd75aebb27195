// Exceptions and the basic string type of the platform layer.
//
// Text is held as raw bytes in the system's code page, as the program's files store it; Qt
// strings stay inside the platform layer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

using String = std::string;

class Exception : public std::runtime_error {
public:
    explicit Exception(const String &message) : std::runtime_error(message) {}
    String Message() const { return what(); }
};

// Declares an exception class deriving from Base with the same constructor.
#define PLAKORA_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                         \
    public:                                                            \
        explicit Name(const String &message) : Base(message) {}        \
    }

// Raised to end an operation silently: callers that catch it show nothing.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    explicit EAbort(const String &message) : Exception(message) {}
};

PLAKORA_EXCEPTION(EOutOfMemory, Exception);
PLAKORA_EXCEPTION(EConvertError, Exception);
PLAKORA_EXCEPTION(EInvalidOperation, Exception);
PLAKORA_EXCEPTION(EInvalidGraphic, Exception);
PLAKORA_EXCEPTION(EInvalidGraphicOperation, Exception);
PLAKORA_EXCEPTION(EListError, Exception);
PLAKORA_EXCEPTION(EStringListError, Exception);
PLAKORA_EXCEPTION(EComponentError, Exception);
PLAKORA_EXCEPTION(EStreamError, Exception);
PLAKORA_EXCEPTION(EFCreateError, EStreamError);
PLAKORA_EXCEPTION(EFOpenError, EStreamError);
PLAKORA_EXCEPTION(EFilerError, EStreamError);
PLAKORA_EXCEPTION(EReadError, EFilerError);
PLAKORA_EXCEPTION(EWriteError, EFilerError);
PLAKORA_EXCEPTION(EClassNotFound, EFilerError);
PLAKORA_EXCEPTION(EMethodNotFound, EFilerError);
PLAKORA_EXCEPTION(EInvalidImage, EFilerError);
PLAKORA_EXCEPTION(EPropertyError, Exception);
PLAKORA_EXCEPTION(EParserError, Exception);

// ---- Text helpers (ASCII case rules, as identifiers and names are compared) ----------------------

bool SameText(std::string_view A, std::string_view B);
// <0, 0 or >0, ignoring ASCII case.
int CompareText(std::string_view A, std::string_view B);
String UpperCase(std::string_view S);
String LowerCase(std::string_view S);
// Without leading and trailing spaces and control characters.
String Trim(std::string_view S);
// A letter or '_', then letters, digits or '_'.
bool IsValidIdent(std::string_view Name);

String IntToStr(int64_t Value);
// Decimal with an optional sign, or hexadecimal after "$" or "0x"; surrounding blanks are
// ignored. EConvertError "'x' is not a valid integer value" otherwise, or when out of range.
int32_t StrToInt(std::string_view Text);
int64_t StrToInt64(std::string_view Text);
// The shortest of 15 significant digits, '.' as decimal point, an exponent ("1E20", "1E-5") when
// the number is very large or small.
String FloatToStr(double Value);
// A decimal number with optional exponent; EConvertError "'x' is not a valid floating point value".
double StrToFloat(std::string_view Text);
