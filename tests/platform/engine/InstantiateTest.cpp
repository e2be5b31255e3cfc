/*
 * Checks what GameObject::Instantiate copies and when the copy wakes up. The fixture builds a
 * small gun whose Launcher holds references into its own tree and one to an object outside it; a
 * test then clones the gun and compares the two trees. References listed in Visit must point at
 * the copied objects before the clone's callbacks run, while the original stays as it was. Further
 * tests clone under a parent, with parts switched off, queued for destruction or impossible to
 * copy, and with a copy that throws half-way.
 */
#include "EngineTestSupport.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Transform.h"

#include <stdexcept>

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

// A component that points at other objects, with its references listed for the visitors.
class Launcher : public engine::Behaviour {
public:
    Ref<Transform> muzzle;   // inside the tree
    Ref<Transform> world;    // outside the tree
    Ref<GameObject> barrel;  // inside, as a GameObject
    Ref<Recorder> sound;     // inside, as a component
    Ref<Transform> unlisted; // inside, but not listed: copied as it is
    int shots = 3;

    bool muzzleInOwnTreeAtAwake = false;
    bool muzzleInOwnTreeAtEnable = false;

    void Visit(engine::FieldVisitor& v) override {
        v.Field("muzzle", muzzle);
        v.Field("world", world);
        v.Field("barrel", barrel);
        v.Field("sound", sound);
        v.Field("shots", shots);
    }
    void Awake() override { muzzleInOwnTreeAtAwake = InOwnTree(); }
    void OnEnable() override { muzzleInOwnTreeAtEnable = InOwnTree(); }

private:
    bool InOwnTree() const { return muzzle && muzzle->IsChildOf(transform()); }
};

class InstantiateTest : public EngineTest {
protected:
    // gun
    //   barrel (Recorder "sound")
    //     muzzle
    //   scope (inactive)
    GameObject* BuildGun() {
        world = Make("world")->transform();
        gun = Make("gun");
        gun->SetTag("Weapon");
        gun->SetLayer(8);
        // The positions expected by the tests follow from this: barrel sits 1 further along z and
        // muzzle adds no offset, so muzzle is at (1, 2, 4).
        gun->transform()->SetPosition({1, 2, 3});
        GameObject* barrel = Make("barrel", gun->transform());
        barrel->transform()->SetLocalPosition({0, 0, 1});
        sound = barrel->AddComponent<Recorder>("sound");
        muzzle = Make("muzzle", barrel->transform())->transform();
        Make("scope", gun->transform())->SetActive(false);
        // The launcher wakes inside AddComponent, while muzzle is still null, so the original's
        // two flags are false. A clone can only show true through its own callbacks.
        launcher = gun->AddComponent<Launcher>();
        launcher->muzzle = muzzle;
        launcher->world = world;
        launcher->barrel = barrel;
        launcher->sound = sound;
        launcher->unlisted = muzzle;
        // Differs from the default of 3, so a launcher built anew instead of copied would be
        // noticed.
        launcher->shots = 7;
        return gun;
    }

    Transform* world = nullptr;
    GameObject* gun = nullptr;
    Transform* muzzle = nullptr;
    Recorder* sound = nullptr;
    Launcher* launcher = nullptr;
};

TEST_F(InstantiateTest, ClonesTheTreeAndPointsInsideReferencesAtTheCopies) {
    BuildGun();
    GameObject* copy = GameObject::Instantiate(*gun);

    ASSERT_NE(copy, gun);
    EXPECT_EQ(copy->name(), "gun");
    EXPECT_EQ(copy->tag(), "Weapon");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(Near(copy->transform()->position(), {1, 2, 3}));
    Transform* copyMuzzle = copy->transform()->Find("barrel/muzzle");
    ASSERT_NE(copyMuzzle, nullptr);
    ASSERT_NE(copyMuzzle, muzzle);
    EXPECT_TRUE(Near(copyMuzzle->position(), {1, 2, 4}));
    EXPECT_FALSE(copy->transform()->Find("scope")->gameObject()->activeSelf());

    auto* cl = copy->GetComponent<Launcher>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->muzzle, copyMuzzle);
    EXPECT_EQ(cl->world, world) << "a reference outside the tree stays";
    EXPECT_EQ(cl->barrel, copyMuzzle->parent()->gameObject());
    EXPECT_EQ(cl->sound, copyMuzzle->parent()->GetComponent<Recorder>());
    EXPECT_NE(cl->sound, sound);
    EXPECT_EQ(cl->unlisted, muzzle) << "only listed fields are remapped";
    EXPECT_EQ(cl->shots, 7);

    // The original is untouched.
    EXPECT_EQ(launcher->muzzle, muzzle);
    EXPECT_EQ(launcher->sound, sound);
}

TEST_F(InstantiateTest, CloneWakesOnlyAfterItsReferencesAreRemapped) {
    BuildGun();
    Journal::Clear();
    GameObject* copy = GameObject::Instantiate(*gun);
    auto* cl = copy->GetComponent<Launcher>();
    EXPECT_TRUE(cl->muzzleInOwnTreeAtAwake);
    EXPECT_TRUE(cl->muzzleInOwnTreeAtEnable);
    EXPECT_TRUE(cl->isActiveAndEnabled());
    // Launcher writes nothing to the journal, so only the cloned barrel's recorder shows up.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"sound:Awake", "sound:OnEnable"}));
}

TEST_F(InstantiateTest, CloneKeepsEnabledAndActiveFlags) {
    BuildGun();
    sound->SetEnabled(false);
    gun->SetActive(false);
    Journal::Clear();
    GameObject* copy = GameObject::Instantiate(*gun);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Journal::lines().empty()) << "an inactive clone does not wake";
    copy->SetActive(true);
    auto* copySound = copy->transform()->Find("barrel")->GetComponent<Recorder>();
    EXPECT_FALSE(copySound->enabled());
    // Activation wakes the clone, but its recorder is disabled, so Awake runs without OnEnable.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"sound:Awake"}));
}

TEST_F(InstantiateTest, UnderAParentTheCloneKeepsItsLocalPose) {
    BuildGun();
    Transform* rack = Make("rack")->transform();
    rack->SetPosition({0, 10, 0});
    GameObject* copy = GameObject::Instantiate(*gun, rack);
    EXPECT_EQ(copy->transform()->parent(), rack);
    // The local position (1, 2, 3) is kept and the rack adds (0, 10, 0), giving (1, 12, 3);
    // keeping the world pose would have given (1, 2, 3).
    EXPECT_TRUE(Near(copy->transform()->position(), {1, 12, 3}));
    EXPECT_EQ(copy->GetComponent<Launcher>()->muzzle, copy->transform()->Find("barrel/muzzle"));
}

TEST_F(InstantiateTest, CloningUnderTheOriginalItselfCopiesTheTreeAsItWas) {
    BuildGun();
    // This is 2, barrel and scope. The gun ends with 3 children and its copy with 2; a copy
    // attached before the children were walked could meet itself among them.
    const int childrenBefore = gun->transform()->childCount();
    GameObject* copy = GameObject::Instantiate(*gun, gun->transform());
    EXPECT_EQ(gun->transform()->childCount(), childrenBefore + 1);
    EXPECT_EQ(copy->transform()->childCount(), childrenBefore) << "the copy does not contain itself";
    EXPECT_EQ(copy->GetComponent<Launcher>()->muzzle, copy->transform()->Find("barrel/muzzle"));

    // A deeper case: barrel is cloned under its own child, so the new parent is itself part of the
    // tree being copied. The one child counted below is the copied muzzle.
    GameObject* again = GameObject::Instantiate(*muzzle->parent()->gameObject(), muzzle);
    EXPECT_EQ(again->transform()->parent(), muzzle);
    EXPECT_EQ(again->transform()->childCount(), 1);
}

TEST_F(InstantiateTest, ClonedBehavioursRunInTheLoop) {
    BuildGun();
    GameObject::Instantiate(*gun);
    Journal::Clear();
    Frame(0.01f);
    EXPECT_EQ(Journal::Count("sound:Start"), 2);
    EXPECT_EQ(Journal::Count("sound:Update"), 2);
}

TEST_F(InstantiateTest, NonCopyableComponentsAreLeftOut) {
    // The deleted copy constructor makes this component impossible to clone; the rest of the gun
    // must still be copied.
    struct Unique : engine::Component {
        Unique() = default;
        Unique(const Unique&) = delete;
    };
    BuildGun();
    gun->AddComponent<Unique>();
    GameObject* copy = GameObject::Instantiate(*gun);
    EXPECT_EQ(copy->GetComponent<Unique>(), nullptr);
    EXPECT_NE(copy->GetComponent<Launcher>(), nullptr);
}

TEST_F(InstantiateTest, ComponentsAndChildrenOnTheirWayOutAreNotCopied) {
    BuildGun();
    // Destroy is deferred, so sound and scope still exist when the gun is cloned; the clone has to
    // leave them out although they are not yet released.
    engine::Object::Destroy(sound);
    engine::Object::Destroy(gun->transform()->Find("scope")->gameObject());
    GameObject* copy = GameObject::Instantiate(*gun);
    // Of barrel and scope just barrel is left. The search below passes true to include inactive
    // objects, so a null result means no Recorder was copied at all.
    EXPECT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(copy->GetComponentInChildren<Recorder>(true), nullptr);
}

// Counts its objects, so a test sees copies that were never deleted.
struct CountedBehaviour : engine::Behaviour {
    static inline int alive = 0;
    CountedBehaviour() { ++alive; }
    // Copies count too, or the destructor would take off more than was added.
    CountedBehaviour(const CountedBehaviour& other) : Behaviour(other) { ++alive; }
    ~CountedBehaviour() override { --alive; }
};
struct FailsToCopy : engine::Component {
    FailsToCopy() = default;
    // The base part is built before the throw, so the copy fails half-way and the FailsToCopy
    // destructor does not run for it.
    FailsToCopy(const FailsToCopy& other) : Component(other) { throw std::runtime_error("no copy"); }
};

// A component whose copy fails part-way through a clone: the partial copy and the subtree built
// so far are deleted, the original tree is untouched and the scene gains nothing.
TEST_F(InstantiateTest, ACloneThatFailsPartWayLeavesNothingBehind) {
    // root (Counted)
    //   arm (Counted)
    //     hand (FailsToCopy)
    GameObject* root = Make("root");
    root->AddComponent<CountedBehaviour>();
    GameObject* arm = Make("arm", root->transform());
    arm->AddComponent<CountedBehaviour>();
    Make("hand", arm->transform())->AddComponent<FailsToCopy>();
    const int roots = root->scene()->rootCount();

    EXPECT_THROW(GameObject::Instantiate(*root), std::runtime_error);
    // These are the two originals. Copies of root or arm made before hand threw would push the
    // number up if they leaked.
    EXPECT_EQ(CountedBehaviour::alive, 2);
    EXPECT_EQ(root->scene()->rootCount(), roots);
    EXPECT_EQ(root->transform()->childCount(), 1);
    // The same with a parent given: root must not keep a half-built arm as a second child.
    EXPECT_THROW(GameObject::Instantiate(*arm, root->transform()), std::runtime_error);
    EXPECT_EQ(CountedBehaviour::alive, 2);
    EXPECT_EQ(root->transform()->childCount(), 1);
    Frame(); // the loop runs on without the deleted copies
}

} // namespace
} // namespace enginetest
