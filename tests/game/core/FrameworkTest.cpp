/*
 * Tests the framework's late and fixed update sets, its component handles and its activity and
 * quitting flags. Probe entities are registered through static calls, then whole frames are run;
 * each probe stores the times it was given and writes its name to a shared journal, which shows
 * who was called and in what order. The framework keeps plain pointers to the probes, so the
 * fixture owns them and lets them go only after the base teardown. Tests that compare the journal
 * clear it just before the frame they measure.
 */
#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "tests/game/core/GameCoreFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Game::Framework;
using GameTest::journal;

namespace {

// An entity that writes its late and fixed calls, with the times it got, into the journal.
class ProbeEntity final : public Game::IFrameworkEntity {
public:
    explicit ProbeEntity(std::string entityName) : name(std::move(entityName)) {}

    std::string name;
    std::function<void(ProbeEntity&)> onLate;
    std::vector<std::pair<float, float>> lateTimes;
    std::vector<std::pair<float, float>> fixedTimes;

    const std::string& FrameworkEntityName() const override { return name; }
    // The hook runs last, so a probe that removes itself or others from inside it has already
    // recorded its own call.
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override {
        lateTimes.emplace_back(elapseSeconds, realElapseSeconds);
        journal.push_back(name + ".late");
        if (onLate) onLate(*this);
    }
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override {
        fixedTimes.emplace_back(elapseSeconds, realElapseSeconds);
        journal.push_back(name + ".fixed");
    }
};

class FrameworkTest : public GameTest::GameCoreFixture {
protected:
    // Leave the sets before the probes go: the framework keeps plain pointers.
    void TearDown() override {
        GameCoreFixture::TearDown();
        probes.clear();
    }
    ProbeEntity* MakeEntity(const char* name) { return &probes.emplace_back(name); }

    // A deque, because emplace_back leaves existing elements where they are; a vector could move
    // them as it grows and invalidate the pointers handed to the framework.
    std::deque<ProbeEntity> probes;
};

// One row per update set, so a single test body can check both. Add and remove are static and fit
// plain function pointers, while the count is a member function and needs a framework instance to
// be called on.
struct SetKind {
    const char* name;
    void (*add)(Game::IFrameworkEntity*);
    void (*remove)(Game::IFrameworkEntity*);
    int (Framework::*count)() const;
    // Both messages contain the entity's name, so the expected texts hold only for a probe called
    // Car01.
    const char* duplicateMessage;
    const char* absentMessage;
};

const std::vector<SetKind> kSets = {
    {"late", &Framework::AddLateUpdateEntity, &Framework::RemoveLateUpdateEntity,
     &Framework::LateUpdateEntityCount, "重复添加entityCar01 到late update列表",
     "移除不在late update列表中的entityCar01"},
    {"fixed", &Framework::AddFixedUpdateEntity, &Framework::RemoveFixedUpdateEntity,
     &Framework::FixedUpdateEntityCount, "重复添加entityCar01 到fixed update列表",
     "移除不在fixed update列表中的entityCar01"},
};

// Returns the text of the logic_error thrown by the call. If nothing is thrown, the placeholder
// matches no expected message, so the comparison fails and says why; an exception of another type
// passes through and fails the test.
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST_F(FrameworkTest, SetsRejectDoubleAddsAndAbsentRemovalsWithTheEntityNameAndIgnoreNull) {
    for (const SetKind& set : kSets) {
        SCOPED_TRACE(set.name);
        ProbeEntity* car = MakeEntity("Car01");
        set.add(car);
        EXPECT_EQ(MessageOf([&] { set.add(car); }), set.duplicateMessage);
        EXPECT_EQ((framework->*set.count)(), 1); // the rejected add changed nothing
        set.remove(car);
        EXPECT_EQ((framework->*set.count)(), 0);
        EXPECT_EQ(MessageOf([&] { set.remove(car); }), set.absentMessage);
        set.add(nullptr);
        set.remove(nullptr);
        EXPECT_EQ((framework->*set.count)(), 0);
    }
}

TEST_F(FrameworkTest, LatePassCallsEveryMemberOncePerFrameWithTheFrameTimes) {
    ProbeEntity* car = MakeEntity("Car01");
    ProbeEntity* camera = MakeEntity("LevelCamera");
    Framework::AddLateUpdateEntity(car);
    Framework::AddLateUpdateEntity(camera);
    // At half scale a 0.1 s frame is 0.05 s of game time, so the two arguments differ and swapping
    // them would be noticed.
    engine::Time::SetTimeScale(0.5f);
    journal.clear();
    engine::PlayerLoop::RunFrame(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Car01.late", "LevelCamera.late"}));
    ASSERT_EQ(car->lateTimes.size(), 1u);
    EXPECT_FLOAT_EQ(car->lateTimes[0].first, 0.05f);
    EXPECT_FLOAT_EQ(car->lateTimes[0].second, 0.1f);
    EXPECT_TRUE(car->fixedTimes.empty()); // not in the fixed set
}

TEST_F(FrameworkTest, FixedPassRunsOncePerPhysicsStepWithTheStepTimes) {
    struct Case {
        float timeScale;
        int frames;
        float frameTime;
        int expectedSteps;
        float expectedRealStep;
    };
    // Steps are counted in scaled time. At scale 0.5, four 0.02 s frames give 0.04 s of game time,
    // hence two 0.02 s steps, each covering 0.02 / 0.5 = 0.04 s of real time. At scale 0 no game
    // time passes, so there is no step and the real step time in that row is never compared.
    const std::vector<Case> cases = {
        {1.0f, 5, 0.02f, 5, 0.02f},
        {0.5f, 4, 0.02f, 2, 0.04f},
        {0.0f, 5, 0.02f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        // Each row starts on a rebuilt fixture with no probes from the row before. The calls stay
        // paired: this TearDown closes the previous SetUp, and gtest's own TearDown closes the
        // last one.
        TearDown();
        SetUp();
        ProbeEntity* car = MakeEntity("Car01");
        Framework::AddFixedUpdateEntity(car);
        engine::Time::SetTimeScale(c.timeScale);
        engine::PlayerLoop::RunFrames(c.frames, c.frameTime);
        // The count is checked first because the loop below would pass without checking anything
        // if no step had run.
        ASSERT_EQ(static_cast<int>(car->fixedTimes.size()), c.expectedSteps);
        for (const auto& [step, realStep] : car->fixedTimes) {
            EXPECT_FLOAT_EQ(step, 0.02f);
            EXPECT_FLOAT_EQ(realStep, c.expectedRealStep);
        }
        EXPECT_TRUE(car->lateTimes.empty());
    }
}

TEST_F(FrameworkTest, AnEntityLeavingTheSetDuringThePassIsSafeAndTheOthersStillRun) {
    ProbeEntity* car = MakeEntity("Car01");
    ProbeEntity* pointer = MakeEntity("Pointer3D");
    ProbeEntity* camera = MakeEntity("LevelCamera");
    // The order matters: the car must be called before the pointer for its hook to remove an
    // entity that the pass has not reached yet.
    for (ProbeEntity* e : {car, pointer, camera})
        Framework::AddLateUpdateEntity(e);
    car->onLate = [&](ProbeEntity&) {
        Framework::RemoveLateUpdateEntity(pointer); // later in the walk: not called this frame
        Framework::RemoveLateUpdateEntity(car);     // itself
    };
    journal.clear();
    RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Car01.late", "LevelCamera.late"}));
    EXPECT_EQ(framework->LateUpdateEntityCount(), 1);
    EXPECT_TRUE(framework->ContainsLateUpdateEntity(camera));
    // Without the hook, a call that still reached the car would show up only as an extra journal
    // entry, not as an exception for removing an absent entity.
    car->onLate = nullptr;
    journal.clear();
    RunFrame();
    EXPECT_EQ(journal, std::vector<std::string>{"LevelCamera.late"});
}

TEST_F(FrameworkTest, ComponentHandlesAreFetchedWhenTheFrameworkStarts) {
    auto* events = frameworkObject->AddComponent<fw::EventComponent>();
    EXPECT_EQ(Framework::EventComponent(), nullptr); // not started yet
    RunFrame();
    EXPECT_EQ(Framework::EventComponent(), events);
    // The framework has no component of these roles yet.
    EXPECT_EQ(Framework::BaseComponent(), nullptr);
    EXPECT_EQ(Framework::SceneComponent(), nullptr);
    EXPECT_EQ(Framework::ResourceComponent(), nullptr);
    EXPECT_EQ(Framework::SoundComponent(), nullptr);
    EXPECT_EQ(Framework::EntityComponent(), nullptr);
    EXPECT_EQ(Framework::UiComponent(), nullptr);
    EXPECT_EQ(Framework::ProcedureComponent(), nullptr);
    // Destroy takes effect during the frame that follows, so the handle is read after running one.
    engine::Object::Destroy(frameworkObject);
    RunFrame();
    EXPECT_EQ(Framework::EventComponent(), nullptr); // never dangles
}

// The framework's components may sit on other objects of the launch scene and go first when it
// is torn down: a handle must not outlive its component.
TEST_F(FrameworkTest, AHandleReadsNullOnceItsComponentIsGoneWhileTheFrameworkLives) {
    engine::GameObject* eventObject = engine::GameObject::Create("Event", launch);
    auto* events = eventObject->AddComponent<fw::EventComponent>();
    RunFrame();
    ASSERT_EQ(Framework::EventComponent(), events);
    // Immediate destruction needs no frame, so the handle is read before the framework gets
    // another update in which it could refresh it.
    engine::Object::DestroyImmediate(eventObject);
    EXPECT_EQ(Framework::EventComponent(), nullptr);
    EXPECT_TRUE(Framework::FrameworkActiviting());
}

TEST_F(FrameworkTest, ActivityFollowsTheObjectAndQuittingIsSetOnQuit) {
    EXPECT_TRUE(Framework::FrameworkActiviting());
    EXPECT_EQ(Framework::Instance(), framework);
    EXPECT_FALSE(Framework::IsApplicationQuitting());
    engine::Application::NotifyQuitting();
    EXPECT_TRUE(Framework::IsApplicationQuitting());
    engine::Object::Destroy(frameworkObject);
    RunFrame();
    EXPECT_FALSE(Framework::FrameworkActiviting());
    EXPECT_TRUE(Framework::IsApplicationQuitting()); // stays set for the rest of the run
}

TEST_F(FrameworkTest, WithoutAFrameworkTheSetCallsDoNothing) {
    ProbeEntity* car = MakeEntity("Car01");
    // The framework has to be gone before the calls below. With one alive, the second call would
    // throw, since the car was never added to the fixed set.
    engine::Object::DestroyImmediate(frameworkObject);
    Framework::AddLateUpdateEntity(car);
    Framework::RemoveFixedUpdateEntity(car);
    EXPECT_EQ(Framework::Instance(), nullptr);
}

} // namespace
