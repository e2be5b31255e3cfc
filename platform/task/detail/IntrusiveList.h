#pragma once

#include <coroutine>

namespace task::detail {

// A link of a circular doubly linked list with a sentinel. Nodes live inside suspended coroutine
// frames (the awaiters), so waiting allocates nothing. An unlinked node points at itself; a node can
// leave whatever list it is in without knowing which one, which is how a destroyed frame takes its
// awaiter out of the scheduler or out of a task's list of awaiters.
class ListNode {
public:
    ListNode() noexcept = default;
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    ~ListNode() { Unlink(); }

    bool IsLinked() const noexcept { return next_ != this; }

    void Unlink() noexcept {
        prev_->next_ = next_;
        next_->prev_ = prev_;
        prev_ = next_ = this;
    }

    // The coroutine to resume (or destroy) when this node is taken from its list.
    std::coroutine_handle<> handle;

private:
    friend class List;
    ListNode* prev_ = this;
    ListNode* next_ = this;
};

class List {
public:
    List() noexcept = default;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    // Leaves the nodes unlinked rather than pointing at a dead sentinel.
    ~List() { Clear(); }

    bool Empty() const noexcept { return head_.next_ == &head_; }

    void PushBack(ListNode& node) noexcept {
        node.Unlink();
        node.prev_ = head_.prev_;
        node.next_ = &head_;
        head_.prev_->next_ = &node;
        head_.prev_ = &node;
    }

    ListNode* PopFront() noexcept {
        if (Empty()) return nullptr;
        ListNode* node = head_.next_;
        node->Unlink();
        return node;
    }

    // Moves every node of `other` to the front of this list, keeping their order.
    void SpliceFront(List& other) noexcept {
        if (other.Empty()) return;
        ListNode* first = other.head_.next_;
        ListNode* last = other.head_.prev_;
        other.head_.next_ = other.head_.prev_ = &other.head_;
        last->next_ = head_.next_;
        head_.next_->prev_ = last;
        head_.next_ = first;
        first->prev_ = &head_;
    }

    void Clear() noexcept {
        while (PopFront() != nullptr) {
        }
    }

    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (ListNode* node = head_.next_; node != &head_; node = node->next_)
            fn(*node);
    }

private:
    ListNode head_;
};

} // namespace task::detail
