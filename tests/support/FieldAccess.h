#pragma once

// Test helpers that read and write records and components through their field lists, the way the asset loader
// will: by dotted path ("speedProperty.baseSpeed", "gearInfos.1.pointerMaxSpeed").

#include "platform/engine/FieldVisitor.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testing_fields {

class PathVisitor : public engine::FieldVisitor {
protected:
    // The dotted path of the record or list being visited.
    std::string Prefix() const {
        std::string path;
        for (const std::string& part : prefix_)
            path += (path.empty() ? "" : ".") + part;
        return path;
    }
    std::string Path(std::string_view name) const {
        const std::string prefix = Prefix();
        return prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
    }
    bool BeginRecord(std::string_view name) override {
        prefix_.push_back(NextName(name));
        return true;
    }
    void EndRecord() override { prefix_.pop_back(); }
    void List(std::string_view name, ListAccess& list) override {
        prefix_.push_back(std::string(name));
        OnList(list);
        for (std::size_t i = 0; i < list.Size(); ++i) {
            element_ = static_cast<int>(i);
            list.VisitElement(i, *this);
        }
        element_ = -1;
        prefix_.pop_back();
    }
    virtual void OnList(ListAccess&) {}
    // List elements arrive with an empty name; they are addressed by index.
    std::string NextName(std::string_view name) {
        if (!name.empty()) return std::string(name);
        const int index = element_;
        element_ = -1;
        return std::to_string(index);
    }
    std::string FieldPath(std::string_view name) { return Path(NextName(name)); }

private:
    std::vector<std::string> prefix_;
    int element_ = -1;
};

// Every field by path, in the order the record lists them; numbers and flags with their values.
class FieldRecorder : public PathVisitor {
public:
    std::vector<std::string> names;
    std::map<std::string, double> numbers;
    std::map<std::string, const math::AnimationCurve*> curves;

    using FieldVisitor::Field;
    void Field(std::string_view n, bool& v) override { Number(n, v ? 1.0 : 0.0); }
    void Field(std::string_view n, int& v) override { Number(n, v); }
    void Field(std::string_view n, float& v) override { Number(n, v); }
    void Field(std::string_view n, math::Color&) override { names.push_back(FieldPath(n)); }
    void Field(std::string_view n, math::AnimationCurve& v) override {
        names.push_back(FieldPath(n));
        curves[names.back()] = &v;
    }
    void List(std::string_view name, ListAccess& list) override {
        names.push_back(Path(name));
        PathVisitor::List(name, list);
    }

private:
    void Number(std::string_view n, double v) {
        names.push_back(FieldPath(n));
        numbers[names.back()] = v;
    }
};

// Writes numbers by path and sizes lists by path before their elements are visited.
class FieldWriter : public PathVisitor {
public:
    std::map<std::string, double> numbers;
    std::map<std::string, std::size_t> listSizes;
    std::map<std::string, math::AnimationCurve> curves;
    std::map<std::string, math::Color> colors;

    using FieldVisitor::Field;
    void Field(std::string_view n, math::Color& v) override {
        const auto it = colors.find(FieldPath(n));
        if (it != colors.end()) v = it->second;
    }
    void Field(std::string_view n, bool& v) override {
        Write(n, [&](double x) { v = x != 0.0; });
    }
    void Field(std::string_view n, int& v) override {
        Write(n, [&](double x) { v = static_cast<int>(x); });
    }
    void Field(std::string_view n, float& v) override {
        Write(n, [&](double x) { v = static_cast<float>(x); });
    }
    void Field(std::string_view n, math::AnimationCurve& v) override {
        const auto it = curves.find(FieldPath(n));
        if (it != curves.end()) v = it->second;
    }

protected:
    void OnList(ListAccess& list) override {
        const auto it = listSizes.find(Prefix());
        if (it != listSizes.end()) list.Resize(it->second);
    }

private:
    template <class Set>
    void Write(std::string_view n, Set set) {
        const auto it = numbers.find(FieldPath(n));
        if (it != numbers.end()) set(it->second);
    }
};

// Fills `record` with the numbers given by path.
template <class Record>
void WriteFields(Record& record, std::map<std::string, double> numbers,
                 std::map<std::string, std::size_t> lists = {}) {
    FieldWriter writer;
    writer.numbers = std::move(numbers);
    writer.listSizes = std::move(lists);
    record.Visit(writer);
}

} // namespace testing_fields
