/*
 * Turns JSON scene and template documents into live object trees and writes such trees back as
 * JSON. Parsing keeps the document's single expected value as Json. A Builder later walks it,
 * creating objects, filling their fields and queuing object references, then binds the queue once
 * the document's objects exist. A template instance gets a nested Builder for its own document,
 * while the held roots and the stack of templates in progress are shared by all nested builders.
 * Outermost roots stay inactive until Activate, and are destroyed if the build throws. Writing
 * uses TreeNamer, which produces the path form that ResolveIn reads.
 */
#include "platform/asset/SceneAsset.h"

#include "platform/asset/AssetDatabase.h"
#include "platform/asset/JsonFields.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace asset {

// The parsed tree is reread on every Instantiate, so building must treat it as read-only.
struct Prefab::Doc {
    Json root;
};
// Parse guarantees an array here; an element's index shows up in error locations as "objects[i]".
struct SceneAsset::Doc {
    Json objects;
};

namespace {

// The plain fields of an object entry, read with the same reader as component fields so that
// their errors read alike.
struct NodeFields {
    std::string name;
    bool active = true;
    int layer = 0;
    // WriteNode compares against this same literal to decide whether to leave the tag out, so the
    // two must change together.
    std::string tag = "Untagged";
    math::Vector3 position;
    math::Quaternion rotation;
    math::Vector3 scale = math::Vector3::one;

    // These strings are the JSON keys for reading and writing alike; WriteNode looks up
    // "position", "rotation" and "scale" in the result by the same spelling.
    void Visit(engine::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("active", active);
        v.Field("layer", layer);
        v.Field("tag", tag);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
    }
};

// Keys of an object entry that the builder reads itself; the rest are the object's plain fields.
constexpr std::string_view kStructuralKeyList[] = {"components", "children", "template", "overrides"};
constexpr std::span<const std::string_view> kStructuralKeys(kStructuralKeyList);

bool IsStructural(const std::string& key) {
    return std::find(kStructuralKeys.begin(), kStructuralKeys.end(), key) != kStructuralKeys.end();
}

// Join("", "Car") is "Car" and Join("Car", "Wheel") is "Car/Wheel"; the empty case keeps a root's
// path free of a leading slash.
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Objects held inactive until the whole build is done, with the active flag each gets then.
struct Held {
    // Holds the outermost roots only, in creation order. Objects below them need no entry because
    // an inactive root keeps its whole tree from running.
    std::vector<std::pair<engine::GameObject*, bool>> objects;

    // The result points into the vector, so it is good only until the next object is added. Null
    // means the object is not held and its own active flag counts.
    bool* Find(engine::GameObject* go) {
        for (auto& [o, active] : objects)
            if (o == go) return &active;
        return nullptr;
    }
    // Goes from the newest root to the oldest, then empties the list so that no pointer to a
    // destroyed object remains.
    void DestroyAll() {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            engine::Object::DestroyImmediate(it->first);
        objects.clear();
    }
};

} // namespace

// Builds the objects of one document (a scene or a template) and resolves the object references
// its fields make, each inside that document: from the template's root in a template, from the
// scene's roots in a scene.
class Builder final : public FieldResolver {
public:
    // The held list and the template stack are kept by reference and must outlive the builder;
    // nested builders work on the same two.
    Builder(std::string file, Held& held, std::vector<const Prefab*>& instancing)
        : file_(std::move(file)), held_(held), instancing_(instancing) {}

    // Builds one entry below `parent` (a root of `scene` when parent is null). `hold` keeps the
    // created root inactive until the outermost build ends.
    engine::GameObject* Node(const Json& node, engine::Transform* parent, engine::Scene* scene,
                             const std::string& parentPath, const std::string& fieldPath, bool hold) {
        if (!node.is_object())
            throw AssetError({file_, parentPath, fieldPath},
                             "expected an object entry, found " + Describe(node));
        // Instances branch off before the name check, since they may leave the name out and keep
        // that of the template's root.
        if (node.contains("template")) return Instance(node, parent, scene, parentPath, fieldPath, hold);
        for (auto it = node.begin(); it != node.end(); ++it)
            if (it.key() == "overrides")
                throw AssetError({file_, parentPath, fieldPath + ".overrides"},
                                 "overrides belong to template instances");
        // The name is checked before anything is created, so an entry with a bad name leaves no
        // object behind.
        const auto name = node.find("name");
        if (name == node.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            throw AssetError({file_, parentPath, fieldPath + ".name"}, "every object needs a non-empty name");
        const std::string& objectName = name->get_ref<const std::string&>();
        // The slash separates path segments in references and override keys, so an object with one
        // in its name could not be addressed.
        if (objectName.find('/') != std::string::npos)
            throw AssetError({file_, parentPath, fieldPath + ".name"}, "an object name cannot hold '/'");

        engine::GameObject* go = parent ? engine::GameObject::Create(objectName, parent)
                                        : engine::GameObject::Create(objectName, scene);
        const std::string path = Join(parentPath, objectName);
        // Switched off before any listed component is added, so none of them wakes with unread
        // fields. Registering it here, ahead of the steps that can throw, also lets DestroyAll
        // remove a half-built root.
        if (hold) {
            go->SetActive(false);
            held_.objects.emplace_back(go, true);
        }
        ApplyFields(*go, node, path, /*isNew=*/true);
        if (const auto components = node.find("components"); components != node.end())
            AddComponents(*go, *components, path);
        if (const auto children = node.find("children"); children != node.end())
            Children(*go, *children, path);
        return go;
    }

    // Points every collected reference at its object; call once the document's objects exist.
    void ResolveIn(engine::GameObject* templateRoot, const std::vector<engine::GameObject*>& sceneRoots) {
        // Works through the queue in two modes: with a template root, paths start below that root;
        // without one, the first segment names a scene root.
        for (const Pending& p : pending_) {
            engine::GameObject* target = nullptr;
            if (templateRoot) {
                // A template's root is addressed as "." because its own name is not part of the
                // paths inside it.
                if (p.path == ".") {
                    target = templateRoot;
                } else if (engine::Transform* t = templateRoot->transform()->Find(p.path)) {
                    target = t->gameObject();
                }
            } else {
                // For "Car/Wheel" the slash is at 3, so the first segment is "Car" and "Wheel" is
                // looked up below it. Without a slash, substr up to npos takes the whole path.
                const auto slash = p.path.find('/');
                const std::string first = p.path.substr(0, slash);
                for (engine::GameObject* root : sceneRoots) {
                    if (root->name() != first) continue;
                    if (slash == std::string::npos) {
                        target = root;
                    } else if (engine::Transform* t = root->transform()->Find(p.path.substr(slash + 1))) {
                        target = t->gameObject();
                    }
                    // Root names may repeat. A root that matches by name but lacks the rest of the
                    // path does not end the search, and the first full match wins.
                    if (target) break;
                }
            }
            if (!target) throw AssetError(p.where, "no object at \"" + p.path + "\"");
            engine::Object* chosen = nullptr;
            // The object itself is tried first, then its components in order. When several
            // components fit the field, the first is taken.
            if (p.accepts(target)) {
                chosen = target;
            } else {
                for (const auto& c : target->components())
                    if (p.accepts(c.get())) {
                        chosen = c.get();
                        break;
                    }
            }
            if (!chosen)
                throw AssetError(p.where,
                                 "the object at \"" + p.path + "\" has no component of the field's type");
            p.ref->ResetObject(chosen);
        }
        pending_.clear();
    }

    void ObjectReference(std::string_view objectPath, engine::RefBase& ref, bool (*accepts)(engine::Object*),
                         const AssetLocation& where) override {
        // Only queued here, because the target may come later in the document. The field behind
        // `ref` must stay at its address until ResolveIn writes to it; the path is copied since
        // the view may not last that long.
        pending_.push_back({&ref, accepts, std::string(objectPath), where});
    }

    // The instance of a template at `templateRoot` with the instance entry's changes.
    engine::GameObject* Instance(const Json& node, engine::Transform* parent, engine::Scene* scene,
                                 const std::string& parentPath, const std::string& fieldPath, bool hold) {
        const Json& ref = node["template"];
        if (!ref.is_string())
            throw AssetError({file_, parentPath, fieldPath + ".template"},
                             "expected a template path, found " + Describe(ref));
        // Held for the whole call, since the nested builder reads the template's Json by
        // reference.
        std::shared_ptr<Prefab> prefab;
        try {
            prefab = AssetDatabase::Load<Prefab>(ref.get_ref<const std::string&>());
        } catch (const AssetError& e) {
            // Rethrown with the location of the instancing entry; the original message, kept as
            // the text, still tells what went wrong in the template.
            throw AssetError({file_, parentPath, fieldPath + ".template"}, e.what());
        }
        // The stack holds the templates currently being built. If A contains B and B contains A,
        // it is [A, B] when A comes up again, and the build stops instead of recursing forever.
        // Two instances side by side are fine, because the first is popped before the second
        // starts.
        if (std::find(instancing_.begin(), instancing_.end(), prefab.get()) != instancing_.end())
            throw AssetError({file_, parentPath, fieldPath + ".template"},
                             "the template " + prefab->path() + " instances itself");
        instancing_.push_back(prefab.get());
        engine::GameObject* go = nullptr;
        {
            // A separate builder gives the template its own file name for errors and its own
            // reference queue, so its paths cannot match objects of the document around it.
            Builder inner(prefab->path(), held_, instancing_);
            // `hold` is passed on, so the root of an instance at the top level is registered by
            // the nested call and not a second time here.
            go = inner.Node(prefab->doc_->root, parent, scene, {}, "root", hold);
            // Done before the entry's changes are applied: the template's references are bound to
            // objects by then, so renaming the instance cannot break them.
            inner.ResolveIn(go, {});
        }
        instancing_.pop_back();

        // Errors use the new name if the entry gives one: a template root "Wheel" instanced below
        // "Car" as "FrontLeft" is reported as "Car/FrontLeft".
        const std::string path = Join(parentPath, node.contains("name") && node["name"].is_string()
                                                      ? node["name"].get<std::string>()
                                                      : go->name());
        ApplyFields(*go, node, path, /*isNew=*/false);
        if (const auto overrides = node.find("overrides"); overrides != node.end()) {
            if (!overrides->is_object())
                throw AssetError({file_, path, "overrides"},
                                 "expected {\"Object/Path\": {changes}}, found " + Describe(*overrides));
            for (auto it = overrides->begin(); it != overrides->end(); ++it) {
                // An empty key or "." means the instance's root; other keys are paths below it.
                const std::string where = it.key().empty() || it.key() == "." ? path : Join(path, it.key());
                engine::GameObject* target = go;
                if (!it.key().empty() && it.key() != ".") {
                    engine::Transform* t = go->transform()->Find(it.key());
                    if (!t)
                        throw AssetError({file_, where, "overrides"},
                                         "the template " + prefab->path() + " has no object here");
                    target = t->gameObject();
                }
                // Patched by this builder, not the nested one, so a reference set in an override
                // is resolved in the document that holds the override.
                Patch(*target, it.value(), where);
            }
        }
        // Here "components" is a list and adds to what the template built; inside "overrides" it
        // is a map that changes existing components.
        if (const auto components = node.find("components"); components != node.end())
            AddComponents(*go, *components, path);
        if (const auto children = node.find("children"); children != node.end())
            Children(*go, *children, path);
        return go;
    }

private:
    // One reference waiting for its target. `accepts` tells whether an object suits the field's
    // type, and `where` keeps the field's location for errors raised after reading is over.
    struct Pending {
        engine::RefBase* ref;
        bool (*accepts)(engine::Object*);
        std::string path;
        AssetLocation where;
    };

    // name, active, layer, tag and the local transform; keys other than these and the structural
    // ones are unknown fields.
    void ApplyFields(engine::GameObject& go, const Json& node, const std::string& path, bool isNew) {
        bool anyPlain = false;
        for (auto it = node.begin(); it != node.end() && !anyPlain; ++it)
            anyPlain = !IsStructural(it.key());
        // An instance or patch holding only structural keys leaves the plain fields untouched.
        if (!anyPlain && !isNew) return;
        // Starts from the object's current values, so a key missing from the entry keeps what is
        // there. An instance that gives only "position" retains the template's rotation, scale,
        // layer and tag.
        NodeFields f;
        f.name = go.name();
        // A held root reports itself inactive whatever its document says, so the flag it will get
        // later is read instead. Using activeSelf here would turn every instanced root off unless
        // its entry said "active": true.
        bool* held = held_.Find(&go);
        f.active = held ? *held : go.activeSelf();
        f.layer = go.layer();
        f.tag = go.tag();
        f.position = go.transform()->localPosition();
        f.rotation = go.transform()->localRotation();
        f.scale = go.transform()->localScale();
        VisitableRef<NodeFields> fields(f);
        // Structural keys are skipped because the builder handles them itself; the location has
        // the object's path but no field yet.
        ReadFieldsExcept(node, fields, {file_, path, {}}, this, kStructuralKeys);
        // Checked again after reading, as an instance or an override can bring in a new name that
        // Node never saw.
        if (f.name.empty() || f.name.find('/') != std::string::npos)
            throw AssetError({file_, path, "name"}, "an object name is non-empty and holds no '/'");
        go.SetName(f.name);
        // The transform is given the name as well, so that the object and its transform agree.
        go.transform()->SetName(f.name);
        if (f.layer < 0 || f.layer > 31) throw AssetError({file_, path, "layer"}, "a layer is 0 to 31");
        go.SetLayer(f.layer);
        go.SetTag(f.tag);
        go.transform()->SetLocalPosition(f.position);
        go.transform()->SetLocalRotation(f.rotation);
        go.transform()->SetLocalScale(f.scale);
        // For a held root only the stored flag changes. Calling SetActive(true) now would wake
        // components before their references are resolved.
        if (held)
            *held = f.active;
        else
            go.SetActive(f.active);
    }

    void AddComponents(engine::GameObject& go, const Json& list, const std::string& path) {
        if (!list.is_array())
            throw AssetError({file_, path, "components"}, "expected a list, found " + Describe(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            // The index identifies the entry in errors, as in "components[2].type", even when its
            // type is missing.
            const std::string field = "components[" + std::to_string(i) + "]";
            if (!entry.is_object())
                throw AssetError({file_, path, field},
                                 "expected {\"type\": ..., \"fields\": {...}}, found " + Describe(entry));
            // Unknown keys are refused up front, so a misspelled "enabled" is an error and not
            // silently ignored.
            for (auto it = entry.begin(); it != entry.end(); ++it)
                if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                    throw AssetError({file_, path, field + "." + it.key()}, "unknown field");
            const auto type = entry.find("type");
            if (type == entry.end() || !type->is_string())
                throw AssetError({file_, path, field + ".type"}, "a component names its type");
            const TypeRegistry::ComponentType* t =
                TypeRegistry::FindComponent(type->get_ref<const std::string&>());
            if (!t)
                throw AssetError({file_, path, field + ".type"},
                                 "unknown component type \"" + type->get<std::string>() + "\"");
            // Added before its fields are read, because the fields are read straight into the live
            // component.
            engine::Component* c = t->add(go);
            if (const auto fields = entry.find("fields"); fields != entry.end()) {
                VisitableRef<engine::Component> visitable(*c);
                // Errors name the object with the component type in parentheses, such as
                // "Car/Wheel (WheelController)". Passing this builder as resolver is what sends
                // reference fields to ObjectReference.
                ReadFields(*fields, visitable, {file_, path + " (" + t->name + ")", {}}, this);
            }
            if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
                // Null when the component is not a behaviour, which has no enabled flag to set.
                auto* behaviour = dynamic_cast<engine::Behaviour*>(c);
                if (!enabled->is_boolean())
                    throw AssetError({file_, path, field + ".enabled"},
                                     "expected true or false, found " + Describe(*enabled));
                if (!behaviour)
                    throw AssetError({file_, path, field + ".enabled"},
                                     "only behaviours can be disabled; " + t->name + " is not one");
                // The object is still inactive here, so a disabled behaviour never sees OnEnable.
                behaviour->SetEnabled(enabled->get<bool>());
            }
        }
    }

    // Changes to an object of an instanced template: its plain fields, fields of its components
    // by type name ({"components": {"WheelController": {"radius": 0.4}}}), added children.
    void Patch(engine::GameObject& go, const Json& patch, const std::string& path) {
        if (!patch.is_object())
            throw AssetError({file_, path, {}}, "expected an object of changes, found " + Describe(patch));
        if (patch.contains("template"))
            throw AssetError({file_, path, "template"}, "an override cannot replace a template");
        if (patch.contains("overrides")) throw AssetError({file_, path, "overrides"}, "unknown field");
        // Goes first so that a rename or move is in place before components and children are
        // handled; `path` still shows the key the override used.
        ApplyFields(go, patch, path, /*isNew=*/false);
        if (const auto components = patch.find("components"); components != patch.end()) {
            if (!components->is_object())
                throw AssetError({file_, path, "components"},
                                 "expected {\"Type\": {fields}}, found " + Describe(*components));
            for (auto it = components->begin(); it != components->end(); ++it) {
                engine::Component* target = nullptr;
                int matches = 0;
                for (const auto& c : go.components())
                    if (TypeRegistry::NameOf(*c) == it.key()) {
                        if (!target) target = c.get();
                        ++matches;
                    }
                // Tested ahead of the missing-component case, so a misspelled type gets its own
                // message.
                if (!TypeRegistry::FindComponent(it.key()))
                    throw AssetError({file_, path, "components." + it.key()},
                                     "unknown component type \"" + it.key() + "\"");
                if (!target)
                    throw AssetError({file_, path, "components." + it.key()},
                                     "the object has no such component");
                // With two components of one type the map key cannot say which is meant, so
                // neither is changed.
                if (matches > 1)
                    throw AssetError({file_, path, "components." + it.key()},
                                     "the object has several; override is ambiguous");
                VisitableRef<engine::Component> visitable(*target);
                // Only the listed fields are handed over; the component was already filled when
                // the template was built.
                ReadFields(it.value(), visitable, {file_, path + " (" + it.key() + ")", {}}, this);
            }
        }
        if (const auto children = patch.find("children"); children != patch.end())
            Children(go, *children, path);
    }

    // Shared by plain objects, instances and patches. New children are added to those already
    // there. They are not held, as they sit below a held root, and they need no scene because the
    // parent places them.
    void Children(engine::GameObject& go, const Json& list, const std::string& path) {
        if (!list.is_array())
            throw AssetError({file_, path, "children"}, "expected a list, found " + Describe(list));
        for (std::size_t i = 0; i < list.size(); ++i)
            Node(list[i], go.transform(), nullptr, path, "children[" + std::to_string(i) + "]", false);
    }

    std::string file_;
    Held& held_;
    // Nested builders push and pop here. A throw skips the pop, which does no harm because the
    // vector belongs to the outermost call and is dropped with it.
    std::vector<const Prefab*>& instancing_;
    std::vector<Pending> pending_;
};

namespace {

// Accepts an object with exactly one key and returns that key's value. For key "root", {"root":
// {}} passes, while an extra key or a missing "root" throws; `form` is the message describing the
// expected shape.
Json ParseObject(std::string_view assetPath, const std::string& text, std::string_view key,
                 const char* form) {
    Json doc = ParseJson(text, assetPath);
    if (!doc.is_object()) throw AssetError({std::string(assetPath), {}, {}}, form);
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != key) throw AssetError({std::string(assetPath), {}, it.key()}, "unknown field");
    auto found = doc.find(key);
    if (found == doc.end()) throw AssetError({std::string(assetPath), {}, std::string(key)}, form);
    // Moved out of the local document to avoid copying the whole tree.
    return std::move(*found);
}

// Must come after all references are resolved, because the first root's Awake may already use
// objects of later roots. The list is emptied only after the loop, so a throw halfway still leaves
// every root for DestroyAll.
void Activate(Held& held) {
    for (auto& [go, active] : held.objects)
        go->SetActive(active);
    held.objects.clear();
}

} // namespace

std::shared_ptr<Prefab> Prefab::Parse(std::string_view assetPath, const std::string& text) {
    // The constructor is private, so make_shared cannot be used.
    std::shared_ptr<Prefab> prefab(new Prefab());
    prefab->path_ = assetPath;
    prefab->doc_ = std::make_unique<Doc>();
    prefab->doc_->root = ParseObject(assetPath, text, "root", "a template is {\"root\": {object}}");
    // Only the outer shape is checked here; errors inside the entry surface when Node builds it.
    if (!prefab->doc_->root.is_object())
        throw AssetError({std::string(assetPath), {}, "root"},
                         "expected an object entry, found " + Describe(prefab->doc_->root));
    return prefab;
}

// Defined here, where Doc is complete, as unique_ptr needs that to delete it.
Prefab::~Prefab() = default;

engine::GameObject* Prefab::Instantiate(engine::Transform* parent, engine::Scene* scene,
                                        bool activate) const {
    Held held;
    // Starts with this template, so a document that instances itself is caught at the first nested
    // level.
    std::vector<const Prefab*> instancing{this};
    try {
        Builder builder(path_, held, instancing);
        engine::GameObject* go = builder.Node(doc_->root, parent, scene, {}, "root", true);
        builder.ResolveIn(go, {});
        // Without activation the root stays inactive and its stored flag is dropped; the caller
        // then owns the decision to activate it.
        if (activate) Activate(held);
        return go;
    } catch (...) {
        // Destroying the held root takes its children with it. Nothing is held yet if the name
        // check failed.
        held.DestroyAll();
        throw;
    }
}

std::shared_ptr<SceneAsset> SceneAsset::Parse(std::string_view assetPath, const std::string& text) {
    std::shared_ptr<SceneAsset> scene(new SceneAsset());
    scene->path_ = assetPath;
    scene->doc_ = std::make_unique<Doc>();
    scene->doc_->objects = ParseObject(assetPath, text, "objects", "a scene is {\"objects\": [objects]}");
    if (!scene->doc_->objects.is_array())
        throw AssetError({std::string(assetPath), {}, "objects"},
                         "expected a list, found " + Describe(scene->doc_->objects));
    return scene;
}

SceneAsset::~SceneAsset() = default;

int SceneAsset::RootCount() const { return static_cast<int>(doc_->objects.size()); }

std::vector<engine::GameObject*> SceneAsset::Build(engine::Scene& scene, bool activate) const {
    Held held;
    // Empty at first, since a scene is not a template and cannot be instanced.
    std::vector<const Prefab*> instancing;
    std::vector<engine::GameObject*> roots;
    try {
        Builder builder(path_, held, instancing);
        for (std::size_t i = 0; i < doc_->objects.size(); ++i)
            roots.push_back(builder.Node(doc_->objects[i], nullptr, &scene, {},
                                         "objects[" + std::to_string(i) + "]", true));
        // Runs after the loop over all entries, so an object in the first root can refer to one in
        // the last.
        builder.ResolveIn(nullptr, roots);
        if (activate) Activate(held);
        return roots;
    } catch (...) {
        // If the third entry fails, the two finished roots are removed along with whatever was
        // built of the third.
        held.DestroyAll();
        throw;
    }
}

namespace {

// Names objects by their path inside the tree being written.
class TreeNamer final : public FieldNamer {
public:
    TreeNamer(const engine::GameObject* templateRoot, const std::vector<engine::GameObject*>* sceneRoots)
        : templateRoot_(templateRoot), sceneRoots_(sceneRoots) {}

    // A component is written as the path of its object; on loading, ResolveIn picks the component
    // by the field's type. Anything that is neither an object nor a component leaves `go` null and
    // ends in the throw.
    std::string ObjectPath(const engine::Object& target, const AssetLocation& where) override {
        const engine::GameObject* go = dynamic_cast<const engine::GameObject*>(&target);
        if (!go)
            if (auto* c = dynamic_cast<const engine::Component*>(&target)) go = c->gameObject();
        std::vector<const engine::GameObject*> chain;
        // Climbs from the target and collects names until it meets a written root. With root
        // "Car", a target "Rim" below "Wheel" gives the chain [Rim, Wheel] and the path
        // "Wheel/Rim"; the root itself gives ".".
        for (const engine::GameObject* at = go; at; at = at->parent()) {
            if (templateRoot_ && at == templateRoot_) return chain.empty() ? "." : Path(chain);
            chain.push_back(at);
            // A scene path includes the root's name, unlike a template path, so the root is pushed
            // before this test.
            if (sceneRoots_ && !at->parent() &&
                std::find(sceneRoots_->begin(), sceneRoots_->end(), at) != sceneRoots_->end())
                return Path(chain);
        }
        throw AssetError(where, "the reference points outside the objects being written");
    }

private:
    // The chain runs from target to root, so it is read backwards.
    static std::string Path(const std::vector<const engine::GameObject*>& chain) {
        std::string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (!path.empty()) path += '/';
            path += (*it)->name();
        }
        return path;
    }
    // One of the two is set and the other null, which selects the path form; neither is owned.
    const engine::GameObject* templateRoot_;
    const std::vector<engine::GameObject*>* sceneRoots_;
};

// Recurses depth first. `parentPath` serves only error locations, while references are named by
// `namer`.
Json WriteNode(const engine::GameObject& go, const std::string& parentPath, FieldNamer& namer) {
    const std::string path = Join(parentPath, go.name());
    Json node = Json::object();
    node["name"] = go.name();
    if (!go.activeSelf()) node["active"] = false;
    if (go.layer() != 0) node["layer"] = go.layer();
    if (go.tag() != "Untagged") node["tag"] = go.tag();
    // Only the transform part is filled; name, active, layer and tag are written above and not
    // taken from `t`.
    NodeFields f;
    f.position = go.transform()->localPosition();
    f.rotation = go.transform()->localRotation();
    f.scale = go.transform()->localScale();
    const NodeFields plain;
    const Json t = WriteFields(f, {});
    const Json defaults = WriteFields(const_cast<NodeFields&>(plain), {});
    // Compared in their written form, so a scale equal to Vector3::one yields no key.
    for (const char* key : {"position", "rotation", "scale"})
        if (t[key] != defaults[key]) node[key] = t[key];
    Json components = Json::array();
    for (const auto& c : go.components()) {
        // The transform's values are already in the node, and a component on its way out should
        // not return on loading.
        if (c.get() == go.transform() || c->IsDestroying()) continue;
        const std::string_view type = TypeRegistry::NameOf(*c);
        if (type.empty()) {
            const engine::Component& component = *c;
            throw AssetError({{}, path, {}}, std::string("the component class ") + typeid(component).name() +
                                                 " has no registered type name");
        }
        VisitableRef<engine::Component> fields(*c);
        Json entry = Json::object();
        entry["type"] = std::string(type);
        Json values = WriteFields(fields, {{}, path + " (" + std::string(type) + ")", {}}, &namer);
        if (!values.empty()) entry["fields"] = std::move(values);
        // Written only when false; the loader leaves a component without the key as it was added.
        if (const auto* behaviour = dynamic_cast<const engine::Behaviour*>(c.get());
            behaviour && !behaviour->enabled())
            entry["enabled"] = false;
        components.push_back(std::move(entry));
    }
    if (!components.empty()) node["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& child : go.children())
        if (!child->IsDestroying()) children.push_back(WriteNode(*child, path, namer));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

} // namespace

std::string ObjectWriter::WriteTemplate(const engine::GameObject& root) {
    // References are allowed only at or below `root`, even if it has a parent of its own in the
    // scene.
    TreeNamer namer(&root, nullptr);
    Json doc = Json::object();
    doc["root"] = WriteNode(root, {}, namer);
    return doc.dump(2) + "\n";
}

std::string ObjectWriter::WriteScene(const std::vector<engine::GameObject*>& roots) {
    TreeNamer namer(nullptr, &roots);
    Json doc = Json::object();
    // Created before the loop so that an empty scene still has its "objects" key, which
    // ParseObject requires.
    doc["objects"] = Json::array();
    for (const engine::GameObject* root : roots)
        doc["objects"].push_back(WriteNode(*root, {}, namer));
    return doc.dump(2) + "\n";
}

} // namespace asset
