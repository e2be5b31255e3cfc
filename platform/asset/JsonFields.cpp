/*
 * Turns JSON into record fields and back by handing a visitor to the record's own Visit, so one
 * list of fields serves both directions. Reader keeps a stack of the JSON nodes it is inside and a
 * text path for error messages; Writer keeps a stack of the nodes it is filling. References to
 * objects and assets are passed out to a FieldResolver when reading and a FieldNamer when writing,
 * with the default ones standing in when the caller gives none. ParseJson is the separate step
 * before reading, from text to a document.
 */
#include "platform/asset/JsonFields.h"

#include "platform/asset/AssetDatabase.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

namespace asset {

void FieldResolver::ObjectReference(std::string_view, engine::RefBase&, bool (*)(engine::Object*),
                                    const AssetLocation& where) {
    throw AssetError(where, "object references are only allowed inside a scene or template");
}

std::shared_ptr<void> FieldResolver::Asset(std::string_view assetPath, const std::type_info& type,
                                           const AssetLocation& where) {
    try {
        return AssetDatabase::Load(assetPath, type).object;
    } catch (const AssetError& e) {
        // Both ends matter: the field that names the asset and what is wrong with the asset.
        throw AssetError(where, e.what());
    }
}

std::string FieldNamer::ObjectPath(const engine::Object&, const AssetLocation& where) {
    throw AssetError(where, "an object reference cannot be written outside a scene or template");
}

std::string FieldNamer::AssetPath(const void* asset, const AssetLocation& where) {
    std::string path = AssetDatabase::PathOf(asset);
    if (path.empty()) throw AssetError(where, "the referenced asset was not loaded from a file");
    return path;
}

std::string Describe(const Json& value) {
    std::string text = value.dump();
    // 45 characters and three dots make 48, so the result never exceeds the limit being tested.
    if (text.size() > 48) text = text.substr(0, 45) + "...";
    return text;
}

Json ParseJson(std::string_view text, std::string_view assetPath) {
    // A key written twice in one object would silently keep only the last value: refuse it.
    std::vector<std::vector<std::string>> keys;
    // Holds the first repeated key only. It is raised after parsing has finished, so a syntax
    // error anywhere in the text is reported in preference to it.
    std::string duplicate;
    // Keeps one list of keys per open object, so a name may recur in another object: {"a": {"a":
    // 1}} passes, {"a": 1, "a": 2} does not. Returning true keeps every value in the document.
    auto check = [&](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            keys.emplace_back();
        } else if (event == Event::object_end) {
            if (!keys.empty()) keys.pop_back();
        } else if (event == Event::key && !keys.empty() && duplicate.empty()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            auto& seen = keys.back();
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) duplicate = key;
            seen.push_back(key);
        }
        (void)depth;
        return true;
    };
    try {
        Json doc = Json::parse(text.begin(), text.end(), check);
        if (!duplicate.empty())
            throw AssetError({std::string(assetPath), {}, duplicate},
                             "the key is written twice in one object");
        return doc;
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line so the author finds the spot.
        const std::size_t at = std::min<std::size_t>(e.byte, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        std::string what = e.what();
        // Drops the library's bracketed exception tag, which stands before the words "parse
        // error"; if they are not found, the whole message is kept.
        const std::size_t cut = what.find("parse error");
        throw AssetError({std::string(assetPath), {}, {}},
                         "invalid JSON at line " + std::to_string(line) + ": " +
                             (cut == std::string::npos ? what : what.substr(cut)));
    }
}

namespace {

// A float written as the shortest decimal that reads back as the same float, so 0.1f is written
// 0.1 and not 0.10000000149011612.
double Clean(float value) {
    char buffer[32];
    // to_chars writes no terminator, but strtod needs one. The shortest form of a float takes far
    // fewer than 32 characters, so there is room to add it.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

// JSON has no number for infinity, so it is written as a string, which Reader::Float turns back
// into the float.
Json FloatJson(float value) {
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (std::isnan(value)) return "NaN";
    return Clean(value);
}

// Each field method follows one pattern: Take finds the value and extends the path, the value is
// checked and stored, and Done shortens the path again. Take and Done must stay paired on every
// way out except a throw. A throw leaves the stacks as they are, so a Reader is not to be used
// again after one. It refers to the location and the resolver without owning them, so both must
// outlive it.
class Reader final : public engine::FieldVisitor {
public:
    Reader(const AssetLocation& where, FieldResolver& resolver) : where_(where), resolver_(resolver) {}

    void Run(const Json& object, Visitable& record, std::span<const std::string_view> ignored = {}) {
        if (!object.is_object()) Fail("expected an object of fields, found " + Describe(object));
        frames_.push_back({&object, false, {}});
        // Keys the caller handles itself count as consumed from the start, so CheckUnknown passes
        // over them.
        frames_.back().consumed.assign(ignored.begin(), ignored.end());
        record.Visit(*this);
        CheckUnknown();
        frames_.pop_back();
    }

    void Field(std::string_view name, bool& value) override {
        if (const Json* j = Take(name)) {
            if (!j->is_boolean()) Wrong("true or false", *j);
            value = j->get<bool>();
        }
        Done(name);
    }
    void Field(std::string_view name, int& value) override {
        if (const Json* j = Take(name)) value = Int(*j);
        Done(name);
    }
    void Field(std::string_view name, float& value) override {
        if (const Json* j = Take(name)) value = Float(*j);
        Done(name);
    }
    // Bounded numbers are refused where the file says them, with the field's bounds.
    void Field(std::string_view name, int& value, const engine::FieldRange& range) override {
        if (const Json* j = Take(name)) {
            // Held in a local until the range check has passed, so a refused number never reaches
            // the record.
            const int v = Int(*j);
            if (!range.Contains(v)) Fail("must be " + range.Describe() + ", found " + Describe(*j));
            value = v;
        }
        Done(name);
    }
    void Field(std::string_view name, float& value, const engine::FieldRange& range) override {
        if (const Json* j = Take(name)) {
            const float v = Float(*j);
            if (!range.Contains(v)) Fail("must be " + range.Describe() + ", found " + Describe(*j));
            value = v;
        }
        Done(name);
    }
    void Field(std::string_view name, std::string& value) override {
        if (const Json* j = Take(name)) {
            if (!j->is_string()) Wrong("a string", *j);
            value = j->get<std::string>();
        }
        Done(name);
    }
    void Field(std::string_view name, math::Vector2& v) override {
        if (const Json* j = Take(name)) {
            Numbers(*j, 2, 2, "[x, y]");
            v = {Float((*j)[0]), Float((*j)[1])};
        }
        Done(name);
    }
    void Field(std::string_view name, math::Vector3& v) override {
        if (const Json* j = Take(name)) {
            Numbers(*j, 3, 3, "[x, y, z]");
            v = {Float((*j)[0]), Float((*j)[1]), Float((*j)[2])};
        }
        Done(name);
    }
    void Field(std::string_view name, math::Vector4& v) override {
        if (const Json* j = Take(name)) {
            Numbers(*j, 4, 4, "[x, y, z, w]");
            v = {Float((*j)[0]), Float((*j)[1]), Float((*j)[2]), Float((*j)[3])};
        }
        Done(name);
    }
    void Field(std::string_view name, math::Quaternion& q) override {
        if (const Json* j = Take(name)) {
            Numbers(*j, 3, 4, "[x, y, z, w] or Euler degrees [x, y, z]");
            // The count of numbers picks the meaning: three are Euler degrees, four are the
            // quaternion's components, stored as written without being normalised here.
            if (j->size() == 3)
                q = math::Quaternion::Euler(Float((*j)[0]), Float((*j)[1]), Float((*j)[2]));
            else
                q = {Float((*j)[0]), Float((*j)[1]), Float((*j)[2]), Float((*j)[3])};
        }
        Done(name);
    }
    void Field(std::string_view name, math::Color& c) override {
        if (const Json* j = Take(name)) {
            Numbers(*j, 3, 4, "[r, g, b] or [r, g, b, a]");
            // Without a fourth number alpha is 1, so [1, 0, 0] is an opaque red.
            c = {Float((*j)[0]), Float((*j)[1]), Float((*j)[2]), j->size() == 4 ? Float((*j)[3]) : 1.0f};
        }
        Done(name);
    }
    void Field(std::string_view name, math::AnimationCurve& curve) override {
        if (const Json* j = Take(name)) {
            if (!j->is_array()) Wrong("a list of keys", *j);
            // Keys are gathered here and given to the curve only when all of them have been read,
            // so a bad key leaves the old curve in place.
            std::vector<math::Keyframe> keys;
            for (std::size_t i = 0; i < j->size(); ++i) {
                const Json& k = (*j)[i];
                const std::size_t mark = Push("[" + std::to_string(i) + "]");
                if (!k.is_object()) Wrong("a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}", k);
                math::Keyframe key;
                for (auto it = k.begin(); it != k.end(); ++it) {
                    // Keys of a curve are walked by hand rather than through frames, so this loop
                    // does its own path steps and its own refusal of unknown names. A bad time in
                    // the second key of "size" is reported at "size[1].time".
                    const std::size_t inner = Push("." + it.key());
                    if (it.key() == "time")
                        key.time = Float(it.value());
                    else if (it.key() == "value")
                        key.value = Float(it.value());
                    else if (it.key() == "inTangent")
                        key.inTangent = Float(it.value());
                    else if (it.key() == "outTangent")
                        key.outTangent = Float(it.value());
                    else
                        Fail("unknown field");
                    Pop(inner);
                }
                // The tangents may be left out, but a key without a time or a value has no place
                // on the curve.
                if (!k.contains("time") || !k.contains("value")) Fail("a key needs \"time\" and \"value\"");
                keys.push_back(key);
                Pop(mark);
            }
            curve.SetKeys(std::move(keys));
        }
        Done(name);
    }

    void Reference(std::string_view name, engine::RefBase& ref, bool (*accepts)(engine::Object*)) override {
        if (const Json* j = Take(name)) {
            // Null and the empty string both clear the reference, unlike a missing field, which
            // leaves it alone. The resolver therefore never sees an empty path.
            if (j->is_null() || (j->is_string() && j->get_ref<const std::string&>().empty())) {
                ref.ResetObject(nullptr);
            } else {
                if (!j->is_string()) Wrong("an object path or null", *j);
                resolver_.ObjectReference(j->get_ref<const std::string&>(), ref, accepts, Here());
            }
        }
        Done(name);
    }

    void AssetReference(std::string_view name, AssetSlot& slot) override {
        if (const Json* j = Take(name)) {
            if (j->is_null() || (j->is_string() && j->get_ref<const std::string&>().empty())) {
                slot.Set(nullptr);
            } else {
                if (!j->is_string()) Wrong("an asset path or null", *j);
                // The resolver returns a shared_ptr<void>, which says nothing about its type, so
                // the slot's type goes along with the request and the resolver must return an
                // object of exactly that kind.
                slot.Set(resolver_.Asset(j->get_ref<const std::string&>(), slot.AssetType(), Here()));
            }
        }
        Done(name);
    }

protected:
    // When this returns true, the record's name stays on the path and its frame on the stack until
    // EndRecord removes both. When it returns false, the name is already gone, so EndRecord must
    // not follow.
    bool BeginRecord(std::string_view name) override {
        const Json* j = Take(name);
        if (!j) {
            Done(name);
            return false;
        }
        if (!j->is_object()) Wrong("an object of fields", *j);
        frames_.push_back({j, false, {}});
        return true;
    }
    void EndRecord() override {
        // Must come before the pop, since it examines the top frame, and before Done, so that an
        // unknown key is reported with the record's name in front.
        CheckUnknown();
        frames_.pop_back();
        Done({});
    }
    void List(std::string_view name, ListAccess& list) override {
        const Json* j = Take(name);
        if (j) {
            if (!j->is_array()) Wrong("a list", *j);
            // The list gets its final length before any element is visited. A resolver may fill an
            // object reference later, so elements must not move once they have been visited.
            list.Resize(j->size());
            for (std::size_t i = 0; i < j->size(); ++i) {
                const std::size_t mark = Push("[" + std::to_string(i) + "]");
                // The element frame lets a nameless Take return the element itself. If the element
                // is a record, BeginRecord pushes a second frame for its fields, giving paths such
                // as "gears[2].ratio".
                frames_.push_back({&(*j)[i], true, {}});
                list.VisitElement(i, *this);
                frames_.pop_back();
                Pop(mark);
            }
        }
        Done(name);
    }

private:
    struct Frame {
        const Json* node;
        bool element; // a list element: the nameless field is the node itself
        // These are views of keys inside the JSON document or of the caller's ignored keys, so
        // both must stay alive and unchanged during the run.
        std::vector<std::string_view> consumed;
    };

    // The value of field `name` in the current record (null when it is not mentioned), and the
    // field's name pushed onto the path until Done(name).
    const Json* Take(std::string_view name) {
        Frame& f = frames_.back();
        if (f.element && name.empty()) {
            marks_.push_back(path_.size());
            return f.node;
        }
        marks_.push_back(path_.size());
        if (!path_.empty()) path_ += '.';
        path_ += name;
        const auto it = f.node->find(name);
        // A missing field has still left its mark and its name on the path, so callers run Done in
        // this case too.
        if (it == f.node->end()) return nullptr;
        // Remembered so that CheckUnknown can tell the keys the record asked for from those it did
        // not.
        f.consumed.push_back(it.key());
        return &*it;
    }
    void Done(std::string_view) {
        path_.resize(marks_.back());
        marks_.pop_back();
    }
    // Appends the step as given, so the caller supplies any dot or brackets. The mark is returned
    // rather than put on marks_, and the caller hands it back to Pop.
    std::size_t Push(std::string_view step) {
        const std::size_t mark = path_.size();
        path_ += step;
        return mark;
    }
    void Pop(std::size_t mark) { path_.resize(mark); }

    // Runs after the record has visited its fields, when a key that was not consumed must be one
    // the record does not list. The first such key in file order throws, so a misspelt "raduis" is
    // reported instead of silently leaving the default.
    void CheckUnknown() {
        const Frame& f = frames_.back();
        for (auto it = f.node->begin(); it != f.node->end(); ++it) {
            if (std::find(f.consumed.begin(), f.consumed.end(), it.key()) != f.consumed.end()) continue;
            Push(path_.empty() ? it.key() : "." + it.key());
            Fail("unknown field");
        }
    }

    // The field part is always the reader's own path; a field set in the caller's location is not
    // used.
    AssetLocation Here() const { return {where_.file, where_.objectPath, path_}; }
    [[noreturn]] void Fail(const std::string& problem) const { throw AssetError(Here(), problem); }
    [[noreturn]] void Wrong(std::string_view expected, const Json& found) const {
        Fail("expected " + std::string(expected) + ", found " + Describe(found));
    }

    int Int(const Json& j) const {
        if (j.is_number_integer()) {
            // Compared in the wider type before narrowing, so 3000000000 is reported as out of
            // range instead of wrapping round to some other int.
            const auto wide = j.get<long long>();
            if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
                return static_cast<int>(wide);
            Fail("the number " + Describe(j) + " is out of range for a whole number");
        }
        if (j.is_number_unsigned()) Fail("the number " + Describe(j) + " is out of range for a whole number");
        // A number with a decimal point ends here even when its value is whole: 2.0 is refused
        // where 2 is accepted.
        Wrong("a whole number", j);
    }
    float Float(const Json& j) const {
        if (j.is_number()) {
            const double d = j.get<double>();
            // Tested while still a double, because converting a finite value too large for a float
            // is undefined. 1e39 is refused here.
            if (std::fabs(d) > std::numeric_limits<float>::max())
                Fail("the number " + Describe(j) + " is out of range for a float");
            return static_cast<float>(d);
        }
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            if (s == "Infinity") return std::numeric_limits<float>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        }
        Wrong("a number", j);
    }
    // Checks the elements as well as the count, so the message shows the whole expected form and
    // not just one bad element. It also means the "Infinity" strings work for single floats and
    // curve keys but not inside vectors or colours.
    void Numbers(const Json& j, std::size_t least, std::size_t most, std::string_view form) const {
        if (!j.is_array() || j.size() < least || j.size() > most) Wrong(form, j);
        for (const Json& n : j)
            if (!n.is_number()) Wrong(form, j);
    }

    const AssetLocation& where_;
    FieldResolver& resolver_;
    std::vector<Frame> frames_;
    // Path lengths to return to, one for each Take whose Done is still to come; nested records
    // keep theirs here while their fields are read.
    std::vector<std::size_t> marks_;
    std::string path_;
};

// Slot makes the place for a value in the node being filled, and each field method assigns to it.
// Unlike Reader it skips nothing: every field visited is written, defaults included.
class Writer final : public engine::FieldVisitor {
public:
    Writer(const AssetLocation& where, FieldNamer& namer) : where_(where), namer_(namer) {}

    Json Run(Visitable& record) {
        Json root = Json::object();
        frames_.push_back(&root);
        record.Visit(*this);
        frames_.pop_back();
        return root;
    }

    void Field(std::string_view n, bool& v) override { Slot(n) = v; }
    void Field(std::string_view n, int& v) override { Slot(n) = v; }
    void Field(std::string_view n, float& v) override { Slot(n) = FloatJson(v); }
    void Field(std::string_view n, std::string& v) override { Slot(n) = v; }
    void Field(std::string_view n, math::Vector2& v) override {
        Slot(n) = Json::array({Clean(v.x), Clean(v.y)});
    }
    void Field(std::string_view n, math::Vector3& v) override {
        Slot(n) = Json::array({Clean(v.x), Clean(v.y), Clean(v.z)});
    }
    void Field(std::string_view n, math::Vector4& v) override {
        Slot(n) = Json::array({Clean(v.x), Clean(v.y), Clean(v.z), Clean(v.w)});
    }
    void Field(std::string_view n, math::Quaternion& q) override {
        Slot(n) = Json::array({Clean(q.x), Clean(q.y), Clean(q.z), Clean(q.w)});
    }
    void Field(std::string_view n, math::Color& c) override {
        Slot(n) = Json::array({Clean(c.r), Clean(c.g), Clean(c.b), Clean(c.a)});
    }
    void Field(std::string_view n, math::AnimationCurve& curve) override {
        Json keys = Json::array();
        for (const math::Keyframe& k : curve.keys()) {
            Json key = Json::object();
            key["time"] = FloatJson(k.time);
            key["value"] = FloatJson(k.value);
            key["inTangent"] = FloatJson(k.inTangent);
            key["outTangent"] = FloatJson(k.outTangent);
            keys.push_back(std::move(key));
        }
        Slot(n) = std::move(keys);
    }
    void Reference(std::string_view n, engine::RefBase& ref, bool (*)(engine::Object*)) override {
        // An empty reference is written as null rather than left out, because reading treats a
        // missing field as "keep the present value" and would not clear one set by a template.
        Json& slot = Slot(n);
        if (engine::Object* target = ref.RawObject())
            slot = namer_.ObjectPath(*target, Here(n));
        else
            slot = nullptr;
    }
    void AssetReference(std::string_view n, AssetSlot& s) override {
        Json& slot = Slot(n);
        if (auto a = s.Get())
            slot = namer_.AssetPath(a.get(), Here(n));
        else
            slot = nullptr;
    }

protected:
    bool BeginRecord(std::string_view n) override {
        Json& slot = Slot(n);
        slot = Json::object();
        // Fields visited from here on land inside this object until EndRecord pops it, so the two
        // calls must be paired.
        frames_.push_back(&slot);
        return true;
    }
    void EndRecord() override { frames_.pop_back(); }
    void List(std::string_view n, ListAccess& list) override {
        Json& slot = Slot(n);
        slot = Json::array();
        // With an array on top, each VisitElement appends one entry, so the elements come out in
        // list order.
        frames_.push_back(&slot);
        for (std::size_t i = 0; i < list.Size(); ++i)
            list.VisitElement(i, *this);
        frames_.pop_back();
    }

private:
    Json& Slot(std::string_view name) {
        Json& top = *frames_.back();
        if (top.is_array()) {
            // Names mean nothing inside an array, so a null is appended for the caller to
            // overwrite.
            top.push_back(nullptr);
            return top.back();
        }
        // Creates the key at the end of the object when it is new, so the order in the file is the
        // order of visiting. Visiting the same name twice would overwrite the first value.
        return top[std::string(name)];
    }
    AssetLocation Here(std::string_view name) const {
        return {where_.file, where_.objectPath, std::string(name)};
    }

    const AssetLocation& where_;
    FieldNamer& namer_;
    // Only the top node grows while others are open. That keeps the pointers below it valid, since
    // ordered_json stores members and elements in vectors that may move them on growth.
    std::vector<Json*> frames_;
};

} // namespace

// Fields are stored as they are read and not rolled back, so after an AssetError the record may be
// partly filled and the caller should discard it.
void ReadFields(const Json& object, Visitable& record, const AssetLocation& where, FieldResolver* resolver) {
    FieldResolver fallback;
    Reader reader(where, resolver ? *resolver : fallback);
    reader.Run(object, record);
}

// The ignored keys apply to the outermost object only; the same key in a nested record is still
// refused. Ignoring does not hide a field either: if the record lists that name, it is read as
// usual.
void ReadFieldsExcept(const Json& object, Visitable& record, const AssetLocation& where,
                      FieldResolver* resolver, std::span<const std::string_view> ignoredKeys) {
    FieldResolver fallback;
    Reader reader(where, resolver ? *resolver : fallback);
    reader.Run(object, record, ignoredKeys);
}

Json WriteFields(Visitable& record, const AssetLocation& where, FieldNamer* namer) {
    // Declared before the writer, which keeps a reference to whichever namer is chosen until Run
    // returns.
    FieldNamer fallback;
    Writer writer(where, namer ? *namer : fallback);
    return writer.Run(record);
}

} // namespace asset
