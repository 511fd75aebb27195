#include "KvRegister.h"

#include "DIBAccess.h"
#include "KvMediaDialogs.h"
#include "KvShapedButton.h"
#include "KvThread.h"
#include "KvThreadEditor.h"
#include "KvWave.h"

#include "design/DesignEditors.h"
#include "design/DesignPalette.h"
#include "design/PropEditor.h"

#include <memory>

namespace {

// Registers the classes by name and lists them on the palette page "Test", building no class
// record. Registering refers to each class's StaticClass, which keeps the class's object file in a
// program that names the class only in form streams.
template <class... C>
void RegisterTestComponents()
{
    RegisterClasses<C...>();
    RegisterComponents("Test", {C::StaticClassName...});
}

} // namespace

namespace KvWave {

void Register()
{
    RegisterTestComponents<TKvWave>();
    TPropertyEditor Wave;
    Wave.ValueText = [](TPersistent *Value) {
        auto *W = dynamic_cast<TKvWaveData *>(Value);
        return !W || W->Empty() ? String("(Silence)") : W->FileName();
    };
    Wave.SetText = [](TPersistent *Value, const String &Text) {
        if (Text.empty())
            Value->Assign(nullptr);
    };
    Wave.Edit = [](TPersistent *Current, TPersistent *) -> std::function<void(TPersistent *)> {
        auto *W = dynamic_cast<TKvWaveData *>(Current);
        auto Chosen = std::make_shared<TKvWaveData>();
        if (!W || !ChooseWave(*W, *Chosen))
            return nullptr;
        return [Chosen](TPersistent *Value) { Value->Assign(Chosen.get()); };
    };
    RegisterPropertyEditor(TKvWaveData::StaticClass(), Wave);
    RegisterComponentEditor(TKvWave::StaticClass(), [](TComponent *Component) {
        auto *W = dynamic_cast<TKvWave *>(Component);
        TKvWaveData Chosen;
        if (!W || !ChooseWave(*W->Wave(), Chosen))
            return false;
        W->SetWave(&Chosen);
        return true;
    });
}

} // namespace KvWave

namespace KvShapedButton {

void Register()
{
    RegisterTestComponents<TKvShapedButton>();
}

} // namespace KvShapedButton

namespace KvMediaDialogs {

void Register()
{
    RegisterTestComponents<TKvOpenMediaDialog, TKvSaveMediaDialog>();
}

} // namespace KvMediaDialogs

namespace KvThread {

void Register()
{
    RegisterTestComponents<TKvThread, TKvThreadGroup>();
    RegisterClass<TKvSynchroEventsEditorHelperClass>();
    // A group reference offers the form's groups that cannot make a cycle.
    RegisterPropValues(TKvThreadBase::StaticClass(), "ThreadGroup", [](TObject *Instance) {
        std::vector<String> Names;
        auto *Edited = dynamic_cast<TKvThreadBase *>(Instance);
        if (!Edited)
            return Names;
        for (TKvThreadGroup *G : ThreadGroupChoices(Edited->Owner(), {Edited}))
            if (!G->Name().empty())
                Names.push_back(G->Name());
        return Names;
    });
    RegisterPropertyEditor(TPersistent::StaticClass(), TKvThread::StaticClass(), "SynchroMethods",
                           EmptyEntryPropertyEditor());
    RegisterComponentEditor(TKvThread::StaticClass(), [](TComponent *C, TFormDesigner *D) {
        return std::unique_ptr<TComponentEditor>(std::make_unique<TKvThreadControlEditor>(C, D));
    });
}

} // namespace KvThread

namespace DIBAccess {

void Register()
{
    RegisterTestComponents<TDIBAccess>();
}

} // namespace DIBAccess

void RegisterComponentLibrary()
{
    static const bool Done = [] {
        KvWave::Register();
        KvShapedButton::Register();
        KvMediaDialogs::Register();
        KvThread::Register();
        DIBAccess::Register();
        return true;
    }();
    (void)Done;
}
