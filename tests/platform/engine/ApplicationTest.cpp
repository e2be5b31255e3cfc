/*
 * Checks the process-wide state behind Application: focus, the quit request and its notice, the
 * data folder and the device id. Recorder components write their callbacks to the Journal as
 * name:Callback lines, and logged exceptions end up in errors_, so a test builds objects, clears
 * the Journal, changes the state and compares what was written. That state is static and outlives
 * a single test body, and Runtime::Reset stands for the start of a new run. The later fixtures
 * build on each other: a scratch folder with guarded environment variables first, then files
 * holding machine ids inside that folder.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Application.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace enginetest {
namespace {

using engine::Application;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

class ApplicationTest : public EngineTest {};

TEST_F(ApplicationTest, FocusChangesReachActiveEnabledBehavioursOnly) {
    Make("a")->AddComponent<Recorder>("a");
    Make("disabled")->AddComponent<Recorder>("d")->SetEnabled(false);
    engine::GameObject* off = Make("off");
    off->AddComponent<Recorder>("off");
    off->SetActive(false);
    // The parent carries no recorder, so a line from c shows that the notice also reaches
    // behaviours on child objects.
    Make("child", Make("parent")->transform())->AddComponent<Recorder>("c");
    Journal::Clear();

    EXPECT_TRUE(Application::isFocused());
    Application::SetFocus(true);
    EXPECT_TRUE(Journal::lines().empty()) << "no change, no message";
    Application::SetFocus(false);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_EQ(Journal::lines(), (Lines{"a:Focus(false)", "c:Focus(false)"}));
    // A repeated loss adds no lines. The journal therefore holds two pairs, not three, after focus
    // returns.
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_EQ(Journal::lines(),
              (Lines{"a:Focus(false)", "c:Focus(false)", "a:Focus(true)", "c:Focus(true)"}));
}

TEST_F(ApplicationTest, FocusReachesEveryLoadedScene) {
    // The two objects sit in different scenes, and the expected lines follow the order in which
    // the scenes were created.
    engine::GameObject::Create("ui", engine::Scene::Create("Launch"))->AddComponent<Recorder>("launch");
    engine::GameObject::Create("car", engine::Scene::Create("Level"))->AddComponent<Recorder>("level");
    Journal::Clear();
    Application::SetFocus(false);
    EXPECT_EQ(Journal::lines(), (Lines{"launch:Focus(false)", "level:Focus(false)"}));
}

// The first receiver destroys the second and then throws, all inside one focus notice. The walk
// must skip the destroyed behaviour, log the exception and still reach c.
TEST_F(ApplicationTest, FocusCallbackMayThrowOrDestroyOthers) {
    auto* a = Make("a")->AddComponent<Recorder>("a");
    engine::Ref<Recorder> b(Make("b")->AddComponent<Recorder>("b"));
    Make("c")->AddComponent<Recorder>("c");
    a->act = [&](const std::string& cb) {
        // The hook runs for other callbacks too, such as OnDestroy. Without this filter it would
        // use b when b is already destroyed, or when the captured local no longer exists.
        if (cb != "Focus(false)") return;
        engine::Object::DestroyImmediate(b->gameObject());
        throw std::runtime_error("focus handler failed");
    };
    Journal::Clear();
    Application::SetFocus(false);
    EXPECT_EQ(errors_, (Lines{"focus handler failed"}));
    EXPECT_EQ(Journal::With("c:"), (Lines{"c:Focus(false)"}));
    EXPECT_EQ(Journal::Count("b:Focus(false)"), 0);
}

TEST_F(ApplicationTest, QuitOnlyRequestsAndTheLoopKeepsRunning) {
    Make("a")->AddComponent<Recorder>("a");
    EXPECT_FALSE(Application::isQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_FALSE(Application::isQuitting());
    Journal::Clear();
    // A requested quit stops nothing by itself: the next frame still runs Update, and behaviours
    // hear no Quit until NotifyQuitting is called.
    Frame();
    EXPECT_EQ(Journal::Count("a:Update"), 1);
    EXPECT_EQ(Journal::Count("a:Quit"), 0);
}

TEST_F(ApplicationTest, QuittingNoticeComesOnceBeforeTheTeardown) {
    Make("a")->AddComponent<Recorder>("a");
    // Unlike a focus change, the quit notice also reaches disabled behaviours. An inactive object,
    // such as off below, is left out of both.
    Make("d")->AddComponent<Recorder>("d")->SetEnabled(false);
    engine::GameObject* off = Make("off");
    off->AddComponent<Recorder>("off");
    off->SetActive(false);
    // Sampled inside OnDestroy because Reset clears the quitting flag before it returns, so
    // reading it afterwards could not show what the teardown saw.
    bool quittingDuringDestroy = false;
    Make("q")->AddComponent<Recorder>("q")->act = [&](const std::string& cb) {
        if (cb == "OnDestroy") quittingDuringDestroy = Application::isQuitting();
    };
    Journal::Clear();

    // The runner's shutdown: stop running frames, notify, tear down.
    Application::Quit();
    Application::NotifyQuitting();
    EXPECT_TRUE(Application::isQuitting());
    // The second call must add nothing, which is why the list below holds one Quit per behaviour.
    Application::NotifyQuitting();
    EXPECT_EQ(Journal::lines(), (Lines{"a:Quit", "d:Quit", "q:Quit"}))
        << "every behaviour on an active object, once";
    engine::Runtime::Reset();
    EXPECT_TRUE(quittingDuringDestroy);
    EXPECT_LT(Journal::IndexOf("a:Quit"), Journal::IndexOf("a:OnDisable"));
    EXPECT_LT(Journal::IndexOf("a:OnDisable"), Journal::IndexOf("a:OnDestroy"));

    EXPECT_FALSE(Application::isQuitting()) << "the reset starts the next run clean";
    EXPECT_FALSE(Application::isQuitRequested());
    EXPECT_TRUE(Application::isFocused());
}

// Trace of the errors: losing focus calls first, skips the removed second and makes the third
// listener throw. Regaining focus makes the third throw again, which gives two errors. The quit
// listener runs once for two notices.
TEST_F(ApplicationTest, ListenersHearFocusChangesAndTheQuitAfterTheBehaviours) {
    std::vector<std::string> heard;
    // Captured by reference, so the first listener reads the id assigned further down and not this
    // initial 0.
    int second = 0;
    const int first = Application::AddFocusListener([&](bool focused) {
        heard.push_back(focused ? "first: focus" : "first: lost");
        // Removing a later listener during the walk: it is not called any more.
        Application::RemoveFocusListener(second);
    });
    second = Application::AddFocusListener([&](bool) { heard.push_back("second"); });
    // A null listener is refused with id 0 instead of being stored and called later.
    EXPECT_EQ(Application::AddFocusListener(nullptr), 0);
    Application::AddFocusListener([](bool) { throw std::runtime_error("listener failed"); });
    Application::AddQuitListener([&] { heard.push_back("quit"); });
    Application::SetFocus(true); // no change: nobody hears it
    Application::SetFocus(false);
    Application::RemoveFocusListener(first);
    Application::SetFocus(true);
    Application::NotifyQuitting();
    Application::NotifyQuitting();
    EXPECT_EQ(heard, (std::vector<std::string>{"first: lost", "quit"}));
    EXPECT_EQ(errors_.size(), 2u) << "each throw is logged";
    engine::Runtime::Reset();
    // The reset put focus back to true, so this is a real change, and a listener that had survived
    // would add to heard.
    Application::SetFocus(false);
    EXPECT_EQ(heard.size(), 2u) << "the reset drops the listeners";
}

TEST_F(ApplicationTest, ResetRestoresFocus) {
    Application::SetFocus(false);
    engine::Runtime::Reset();
    EXPECT_TRUE(Application::isFocused());
}

TEST_F(ApplicationTest, IdentifierIsTheAppId) { EXPECT_EQ(Application::identifier(), "com.gearrush.game"); }

// ---- data folder ----

// Sets the environment for one test and puts the old values back afterwards.
class EnvGuard {
public:
    // Copies each value into a string, because the pointer from getenv may become invalid once the
    // variable is set again. An unset variable is stored as nullopt, which keeps it apart from one
    // that is set but empty.
    explicit EnvGuard(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            saved_.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // Variables that were unset at the start are removed again, not set to an empty text.
    ~EnvGuard() {
        for (const auto& [n, v] : saved_) {
            if (v) {
                setenv(n.c_str(), v->c_str(), 1);
            } else {
                unsetenv(n.c_str());
            }
        }
    }
    // Saves nothing itself, so the name must already be held by a living guard if the old value is
    // to come back. The final 1 in setenv makes it overwrite an existing value.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Gives each test its own empty folder and a free hand with the three variables that choose the
// data folder.
class DataPathTest : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        scratch_ = fs::path(::testing::TempDir()) /
                   ("gearrush-engine-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers from an aborted run would break the tests that expect a folder not to exist
        // yet, or the scratch folder to be empty.
        fs::remove_all(scratch_);
        // The name of a parameterised test contains a slash, as in TestName/caseName, so more than
        // one level may have to be created.
        fs::create_directories(scratch_);
    }
    void TearDown() override {
        ApplicationTest::TearDown(); // forgets the cached folder before the environment comes back
        fs::remove_all(scratch_);
    }
    fs::path scratch_;
    // As a member it saves the values before SetUp runs and restores them after TearDown, when the
    // fixture is destroyed. Tests can therefore call setenv on these names directly.
    EnvGuard env_{"GEARRUSH_DATA_DIR", "XDG_DATA_HOME", "HOME"};
};

struct DataPathCase {
    const char* name;
    // Relative to the scratch folder; nullopt: unset. "=..." is used verbatim.
    std::optional<std::string> gearrushDataDir, xdgDataHome, home;
    std::string expected; // relative to the scratch folder
};

class DataPathChoice : public DataPathTest, public ::testing::WithParamInterface<DataPathCase> {};

TEST_P(DataPathChoice, FollowsTheEnvironmentAndCreatesTheFolder) {
    const DataPathCase& c = GetParam();
    // Turns a table entry into a variable's value: nullopt stays unset, xdg becomes a path below
    // the scratch folder, and =relative/dir is passed on as relative/dir. The prefix is needed
    // because an ordinary entry is made absolute here.
    auto resolve = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
        if (!v) return std::nullopt;
        if (!v->empty() && v->front() == '=') return v->substr(1);
        return (scratch_ / *v).string();
    };
    EnvGuard::Set("GEARRUSH_DATA_DIR", resolve(c.gearrushDataDir));
    EnvGuard::Set("XDG_DATA_HOME", resolve(c.xdgDataHome));
    EnvGuard::Set("HOME", resolve(c.home));
    const fs::path expected = scratch_ / c.expected;
    // Without this check, the later test for a directory could pass on a folder that the call did
    // not create.
    ASSERT_FALSE(fs::exists(expected));
    EXPECT_EQ(Application::persistentDataPath(), expected.string());
    EXPECT_TRUE(fs::is_directory(expected)) << "created on first use";
    EXPECT_TRUE(errors_.empty());
}

// The rows give the order of choice: the own variable is used exactly as given, then XDG_DATA_HOME
// with gearrush appended, then HOME with .local/share/gearrush. Empty or relative values fall
// through to the next source.
INSTANTIATE_TEST_SUITE_P(
    Environment, DataPathChoice,
    ::testing::Values(DataPathCase{"ownVariableWins", "own/data", "xdg", "home", "own/data"},
                      DataPathCase{"xdgDataHome", std::nullopt, "xdg", "home", "xdg/gearrush"},
                      DataPathCase{"emptyOwnVariableIsUnset", "=", "xdg", "home", "xdg/gearrush"},
                      DataPathCase{"homeFallback", std::nullopt, std::nullopt, "home",
                                   "home/.local/share/gearrush"},
                      DataPathCase{"relativeXdgIsIgnored", std::nullopt, "=relative/dir", "home",
                                   "home/.local/share/gearrush"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataPathTest, IsKeptUntilTheRuntimeResets) {
    setenv("GEARRUSH_DATA_DIR", (scratch_ / "first").c_str(), 1);
    const std::string first = Application::persistentDataPath();
    // The folder is resolved once and kept, so changing the variable in mid-run must not move the
    // data.
    setenv("GEARRUSH_DATA_DIR", (scratch_ / "second").c_str(), 1);
    EXPECT_EQ(Application::persistentDataPath(), first);
    engine::Runtime::Reset();
    EXPECT_EQ(Application::persistentDataPath(), (scratch_ / "second").string());
}

TEST_F(DataPathTest, AChosenFolderWinsOverTheEnvironmentUntilTheRuntimeResets) {
    setenv("GEARRUSH_DATA_DIR", (scratch_ / "env").c_str(), 1);
    EXPECT_EQ(Application::persistentDataPath(), (scratch_ / "env").string());
    // Takes effect at once even though the environment's folder is already cached, unlike a
    // changed variable.
    Application::SetPersistentDataPath((scratch_ / "chosen").string());
    EXPECT_EQ(Application::persistentDataPath(), (scratch_ / "chosen").string());
    EXPECT_TRUE(fs::is_directory(scratch_ / "chosen"));
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), (scratch_ / "env").string());
    Application::SetPersistentDataPath((scratch_ / "chosen").string());
    engine::Runtime::Reset();
    EXPECT_EQ(Application::persistentDataPath(), (scratch_ / "env").string());
}

TEST_F(DataPathTest, FolderThatCannotBeCreatedIsReportedByName) {
    // A regular file in the middle of the path makes creation fail for every user, whereas a
    // folder without write permission would not stop root.
    const fs::path blocker = scratch_ / "file";
    std::ofstream(blocker) << "not a folder";
    setenv("GEARRUSH_DATA_DIR", (blocker / "data").c_str(), 1);
    Application::persistentDataPath();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find((blocker / "data").string()), std::string::npos) << errors_[0];
}

// ---- device id ----

class DeviceIdTest : public DataPathTest {
protected:
    // The temporary stream closes at the end of its statement, so the content is on disk before
    // the path is returned.
    std::string WriteFile(const std::string& name, const std::string& content) {
        const fs::path p = scratch_ / name;
        std::ofstream(p) << content;
        return p.string();
    }
};

// The length test also rejects an empty string, for which the character search alone would
// succeed.
bool Is32LowerHex(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Uses the id of the machine the test runs on, so it can check the form and stability of the value
// but not the value itself.
TEST_F(DeviceIdTest, IsStableHexAndHidesTheMachineId) {
    const std::string id = Application::deviceUniqueIdentifier();
    EXPECT_TRUE(Is32LowerHex(id)) << id;
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
    engine::Runtime::Reset();
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id) << "stable across runs";
    for (const char* source : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(source);
        std::string raw;
        // Skips files that are absent or unreadable. At 16 characters or more, the first and last
        // eight do not overlap, so the checks below cover two separate pieces.
        if (!(in >> raw) || raw.size() < 16) continue;
        EXPECT_NE(id, raw);
        EXPECT_EQ(id.find(raw.substr(0, 8)), std::string::npos) << "no piece of the raw id shows";
        EXPECT_EQ(id.find(raw.substr(raw.size() - 8)), std::string::npos);
    }
}

TEST_F(DeviceIdTest, IsTheHashOfAppIdAndMachineId) {
    const std::string machine = WriteFile("machine-id", "0123456789abcdef0123456789abcdef\n");
    // The literals pin the derivation: a change to it would give every installed device a new id,
    // which a comparison of two fresh results would not reveal.
    EXPECT_EQ(Application::DeviceIdentifierFrom({machine}, "com.gearrush.game"),
              "b0fa90d6303fbd3164f191c78ae545d8");
    EXPECT_EQ(Application::DeviceIdentifierFrom({machine}, "com.example.other"),
              "9886d8b4db53433ac4e85c258206ccbb")
        << "another app on the same device sees another id";
    // Upper case and a missing final newline must not matter, so the result equals the first one.
    const std::string upper = WriteFile("upper", "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(Application::DeviceIdentifierFrom({upper}, "com.gearrush.game"),
              "b0fa90d6303fbd3164f191c78ae545d8");
}

TEST_F(DeviceIdTest, FirstFileHoldingAnIdWinsAndNoneGivesTheUnknownId) {
    const std::string missing = (scratch_ / "missing").string();
    const std::string empty = WriteFile("empty", "");
    const std::string placeholder = WriteFile("placeholder", "uninitialized\n");
    const std::string shortId = WriteFile("short", "0123456789abcdef\n");
    // Has the right length of 32, but the last character is g, so a check of the length alone
    // would accept it.
    const std::string notHex = WriteFile("nothex", "0123456789abcdef0123456789abcdeg\n");
    const std::string good = WriteFile("good", "0123456789abcdef0123456789abcdef\n");
    const std::string other = WriteFile("other", "ffffffffffffffffffffffffffffffff\n");

    // Five unusable candidates come before good, whose content gives the id known from the test
    // above. The file after it must have no influence.
    EXPECT_EQ(Application::DeviceIdentifierFrom({missing, empty, placeholder, shortId, notHex, good, other},
                                                "com.gearrush.game"),
              "b0fa90d6303fbd3164f191c78ae545d8");
    EXPECT_EQ(Application::DeviceIdentifierFrom({missing, empty, placeholder}, "com.gearrush.game"),
              Application::kUnknownDeviceIdentifier);
    EXPECT_EQ(Application::DeviceIdentifierFrom({}, "com.gearrush.game"),
              Application::kUnknownDeviceIdentifier);
    // The fallback has the same form as a real id, so code that stores or checks ids needs no
    // special case for it.
    EXPECT_TRUE(Is32LowerHex(std::string(Application::kUnknownDeviceIdentifier)));
}

TEST_F(DeviceIdTest, WritesNothing) {
    // Names a folder that does not exist yet. Asking for the data path would create it, so its
    // absence afterwards shows that the id is found without touching the data folder.
    setenv("GEARRUSH_DATA_DIR", (scratch_ / "data").c_str(), 1);
    Application::deviceUniqueIdentifier();
    EXPECT_FALSE(fs::exists(scratch_ / "data"));
    EXPECT_TRUE(fs::is_empty(scratch_));
}

} // namespace
} // namespace enginetest
