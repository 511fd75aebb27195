#include "PerlEngine.h"

#include <cctype>
#include <map>
#include <mutex>

// Perl's headers define many short macros; they come after every other header.
#include <EXTERN.h>
#include <XSUB.h>
#include <perl.h>

EXTERN_C void boot_DynaLoader(pTHX_ CV *cv);

namespace {

class TPerlEngine;

// The engine whose interpreter runs on this thread, for the op loop and the tie methods.
thread_local TPerlEngine *CurrentEngine = nullptr;

const char *const TiePackage = "Plakora::Object";

// Set up by the host: the compartment and the helpers that reach into it.
//
// Nothing of the script may run outside the compartment, where the real main:: and the real
// op set are in reach: an error is turned into plain text inside it (an exception object's
// overloaded stringification runs there), the die and warn hooks the script set through %SIG
// are cleared and its signal handlers reset before the compartment is left, and the helpers
// return only plain text.
const char *const Prelude = R"(
use strict;
use Safe;
our $Compartment = Safe->new('PlakoraScript');
# Beyond the default mask: nothing that opens files or sockets, blocks, or touches processes.
$Compartment->deny(qw(pipe_op sockpair dbmopen sselect select setpgrp setpriority getppid getpgrp
                      getpriority tie untie prtf));
# Harmless operations scripts expect: arithmetic functions, random numbers, sort, time; pack and
# unpack through the checked versions below.
$Compartment->permit(qw(:base_math sort time));
# Errors caught inside the script must be visible to it as $@.
$Compartment->share_from('main', ['*@']);
# pack and unpack without the pointer formats p and P, which read and write arbitrary memory.
sub Plakora::Template {
    my ($template) = @_;
    die "pack and unpack do not take the formats p and P\n" if $template =~ /[pP]/;
    return $template;
}
# The override is named CORE::GLOBAL::pack when a script is compiled and found by that name
# when it runs, inside the compartment: so the compartment holds the same subs.
*CORE::GLOBAL::pack = *{$Compartment->varglob('CORE::GLOBAL::pack')} =
    sub ($@) { CORE::pack(Plakora::Template(shift), @_) };
*CORE::GLOBAL::unpack = *{$Compartment->varglob('CORE::GLOBAL::unpack')} =
    sub ($;$) { CORE::unpack(Plakora::Template($_[0]), @_ > 1 ? $_[1] : $_) };
sub Plakora::Share { my ($name, $value) = @_; ${$Compartment->varglob($name)} = $value; }
# Runs code with the compartment in effect (its own main:: and mask); answers the error as plain
# text, '' when there was none.
sub Plakora::Inside {
    my ($code) = @_;
    my $error = '';
    Opcode::_safe_call_sv($Compartment->{Root}, $Compartment->{Mask}, sub {
        unless (eval { $code->(); 1 }) {
            my $e = $@;
            $error = eval { my $text = "$e"; ref($text) ? undef : $text }
                     // "The script raised an error that cannot be shown\n";
            $error = "The script raised an empty error\n" if $error eq '';
        }
        $SIG{$_} = 'DEFAULT' for grep { defined $SIG{$_} && $_ !~ /^__/ } keys %SIG;
        $SIG{__DIE__} = $SIG{__WARN__} = undef;
    });
    # As after the compartment's own reval: overloading, DESTROY and AUTOLOAD the script put
    # into its packages are removed, so none of its code runs when its objects are used or
    # freed out here.
    Safe::_clean_stash($Compartment->{Root} . '::');
    $@ = '';
    return $error;
}
# Compiles the script without running it (only BEGIN blocks run), to tell syntax errors apart.
# The compartment's reval runs outside Plakora::Inside (it compiles its own wrapper with eval);
# the error it leaves is copied without being looked at and examined inside.
sub Plakora::Check {
    my ($code) = @_;
    my $compiled = $Compartment->reval("sub {\n#line 1 \"script\"\n" . $code . "\n}");
    my $e = $@;
    return Plakora::Inside(sub {
        die $e if ref $e || $e ne '';
        die "The script does not compile\n" unless ref $compiled;
    });
}
# Compiles and runs the global code; subs keep sharing its file-scope variables.
sub Plakora::Load {
    my ($code) = @_;
    $Compartment->reval("\n#line 1 \"script\"\n" . $code . "\n;1");
    my $e = $@;
    return Plakora::Inside(sub { die $e if ref $e || $e ne ''; });
}
sub Plakora::Find {
    my ($name) = @_;
    return *{$Compartment->varglob($name)}{CODE};
}
sub Plakora::Run {
    my ($code) = @_;
    return Plakora::Inside($code);
}
1;
)";

void XsInit(pTHX)
{
    newXS("DynaLoader::boot_DynaLoader", boot_DynaLoader, __FILE__);
}

// Perl's message "what at script line 3, near ..." (several lines for several errors): the
// first error without its place, and its line.
struct TPerlMessage {
    String Description;
    int Line = 0;
};

TPerlMessage ParseMessage(const String &Message)
{
    String First = Message.substr(0, Message.find('\n'));
    TPerlMessage Result;
    const String Marker = " at script line ";
    const size_t At = First.find(Marker);
    if (At != String::npos) {
        size_t End = At + Marker.size();
        Result.Line = std::atoi(First.c_str() + End);
        while (End < First.size() && std::isdigit(uint8_t(First[End])))
            ++End;
        First = First.substr(0, At) + First.substr(End);
    }
    while (!First.empty() && (First.back() == '.' || First.back() == ' '))
        First.pop_back();
    Result.Description = First;
    return Result;
}

class TPerlEngine : public TScriptEngine {
public:
    explicit TPerlEngine(TScriptGuard &Guard);
    ~TPerlEngine() override;

    void AddObject(const String &Name, std::shared_ptr<TScriptObject> Object) override;
    void Start(const String &Text) override;
    void Call(const String &Name) override;

    // Used by the op loop: whether the running code must stop now. Once true it stays true
    // until the next call, so an eval in the script cannot swallow the stop for long.
    bool MustStop()
    {
        if (!FStopping && (FDestroying || !FGuard.AbortReason().empty()))
            FStopping = true;
        return FStopping;
    }

    bool Stopping() const { return FStopping; }

    // Used by the tie methods.
    SV *ToPerl(const TScriptValue &V);
    TScriptValue FromPerl(SV *Value, int Depth = 0);
    TScriptObject &Object(SV *Self);

private:
    class TScope;
    SV *Wrap(const std::shared_ptr<TScriptObject> &Object);
    // Calls a helper of the prelude with one argument; the result (owned by the caller) or null
    // with Error set.
    SV *CallHelper(const char *Name, SV *Argument, String &Error);
    // Runs a helper whose failure is an error of Kind.
    template <class Kind>
    void RunHelper(const char *Name, SV *Argument);

    TScriptGuard &FGuard;
    PerlInterpreter *FPerl = nullptr;
    std::vector<std::shared_ptr<TScriptObject>> FObjects;
    std::map<String, int> FHandles;
    HV *FTieStash = nullptr;  // looked up once: at run time names resolve inside the compartment
    bool FStopping = false;
    bool FDestroying = false;
};

// Makes this engine's interpreter the current one on this thread for a while.
class TPerlEngine::TScope {
public:
    explicit TScope(TPerlEngine &E) : FPrevious(CurrentEngine)
    {
        PERL_SET_CONTEXT(E.FPerl);
        CurrentEngine = &E;
    }
    ~TScope() { CurrentEngine = FPrevious; }

private:
    TPerlEngine *FPrevious;
};

// The interpreter's op loop with a stop check on every op. It holds no C++ objects, so dying
// from here (a longjmp) is safe.
int GuardedRunOps(pTHX)
{
    TPerlEngine *Engine = CurrentEngine;
    OP *Op = PL_op;
    unsigned Count = 0;
    while ((PL_op = Op = Op->op_ppaddr(aTHX))) {
        // Once stopping, every op dies, so an eval in the script only delays the end by an op.
        if (Engine && (Engine->Stopping() || ((++Count & 255) == 0 && Engine->MustStop())))
            Perl_croak(aTHX_ "Script stopped");
    }
    PERL_ASYNC_CHECK();
    TAINT_NOT;
    return 0;
}

// ---- Tie methods: each does its C++ work in a nested scope and dies only after it ends ------

template <class F>
void TieMethod(pTHX_ CV *, F &&Body)
{
    dXSARGS;
    SV *Result = nullptr;
    SV *Error = nullptr;
    if (!CurrentEngine) {
        Error = newSVpvs("Script objects are not available here");
    } else {
        try {
            Result = Body(*CurrentEngine, &ST(0), items);
        } catch (const std::exception &E) {
            Error = newSVpv(E.what(), 0);
        }
    }
    if (Error)
        croak_sv(sv_2mortal(Error));
    ST(0) = Result ? sv_2mortal(Result) : &PL_sv_undef;
    XSRETURN(1);
}

// The text of a value that is plain data; a reference or an object (whose stringification would
// run the script's code here, outside its compartment) gives a fixed text instead.
String PlainText(pTHX_ SV *Value)
{
    if (SvROK(Value) || SvAMAGIC(Value) || SvMAGICAL(Value))
        return "The script raised an error that cannot be shown";
    STRLEN Len = 0;
    const char *P = SvPV(Value, Len);
    return String(P, Len);
}

String KeyOf(pTHX_ SV *Key)
{
    STRLEN Len = 0;
    const char *P = SvPV(Key, Len);
    return String(P, Len);
}

void TieFetch(pTHX_ CV *cv)
{
    TieMethod(aTHX_ cv, [&](TPerlEngine &E, SV **Args, I32 N) -> SV * {
        if (N < 2)
            throw EScriptError("FETCH needs a key", 0);
        return E.ToPerl(E.Object(Args[0]).Get(KeyOf(aTHX_ Args[1])));
    });
}

void TieStore(pTHX_ CV *cv)
{
    TieMethod(aTHX_ cv, [&](TPerlEngine &E, SV **Args, I32 N) -> SV * {
        if (N < 3)
            throw EScriptError("STORE needs a key and a value", 0);
        E.Object(Args[0]).Set(KeyOf(aTHX_ Args[1]), E.FromPerl(Args[2]));
        return nullptr;
    });
}

void TieExists(pTHX_ CV *cv)
{
    TieMethod(aTHX_ cv, [&](TPerlEngine &E, SV **Args, I32 N) -> SV * {
        return newSViv(N >= 2 && E.Object(Args[0]).HasMember(KeyOf(aTHX_ Args[1])) ? 1 : 0);
    });
}

// FIRSTKEY and NEXTKEY walk the member names; NEXTKEY finds the key after the last one.
void TieNextKey(pTHX_ CV *cv)
{
    TieMethod(aTHX_ cv, [&](TPerlEngine &E, SV **Args, I32 N) -> SV * {
        const std::vector<String> Names = E.Object(Args[0]).MemberNames();
        size_t Next = 0;
        if (N >= 2) {
            const String Last = KeyOf(aTHX_ Args[1]);
            while (Next < Names.size() && Names[Next] != Last)
                ++Next;
            ++Next;
        }
        return Next < Names.size() ? newSVpvn(Names[Next].data(), Names[Next].size()) : nullptr;
    });
}

void TieRefuse(pTHX_ CV *cv)
{
    TieMethod(aTHX_ cv, [&](TPerlEngine &, SV **, I32) -> SV * {
        throw EPropertyError("Properties of script objects cannot be deleted");
    });
}

void InitPerlOnce()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        static int Argc = 1;
        static char Arg0[] = "plakora";
        static char *ArgvStore[] = {Arg0, nullptr};
        static char **Argv = ArgvStore;
        static char *EnvStore[] = {nullptr};
        static char **Env = EnvStore;
        PERL_SYS_INIT3(&Argc, &Argv, &Env);
    });
}

// ---- Engine ------------------------------------------------------------------------------------

TPerlEngine::TPerlEngine(TScriptGuard &Guard) : FGuard(Guard)
{
    InitPerlOnce();
    FPerl = perl_alloc();
    TScope Scope(*this);
    dTHXa(FPerl);
    perl_construct(FPerl);
    PL_exit_flags &= ~PERL_EXIT_DESTRUCT_END;  // END blocks of a script never run
    static char Empty[] = "", E[] = "-e", Zero[] = "0";
    char *Args[] = {Empty, E, Zero, nullptr};
    perl_parse(FPerl, XsInit, 3, Args, nullptr);
    perl_run(FPerl);
    newXS("Plakora::Object::FETCH", TieFetch, __FILE__);
    newXS("Plakora::Object::STORE", TieStore, __FILE__);
    newXS("Plakora::Object::EXISTS", TieExists, __FILE__);
    newXS("Plakora::Object::FIRSTKEY", TieNextKey, __FILE__);
    newXS("Plakora::Object::NEXTKEY", TieNextKey, __FILE__);
    newXS("Plakora::Object::DELETE", TieRefuse, __FILE__);
    newXS("Plakora::Object::CLEAR", TieRefuse, __FILE__);
    FTieStash = gv_stashpv(TiePackage, GV_ADD);
    eval_pv(Prelude, FALSE);
    if (SvTRUE(ERRSV))
        throw EScriptSyntaxError("PerlScript cannot start: " + String(SvPV_nolen(ERRSV)), 0);
    // From here on every op of the interpreter is checked against the guard.
    PL_runops = GuardedRunOps;
}

TPerlEngine::~TPerlEngine()
{
    TScope Scope(*this);
    dTHXa(FPerl);
    // Whatever runs during destruction (DESTROY methods) stops at once.
    FDestroying = true;
    FStopping = true;
    perl_destruct(FPerl);
    perl_free(FPerl);
}

TScriptObject &TPerlEngine::Object(SV *Self)
{
    dTHXa(FPerl);
    if (!SvROK(Self))
        throw EPropertyError("Not a script object");
    const IV Id = SvIV(SvRV(Self));
    if (Id < 0 || size_t(Id) >= FObjects.size())
        throw EPropertyError("Not a script object");
    return *FObjects[size_t(Id)];
}

SV *TPerlEngine::Wrap(const std::shared_ptr<TScriptObject> &Object)
{
    dTHXa(FPerl);
    const String Path = Object->DisplayName();
    int Id;
    if (auto It = FHandles.find(Path); It != FHandles.end()) {
        Id = It->second;
    } else {
        Id = int(FObjects.size());
        FObjects.push_back(Object);
        FHandles[Path] = Id;
    }
    HV *Hash = newHV();
    SV *Tie = sv_bless(newRV_noinc(newSViv(Id)), FTieStash);
    sv_magic(reinterpret_cast<SV *>(Hash), Tie, PERL_MAGIC_tied, nullptr, 0);
    SvREFCNT_dec(Tie);
    return newRV_noinc(reinterpret_cast<SV *>(Hash));
}

SV *TPerlEngine::ToPerl(const TScriptValue &V)
{
    dTHXa(FPerl);
    switch (V.Kind()) {
    case svInteger:
        return newSViv(IV(V.AsInteger()));
    case svFloat:
        return newSVnv(V.AsFloat());
    case svBoolean:
        return newSViv(V.AsBoolean() ? 1 : 0);
    case svString: {
        const String S = V.AsString();
        return newSVpvn(S.data(), S.size());
    }
    case svObject:
        return Wrap(V.AsObject());
    case svArray: {
        AV *Array = newAV();
        for (const TScriptValue &Item : V.AsArray())
            av_push(Array, ToPerl(Item));
        return newRV_noinc(reinterpret_cast<SV *>(Array));
    }
    default:
        return newSV(0);
    }
}

TScriptValue TPerlEngine::FromPerl(SV *Value, int Depth)
{
    dTHXa(FPerl);
    if (!Value || !SvOK(Value))
        return TScriptValue();
    if (SvAMAGIC(Value))
        throw EConvertError("Objects with overloaded operators cannot be given to the host");
    if (SvROK(Value)) {
        SV *Target = SvRV(Value);
        if (SvTYPE(Target) == SVt_PVHV) {
            MAGIC *M = mg_find(Target, PERL_MAGIC_tied);
            if (M && M->mg_obj && SvROK(M->mg_obj) && SvOBJECT(SvRV(M->mg_obj)) && SvSTASH(SvRV(M->mg_obj)) == FTieStash)
                return TScriptValue(FObjects.at(size_t(SvIV(SvRV(M->mg_obj)))));
        }
        if (SvTYPE(Target) == SVt_PVAV) {
            // An array holding itself would recurse without end.
            if (Depth >= MaxScriptValueDepth)
                throw EConvertError("Arrays nested deeper than " + std::to_string(MaxScriptValueDepth) +
                                    " levels, or holding themselves, cannot be given to the host");
            AV *Array = reinterpret_cast<AV *>(Target);
            TScriptArray Items;
            for (SSize_t I = 0; I <= av_len(Array) && I < (1 << 20); ++I) {
                SV **Item = av_fetch(Array, I, 0);
                Items.push_back(Item ? FromPerl(*Item, Depth + 1) : TScriptValue());
            }
            return TScriptValue::Array(std::move(Items));
        }
    }
    if (SvIOK(Value))
        return TScriptValue(int64_t(SvIV(Value)));
    if (SvNOK(Value))
        return TScriptValue(double(SvNV(Value)));
    STRLEN Len = 0;
    const char *P = SvPV(Value, Len);
    return TScriptValue(String(P, Len));
}

void TPerlEngine::AddObject(const String &Name, std::shared_ptr<TScriptObject> Object)
{
    TScope Scope(*this);
    dTHXa(FPerl);
    dSP;
    ENTER;
    SAVETMPS;
    PUSHMARK(SP);
    XPUSHs(sv_2mortal(newSVpvn(Name.data(), Name.size())));
    XPUSHs(sv_2mortal(Wrap(Object)));
    PUTBACK;
    call_pv("Plakora::Share", G_DISCARD | G_EVAL);
    FREETMPS;
    LEAVE;
}

SV *TPerlEngine::CallHelper(const char *Name, SV *Argument, String &Error)
{
    dTHXa(FPerl);
    dSP;
    ENTER;
    SAVETMPS;
    PUSHMARK(SP);
    XPUSHs(sv_2mortal(Argument));
    PUTBACK;
    Error.clear();
    const int Count = call_pv(Name, G_SCALAR | G_EVAL);
    SPAGAIN;
    SV *Result = Count == 1 ? newSVsv(POPs) : nullptr;
    PUTBACK;
    if (SvTRUE(ERRSV))
        Error = PlainText(aTHX_ ERRSV);
    FREETMPS;
    LEAVE;
    return Result;
}

template <class Kind>
void TPerlEngine::RunHelper(const char *Name, SV *Argument)
{
    dTHXa(FPerl);
    FStopping = false;
    String Error;
    // The helpers answer the script's error as text ("" for none).
    if (SV *Result = CallHelper(Name, Argument, Error)) {
        if (Error.empty())
            Error = PlainText(aTHX_ Result);
        SvREFCNT_dec(Result);
    }
    if (FStopping)
        FGuard.Abort();
    if (!Error.empty()) {
        const TPerlMessage M = ParseMessage(Error);
        throw Kind(M.Description, M.Line);
    }
}

void TPerlEngine::Start(const String &Text)
{
    TScope Scope(*this);
    dTHXa(FPerl);
    RunHelper<EScriptSyntaxError>("Plakora::Check", newSVpvn(Text.data(), Text.size()));
    RunHelper<EScriptError>("Plakora::Load", newSVpvn(Text.data(), Text.size()));
}

void TPerlEngine::Call(const String &Name)
{
    TScope Scope(*this);
    dTHXa(FPerl);
    String Error;
    SV *Code = CallHelper("Plakora::Find", newSVpvn(Name.data(), Name.size()), Error);
    if (!Code || !SvROK(Code)) {
        if (Code)
            SvREFCNT_dec(Code);
        throw EScriptError("Unknown procedure: " + Name, 0);
    }
    RunHelper<EScriptError>("Plakora::Run", Code);
}

} // namespace

std::unique_ptr<TScriptEngine> CreatePerlEngine(TScriptGuard &Guard)
{
    return std::make_unique<TPerlEngine>(Guard);
}
