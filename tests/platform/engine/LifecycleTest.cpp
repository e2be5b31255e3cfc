/*
 * Pins down when a component's callbacks run and when destroyed objects go away. Recorder
 * components write their callbacks as "label:Callback" lines into the shared Journal, and the
 * tests compare those lines after stepping frames, often clearing the journal first to drop what
 * the set-up wrote. A recorder's act hook lets a test step in during a callback, to spawn, destroy
 * or throw. The first half covers waking, enabling, starting and updating; the second covers
 * Destroy, which waits for the end of the frame, and DestroyImmediate, which does not. Ref handles
 * show the release by reading null.
 */
#include "EngineTestSupport.h"

#include <stdexcept>

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;
using Lines = std::vector<std::string>;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentAndStartBeforeTheFirstUpdate) {
    GameObject* go = Make("go");
    go->AddComponent<Recorder>("r");
    EXPECT_EQ(Journal::lines(), (Lines{"r:Awake", "r:OnEnable"}));
    Frame(0.01f); // no fixed step yet
    EXPECT_EQ(Journal::lines(), (Lines{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, StartComesBeforeTheFirstFixedUpdate) {
    Make("go")->AddComponent<Recorder>("r");
    // Long enough for two fixed steps, so a Start that waited for the Update phase would come too
    // late.
    Frame(0.05f);
    EXPECT_EQ(Journal::IndexOf("r:Start"), 2);
    EXPECT_EQ(Journal::Count("r:FixedUpdate"), 2);
    EXPECT_LT(Journal::IndexOf("r:Start"), Journal::IndexOf("r:FixedUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivation) {
    GameObject* go = Make("go");
    go->SetActive(false);
    go->AddComponent<Recorder>("r");
    Frames(3, 0.004f); // short frames: no fixed step in this test
    EXPECT_TRUE(Journal::lines().empty());
    go->SetActive(true);
    EXPECT_EQ(Journal::lines(), (Lines{"r:Awake", "r:OnEnable"}));
    // The four short frames add up to 0.016 s, still less than a fixed step, so no FixedUpdate
    // line appears.
    Frame(0.004f);
    EXPECT_EQ(Journal::With("r:"), (Lines{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentWaitsForTheParent) {
    GameObject* parent = Make("parent");
    parent->SetActive(false);
    GameObject* child = Make("child", parent->transform());
    // The child's own flag stays true; only the state derived from its ancestors is off, and that
    // is what holds Awake back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(Journal::lines().empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(Journal::lines(), (Lines{"c:Awake", "c:OnEnable"}));
}

TEST_F(LifecycleTest, SetActiveTogglesOnEnableAndOnDisableDownTheTree) {
    GameObject* root = Make("root");
    GameObject* mid = Make("mid", root->transform());
    GameObject* leaf = Make("leaf", mid->transform());
    GameObject* off = Make("off", mid->transform());
    root->AddComponent<Recorder>("root");
    leaf->AddComponent<Recorder>("leaf");
    off->AddComponent<Recorder>("off");
    off->SetActive(false); // its own flag keeps it out whatever the parents do
    // Also removes the OnDisable line that off has just caused, so the lists below hold root and
    // leaf only.
    Journal::Clear();

    root->SetActive(false);
    // The parent is told before its descendants, and the change reaches leaf through mid, which
    // has no recorder itself.
    EXPECT_EQ(Journal::lines(), (Lines{"root:OnDisable", "leaf:OnDisable"}));
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    Journal::Clear();
    Frame();
    EXPECT_TRUE(Journal::lines().empty()) << "inactive objects get no frame callbacks";

    root->SetActive(true);
    EXPECT_EQ(Journal::lines(), (Lines{"root:OnEnable", "leaf:OnEnable"}));
    EXPECT_EQ(Journal::Count("leaf:Awake"), 0) << "Awake runs once";
    EXPECT_FALSE(off->activeInHierarchy());

    Journal::Clear();
    root->SetActive(true); // no change, no callbacks
    mid->SetActive(true);
    EXPECT_TRUE(Journal::lines().empty());
}

TEST_F(LifecycleTest, EnabledFlagGatesCallbacksAndStart) {
    auto* r = Make("go")->AddComponent<Recorder>("r");
    r->SetEnabled(false);
    // Enabling already happened inside AddComponent, so switching off is answered with OnDisable
    // even though no frame has run.
    EXPECT_EQ(Journal::lines(), (Lines{"r:Awake", "r:OnEnable", "r:OnDisable"}));
    EXPECT_FALSE(r->isActiveAndEnabled());
    Journal::Clear();
    Frames(2, 0.05f);
    EXPECT_TRUE(Journal::lines().empty()) << "no Start, no updates while disabled";

    // Start was not used up while the behaviour was disabled: it is still owed and comes in the
    // next frame, ahead of Update.
    r->SetEnabled(true);
    EXPECT_EQ(Journal::lines(), (Lines{"r:OnEnable"}));
    Journal::Clear();
    Frame(0.01f);
    EXPECT_EQ(Journal::lines(), (Lines{"r:Start", "r:Update", "r:LateUpdate"}));

    Journal::Clear();
    r->SetEnabled(false);
    r->SetEnabled(false);
    EXPECT_EQ(Journal::lines(), (Lines{"r:OnDisable"}));
}

TEST_F(LifecycleTest, BehaviourDisabledInAwakeNeverEnables) {
    struct SelfDisabling : Recorder {
        SelfDisabling() : Recorder("s") {}
        void Awake() override {
            // Writes the Awake line; without this call the override would keep it out of the
            // journal.
            Recorder::Awake();
            SetEnabled(false);
        }
    };
    auto* s = Make("go")->AddComponent<SelfDisabling>();
    // Neither OnEnable nor OnDisable appears: the flag is off before enabling is reached, so there
    // is nothing to undo.
    EXPECT_EQ(Journal::lines(), (Lines{"s:Awake"}));
    EXPECT_FALSE(s->enabled());
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    auto* spawner = Make("spawner")->AddComponent<Recorder>("a");
    bool spawned = false;
    spawner->act = [&](const std::string& cb) {
        // act is handed the callback's name, and spawned keeps a later Update from making a second
        // object.
        if (cb == "Update" && !spawned) {
            spawned = true;
            Make("new")->AddComponent<Recorder>("n");
        }
    };
    Frame(0.005f);
    // Awake and OnEnable run at once within the spawner's Update, but the new behaviour stays out
    // of the rest of this frame, LateUpdate included.
    EXPECT_EQ(Journal::With("n:"), (Lines{"n:Awake", "n:OnEnable"}));
    Frame(0.005f);
    EXPECT_EQ(Journal::With("n:"), (Lines{"n:Awake", "n:OnEnable", "n:Start", "n:Update", "n:LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringAFixedStepStartsAndUpdatesThatFrame) {
    bool spawned = false;
    Hook(engine::PlayerLoop::Phase::FixedUpdate, [&] {
        if (spawned) return;
        spawned = true;
        Make("new")->AddComponent<Recorder>("n");
    });
    Frame(0.02f);
    // Unlike a behaviour added in Update, this one is in time for the same frame's Start and
    // Update. It gets no FixedUpdate from the step that created it.
    EXPECT_EQ(Journal::With("n:"), (Lines{"n:Awake", "n:OnEnable", "n:Start", "n:Update", "n:LateUpdate"}));
}

TEST_F(LifecycleTest, UpdatesFollowRegistrationOrder) {
    // The labels are not in alphabetical order, so an update order sorted by name would fail here.
    for (const char* label : {"c", "a", "b"})
        Make(label)->AddComponent<Recorder>(label);
    Journal::Clear();
    Frame(0.01f);
    // "c:U" matches c:Update but not c:LateUpdate, so a sum of 3 means three Update calls in all.
    EXPECT_EQ(Journal::With("c:U").size() + Journal::With("a:U").size() + Journal::With("b:U").size(), 3u);
    EXPECT_LT(Journal::IndexOf("c:Update"), Journal::IndexOf("a:Update"));
    EXPECT_LT(Journal::IndexOf("a:Update"), Journal::IndexOf("b:Update"));
}

TEST_F(LifecycleTest, ExceptionInAwakeOrOnEnableIsLoggedAndTheComponentStays) {
    struct Failing : Recorder {
        void Awake() override { throw std::runtime_error("bad awake"); }
        void OnEnable() override { throw std::runtime_error("bad enable"); }
    };
    GameObject* go = Make("go");
    auto* f = go->AddComponent<Failing>();
    // A throwing Awake does not stop OnEnable from being called, and both errors arrive in call
    // order.
    EXPECT_EQ(errors_, (Lines{"bad awake", "bad enable"}));
    EXPECT_EQ(go->GetComponent<Failing>(), f);
    Frame();
    // The failed component still takes part in the loop. R is the label a Recorder has when none
    // is given.
    EXPECT_EQ(Journal::Count("R:Update"), 1);
}

TEST_F(LifecycleTest, ComponentQueriesFindOwnChildrenAndParents) {
    struct Marker : engine::Component {};
    GameObject* root = Make("root");
    GameObject* child = Make("child", root->transform());
    GameObject* grandchild = Make("grandchild", child->transform());
    auto* inChild = child->AddComponent<Marker>();
    auto* rec = grandchild->AddComponent<Recorder>();

    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), inChild);
    EXPECT_EQ(rec->GetComponentInParent<Marker>(), inChild);
    EXPECT_EQ(rec->GetComponent<engine::Transform>(), grandchild->transform());
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);

    // Queries skip inactive objects unless true is passed, whether they search down from root or
    // up from the recorder.
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inChild);
    EXPECT_EQ(rec->GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(rec->GetComponentInParent<Marker>(true), inChild);

    std::vector<engine::Component*> all;
    root->GetComponentsInChildren<engine::Component>(all, true);
    EXPECT_EQ(all.size(), 5u); // three transforms, the marker, the recorder
}

TEST_F(LifecycleTest, LayerAndTag) {
    GameObject* go = Make("go");
    EXPECT_EQ(go->tag(), "Untagged");
    go->SetTag("Player");
    EXPECT_TRUE(go->CompareTag("Player"));
    go->SetLayer(31);
    EXPECT_EQ(go->layer(), 31);
    // 31 is the highest layer accepted; 32 and -1 throw and leave the old layer in place.
    EXPECT_THROW(go->SetLayer(32), std::out_of_range);
    EXPECT_THROW(go->SetLayer(-1), std::out_of_range);
    EXPECT_EQ(go->layer(), 31);
}

// ---- deferred destroy ----

class DestroyTest : public EngineTest {};

TEST_F(DestroyTest, ObjectStaysAliveUntilTheEndOfTheFrameThenEveryRefReadsNull) {
    GameObject* root = Make("root");
    GameObject* child = Make("child", root->transform());
    auto* rec = child->AddComponent<Recorder>("c");
    Ref<GameObject> rootRef(root), childRef(child);
    Ref<Recorder> recRef(rec);
    Ref<engine::Transform> childTransform(child->transform());

    bool aliveAtEndOfFrame = false;
    Hook(engine::PlayerLoop::Phase::Update, [&] { Object::Destroy(rootRef.get()); });
    // This hook runs in the EndOfFrame phase and must still find the objects alive, so the release
    // has to come after it.
    Hook(engine::PlayerLoop::Phase::EndOfFrame,
         [&] { aliveAtEndOfFrame = rootRef && childRef && recRef && rootRef->IsDestroying(); });
    Frame();
    EXPECT_TRUE(aliveAtEndOfFrame);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef) << "destroying a parent releases its children";
    EXPECT_FALSE(recRef);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(rootRef, nullptr);
    EXPECT_EQ(engine::Scene::GetActive()->rootCount(), 0);
}

TEST_F(DestroyTest, EachBehaviourGetsOnDisableThenOnDestroy) {
    GameObject* root = Make("root");
    root->AddComponent<Recorder>("p");
    Make("child", root->transform())->AddComponent<Recorder>("c");
    Journal::Clear();
    // Queued before the frame begins, yet both objects live through that frame, so their
    // LateUpdate lines come ahead of OnDisable.
    Object::Destroy(root);
    EXPECT_TRUE(Journal::lines().empty()) << "nothing happens before the end of the frame";
    Frame(0.01f);
    for (const char* who : {"p", "c"}) {
        const std::string w = who;
        EXPECT_EQ(Journal::Count(w + ":OnDisable"), 1) << w;
        EXPECT_EQ(Journal::Count(w + ":OnDestroy"), 1) << w;
        EXPECT_LT(Journal::IndexOf(w + ":OnDisable"), Journal::IndexOf(w + ":OnDestroy")) << w;
        EXPECT_LT(Journal::IndexOf(w + ":LateUpdate"), Journal::IndexOf(w + ":OnDisable")) << w;
    }
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsGameObject) {
    GameObject* go = Make("go");
    auto* rec = go->AddComponent<Recorder>("r");
    Ref<Recorder> ref(rec);
    Object::Destroy(rec);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a component on its way out is not found";
    EXPECT_TRUE(ref);
    Frame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->components().size(), 1u);
    // The recorder is still started and updated in its last frame, although Destroy was called
    // before that frame.
    EXPECT_EQ(Journal::With("r:"), (Lines{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                                          "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(DestroyTest, NeverActivatedBehaviourGetsNoDestroyCallbacks) {
    GameObject* go = Make("go");
    go->SetActive(false);
    go->AddComponent<Recorder>("r");
    Object::Destroy(go);
    Frame();
    // Awake never ran, so there is nothing for OnDisable or OnDestroy to pair with.
    EXPECT_TRUE(Journal::lines().empty());
}

TEST_F(DestroyTest, DisabledBehaviourGetsOnlyOnDestroy) {
    auto* r = Make("go")->AddComponent<Recorder>("r");
    r->SetEnabled(false);
    Journal::Clear();
    Object::Destroy(r->gameObject());
    Frame();
    // OnDisable was already sent by SetEnabled and cleared from the journal; it must not be
    // repeated.
    EXPECT_EQ(Journal::lines(), (Lines{"r:OnDestroy"}));
}

TEST_F(DestroyTest, DestroyTwiceOrNullIsHarmless) {
    GameObject* go = Make("go");
    go->AddComponent<Recorder>("r");
    Object::Destroy(go);
    Object::Destroy(go);
    Object::Destroy(nullptr);
    Frame();
    EXPECT_EQ(Journal::Count("r:OnDestroy"), 1);
}

// One behaviour destroys another during its Update, before or after it in the update order, with
// the deferred or the immediate form.
struct CrossDestroyCase {
    const char* name;
    bool victimFirst;
    bool immediate;
    // With deferred destruction this is 1 in either order; with the immediate form it is 1 only if
    // the victim updates before the killer, else 0.
    int victimUpdatesInThatFrame;
};

class DestroyDuringUpdate : public DestroyTest, public ::testing::WithParamInterface<CrossDestroyCase> {};

TEST_P(DestroyDuringUpdate, IsSafeAndStopsTheVictim) {
    const CrossDestroyCase& c = GetParam();
    Recorder* victim = nullptr;
    Recorder* killer = nullptr;
    auto makeVictim = [&] { victim = Make("victim")->AddComponent<Recorder>("v"); };
    auto makeKiller = [&] { killer = Make("killer")->AddComponent<Recorder>("k"); };
    // Update order follows creation order, so this decides whether the victim has had its Update
    // by the time the killer acts.
    if (c.victimFirst) {
        makeVictim();
        makeKiller();
    } else {
        makeKiller();
        makeVictim();
    }
    Ref<Recorder> victimRef(victim);
    Frame(0.01f); // both started
    Journal::Clear();
    killer->act = [&](const std::string& cb) {
        // The reference reads null once the victim is released, which stops the killer from acting
        // again in the later frame.
        if (cb != "Update" || !victimRef) return;
        if (c.immediate) {
            Object::DestroyImmediate(victimRef->gameObject());
        } else {
            Object::Destroy(victimRef->gameObject());
        }
    };
    Frame(0.01f);
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(Journal::Count("v:Update"), c.victimUpdatesInThatFrame);
    EXPECT_EQ(Journal::Count("v:OnDestroy"), 1);
    Journal::Clear();
    Frame(0.01f);
    EXPECT_EQ(Journal::With("v:"), Lines{});
    // Removing the victim, even in the middle of the update pass, must not cost the killer its
    // place in the loop.
    EXPECT_EQ(Journal::Count("k:Update"), 1);
    EXPECT_TRUE(errors_.empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, DestroyDuringUpdate,
                         ::testing::Values(CrossDestroyCase{"deferredVictimAfter", false, false, 1},
                                           CrossDestroyCase{"deferredVictimBefore", true, false, 1},
                                           CrossDestroyCase{"immediateVictimAfter", false, true, 0},
                                           CrossDestroyCase{"immediateVictimBefore", true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyTest, ObjectDestroyedFromOnDestroyIsReleasedTheSameFrame) {
    GameObject* other = Make("other");
    Ref<GameObject> otherRef(other);
    auto* r = Make("go")->AddComponent<Recorder>("r");
    r->act = [&](const std::string& cb) {
        // This runs while the end-of-frame release is under way, so the queue grows during its own
        // processing and the new entry must still be handled.
        if (cb == "OnDestroy") Object::Destroy(otherRef.get());
    };
    Object::Destroy(r->gameObject());
    Frame();
    EXPECT_FALSE(otherRef);
}

TEST_F(DestroyTest, ExceptionInOnDestroyIsLoggedAndTheLoopCarriesOn) {
    auto* a = Make("a")->AddComponent<Recorder>("a");
    a->act = [](const std::string& cb) {
        if (cb == "OnDisable" || cb == "OnDestroy") throw std::runtime_error("failed in " + cb);
    };
    Ref<GameObject> b(Make("b"));
    Object::Destroy(a->gameObject());
    Object::Destroy(b.get());
    Frame();
    // A throw from OnDisable does not skip OnDestroy; each failure is logged on its own.
    EXPECT_EQ(errors_, (Lines{"failed in OnDisable", "failed in OnDestroy"}));
    EXPECT_FALSE(b) << "the rest of the queue is still released";
    // The errors must not leave the loop marked as inside a frame; the next Frame() then brings
    // the count to 2.
    EXPECT_FALSE(engine::PlayerLoop::InFrame());
    Frame();
    EXPECT_EQ(engine::Time::frameCount(), 2);
}

TEST_F(DestroyTest, UnloadedSceneReleasesItsObjectsAtTheEndOfTheFrame) {
    engine::Scene* launch = engine::Scene::Create("Launch");
    engine::Scene* level = engine::Scene::Create("Level");
    // The first scene created becomes the active one without a SetActive call.
    EXPECT_EQ(engine::Scene::GetActive(), launch);
    engine::Scene::SetActive(level);
    Ref<GameObject> inLevel(GameObject::Create("track"));
    Ref<GameObject> inLaunch(GameObject::Create("ui", launch));
    EXPECT_EQ(inLevel->scene(), level);
    EXPECT_EQ(launch->Find("ui"), inLaunch.get());

    engine::Scene::Unload(level);
    EXPECT_EQ(engine::Scene::GetActive(), launch);
    // The scene can no longer be found by name right away, while its objects stay alive until the
    // frame ends.
    EXPECT_EQ(engine::Scene::GetByName("Level"), nullptr);
    EXPECT_TRUE(inLevel);
    Frame();
    EXPECT_FALSE(inLevel);
    EXPECT_TRUE(inLaunch);
    EXPECT_EQ(engine::Scene::sceneCount(), 1);
}

TEST_F(DestroyTest, RuntimeResetReleasesEverything) {
    Ref<GameObject> go(Make("go"));
    go->AddComponent<Recorder>("r");
    engine::Runtime::Reset();
    EXPECT_FALSE(go);
    EXPECT_EQ(engine::Scene::sceneCount(), 0);
    // Reset releases at once without running a frame, so no Start or Update line stands between
    // OnEnable and OnDisable.
    EXPECT_EQ(Journal::With("r:"), (Lines{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(DestroyTest, RefCopiesAndMovesAllReadNullAfterRelease) {
    GameObject* go = Make("go");
    Ref<GameObject> a(go);
    Ref<GameObject> b = a;
    Ref<GameObject> c;
    c = b;
    Ref<GameObject> d(std::move(b));
    Ref<Object> base = a;
    EXPECT_EQ(d, go);
    Object::DestroyImmediate(go);
    // b is left out because it was moved from; c was copy-assigned and d move-constructed, and
    // both must read null just like a.
    for (const Ref<GameObject>* r : {&a, &c, &d})
        EXPECT_EQ(r->get(), nullptr);
    EXPECT_FALSE(base);
}

} // namespace
} // namespace enginetest
