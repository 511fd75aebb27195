/*
 * Implements the script value variant and the operators the script languages share. Every
 * conversion goes through AsInteger, AsFloat, AsBoolean or AsString, and each operator picks
 * integer, float, boolean or string handling from the kinds of its operands before converting. An
 * integer result that would overflow becomes a float instead, and string results are checked
 * against MaxScriptStringLength. Arrays are held by shared pointer, so copies of a value share one
 * array, and the destructor frees nested arrays in a loop rather than by recursion.
 */
#include "ScriptValue.h"

#include "ScriptObject.h"

#include <cmath>

// A null pointer leaves the value empty, so AsObject on a value of kind svObject never returns
// null.
TScriptValue::TScriptValue(std::shared_ptr<TScriptObject> Value)
{
    if (Value) {
        FKind = svObject;
        FObject = std::move(Value);
    }
}

TScriptValue TScriptValue::Array(TScriptArray Items)
{
    TScriptValue V;
    V.FKind = svArray;
    // Copies of the returned value share this one array, so a change made through AsArray on one
    // copy is seen by every copy.
    V.FArray = std::make_shared<TScriptArray>(std::move(Items));
    return V;
}

TScriptValue::~TScriptValue()
{
    // Only the last holder of the array starts the flattened free; any other holder just drops its
    // reference.
    if (FArray && FArray.use_count() == 1)
        FreeArrays(std::move(FArray));
}

// An array this value alone holds gives up its inner arrays to a list before it goes, so freeing it
// frees no array inside; the list's arrays are then freed the same way. An array held elsewhere too
// only loses this reference.
void TScriptValue::FreeArrays(std::shared_ptr<TScriptArray> Array)
{
    std::vector<std::shared_ptr<TScriptArray>> Pending;
    Pending.push_back(std::move(Array));
    while (!Pending.empty()) {
        std::shared_ptr<TScriptArray> Last = std::move(Pending.back());
        Pending.pop_back();
        // Each item's inner array is moved out before Last is destroyed at the end of the
        // iteration, so the items' own destructors find no array and nothing recurses.
        if (Last.use_count() == 1)
            for (TScriptValue &Item : *Last)
                if (Item.FArray)
                    Pending.push_back(std::move(Item.FArray));
    }
}

namespace {

[[noreturn]] void CannotConvert(const TScriptValue &V, const char *To)
{
    throw EConvertError("Cannot convert " + V.TypeName() + " to " + To);
}

int64_t RoundToInt(double D)
{
    // The bound stays just inside the int64 range (about 9.22e18), so the cast below cannot
    // overflow; NaN and infinities are refused as well.
    if (!std::isfinite(D) || D >= 9.2e18 || D <= -9.2e18)
        throw EConvertError("Number " + FloatToStr(D) + " is out of the integer range");
    return int64_t(std::nearbyint(D)); // the default rounding mode rounds half to even
}

} // namespace

int64_t TScriptValue::AsInteger() const
{
    switch (FKind) {
    case svEmpty:
        return 0;
    case svInteger:
    case svBoolean:
        return FInt;
    case svFloat:
        return RoundToInt(FFloat);
    case svString:
        // Whole-number text parses directly; other text is read as a float and rounded, so "2.5"
        // gives 2 and "3.5" gives 4.
        try {
            return StrToInt64(*FString);
        } catch (const EConvertError &) {
            return RoundToInt(StrToFloat(*FString));
        }
    default:
        CannotConvert(*this, "Integer");
    }
}

double TScriptValue::AsFloat() const
{
    switch (FKind) {
    case svFloat:
        return FFloat;
    case svString:
        return StrToFloat(*FString);
    case svObject:
    case svArray:
        CannotConvert(*this, "Float");
    default:
        return double(AsInteger());
    }
}

bool TScriptValue::AsBoolean() const
{
    switch (FKind) {
    case svEmpty:
        return false;
    case svInteger:
    case svBoolean:
        return FInt != 0;
    case svFloat:
        return FFloat != 0;
    case svString:
        if (SameText(*FString, "True"))
            return true;
        if (SameText(*FString, "False"))
            return false;
        // Any other text must read as a number, so "0" is false and "2" is true.
        return AsFloat() != 0;
    default:
        CannotConvert(*this, "Boolean");
    }
}

String TScriptValue::AsString() const
{
    switch (FKind) {
    case svEmpty:
        return String();
    case svInteger:
        return IntToStr(FInt);
    case svFloat:
        return FloatToStr(FFloat);
    case svBoolean:
        return FInt ? "True" : "False";
    case svString:
        return *FString;
    case svObject:
        return FObject->DisplayName();
    default:
        CannotConvert(*this, "String");
    }
}

const std::shared_ptr<TScriptObject> &TScriptValue::AsObject() const
{
    return FObject;
}

TScriptArray &TScriptValue::AsArray() const
{
    if (FKind != svArray)
        CannotConvert(*this, "Array");
    return *FArray;
}

String TScriptValue::TypeName() const
{
    static const char *const Names[] = {"Empty", "Integer", "Float", "Boolean", "String", "Object", "Array"};
    return Names[FKind];
}

// ---- Operators -------------------------------------------------------------------------------

namespace {

bool BothIntegers(const TScriptValue &A, const TScriptValue &B)
{
    auto IsInt = [](const TScriptValue &V) {
        // Booleans and empty count as integers, so True + True is 2 and Empty + 3 is 3.
        return V.Kind() == svInteger || V.Kind() == svBoolean || V.Kind() == svEmpty;
    };
    return IsInt(A) && IsInt(B);
}

// A string that reads as a number takes part in arithmetic as that number.
bool Numeric(const TScriptValue &V)
{
    if (V.IsNumber() || V.IsEmpty())
        return true;
    return false;
}

TScriptValue Checked(String S)
{
    if (S.size() > MaxScriptStringLength)
        throw EConvertError("String too long");
    return TScriptValue(std::move(S));
}

TScriptValue Arithmetic(TScriptOp Op, const TScriptValue &A, const TScriptValue &B)
{
    // Division and power always take the float path below, so 7 / 2 is 3.5 even for integer
    // operands.
    if (BothIntegers(A, B) && Op != opDivide && Op != opPower) {
        const int64_t X = A.AsInteger(), Y = B.AsInteger();
        int64_t R = 0;
        switch (Op) {
        case opAdd:
            // On overflow the operation is redone in floats, so 9223372036854775807 + 1 gives
            // about 9.223e18 as a float instead of wrapping.
            if (__builtin_add_overflow(X, Y, &R))
                return TScriptValue(double(X) + double(Y));
            return TScriptValue(R);
        case opSub:
            if (__builtin_sub_overflow(X, Y, &R))
                return TScriptValue(double(X) - double(Y));
            return TScriptValue(R);
        case opMul:
            if (__builtin_mul_overflow(X, Y, &R))
                return TScriptValue(double(X) * double(Y));
            return TScriptValue(R);
        default:
            break;
        }
    }
    const double X = A.AsFloat(), Y = B.AsFloat();
    switch (Op) {
    case opAdd:
        return TScriptValue(X + Y);
    case opSub:
        return TScriptValue(X - Y);
    case opMul:
        return TScriptValue(X * Y);
    case opPower:
        return TScriptValue(std::pow(X, Y));
    default:
        // Only opDivide reaches this branch; a zero divisor raises an error instead of giving an
        // infinity.
        if (Y == 0)
            throw EConvertError("Division by zero");
        return TScriptValue(X / Y);
    }
}

TScriptValue IntegerDivision(TScriptOp Op, const TScriptValue &A, const TScriptValue &B)
{
    // Operands are rounded to integers first, so 7.5 div 2 becomes 8 div 2, which is 4.
    const int64_t X = A.AsInteger(), Y = B.AsInteger();
    if (Y == 0)
        throw EConvertError("Division by zero");
    // INT64_MIN divided by -1 overflows in C++, so -1 is handled on its own: the quotient is the
    // negation, INT64_MIN stays as it is, and the remainder is 0.
    if (Y == -1)
        return TScriptValue(Op == opMod ? int64_t(0) : (X == INT64_MIN ? X : -X));
    // C++ truncates toward zero, so -7 div 2 is -3 and -7 mod 2 is -1.
    return TScriptValue(Op == opMod ? X % Y : X / Y);
}

TScriptValue Logical(TScriptOp Op, const TScriptValue &A, const TScriptValue &B)
{
    // One boolean operand makes the operator logical (True and 5 is True); otherwise it works
    // bitwise on integers, so 6 and 3 is 2.
    if (A.Kind() == svBoolean || B.Kind() == svBoolean) {
        const bool X = A.AsBoolean(), Y = B.AsBoolean();
        return TScriptValue(Op == opAnd ? X && Y : Op == opOr ? X || Y : X != Y);
    }
    const int64_t X = A.AsInteger(), Y = B.AsInteger();
    return TScriptValue(Op == opAnd ? X & Y : Op == opOr ? X | Y : X ^ Y);
}

} // namespace

bool ScriptEquals(const TScriptValue &A, const TScriptValue &B)
{
    // An object equals only another object, and then only when SameObject agrees; every other kind
    // goes through ScriptCompare.
    if (A.Kind() == svObject || B.Kind() == svObject) {
        if (A.Kind() != B.Kind())
            return false;
        return A.AsObject()->SameObject(*B.AsObject());
    }
    return ScriptCompare(A, B) == 0;
}

int ScriptCompare(const TScriptValue &A, const TScriptValue &B)
{
    // Numbers, booleans and empty compare by value, so Empty against 3 is 0 against 3, giving -1.
    if (Numeric(A) && Numeric(B)) {
        if (BothIntegers(A, B)) {
            const int64_t X = A.AsInteger(), Y = B.AsInteger();
            return X < Y ? -1 : X > Y ? 1 : 0;
        }
        const double X = A.AsFloat(), Y = B.AsFloat();
        return X < Y ? -1 : X > Y ? 1 : 0;
    }
    // Here exactly one side is a string, object or array; "10" against 9 gives 1, while text whose
    // parse raises EConvertError falls through to the string comparison.
    if (Numeric(A) != Numeric(B) && !A.IsEmpty() && !B.IsEmpty()) {
        // A number against a string compares as numbers when the string reads as one.
        try {
            const double X = A.AsFloat(), Y = B.AsFloat();
            return X < Y ? -1 : X > Y ? 1 : 0;
        } catch (const EConvertError &) {
        }
    }
    // The string forms are compared last, so "" against "abc" gives -1, and an array operand
    // raises from AsString.
    const String X = A.AsString(), Y = B.AsString();
    return X < Y ? -1 : X > Y ? 1 : 0;
}

TScriptValue ScriptBinary(TScriptOp Op, const TScriptValue &A, const TScriptValue &B)
{
    switch (Op) {
    case opConcat:
        return Checked(A.AsString() + B.AsString());
    case opAdd:
        // A string on either side makes + concatenate, so "1" + 2 is "12".
        if (A.Kind() == svString || B.Kind() == svString)
            return Checked(A.AsString() + B.AsString());
        return Arithmetic(Op, A, B);
    case opSub:
    case opMul:
    case opDivide:
    case opPower:
        return Arithmetic(Op, A, B);
    case opIntDiv:
    case opMod:
        return IntegerDivision(Op, A, B);
    case opAnd:
    case opOr:
    case opXor:
        return Logical(Op, A, B);
    case opShl:
        // The shift count is masked to 0..63 and the shift is done unsigned, so shr is logical: -1
        // shr 60 is 15, and a count of 64 shifts by 0.
        return TScriptValue(int64_t(uint64_t(A.AsInteger()) << (B.AsInteger() & 63)));
    case opShr:
        return TScriptValue(int64_t(uint64_t(A.AsInteger()) >> (B.AsInteger() & 63)));
    case opEqual:
        return TScriptValue(ScriptEquals(A, B));
    case opNotEqual:
        return TScriptValue(!ScriptEquals(A, B));
    case opLess:
        return TScriptValue(ScriptCompare(A, B) < 0);
    case opLessEqual:
        return TScriptValue(ScriptCompare(A, B) <= 0);
    case opGreater:
        return TScriptValue(ScriptCompare(A, B) > 0);
    case opGreaterEqual:
        return TScriptValue(ScriptCompare(A, B) >= 0);
    }
    // Reached only for an Op outside the enumeration, which then gives an empty value.
    return TScriptValue();
}

TScriptValue ScriptNegate(const TScriptValue &A)
{
    // Strings negate as floats, so -"3" is -3.0; booleans and empty take the integer path, so
    // -True is -1.
    if (A.Kind() == svFloat || A.Kind() == svString)
        return TScriptValue(-A.AsFloat());
    const int64_t X = A.AsInteger();
    // INT64_MIN has no int64 negation, so it is returned as a float.
    if (X == INT64_MIN)
        return TScriptValue(-double(X));
    return TScriptValue(-X);
}

TScriptValue ScriptNot(const TScriptValue &A)
{
    if (A.Kind() == svBoolean)
        return TScriptValue(!A.AsBoolean());
    // A value that is not boolean has its bits inverted: not 0 is -1, not 5 is -6, and the float
    // 2.5 first rounds to 2, giving -3.
    return TScriptValue(~A.AsInteger());
}
