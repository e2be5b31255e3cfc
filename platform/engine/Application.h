#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The application's link to the OS: focus, quitting, the per-user data folder and the device id.
//
// Quitting, in order:
//   1. Quit() (game code, the window's close button) only asks: isQuitRequested() turns true and the
//      runner leaves its frame loop after the current frame. A request never tears a frame down.
//   2. The runner calls NotifyQuitting() once: isQuitting() turns true, then every behaviour on an
//      active GameObject receives OnApplicationQuit(), while every scene is still intact.
//   3. The runner tears the scenes down (Runtime::Reset): OnDisable, then OnDestroy, with
//      isQuitting() still true until the reset listeners run at the very end.
//
// Focus: the window (or the headless runner) calls SetFocus() when the app gains or loses the
// foreground; every active and enabled behaviour receives OnApplicationFocus() on each change.
// All of this is main-thread state; Runtime::Reset() puts it back to start-up values.
class Application {
public:
    // Returned by deviceUniqueIdentifier() when the OS offers no machine id.
    static constexpr std::string_view kUnknownDeviceIdentifier = "00000000000000000000000000000000";

    // True at start-up.
    static bool isFocused();
    // Records the new focus and tells the behaviours. A call that does not change the focus does
    // nothing.
    static void SetFocus(bool focused);

    // Code that is no behaviour (the game's systems) hears focus changes and the quit through
    // listeners, called after the behaviours, in the order they were added. A listener may remove
    // itself (or another) while being called; one added during a call is first called next time.
    // An exception from a listener is logged and the others still run. Runtime::Reset drops them.
    using FocusListener = std::function<void(bool focused)>;
    using QuitListener = std::function<void()>;
    // Returns an id for the removal, never 0. An empty listener is ignored (0 returned).
    static int AddFocusListener(FocusListener listener);
    static void RemoveFocusListener(int id);
    static int AddQuitListener(QuitListener listener);
    static void RemoveQuitListener(int id);

    static void Quit();
    static bool isQuitRequested();
    static bool isQuitting();
    // Runs OnApplicationQuit once, then the quit listeners; later calls do nothing until the
    // runtime is reset.
    static void NotifyQuitting();

    // The app id, "com.gearrush.game".
    static const std::string& identifier();
    // The application's version string, as the analytics report it.
    static const std::string& version();

    // Asks the OS to open `url` (a store page, a web page) and logs the request. Desktop builds
    // open nothing and return false (there is no store to send the player to); phone builds will
    // hand the link to the system's URL handler and return whether it took it.
    static bool OpenURL(std::string_view url);

    // Where the game keeps its per-user files: the folder given to SetPersistentDataPath(), else
    // $GEARRUSH_DATA_DIR when set (tests and CI point it
    // at a scratch folder), else $XDG_DATA_HOME/gearrush, else $HOME/.local/share/gearrush. The
    // folder is created on first use and the answer kept until the runtime is reset; a folder that
    // cannot be created is logged as an error naming it (writes into it then fail on their own).
    static const std::string& persistentDataPath();
    // Chooses the data folder over the environment (the game's --data-dir option); takes effect at
    // the next persistentDataPath() call. An empty path goes back to the environment's choice.
    // Kept until the runtime is reset.
    static void SetPersistentDataPath(std::string path);

    // 32 lower-case hex digits, the same on every run on this device: the OS machine id
    // (/etc/machine-id, else /var/lib/dbus/machine-id) hashed (SHA-256) with the app id, so the raw
    // machine id never leaves this class. kUnknownDeviceIdentifier when neither file holds an id.
    // Nothing is written anywhere.
    static const std::string& deviceUniqueIdentifier();
    // The same derivation from the given candidate files (the first one holding an id wins).
    static std::string DeviceIdentifierFrom(const std::vector<std::string>& machineIdFiles,
                                            std::string_view appId);
};

} // namespace engine
