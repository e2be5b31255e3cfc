#pragma once

#include "platform/app/EventHandler.h"
#include "platform/app/EventPoolMode.h"
#include "platform/app/FrameworkException.h"
#include "platform/app/IReference.h"
#include "platform/app/ReferencePool.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {

// Handlers per event ID, a queue of events fired for later delivery, and delivery that tolerates
// handlers unsubscribing themselves or each other while an event is being delivered. Serves both the
// framework's event component and the private channel of each game entity.
//
// T is the event argument base: it has `int Id() const` and is an IReference. Every event handed to
// Fire or FireNow is owned by the pool from then on and goes back to the ReferencePool after its
// delivery (or when the queue is cleared), so handlers must not keep it.
//
// Fire may be called from any thread (the queue is locked); everything else is main-thread only.
// In steady state nothing here allocates: event records come from the ReferencePool, the queue is a
// ring that only grows, and the in-delivery bookkeeping reuses its storage.
template <class T>
class EventPool {
public:
    using Handler = EventHandler<T>;

    // The record of a queued event.
    class Event final : public IReference {
    public:
        static Event* Create(const void* sender, T* e) {
            Event* record = ReferencePool::Acquire<Event>();
            record->m_Sender = sender;
            record->m_EventArgs = e;
            return record;
        }
        const void* Sender() const { return m_Sender; }
        T* EventArgs() const { return m_EventArgs; }
        void Clear() override {
            m_Sender = nullptr;
            m_EventArgs = nullptr;
        }

    private:
        const void* m_Sender = nullptr;
        T* m_EventArgs = nullptr;
    };

    explicit EventPool(EventPoolMode mode) : m_EventPoolMode(mode) {}
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;
    ~EventPool() {
        Shutdown();
        while (m_FreeNodes) {
            Node* next = m_FreeNodes->next;
            delete m_FreeNodes;
            m_FreeNodes = next;
        }
    }

    EventPoolMode Mode() const { return m_EventPoolMode; }
    // Event IDs that have at least one handler.
    int EventHandlerCount() const {
        int ids = 0;
        for (const auto& entry : m_EventHandlers)
            ids += entry.second.count > 0 ? 1 : 0;
        return ids;
    }
    // Events queued and not yet delivered.
    int EventCount() const {
        std::lock_guard<std::mutex> lock(m_EventsLock);
        return static_cast<int>(m_Events.Size());
    }

    // Handlers subscribed to `id`.
    int Count(int id) const {
        auto it = m_EventHandlers.find(id);
        return it == m_EventHandlers.end() ? 0 : it->second.count;
    }

    // Whether `handler` (or one equal to it) is subscribed to `id`.
    bool Check(int id, const Handler& handler) const {
        if (!handler) throw FrameworkException("Event handler is invalid.");
        auto it = m_EventHandlers.find(id);
        return it != m_EventHandlers.end() && it->second.Find(handler) != nullptr;
    }

    void Subscribe(int id, const Handler& handler) {
        if (!handler) throw FrameworkException("Event handler is invalid.");
        auto it = m_EventHandlers.find(id);
        if (it == m_EventHandlers.end() || it->second.count == 0) {
            m_EventHandlers[id].Append(handler, m_FreeNodes);
            return;
        }
        if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowMultiHandler))
            throw FrameworkException(Message(id, "not allow multi handler."));
        if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowDuplicateHandler) && it->second.Find(handler))
            throw FrameworkException(Message(id, "not allow duplicate handler."));
        it->second.Append(handler, m_FreeNodes);
    }

    // Removes the first subscription of `handler` to `id`. A delivery in progress whose next handler
    // is the removed one goes on with the handler after it.
    void Unsubscribe(int id, const Handler& handler) {
        if (!handler) throw FrameworkException("Event handler is invalid.");
        auto it = m_EventHandlers.find(id);
        Node* node = it == m_EventHandlers.end() ? nullptr : it->second.Find(handler);
        if (!node) throw FrameworkException(Message(id, "not exists specified handler."));

        // Only deliveries that were about to call this very node move on. Moving every delivery whose
        // next handler merely equals this one would skip a subscription that is still there: the
        // same handler on another ID, or a later duplicate of it on this ID, would lose the event.
        for (auto& cached : m_CachedNodes) {
            if (cached.second == node) cached.second = node->next;
        }

        // The emptied list stays for the next subscription and the node waits for reuse: components
        // that subscribe on attach and unsubscribe on detach come and go during a race.
        it->second.Remove(node, m_FreeNodes);
    }

    // Called for events of IDs without any handler; a null handler removes it.
    void SetDefaultHandler(const Handler& handler) { m_DefaultHandler = handler; }

    // Queues `e` for the next Update. Safe from any thread.
    void Fire(const void* sender, T* e) {
        if (!e) throw FrameworkException("Event is invalid.");
        Event* record = Event::Create(sender, e);
        std::lock_guard<std::mutex> lock(m_EventsLock);
        m_Events.Push(record);
    }

    // Delivers `e` now, inside the call.
    void FireNow(const void* sender, T* e) {
        if (!e) throw FrameworkException("Event is invalid.");
        HandleEvent(sender, e);
    }

    // Delivers everything queued, in firing order, including events fired by the handlers meanwhile.
    void Update(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
        for (;;) {
            Event* record = nullptr;
            {
                std::lock_guard<std::mutex> lock(m_EventsLock);
                if (m_Events.Size() == 0) return;
                record = m_Events.Pop();
            }
            RecordGuard guard{record};
            HandleEvent(record->Sender(), record->EventArgs());
        }
    }

    // Drops every queued event without delivering it; the events and their records go back to the
    // ReferencePool.
    void Clear() {
        for (;;) {
            Event* record = nullptr;
            {
                std::lock_guard<std::mutex> lock(m_EventsLock);
                if (m_Events.Size() == 0) return;
                record = m_Events.Pop();
            }
            T* e = record->EventArgs();
            ReferencePool::Release(record);
            if (e) ReferencePool::Release(e);
        }
    }

    // Clear(), then forgets every handler and the default handler. Safe from inside a handler: the
    // delivery in progress simply ends.
    void Shutdown() {
        Clear();
        for (auto& entry : m_EventHandlers)
            entry.second.DeleteAll();
        m_EventHandlers.clear();
        m_CachedNodes.clear();
        m_DefaultHandler = Handler();
    }

private:
    struct Node {
        Handler handler;
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    // The handlers of one ID in subscription order.
    struct HandlerList {
        Node* head = nullptr;
        Node* tail = nullptr;
        int count = 0;

        HandlerList() = default;
        HandlerList(const HandlerList&) = delete;
        HandlerList& operator=(const HandlerList&) = delete;
        ~HandlerList() { DeleteAll(); }

        // Takes a node from `freeNodes` (a list linked by next) when one waits there.
        void Append(const Handler& handler, Node*& freeNodes) {
            Node* node = freeNodes;
            if (node) {
                freeNodes = node->next;
                *node = Node{handler, tail, nullptr};
            } else {
                node = new Node{handler, tail, nullptr};
            }
            if (tail)
                tail->next = node;
            else
                head = node;
            tail = node;
            ++count;
        }
        Node* Find(const Handler& handler) const {
            for (Node* n = head; n; n = n->next) {
                if (n->handler == handler) return n;
            }
            return nullptr;
        }
        // Onto `freeNodes`.
        void Remove(Node* node, Node*& freeNodes) {
            (node->prev ? node->prev->next : head) = node->next;
            (node->next ? node->next->prev : tail) = node->prev;
            *node = Node{};
            node->next = freeNodes;
            freeNodes = node;
            --count;
        }
        void DeleteAll() {
            for (Node* n = head; n;) {
                Node* next = n->next;
                delete n;
                n = next;
            }
            head = tail = nullptr;
            count = 0;
        }
    };

    // First-in first-out ring of queued records; grows by doubling and never shrinks, so a steady
    // event rate causes no allocation.
    class RecordQueue {
    public:
        std::size_t Size() const { return size_; }
        void Push(Event* record) {
            if (size_ == ring_.size()) Grow();
            ring_[(head_ + size_) & (ring_.size() - 1)] = record;
            ++size_;
        }
        Event* Pop() {
            Event* record = ring_[head_];
            head_ = (head_ + 1) & (ring_.size() - 1);
            --size_;
            return record;
        }

    private:
        void Grow() {
            std::vector<Event*> bigger(ring_.empty() ? 16 : ring_.size() * 2);
            for (std::size_t i = 0; i < size_; ++i)
                bigger[i] = ring_[(head_ + i) & (ring_.size() - 1)];
            ring_.swap(bigger);
            head_ = 0;
        }
        std::vector<Event*> ring_;
        std::size_t head_ = 0;
        std::size_t size_ = 0;
    };

    // Hands a delivered record back to the pool even when a handler threw.
    struct RecordGuard {
        Event* record;
        ~RecordGuard() { ReferencePool::Release(record); }
    };

    // Ends one delivery: forgets its cached node and returns the event to the pool, also when a
    // handler threw, so a failing handler neither leaks the event nor leaves stale bookkeeping.
    struct DeliveryGuard {
        EventPool* pool;
        T* e;
        bool delivering;
        ~DeliveryGuard() {
            if (delivering) pool->PopCached(e);
            ReferencePool::Release(e);
        }
    };

    void HandleEvent(const void* sender, T* e) {
        const int id = e->Id();
        bool noHandler = false;
        {
            auto it = m_EventHandlers.find(id);
            DeliveryGuard guard{this, e, false};
            if (it != m_EventHandlers.end() && it->second.head) {
                // The next node to call lives in m_CachedNodes, so Unsubscribe can move it on when
                // a handler removes the one that was due next.
                m_CachedNodes.emplace_back(e, nullptr);
                guard.delivering = true;
                for (Node* node = it->second.head; node;) {
                    SetCached(e, node->next);
                    // A copy: the handler may unsubscribe itself, which frees its node.
                    const Handler handler = node->handler;
                    handler(sender, *e);
                    node = GetCached(e);
                }
            } else if (m_DefaultHandler) {
                const Handler handler = m_DefaultHandler;
                handler(sender, *e);
            } else if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowNoHandler)) {
                noHandler = true;
            }
        }
        // The event is back in the pool by now, as callers of a strict pool rely on.
        if (noHandler) throw FrameworkException(Message(id, "not allow no handler."));
    }

    // Deliveries nest (a handler may FireNow), so the cached nodes form a stack; the innermost
    // delivery of an event object is the last entry for it.
    void SetCached(T* e, Node* next) {
        for (auto it = m_CachedNodes.rbegin(); it != m_CachedNodes.rend(); ++it) {
            if (it->first == e) {
                it->second = next;
                return;
            }
        }
    }
    Node* GetCached(T* e) const {
        for (auto it = m_CachedNodes.rbegin(); it != m_CachedNodes.rend(); ++it) {
            if (it->first == e) return it->second;
        }
        return nullptr;
    }
    void PopCached(T* e) {
        for (auto it = m_CachedNodes.end(); it != m_CachedNodes.begin();) {
            --it;
            if (it->first == e) {
                m_CachedNodes.erase(it);
                return;
            }
        }
    }

    static std::string Message(int id, const char* what) {
        return "Event '" + std::to_string(id) + "' " + what;
    }

    std::unordered_map<int, HandlerList> m_EventHandlers;
    // Nodes of removed subscriptions, linked by next, for the next Subscribe.
    Node* m_FreeNodes = nullptr;
    RecordQueue m_Events;
    mutable std::mutex m_EventsLock;
    // (event being delivered, next handler node to call for it); see HandleEvent.
    std::vector<std::pair<T*, Node*>> m_CachedNodes;
    EventPoolMode m_EventPoolMode;
    Handler m_DefaultHandler;
};

} // namespace fw
