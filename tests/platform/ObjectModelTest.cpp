/*
 * Exercises the component object model: owners free the components they own, removal notices reach
 * the owner and the siblings, names are checked and kept unique within an owner, and a class
 * registry finds, builds and creates classes by name in any case. TWatcher writes each removal
 * notice and its own destruction into a log vector that the test owns, so a test can compare the
 * exact order of events. The two probe classes count how often their published records are built,
 * which lets one test show that a lookup by name builds only the record it asks for. Further tests
 * cover assignment between persistent objects, collection item indices, list bounds and events
 * bound to published methods.
 */
#include "Fixtures.h"

#include "platform/core/Lists.h"
#include "platform/core/Properties.h"

#include <gtest/gtest.h>

namespace {

// Counts notifications and its own destruction.
class TWatcher : public TComponent {
    PLAKORA_CLASS(TWatcher, TComponent)
public:
    // The log is borrowed and never owned, so the vector must outlive every watcher that writes to
    // it, including watchers freed through their owner.
    TWatcher(TComponent *AOwner, std::vector<String> *Log) : TComponent(AOwner), FLog(Log) {}
    // The destructor body runs before TComponent's destructor frees the owned components, so an
    // owner logs "free <name>" before any of its children do.
    ~TWatcher() override { FLog->push_back("free " + Name()); }
    void Notification(TComponent *AComponent, TOperation Operation) override
    {
        // Hands every operation to TComponent first so the base handling still runs, and logs only
        // opRemove.
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            FLog->push_back(Name() + " heard " + AComponent->Name());
    }

private:
    std::vector<String> *FLog;
};

// Two classes that count how often their records are built; nothing else in the tests uses them.
int ProbeABuilds = 0;
int ProbeBBuilds = 0;

class TLazyProbeA : public TComponent {
    PLAKORA_CLASS(TLazyProbeA, TComponent)
public:
    using TComponent::TComponent;
};

class TLazyProbeB : public TComponent {
    PLAKORA_CLASS(TLazyProbeB, TComponent)
public:
    using TComponent::TComponent;
};

} // namespace

PLAKORA_PUBLISH(TWatcher, P) {}
// The body runs once each time the record is built, so ProbeABuilds counts builds.
PLAKORA_PUBLISH(TLazyProbeA, P) { ++ProbeABuilds; }
PLAKORA_PUBLISH(TLazyProbeB, P) { ++ProbeBBuilds; }

TEST(Component, OwnerFreesOwnedComponentsLastFirst)
{
    std::vector<String> Log;
    // Root is on the heap because the test deletes it to trigger freeing of its owned components.
    auto *Root = new TWatcher(nullptr, &Log);
    Root->SetName("Root");
    auto *A = new TWatcher(Root, &Log);
    A->SetName("A");
    auto *B = new TWatcher(Root, &Log);
    B->SetName("B");
    EXPECT_EQ(Root->ComponentCount(), 2);
    // Indices follow insertion order: A was inserted first and is at 0, so B is at 1.
    EXPECT_EQ(B->ComponentIndex(), 1);
    delete Root;
    // The owned components are freed last-inserted first (B before A). No "heard" entries appear
    // when the owner itself frees its components.
    EXPECT_EQ(Log, (std::vector<String>{"free Root", "free B", "free A"}));
}

TEST(Component, FreeingAComponentTellsOwnerAndSiblings)
{
    std::vector<String> Log;
    // Root is on the stack, so it frees B when the test ends.
    TWatcher Root(nullptr, &Log);
    Root.SetName("Root");
    auto *A = new TWatcher(&Root, &Log);
    A->SetName("A");
    auto *B = new TWatcher(&Root, &Log);
    B->SetName("B");
    // Deleting A directly logs "free A" first, then the remaining sibling B hears the removal,
    // then the owner Root.
    delete A;
    EXPECT_EQ(Root.ComponentCount(), 1);
    EXPECT_EQ(Log, (std::vector<String>{"free A", "B heard A", "Root heard A"}));
    // FindComponent ignores case, so "b" finds B, and "a" finds nothing once A has left its owner.
    EXPECT_EQ(Root.FindComponent("a"), nullptr);
    EXPECT_EQ(Root.FindComponent("b"), B);
}

TEST(Component, FreeNotificationAcrossOwnersClearsReference)
{
    TFxForm Form1(nullptr), Form2(nullptr);
    auto *Source = new TFxComponent(&Form1);
    auto *Target = new TFxComponent(&Form2);
    // The two components have different owners, so the link marks Target with csFreeNotification,
    // and deleting Target then clears Source's reference.
    Source->SetBuddy(Target);
    EXPECT_TRUE(Target->ComponentState().Contains(csFreeNotification));
    delete Target;
    EXPECT_EQ(Source->Buddy(), nullptr);
    // The other direction: the referring component goes first and leaves no stale entry behind.
    auto *Other = new TFxComponent(&Form2);
    Source->SetBuddy(Other);
    // Source goes first and must remove its entry from Other's notification list. Otherwise
    // deleting Other would notify a freed object.
    delete Source;
    delete Other; // would touch the freed Source if its entry had stayed
}

TEST(Component, NamesAreValidatedAndUniqueInTheOwner)
{
    TFxForm Form(nullptr);
    TFxComponent A(&Form), B(&Form);
    A.SetName("Button1");
    // The uniqueness check ignores case, so "button1" collides with "Button1".
    EXPECT_THROW(B.SetName("button1"), EComponentError);
    EXPECT_THROW(B.SetName("1Button"), EComponentError);
    EXPECT_THROW(B.SetName("Bad Name"), EComponentError);
    // Each refused SetName leaves the previous name, which is empty here, unchanged.
    EXPECT_EQ(B.Name(), "");
    // The clash check does not count the component itself, so only the case changes.
    A.SetName("BUTTON1"); // a component may change the case of its own name
    B.SetName("Button2");
    EXPECT_EQ(B.Name(), "Button2");
}

TEST(Component, MovingToAnotherOwnerChecksTheNameFirst)
{
    TFxForm Form1(nullptr), Form2(nullptr);
    auto *A = new TFxComponent(&Form1);
    A->SetName("Same");
    TFxComponent B(&Form2);
    B.SetName("Same");
    // The name clash with B is checked before anything moves, so A keeps Form1 as its owner after
    // the throw.
    EXPECT_THROW(Form2.InsertComponent(A), EComponentError);
    EXPECT_EQ(A->Owner(), &Form1);
    B.SetName("Other");
    Form2.InsertComponent(A);
    EXPECT_EQ(A->Owner(), &Form2);
    // After a successful move, A is gone from Form1 and is owned (and later freed) by Form2.
    EXPECT_EQ(Form1.ComponentCount(), 0);
}

TEST(Component, DesigningStateReachesOwnedComponents)
{
    TFxForm Form(nullptr);
    auto *Early = new TFxComponent(&Form);
    // Early already exists and Late is created after this call. Both carry csDesigning, so
    // existing children are updated and new ones inherit the state.
    Form.SetDesigning(true);
    auto *Late = new TFxComponent(&Form);
    EXPECT_TRUE(Early->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(Late->ComponentState().Contains(csDesigning));
}

TEST(ClassRegistry, FindsAndCreatesClassesByName)
{
    // The lookup ignores case and returns the class's static record itself.
    EXPECT_EQ(GetClass("tfxcomponent"), &TFxComponent::StaticClass());
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
    // The same miss gives null from GetClass but raises from FindClass.
    EXPECT_THROW(FindClass("TNoSuchClass"), EClassNotFound);
    TFxForm Form(nullptr);
    TComponent *C = CreateComponent("TFxComponent", &Form);
    EXPECT_EQ(C->Owner(), &Form);
    EXPECT_TRUE(C->Is<TFxComponent>());
    EXPECT_FALSE(C->Is<TFxForm>());
    EXPECT_THROW(CreateComponent("TStringList", &Form), EComponentError);
    EXPECT_NE(TStringList::StaticClass().NewPersistent, nullptr);
    EXPECT_EQ(TStrings::StaticClass().NewPersistent, nullptr); // abstract
}

TEST(ClassRegistry, FindsAClassByNameBeforeItsRecordIsBuiltAndBuildsOnlyThatOne)
{
    // Registered at start-up, but no record built yet.
    EXPECT_EQ(ProbeABuilds, 0);
    EXPECT_EQ(ProbeBBuilds, 0);
    // This lowercase lookup is the first use of probe A, so it builds A's record and only that
    // record.
    const TClassInfo *A = GetClass("tlazyprobea");
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A, &TLazyProbeA::StaticClass());
    EXPECT_EQ(A->Name, "TLazyProbeA");
    EXPECT_EQ(A->Parent, &TComponent::StaticClass());
    EXPECT_NE(A->FindProperty("Name"), nullptr);
    // A second lookup in another case returns the same record without building it again, so the
    // count stays 1.
    EXPECT_EQ(GetClass("TLAZYPROBEA"), A);
    EXPECT_EQ(ProbeABuilds, 1);
    EXPECT_EQ(ProbeBBuilds, 0);
}

TEST(ClassRegistry, ATakenNameRaisesForAnotherClassOnly)
{
    // The same class again, by function or by record, is harmless.
    EXPECT_NO_THROW(RegisterClass<TFxComponent>());
    EXPECT_NO_THROW(RegisterClass(TFxComponent::StaticClass()));
    // Another class under that name, in any case, by function or by record.
    EXPECT_THROW(RegisterClass("tfxcomponent", &TWatcher::StaticClass), EFilerError);
    TClassInfo Impostor;
    Impostor.Name = "TFXComponent";
    EXPECT_THROW(RegisterClass(Impostor), EFilerError);
    // Unregistering the other record leaves the registered class.
    UnRegisterClass(Impostor);
    EXPECT_EQ(GetClass("TFxComponent"), &TFxComponent::StaticClass());

    // A class registered with its record: found, defended against another class, removed.
    TClassInfo Own;
    Own.Name = "TRecordOnly";
    // GetClass then returns this very stack object, so it is unregistered before it goes out of
    // scope.
    RegisterClass(Own);
    EXPECT_EQ(GetClass("trecordonly"), &Own);
    EXPECT_NO_THROW(RegisterClass(Own));
    EXPECT_THROW(RegisterClass("TRecordOnly", &TWatcher::StaticClass), EFilerError);
    UnRegisterClass(Own);
    EXPECT_EQ(GetClass("TRecordOnly"), nullptr);
}

TEST(Persistent, AssignBetweenUnrelatedClassesRaises)
{
    TFxFont Font;
    TStringList List;
    EXPECT_THROW(Font.Assign(&List), EConvertError);
    // The call is repeated inside a try to check the exact message, which names the source class
    // and then the target class.
    try {
        Font.Assign(&List);
    } catch (const EConvertError &E) {
        EXPECT_EQ(E.Message(), "Cannot assign a TStringList to a TFxFont");
    }
}

TEST(Collection, ItemsKnowTheirIndexAndLeaveOnDelete)
{
    TFxComponent C(nullptr);
    auto *A = static_cast<TFxItem *>(C.Items()->Add());
    auto *B = static_cast<TFxItem *>(C.Items()->Add());
    // Moving B to index 0 shifts A from 0 to 1.
    B->SetIndex(0);
    EXPECT_EQ(A->Index(), 1);
    EXPECT_EQ(B->Index(), 0);
    // Deleting an item removes it from its collection and renumbers the rest, so A goes back to 0.
    delete B;
    EXPECT_EQ(C.Items()->Count(), 1);
    EXPECT_EQ(A->Index(), 0);
    // With one item left, index 3 is out of range and raises EListError.
    EXPECT_THROW(C.Items()->Items(3), EListError);
}

TEST(List, IndexChecksAndMoves)
{
    int X = 1, Y = 2, Z = 3;
    TList L;
    L.Add(&X);
    L.Add(&Y);
    L.Add(&Z);
    // Moves X from the front to the end: [X,Y,Z] becomes [Y,Z,X].
    L.Move(0, 2);
    EXPECT_EQ(L[0], &Y);
    EXPECT_EQ(L[2], &X);
    // Remove returns the index where the pointer was found. The list is then [Z,X], so index 2 and
    // an insert at 5 are both out of range.
    EXPECT_EQ(L.Remove(&Y), 0);
    EXPECT_THROW(L.Items(2), EListError);
    EXPECT_THROW(L.Insert(5, &X), EListError);
}

TEST(Event, BoundToPublishedMethodKnowsItsName)
{
    TFxForm Form(nullptr);
    TFxComponent C(&Form);
    // Bound to a published form method, so Method() can give back its record and name for
    // streaming.
    C.OnClick = TNotifyEvent(&Form, &TFxForm::ButtonClick);
    ASSERT_NE(C.OnClick.Method(), nullptr);
    EXPECT_EQ(C.OnClick.Method()->Name, "ButtonClick");
    C.OnClick(&C);
    EXPECT_EQ(Form.Clicks, 1);
    EXPECT_EQ(Form.LastSender, &C);
    // A handler given in code runs but has no name to stream.
    int Calls = 0;
    // A lambda with no instance still runs when the event fires, but Method() gives null.
    C.OnClick = TNotifyEvent(nullptr, [&](TObject *) { ++Calls; });
    C.OnClick(&C);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(C.OnClick.Method(), nullptr);
}
