/*
 * Keeps the state behind two static SDK facades and writes their events to local files. Each
 * facade has one lazily built state object holding its flags and an EventFile; an event passes the
 * started or initialised check and then goes to EventFile::Append, which returns the written line.
 * A runtime reset destroys both objects, and the next call of any kind builds a fresh one.
 */
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/EventFile.h"
#include "platform/sdk/EventParameters.h"
#include "platform/sdk/SocialSdk.h"

#include <optional>

namespace sdk {
namespace {

struct Attribution {
    // The keys to hash are kept inside the EventFile, so a reset forgets them too and
    // HashParameter has to be called again.
    EventFile file{AttributionSdk::FileName, "attribution sdk"};
    bool initialized = false;
    bool started = false;
    std::string devKey;
    std::string appId;
};
struct Social {
    EventFile file{SocialSdk::FileName, "social sdk"};
    bool initialized = false;
};

std::optional<Attribution>& AttributionState() {
    static std::optional<Attribution> state;
    // Rebuilds after a reset as well as on first use, so the accessors below can dereference
    // without a check.
    if (!state) state.emplace();
    return state;
}
std::optional<Social>& SocialState() {
    static std::optional<Social> state;
    if (!state) state.emplace();
    return state;
}

// Registers the listener while the program's statics are initialised; the comma expression
// discards the call's result and yields true for the constant.
[[maybe_unused]] const bool kResetRegistered = (engine::Runtime::AddResetListener([] {
                                                    AttributionState().reset();
                                                    SocialState().reset();
                                                }),
                                                true);

Attribution& A() { return *AttributionState(); }
// What a dropped event answers.
const std::string& NoLine() {
    // Static because callers receive a reference that must outlive the call.
    static const std::string none;
    return none;
}
Social& S() { return *SocialState(); }

} // namespace

void AttributionSdk::Init(std::string devKey, std::string appId) {
    Attribution& a = A();
    a.initialized = true;
    a.devKey = std::move(devKey);
    a.appId = std::move(appId);
    // The key itself stays out of the log.
    engine::Debug::Log("attribution sdk: initialised for " + a.appId +
                       (a.devKey.empty() ? " without a developer key" : ""));
}

void AttributionSdk::Start() {
    // A refused Start leaves the flag false, so later events are still dropped until Start is
    // called again after Init.
    if (!A().initialized) {
        engine::Debug::LogError("attribution sdk: Start before Init");
        return;
    }
    A().started = true;
}

bool AttributionSdk::IsStarted() { return A().started; }
const std::string& AttributionSdk::AppId() { return A().appId; }
void AttributionSdk::HashParameter(std::string key) { A().file.HashParameter(std::move(key)); }
EventFile& AttributionSdk::File() { return A().file; }

const std::string& AttributionSdk::SendEvent(std::string_view name, const EventParameters& values) {
    if (!A().started) {
        engine::Debug::LogError("attribution sdk: event " + std::string(name) +
                                " dropped: the SDK is not started");
        return NoLine();
    }
    return A().file.Append(name, values);
}

void SocialSdk::Init() { S().initialized = true; }
bool SocialSdk::IsInitialized() { return S().initialized; }
void SocialSdk::HashParameter(std::string key) { S().file.HashParameter(std::move(key)); }
EventFile& SocialSdk::File() { return S().file; }

const std::string& SocialSdk::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                          const EventParameters& parameters) {
    // There is no separate start step here: Init alone opens the way for events.
    if (!S().initialized) {
        engine::Debug::LogError("social sdk: event " + std::string(name) +
                                " dropped: the SDK is not initialised");
        return NoLine();
    }
    return S().file.Append(name, parameters, valueToSum);
}

} // namespace sdk
