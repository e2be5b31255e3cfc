#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace ui {

// A list of callbacks invoked in the order they were added (a button's onClick, an event
// trigger entry's callback). Listeners may add or remove listeners while it is invoked: added ones
// run from the next invocation, and RemoveAllListeners stops the current one after the running
// callback returns, so no callback is destroyed while it runs.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (depth_ > 0)
            pending_.push_back(std::move(listener));
        else
            listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() {
        if (depth_ > 0) {
            clearPending_ = true;
            pending_.clear();
        } else {
            listeners_.clear();
        }
    }
    std::size_t listenerCount() const { return listeners_.size() + pending_.size(); }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count && !clearPending_; ++i) {
            if (listeners_[i]) listeners_[i](args...);
        }
        if (--depth_ == 0) {
            if (clearPending_) {
                listeners_.clear();
                clearPending_ = false;
            }
            for (auto& l : pending_)
                listeners_.push_back(std::move(l));
            pending_.clear();
        }
    }

private:
    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    int depth_ = 0;
    bool clearPending_ = false;
};

} // namespace ui
