#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// One analytics event's parameters: (key, value) pairs with distinct keys, kept in ascending key
// order (the order the event files list them in). Meant to be kept and refilled for every event:
// clear() keeps each entry and its string capacity, so once Reserve has made room for Capacity
// entries of the longest key and value, filling it again allocates nothing. An event with more
// parameters still works: the list grows (and allocates) once.
class EventParameters {
public:
    static constexpr std::size_t Capacity = 16;

    struct Entry {
        std::string key;
        std::string value;
    };

    // Room for keys and values of up to `characters` bytes in every entry.
    void Reserve(std::size_t characters);
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool contains(std::string_view key) const;
    // A key already present is the caller's fault (EventWriter checks it first) and throws
    // std::invalid_argument.
    void emplace(std::string_view key, std::string_view value);

    const Entry* begin() const { return entries_.data(); }
    const Entry* end() const { return entries_.data() + size_; }

private:
    // Entries past size_ are spare ones kept for their capacity.
    std::vector<Entry> entries_ = std::vector<Entry>(Capacity);
    std::size_t size_ = 0;
};

} // namespace sdk
