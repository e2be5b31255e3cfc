#include "platform/engine/Application.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sha256.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct AppState {
    bool focused = true;
    bool quitRequested = false;
    bool quitting = false;
    std::optional<std::string> dataPath;
    std::string dataPathOverride;
    template <class Listener>
    struct Listeners {
        std::vector<std::pair<int, Listener>> entries;
    };
    Listeners<Application::FocusListener> focusListeners;
    Listeners<Application::QuitListener> quitListeners;
    int nextListenerId = 1;
    std::optional<std::string> deviceId;
};
AppState& A() {
    static AppState state;
    return state;
}

// Runs at start-up whenever this file is linked in, i.e. whenever anything uses Application.
[[maybe_unused]] const bool kResetRegistered = (Runtime::AddResetListener([] { A() = AppState{}; }), true);

// Behaviours of every loaded scene, taken before any callback runs: a callback may create or
// destroy objects, and the ones it destroys read null (their Ref) before their turn comes.
void CollectBehaviours(std::vector<Ref<Behaviour>>& out) {
    std::vector<GameObject*> stack;
    for (int i = 0; i < Scene::sceneCount(); ++i) {
        Scene::GetAt(i)->GetRootGameObjects(stack);
        std::reverse(stack.begin(), stack.end());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (!go->activeInHierarchy()) continue;
            for (const auto& c : go->components()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
            }
            for (auto it = go->children().rbegin(); it != go->children().rend(); ++it)
                stack.push_back(it->get());
        }
    }
}

// Calls `call` on each behaviour that still qualifies when its turn comes; an exception is logged
// and the others are still called.
template <class F>
void ForEachBehaviour(bool enabledOnly, F&& call) {
    std::vector<Ref<Behaviour>> targets;
    CollectBehaviours(targets);
    for (const auto& ref : targets) {
        Behaviour* b = ref.get();
        if (!b || !b->gameObject()->activeInHierarchy()) continue;
        if (enabledOnly && !b->isActiveAndEnabled()) continue;
        Debug::Guarded([&] { call(*b); });
    }
}

// A machine id file holds 32 hex digits and a newline. Anything else (missing, empty, the
// "uninitialized" placeholder of a first boot) does not count as an id.
std::optional<std::string> ReadMachineId(const std::string& path) {
    std::ifstream in(path);
    std::string id;
    if (!in || !(in >> id) || id.size() != 32) return std::nullopt;
    for (char& ch : id) {
        if (ch >= 'A' && ch <= 'F') ch = static_cast<char>(ch - 'A' + 'a');
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return std::nullopt;
    }
    return id;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

template <class Listener>
int AddListener(AppState::Listeners<Listener>& listeners, Listener listener) {
    if (!listener) return 0;
    const int id = A().nextListenerId++;
    listeners.entries.emplace_back(id, std::move(listener));
    return id;
}

template <class Listener>
void RemoveListener(AppState::Listeners<Listener>& listeners, int id) {
    auto& entries = listeners.entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->first == id) {
            entries.erase(it);
            return;
        }
    }
}

// Calls every listener present when the walk starts and still present when its turn comes. Each
// one is copied before its call, so it may remove itself or others.
template <class Listener, class... Args>
void CallListeners(AppState::Listeners<Listener>& listeners, Args... args) {
    std::vector<int> ids;
    ids.reserve(listeners.entries.size());
    for (const auto& entry : listeners.entries)
        ids.push_back(entry.first);
    for (int id : ids) {
        Listener call;
        for (const auto& entry : listeners.entries) {
            if (entry.first == id) call = entry.second;
        }
        if (call) Debug::Guarded([&] { call(args...); });
    }
}

} // namespace

bool Application::isFocused() { return A().focused; }

void Application::SetFocus(bool focused) {
    if (A().focused == focused) return;
    A().focused = focused;
    ForEachBehaviour(true, [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
    CallListeners(A().focusListeners, focused);
}

int Application::AddFocusListener(FocusListener listener) {
    return AddListener(A().focusListeners, std::move(listener));
}
void Application::RemoveFocusListener(int id) { RemoveListener(A().focusListeners, id); }
int Application::AddQuitListener(QuitListener listener) {
    return AddListener(A().quitListeners, std::move(listener));
}
void Application::RemoveQuitListener(int id) { RemoveListener(A().quitListeners, id); }

void Application::Quit() { A().quitRequested = true; }
bool Application::isQuitRequested() { return A().quitRequested; }
bool Application::isQuitting() { return A().quitting; }

void Application::NotifyQuitting() {
    if (A().quitting) return;
    A().quitting = true;
    ForEachBehaviour(false, [](Behaviour& b) { b.OnApplicationQuit(); });
    CallListeners(A().quitListeners);
}

const std::string& Application::identifier() {
    static const std::string id = "com.gearrush.game";
    return id;
}

const std::string& Application::version() {
    static const std::string version = "1.0.0";
    return version;
}

bool Application::OpenURL(std::string_view url) {
    Debug::Log("open URL " + std::string(url) + ": no URL handler on this platform, nothing opened");
    return false;
}

void Application::SetPersistentDataPath(std::string path) {
    A().dataPathOverride = std::move(path);
    A().dataPath.reset();
}

const std::string& Application::persistentDataPath() {
    AppState& a = A();
    if (a.dataPath) return *a.dataPath;
    std::filesystem::path dir;
    if (!a.dataPathOverride.empty()) {
        dir = a.dataPathOverride;
    } else if (std::string own = Env("GEARRUSH_DATA_DIR"); !own.empty()) {
        dir = own;
    } else if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
        dir = std::filesystem::path(xdg) / "gearrush";
    } else if (std::string home = Env("HOME"); !home.empty()) {
        dir = std::filesystem::path(home) / ".local" / "share" / "gearrush";
    } else {
        // No home at all (a bare service account): keep the files below the working directory.
        dir = std::filesystem::current_path() / "gearrush-data";
        Debug::LogWarning("HOME is not set; keeping user data in " + dir.string());
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) Debug::LogError("cannot create the data folder " + dir.string() + ": " + error.message());
    a.dataPath = dir.string();
    return *a.dataPath;
}

std::string Application::DeviceIdentifierFrom(const std::vector<std::string>& machineIdFiles,
                                              std::string_view appId) {
    for (const auto& file : machineIdFiles) {
        const std::optional<std::string> machineId = ReadMachineId(file);
        if (!machineId) continue;
        std::string input(appId);
        input += '\n';
        input += *machineId;
        return Sha256Hex(input, 16);
    }
    return std::string(kUnknownDeviceIdentifier);
}

const std::string& Application::deviceUniqueIdentifier() {
    AppState& a = A();
    if (!a.deviceId)
        a.deviceId = DeviceIdentifierFrom({"/etc/machine-id", "/var/lib/dbus/machine-id"}, identifier());
    return *a.deviceId;
}

} // namespace engine
