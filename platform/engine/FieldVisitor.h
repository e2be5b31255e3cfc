#pragma once

#include "platform/engine/Ref.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace math {
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
class AnimationCurve;
} // namespace math

namespace engine {

// The values a number field accepts; NaN and infinities never are.
struct FieldRange {
    static constexpr double kUnbounded = 1e300;
    double min = -kUnbounded;
    double max = kUnbounded;
    bool minExcluded = false; // min itself is refused (a length the code divides by)

    static constexpr FieldRange AtLeast(double min) { return {min, kUnbounded, false}; }
    static constexpr FieldRange Above(double min) { return {min, kUnbounded, true}; }
    static constexpr FieldRange Between(double min, double max) { return {min, max, false}; }
    constexpr bool Contains(double v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
    // "above 0", "at least 1", "from 0 to 2"
    std::string Describe() const;
};

// Lists the serialised fields of a record or component once, by name. A record exposes
//     void Visit(engine::FieldVisitor& v) { v.Field("speed", speed); v.Field("gears", gears); }
// and every tool that needs the fields walks that one list: the asset loader fills them, Instantiate
// remaps the references among them, the validator checks them. Visitors override only the kinds
// they care about; the defaults ignore a field.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view, bool&) {}
    virtual void Field(std::string_view, int&) {}
    virtual void Field(std::string_view, float&) {}
    virtual void Field(std::string_view, std::string&) {}
    virtual void Field(std::string_view, math::Vector2&) {}
    virtual void Field(std::string_view, math::Vector3&) {}
    virtual void Field(std::string_view, math::Vector4&) {}
    virtual void Field(std::string_view, math::Quaternion&) {}
    virtual void Field(std::string_view, math::Color&) {}
    virtual void Field(std::string_view, math::AnimationCurve&) {}

    // A number with the bounds its setter enforces or the code relies on (a length it divides by,
    // a drag the step must not see negative). The default visits the value as a plain number and
    // then refuses it when out of bounds: the previous value is put back and std::invalid_argument
    // names the field, so a loader never leaves a bad number behind. A visitor that shows or checks
    // bounds (an editor, a validator) overrides these.
    virtual void Field(std::string_view name, float& value, const FieldRange& range);
    virtual void Field(std::string_view name, int& value, const FieldRange& range);

    // A reference to another object; `accepts` tells whether an object has the field's type.
    virtual void Reference(std::string_view, RefBase&, bool (* /*accepts*/)(Object*)) {}

    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        Reference(name, ref, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
    }

    // A reference to an asset file, written by its asset path ("Assets/Game/Setting/Wheel.asset").
    // The slot tells the asset's class and hands the loaded object in and out type-erased, so the
    // asset loader can check that the file holds that class before it stores it.
    class AssetSlot {
    public:
        virtual ~AssetSlot() = default;
        virtual const std::type_info& AssetType() const = 0;
        virtual std::shared_ptr<const void> Get() const = 0;
        // `asset` is of AssetType() (or null).
        virtual void Set(std::shared_ptr<void> asset) = 0;
    };
    virtual void AssetReference(std::string_view, AssetSlot&) {}

    // Setting records and other loaded assets are shared, usually read-only:
    //     std::shared_ptr<const WheelSuspensionSetting> suspensionSetting;
    //     v.Field("suspensionSetting", suspensionSetting);
    template <class T>
    void Field(std::string_view name, std::shared_ptr<T>& asset) {
        struct Slot final : AssetSlot {
            std::shared_ptr<T>& target;
            explicit Slot(std::shared_ptr<T>& t) : target(t) {}
            const std::type_info& AssetType() const override { return typeid(std::remove_const_t<T>); }
            std::shared_ptr<const void> Get() const override { return target; }
            void Set(std::shared_ptr<void> a) override { target = std::static_pointer_cast<T>(std::move(a)); }
        } slot(asset);
        AssetReference(name, slot);
    }

    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int raw = static_cast<int>(value);
        Field(name, raw);
        value = static_cast<E>(raw);
    }

    // A nested record: anything with a Visit(FieldVisitor&) member.
    template <class R>
    requires requires(R& r, FieldVisitor& v) { r.Visit(v); }
    void Field(std::string_view name, R& record) {
        if (BeginRecord(name)) {
            record.Visit(*this);
            EndRecord();
        }
    }

    // A list of values of one kind.
    class ListAccess {
    public:
        virtual ~ListAccess() = default;
        virtual std::size_t Size() const = 0;
        virtual void Resize(std::size_t size) = 0;
        virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
    };

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        struct Access final : ListAccess {
            std::vector<T>& items;
            explicit Access(std::vector<T>& v) : items(v) {}
            std::size_t Size() const override { return items.size(); }
            void Resize(std::size_t size) override { items.resize(size); }
            void VisitElement(std::size_t i, FieldVisitor& v) override {
                v.Field(std::string_view{}, items[i]);
            }
        } access(list);
        List(name, access);
    }

protected:
    // Return false to skip the record's fields.
    virtual bool BeginRecord(std::string_view) { return true; }
    virtual void EndRecord() {}
    // The default walks every element with an empty name.
    virtual void List(std::string_view, ListAccess& list) {
        for (std::size_t i = 0; i < list.Size(); ++i)
            list.VisitElement(i, *this);
    }
};

} // namespace engine
