// The value every script engine hands to and takes from the host: a small variant of empty,
// integer, float, boolean, string, object (a bridged platform object) and array, with the
// conversions the script languages share.
#pragma once

#include "platform/core/SysUtils.h"

#include <cstdint>
#include <memory>
#include <vector>

class TScriptObject;
class TScriptValue;

using TScriptArray = std::vector<TScriptValue>;

enum TScriptValueKind { svEmpty, svInteger, svFloat, svBoolean, svString, svObject, svArray };

class TScriptValue {
public:
    TScriptValue() = default;
    TScriptValue(int Value) : FKind(svInteger), FInt(Value) {}
    TScriptValue(int64_t Value) : FKind(svInteger), FInt(Value) {}
    TScriptValue(double Value) : FKind(svFloat), FFloat(Value) {}
    TScriptValue(bool Value) : FKind(svBoolean), FInt(Value ? 1 : 0) {}
    TScriptValue(String Value) : FKind(svString), FString(std::make_shared<String>(std::move(Value))) {}
    TScriptValue(const char *Value) : TScriptValue(String(Value)) {}
    TScriptValue(std::shared_ptr<TScriptObject> Value);
    static TScriptValue Array(TScriptArray Items);
    TScriptValue(const TScriptValue &) = default;
    TScriptValue(TScriptValue &&) noexcept = default;
    TScriptValue &operator=(const TScriptValue &) = default;
    TScriptValue &operator=(TScriptValue &&) noexcept = default;
    // Frees nested arrays one by one, so an array nested a million deep does not recurse a million deep.
    ~TScriptValue();

    TScriptValueKind Kind() const { return FKind; }
    bool IsEmpty() const { return FKind == svEmpty; }
    bool IsNumber() const { return FKind == svInteger || FKind == svFloat || FKind == svBoolean; }

    // Conversions; a value that has no such form raises EConvertError.
    int64_t AsInteger() const;  // floats round half to even, strings are parsed
    double AsFloat() const;
    bool AsBoolean() const;     // numbers: not zero; strings: "True"/"False" or a number
    String AsString() const;    // booleans "True"/"False", floats as FloatToStr, empty ""
    const std::shared_ptr<TScriptObject> &AsObject() const; // null unless an object
    TScriptArray &AsArray() const;                          // EConvertError unless an array

    // The type name used in messages ("Integer", "String", ...).
    String TypeName() const;

private:
    static void FreeArrays(std::shared_ptr<TScriptArray> Array);

    TScriptValueKind FKind = svEmpty;
    int64_t FInt = 0;
    double FFloat = 0;
    std::shared_ptr<String> FString;
    std::shared_ptr<TScriptObject> FObject;
    std::shared_ptr<TScriptArray> FArray;
};

// Strings longer than this are refused, so a script doubling a string in a loop ends with an
// error instead of exhausting memory.
constexpr size_t MaxScriptStringLength = 16 * 1024 * 1024;
// Arrays nested deeper than this are not passed between a script and the host (an array that
// holds itself would otherwise be followed without end).
constexpr int MaxScriptValueDepth = 64;

// Operators shared by the languages; they raise EConvertError on operands they cannot combine.
enum TScriptOp {
    opAdd, opSub, opMul, opDivide, opIntDiv, opMod, opConcat, opPower,
    opEqual, opNotEqual, opLess, opLessEqual, opGreater, opGreaterEqual,
    opAnd, opOr, opXor, opShl, opShr,
};

TScriptValue ScriptBinary(TScriptOp Op, const TScriptValue &A, const TScriptValue &B);
TScriptValue ScriptNegate(const TScriptValue &A);
TScriptValue ScriptNot(const TScriptValue &A);  // boolean not, or bitwise on integers
// Equality as "=" sees it: numbers by value, strings exactly, objects by identity.
bool ScriptEquals(const TScriptValue &A, const TScriptValue &B);
// <0, 0, >0; numbers compare as numbers, otherwise as strings.
int ScriptCompare(const TScriptValue &A, const TScriptValue &B);
