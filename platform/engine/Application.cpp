#include "platform/engine/Application.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine {
namespace {

struct AppState {
    bool focused = true;
    bool quitRequested = false;
    bool quitting = false;
    std::optional<std::string> dataPath;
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

// SHA-256 (FIPS 180-4): the device id must not let anyone recover the machine id it came from.
std::array<std::uint8_t, 32> Sha256(std::string_view data) {
    static constexpr std::array<std::uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };

    std::string msg(data);
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    msg.push_back(static_cast<char>(0x80));
    while (msg.size() % 64 != 56)
        msg.push_back('\0');
    for (int i = 7; i >= 0; --i)
        msg.push_back(static_cast<char>((bits >> (i * 8)) & 0xff));

    for (std::size_t block = 0; block < msg.size(); block += 64) {
        std::array<std::uint32_t, 64> w{};
        for (std::size_t i = 0; i < 16; ++i) {
            const auto* p = reinterpret_cast<const unsigned char*>(msg.data() + block + i * 4);
            w[i] =
                (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
        }
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        auto [a, b, c, d, e, f, g, hh] = h;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t t1 =
                hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::array<std::uint32_t, 8> add = {a, b, c, d, e, f, g, hh};
        for (std::size_t i = 0; i < 8; ++i)
            h[i] += add[i];
    }
    std::array<std::uint8_t, 32> out{};
    for (std::size_t i = 0; i < 32; ++i)
        out[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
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

} // namespace

bool Application::isFocused() { return A().focused; }

void Application::SetFocus(bool focused) {
    if (A().focused == focused) return;
    A().focused = focused;
    ForEachBehaviour(true, [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Application::Quit() { A().quitRequested = true; }
bool Application::isQuitRequested() { return A().quitRequested; }
bool Application::isQuitting() { return A().quitting; }

void Application::NotifyQuitting() {
    if (A().quitting) return;
    A().quitting = true;
    ForEachBehaviour(false, [](Behaviour& b) { b.OnApplicationQuit(); });
}

const std::string& Application::identifier() {
    static const std::string id = "com.gearrush.game";
    return id;
}

const std::string& Application::persistentDataPath() {
    AppState& a = A();
    if (a.dataPath) return *a.dataPath;
    std::filesystem::path dir;
    if (std::string own = Env("GEARRUSH_DATA_DIR"); !own.empty()) {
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
        const auto digest = Sha256(input);
        static constexpr char kHex[] = "0123456789abcdef";
        std::string id;
        id.reserve(32);
        for (std::size_t i = 0; i < 16; ++i) {
            id.push_back(kHex[digest[i] >> 4]);
            id.push_back(kHex[digest[i] & 0xf]);
        }
        return id;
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
