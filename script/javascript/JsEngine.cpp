#include "JsEngine.h"

#include "platform/core/TextBytes.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QObject>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Text reaches the engine as the characters it shows (TextBytes.h); what comes back is UTF-8.
QString ToQt(const String &S)
{
    const String Shown = ShownText(S);
    return QString::fromUtf8(Shown.data(), qsizetype(Shown.size()));
}

String FromQt(const QString &S)
{
    const QByteArray Bytes = S.toUtf8();
    return String(Bytes.constData(), size_t(Bytes.size()));
}

// Interrupts the engine when a Stop is requested or the time limit passes, while a call runs.
class TWatchdog {
public:
    TWatchdog(QJSEngine &Engine, TScriptGuard &Guard) : FEngine(Engine), FGuard(Guard), FThread([this] { Run(); }) {}
    ~TWatchdog()
    {
        {
            std::lock_guard Lock(FMutex);
            FDone = true;
        }
        FWake.notify_all();
        FThread.join();
    }

private:
    void Run()
    {
        std::unique_lock Lock(FMutex);
        while (!FDone) {
            FWake.wait_for(Lock, std::chrono::milliseconds(10));
            if (!FDone && !FGuard.AbortReason().empty()) {
                FEngine.setInterrupted(true);
                return;
            }
        }
    }

    QJSEngine &FEngine;
    TScriptGuard &FGuard;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FDone = false;
    std::thread FThread;
};

} // namespace

// The bridge as seen from JavaScript: objects are numbered handles, and every property access
// of a proxy comes here.
class TJsHost : public QObject {
    Q_OBJECT
public:
    TJsHost(QJSEngine &Engine, TScriptGuard &Guard) : FEngine(Engine), FGuard(Guard) {}

    int Handle(const std::shared_ptr<TScriptObject> &Object)
    {
        const String Path = Object->DisplayName();
        if (auto It = FHandles.find(Path); It != FHandles.end())
            return It->second;
        const int Id = int(FObjects.size());
        FObjects.push_back(Object);
        FHandles[Path] = Id;
        return Id;
    }

    QJSValue ToJs(const TScriptValue &V)
    {
        switch (V.Kind()) {
        case svInteger:
            return QJSValue(double(V.AsInteger()));
        case svFloat:
            return QJSValue(V.AsFloat());
        case svBoolean:
            return QJSValue(V.AsBoolean());
        case svString:
            return QJSValue(ToQt(V.AsString()));
        case svObject:
            return FEngine.globalObject().property("__plakoraWrap").call({QJSValue(Handle(V.AsObject()))});
        case svArray: {
            const TScriptArray &Items = V.AsArray();
            QJSValue A = FEngine.newArray(uint(Items.size()));
            for (size_t I = 0; I < Items.size(); ++I)
                A.setProperty(quint32(I), ToJs(Items[I]));
            return A;
        }
        default:
            return QJSValue(QJSValue::UndefinedValue);
        }
    }

    TScriptValue FromJs(const QJSValue &V, int Depth = 0)
    {
        if (V.isBool())
            return TScriptValue(V.toBool());
        if (V.isNumber()) {
            const double D = V.toNumber();
            if (D == double(int64_t(D)) && D > -9e15 && D < 9e15)
                return TScriptValue(int64_t(D));
            return TScriptValue(D);
        }
        if (V.isString())
            return TScriptValue(FromQt(V.toString()));
        if (V.isObject()) {
            const QJSValue Id = V.property("__plakoraHandle");
            if (Id.isNumber() && Id.toInt() >= 0 && size_t(Id.toInt()) < FObjects.size())
                return TScriptValue(FObjects[size_t(Id.toInt())]);
            if (V.isArray()) {
                // An array holding itself would recurse without end.
                if (Depth >= MaxScriptValueDepth)
                    throw EConvertError("Arrays nested deeper than " + std::to_string(MaxScriptValueDepth) +
                                        " levels, or holding themselves, cannot be given to the host");
                TScriptArray Items;
                const int N = std::min(V.property("length").toInt(), 1 << 20);
                for (int I = 0; I < N; ++I)
                    Items.push_back(FromJs(V.property(quint32(I)), Depth + 1));
                return TScriptValue::Array(std::move(Items));
            }
            return TScriptValue(FromQt(V.toString()));
        }
        return TScriptValue();
    }

    Q_INVOKABLE QJSValue get(int Id, const QString &Name)
    {
        return Guarded([&] { return ToJs(Object(Id).Get(FromQt(Name))); });
    }

    Q_INVOKABLE QJSValue set(int Id, const QString &Name, const QJSValue &Value)
    {
        return Guarded([&] {
            Object(Id).Set(FromQt(Name), FromJs(Value));
            return QJSValue(true);
        });
    }

    Q_INVOKABLE bool has(int Id, const QString &Name)
    {
        FGuard.Poll();
        try {
            return Object(Id).HasMember(FromQt(Name));
        } catch (const std::exception &) {
            return false;
        }
    }

    Q_INVOKABLE QJSValue keys(int Id)
    {
        return Guarded([&] {
            TScriptArray Names;
            for (const String &N : Object(Id).MemberNames())
                Names.emplace_back(N);
            return ToJs(TScriptValue::Array(std::move(Names)));
        });
    }

    Q_INVOKABLE QString name(int Id) { return ToQt(FObjects.at(size_t(Id))->DisplayName()); }

private:
    TScriptObject &Object(int Id)
    {
        if (Id < 0 || size_t(Id) >= FObjects.size())
            throw EPropertyError("Unknown object");
        return *FObjects[size_t(Id)];
    }

    // Turns a bridge error into a JavaScript exception the script can catch.
    // The engine has no statement hook, so a script reaching the host is where the poll runs: a
    // loop that works on the banner lets the Stop button be pressed. (A loop that never reaches
    // the host ends at the time limit, through the watchdog.)
    template <class F>
    QJSValue Guarded(F &&Fn)
    {
        FGuard.Poll();
        try {
            return Fn();
        } catch (const std::exception &E) {
            FEngine.throwError(ToQt(E.what()));
            return QJSValue(QJSValue::UndefinedValue);
        }
    }

    QJSEngine &FEngine;
    TScriptGuard &FGuard;
    std::vector<std::shared_ptr<TScriptObject>> FObjects;
    std::map<String, int> FHandles;
};

namespace {

// Makes a proxy for each handle once, so the same object is the same JavaScript value.
const char *const WrapScript = R"((function (host) {
    var cache = [];
    return function (id) {
        if (cache[id]) return cache[id];
        var p = new Proxy({}, {
            get: function (t, k) {
                if (k === '__plakoraHandle') return id;
                if (typeof k !== 'string') return undefined;
                if (k === 'toString' || k === 'valueOf') return function () { return host.name(id); };
                return host.has(id, k) ? host.get(id, k) : undefined;
            },
            set: function (t, k, v) { host.set(id, String(k), v); return true; },
            has: function (t, k) { return typeof k === 'string' && host.has(id, k); },
            ownKeys: function () { return host.keys(id); },
            getOwnPropertyDescriptor: function (t, k) {
                // The engine checks descriptors against the target, so the target gets a copy.
                var d = { value: host.get(id, String(k)), writable: true, enumerable: true, configurable: true };
                Object.defineProperty(t, k, d);
                return d;
            },
            deleteProperty: function () { return false; },
            defineProperty: function () { return false; }
        });
        cache[id] = p;
        return p;
    };
}))";

// QJSEngine needs an application object: a core one, as the script host loads no widgets.
bool ApplicationReady()
{
    if (!QCoreApplication::instance()) {
        static int Argc = 1;
        static char Name[] = "plakora";
        static char *Argv[] = {Name, nullptr};
        static QCoreApplication App(Argc, Argv);
    }
    return true;
}

// Calls a function and answers what it threw, or undefined; so a thrown value of any kind
// reaches the host.
const char *const CatchScript = R"((function (f) {
    try { f(); } catch (e) { return e === undefined ? null : e; }
    return undefined;
}))";

class TJsEngine : public TScriptEngine {
public:
    explicit TJsEngine(TScriptGuard &Guard) : FReady(ApplicationReady()), FGuard(Guard), FHost(FEngine, FGuard)
    {
        QJSEngine::setObjectOwnership(&FHost, QJSEngine::CppOwnership);
        FEngine.globalObject().setProperty(
            "__plakoraWrap", FEngine.evaluate(WrapScript).call({FEngine.newQObject(&FHost)}));
        FCatch = FEngine.evaluate(CatchScript);
    }

    void AddObject(const String &Name, std::shared_ptr<TScriptObject> Object) override
    {
        FEngine.globalObject().setProperty(ToQt(Name), FHost.ToJs(TScriptValue(std::move(Object))));
    }

    void Start(const String &Text) override
    {
        QStringList Trace;
        const QJSValue Result = Run([&] { return FEngine.evaluate(ToQt(Text), "script", 1, &Trace); });
        if (Result.isError() && Result.property("name").toString() == "SyntaxError")
            throw EScriptSyntaxError(FromQt(Result.property("message").toString()), Result.property("lineNumber").toInt());
        if (Result.isError() || !Trace.isEmpty())
            throw ErrorOf(Result);
    }

    void Call(const String &Name) override
    {
        QJSValue Fn = FEngine.globalObject().property(ToQt(Name));
        if (!Fn.isCallable())
            throw EScriptError("Unknown procedure: " + Name, 0);
        const QJSValue Thrown = Run([&] { return FCatch.call({Fn}); });
        if (!Thrown.isUndefined())
            throw ErrorOf(Thrown);
    }

private:
    template <class F>
    QJSValue Run(F &&Fn)
    {
        FEngine.setInterrupted(false);
        QJSValue Result;
        if (FGuard.HasDeadline()) {
            TWatchdog Watchdog(FEngine, FGuard);
            Result = Fn();
        } else {
            // Without a time limit the process around the engine keeps watch: the script host
            // is ended from outside, and needs no thread of its own.
            Result = Fn();
        }
        if (FEngine.isInterrupted()) {
            FEngine.setInterrupted(false);
            FGuard.Abort();
        }
        return Result;
    }

    // An error object, or any other thrown value. The line is that of the innermost frame in
    // the script, so an error the bridge raised names the script's line, not the proxy's.
    static EScriptError ErrorOf(const QJSValue &Thrown)
    {
        if (!Thrown.isError() && !(Thrown.isObject() && Thrown.hasProperty("message")))
            return EScriptError(FromQt(Thrown.toString()), 0);
        int Line = Thrown.property("lineNumber").toInt();
        for (const QString &Frame : Thrown.property("stack").toString().split('\n')) {
            const qsizetype Colon = Frame.lastIndexOf(':');
            if (Colon > 0 && Frame.left(Colon).endsWith("script")) {
                Line = Frame.mid(Colon + 1).toInt();
                break;
            }
        }
        const QString Name = Thrown.property("name").toString();
        const QString Message = Thrown.property("message").toString();
        return EScriptError(FromQt(Name.isEmpty() || Name == "Error" ? Message : Name + ": " + Message), Line);
    }

    bool FReady;
    TScriptGuard &FGuard;
    QJSEngine FEngine;
    TJsHost FHost;
    QJSValue FCatch;
};

} // namespace

std::unique_ptr<TScriptEngine> CreateJsEngine(TScriptGuard &Guard)
{
    return std::make_unique<TJsEngine>(Guard);
}

#include "JsEngine.moc"
