#pragma once

#include "platform/asset/AssetError.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {
class FieldVisitor;
class Object;
class RefBase;
} // namespace engine

namespace asset {

// Every asset document is read and written with its keys in file order.
using Json = nlohmann::ordered_json;

// A record or component whose fields a visitor can walk, without knowing its class.
class Visitable {
public:
    virtual void Visit(engine::FieldVisitor& visitor) = 0;

protected:
    ~Visitable() = default;
};

template <class R>
class VisitableRef final : public Visitable {
public:
    explicit VisitableRef(R& record) : record_(record) {}
    void Visit(engine::FieldVisitor& visitor) override { record_.Visit(visitor); }

private:
    R& record_;
};

// What a field names outside the record: objects of the same scene or template (by object path)
// and asset files (by asset path). The defaults refuse object references, which only mean
// something inside a scene or template, and load assets through the AssetDatabase.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    // Called for a non-empty object path; the resolver points `ref` at the object later or
    // throws an AssetError at `where`.
    virtual void ObjectReference(std::string_view objectPath, engine::RefBase& ref,
                                 bool (*accepts)(engine::Object*), const AssetLocation& where);
    // Called for a non-empty asset path; returns an object of `type` or throws.
    virtual std::shared_ptr<void> Asset(std::string_view assetPath, const std::type_info& type,
                                        const AssetLocation& where);
};

// And back: the names of the objects and assets a record points at, for writing.
class FieldNamer {
public:
    virtual ~FieldNamer() = default;
    // Throws AssetError when the object cannot be named (the default: no scene to name it in).
    virtual std::string ObjectPath(const engine::Object& target, const AssetLocation& where);
    // The default asks the AssetDatabase which file the asset came from.
    virtual std::string AssetPath(const void* asset, const AssetLocation& where);
};

// Fills the record's listed fields from a JSON object. Fields the object does not mention keep
// their values (a record's defaults, or a template's values under an override); a key the
// record does not list, or a value of the wrong kind, throws an AssetError at `where` naming the
// field. Field kinds as written:
//   bool true / false; int a whole number; float a number; string "text"; enum its number;
//   Vector2/3/4 [x, y(, z, w)]; Quaternion [x, y, z, w] or Euler degrees [x, y, z];
//   Color [r, g, b(, a)]; AnimationCurve [{"time": t, "value": v, "inTangent": i,
//   "outTangent": o}, ...] (tangents default to 0, "Infinity" / "-Infinity" for steps);
//   object reference "Path/To/Object" or null; asset reference "Assets/Game/..." or null;
//   nested record {...}; list [...].
void ReadFields(const Json& object, Visitable& record, const AssetLocation& where,
                FieldResolver* resolver = nullptr);

template <class R>
void ReadFields(const Json& object, R& record, const AssetLocation& where,
                FieldResolver* resolver = nullptr) {
    VisitableRef<R> visitable(record);
    ReadFields(object, static_cast<Visitable&>(visitable), where, resolver);
}

// As ReadFields, leaving the keys the caller reads itself alone.
void ReadFieldsExcept(const Json& object, Visitable& record, const AssetLocation& where,
                      FieldResolver* resolver, std::span<const std::string_view> ignoredKeys);

// Every listed field, in list order, in the form ReadFields reads.
Json WriteFields(Visitable& record, const AssetLocation& where, FieldNamer* namer = nullptr);

template <class R>
Json WriteFields(R& record, const AssetLocation& where = {}, FieldNamer* namer = nullptr) {
    VisitableRef<R> visitable(record);
    return WriteFields(static_cast<Visitable&>(visitable), where, namer);
}

// Parses a JSON document; a syntax error throws an AssetError naming the file and the line.
Json ParseJson(std::string_view text, std::string_view assetPath);

// A short, one-line rendering of a JSON value for error messages.
std::string Describe(const Json& value);

} // namespace asset
