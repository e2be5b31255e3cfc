#pragma once

#include "platform/asset/AssetError.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace asset {

// A loaded asset, type-erased: the object and its class.
struct LoadedAsset {
    std::shared_ptr<void> object;
    const std::type_info* type = nullptr;

    explicit operator bool() const { return object != nullptr; }
    // The object as a T, null when it is of another class.
    template <class T>
    std::shared_ptr<T> As() const {
        if (!object || !type || *type != typeid(std::remove_const_t<T>)) return nullptr;
        return std::static_pointer_cast<T>(object);
    }
};

// What a loader gets: the asset's path, its file's bytes, and the location to blame.
struct LoadContext {
    std::string_view path;
    const std::string& bytes;
    AssetLocation Where(std::string objectPath = {}, std::string field = {}) const {
        return {std::string(path), std::move(objectPath), std::move(field)};
    }
};

// The asset database: a loader per file suffix, and a cache of what was loaded by asset path.
//
// Loading is synchronous here; the framework's resource component spreads requests over frames
// and answers them with callbacks. A load reads the file through AssetFile, hands it to the
// suffix's loader, and checks that the result is of the class asked for. References from one asset
// to another load the referenced asset through the same cache; a reference cycle is an error.
// Every failure is an AssetError naming the file (and the object and field where it applies).
//
// Built in: ".asset" setting records (the record class named by the file's "type"), ".prefab"
// templates (Prefab), ".scene" scenes (SceneAsset), ".bytes" binary data (BinaryAsset). The
// renderer, UI and audio register theirs (".mat", ".sprite", ".gltf", ".wav", ...) with
// RegisterLoader. Main thread only.
class AssetDatabase {
public:
    using Loader = std::function<LoadedAsset(const LoadContext&)>;

    // Replaces an earlier loader of the same suffix (".mat", with its dot).
    static void RegisterLoader(std::string_view extension, Loader loader);
    template <class T>
    static void RegisterLoader(std::string_view extension,
                               std::function<std::shared_ptr<T>(const LoadContext&)> load) {
        RegisterLoader(extension, [load = std::move(load)](const LoadContext& c) {
            return LoadedAsset{std::const_pointer_cast<std::remove_const_t<T>>(load(c)),
                               &typeid(std::remove_const_t<T>)};
        });
    }
    static bool HasLoader(std::string_view extension);

    // `type` typeid(void) accepts whatever the file holds.
    static LoadedAsset Load(std::string_view assetPath, const std::type_info& type = typeid(void));
    template <class T>
    static std::shared_ptr<T> Load(std::string_view assetPath) {
        return Load(assetPath, typeid(std::remove_const_t<T>)).template As<T>();
    }

    static bool IsLoaded(std::string_view assetPath);
    // The asset path a cached asset was loaded from ("" for anything else).
    static std::string PathOf(const void* asset);
    // Drops the cached asset; holders of it keep their copy alive.
    static void Unload(std::string_view assetPath);
    static void UnloadAll();
    static std::vector<std::string> LoadedPaths();

    // A readable name of a class for messages: the registered record or component name, else the
    // compiler's.
    static std::string TypeName(const std::type_info& type);
};

// The bytes of a binary asset (the upgrade tables).
struct BinaryAsset {
    std::string bytes;
};

} // namespace asset
