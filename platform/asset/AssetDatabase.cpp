/*
 * Loads assets by path and keeps them in one shared state: loaders by suffix, the cache, a reverse
 * index from object to path, and the stack of loads in progress. Load answers from the cache when
 * it can; otherwise it checks the path, picks the loader, reads the file, runs the loader and
 * stores the result. Loaders may call Load again for the assets they refer to, which is why the
 * stack exists. Nothing here locks, so all calls belong on one thread.
 */
#include "platform/asset/AssetDatabase.h"

#include "platform/asset/AssetFile.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/JsonFields.h"
#include "platform/asset/SceneAsset.h"
#include "platform/asset/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

namespace asset {

namespace {

struct State {
    std::unordered_map<std::string, AssetDatabase::Loader> loaders;
    std::unordered_map<std::string, LoadedAsset> cache;
    // Keyed by object address, so an entry must go when its cache entry does: a freed address can
    // be reused by another asset.
    std::unordered_map<const void*, std::string> paths;
    // Outermost load first; the order gives the chain shown in the cycle message.
    std::vector<std::string> loading;
    bool builtins = false;
};

State& S() {
    static State s;
    return s;
}

// A setting asset: {"type": "GameSetting", "fields": {...}}.
LoadedAsset LoadRecord(const LoadContext& c) {
    const Json doc = ParseJson(c.bytes, c.path);
    if (!doc.is_object()) throw AssetError(c.Where(), "a setting asset is an object {\"type\", \"fields\"}");
    // Unknown keys are refused, so a misspelt "fields" is an error instead of a record left at its
    // defaults.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            throw AssetError(c.Where({}, it.key()), "unknown field");
    const auto type = doc.find("type");
    if (type == doc.end() || !type->is_string())
        throw AssetError(c.Where({}, "type"),
                         "a setting asset names its record type, e.g. \"type\": \"GameSetting\"");
    const TypeRegistry::RecordType* record = TypeRegistry::FindRecord(type->get_ref<const std::string&>());
    if (!record)
        throw AssetError(c.Where({}, "type"), "unknown record type \"" + type->get<std::string>() + "\"");
    std::shared_ptr<void> object = record->make();
    // Adapts the record's type-erased visit function to the Visitable that ReadFields expects. It
    // only borrows the object, which the shared pointer above keeps alive.
    struct Erased final : Visitable {
        const TypeRegistry::RecordType& t;
        void* p;
        Erased(const TypeRegistry::RecordType& type_, void* object_) : t(type_), p(object_) {}
        void Visit(engine::FieldVisitor& v) override { t.visit(p, v); }
    } visitable(*record, object.get());
    const auto fields = doc.find("fields");
    // "fields" may be absent; the record then stays as make() built it.
    if (fields != doc.end()) ReadFields(*fields, visitable, c.Where({}, {}));
    // The hook runs once the fields are filled in. An AssetError passes through with its own
    // location, while other standard exceptions are wrapped so that the message still names the
    // file.
    if (record->loaded) {
        try {
            record->loaded(object.get(), c.path);
        } catch (const AssetError&) {
            throw;
        } catch (const std::exception& e) {
            throw AssetError(c.Where(), e.what());
        }
    }
    return {std::move(object), record->type};
}

// Runs before each lookup or change of the loader table, so a loader registered for ".prefab"
// finds the built-in already there and replaces it.
void EnsureBuiltins() {
    State& s = S();
    if (s.builtins) return;
    s.builtins = true;
    s.loaders.emplace(".asset", LoadRecord);
    s.loaders.emplace(".prefab", [](const LoadContext& c) {
        return LoadedAsset{Prefab::Parse(c.path, c.bytes), &typeid(Prefab)};
    });
    s.loaders.emplace(".scene", [](const LoadContext& c) {
        return LoadedAsset{SceneAsset::Parse(c.path, c.bytes), &typeid(SceneAsset)};
    });
    s.loaders.emplace(".bytes", [](const LoadContext& c) {
        auto binary = std::make_shared<BinaryAsset>();
        binary->bytes = c.bytes;
        return LoadedAsset{std::move(binary), &typeid(BinaryAsset)};
    });
}

} // namespace

void AssetDatabase::RegisterLoader(std::string_view extension, Loader loader) {
    EnsureBuiltins();
    S().loaders[std::string(extension)] = std::move(loader);
}

bool AssetDatabase::HasLoader(std::string_view extension) {
    EnsureBuiltins();
    return S().loaders.count(std::string(extension)) != 0;
}

std::string AssetDatabase::TypeName(const std::type_info& type) {
    // typeid(void) is how Load spells "no class asked for".
    if (type == typeid(void)) return "any asset";
    if (const auto* r = TypeRegistry::FindRecord(type)) return r->name;
    if (const auto* c = TypeRegistry::FindComponent(type)) return c->name;
    if (type == typeid(Prefab)) return "Prefab";
    if (type == typeid(SceneAsset)) return "SceneAsset";
    if (type == typeid(BinaryAsset)) return "BinaryAsset";
    return type.name();
}

LoadedAsset AssetDatabase::Load(std::string_view assetPath, const std::type_info& type) {
    EnsureBuiltins();
    State& s = S();
    const std::string path(assetPath);
    auto cached = s.cache.find(path);
    LoadedAsset result;
    if (cached != s.cache.end()) {
        result = cached->second;
    } else {
        if (!AssetPath::IsValid(assetPath)) AssetPath::ToFilePath(assetPath); // throws the message
        // An asset enters the cache only after its loader returns, so a request for one still
        // loading gets this far. If a.prefab refers to b.prefab and that refers back, the stack
        // holds both and the message ends in "a.prefab -> b.prefab -> a.prefab".
        if (std::find(s.loading.begin(), s.loading.end(), path) != s.loading.end()) {
            std::string chain;
            for (const auto& p : s.loading)
                chain += p + " -> ";
            throw AssetError({path, {}, {}}, "asset reference cycle: " + chain + path);
        }
        const auto loader = s.loaders.find(std::string(AssetPath::Extension(assetPath)));
        if (loader == s.loaders.end())
            throw AssetError({path, {}, {}}, "no loader for files ending in \"" +
                                                 std::string(AssetPath::Extension(assetPath)) + "\"");
        const std::string bytes = AssetFile::ReadAll(assetPath);
        s.loading.push_back(path);
        // The path must leave the stack on failure too, or the next attempt at the same file would
        // be reported as a cycle.
        try {
            result = loader->second(LoadContext{path, bytes});
        } catch (...) {
            s.loading.pop_back();
            throw;
        }
        s.loading.pop_back();
        if (!result.object || !result.type)
            throw AssetError({path, {}, {}}, "the loader made nothing of the file");
        // Only successful loads are stored, so a file that failed is read again on the next
        // request.
        s.cache.emplace(path, result);
        s.paths[result.object.get()] = path;
    }
    // Tested for cached and fresh results alike, and for the exact class, not a base. A mismatch
    // throws but leaves the asset cached, so a later request with the right class succeeds without
    // reading the file.
    if (type != typeid(void) && *result.type != type)
        throw AssetError({path, {}, {}}, "holds a " + TypeName(*result.type) + ", not a " + TypeName(type));
    return result;
}

bool AssetDatabase::IsLoaded(std::string_view assetPath) {
    return S().cache.count(std::string(assetPath)) != 0;
}

std::string AssetDatabase::PathOf(const void* asset) {
    const auto it = S().paths.find(asset);
    return it == S().paths.end() ? std::string() : it->second;
}

void AssetDatabase::Unload(std::string_view assetPath) {
    State& s = S();
    const auto it = s.cache.find(std::string(assetPath));
    if (it == s.cache.end()) return;
    // Comes first because it needs the object pointer held by the cache entry. From here PathOf
    // returns an empty string for the object, even while others still hold it.
    s.paths.erase(it->second.object.get());
    s.cache.erase(it);
}

void AssetDatabase::UnloadAll() {
    S().cache.clear();
    S().paths.clear();
}

std::vector<std::string> AssetDatabase::LoadedPaths() {
    std::vector<std::string> out;
    for (const auto& [path, asset] : S().cache)
        out.push_back(path);
    // The cache is unordered; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace asset
