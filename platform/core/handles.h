// Handle tables. Every handle the layer gives out names a slot in a table of its kind and carries
// the slot's generation, so a handle that outlived its object never names a newer one, and a
// handle of one kind is never mistaken for another.
//
// Layout of a handle value (32 bits, widened to a pointer):
//   bits 28..31  kind (never 0, so no valid handle is null)
//   bits 16..27  generation of the slot (1..4095; a slot is retired when it is spent)
//   bits  0..15  slot index
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace plat {

enum class HandleKind : uint32_t {
    Window = 1,
    DeviceContext = 2,
    Brush = 3,
    Font = 4,
    Icon = 5,
    Cursor = 6,
    Instance = 7,
    Menu = 8,
    Pen = 9,
};

constexpr uint32_t kHandleKindShift = 28;
constexpr uint32_t kHandleGenerationShift = 16;
constexpr uint32_t kHandleIndexMask = 0xFFFF;
constexpr uint32_t kHandleGenerationMask = 0xFFF;

inline uint32_t handle_bits(const void* handle) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

// The kind encoded in a handle, or 0 for values that cannot be handles.
inline uint32_t handle_kind_of(const void* handle) {
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value > 0xFFFFFFFFu) return 0;
    return static_cast<uint32_t>(value) >> kHandleKindShift;
}

// Owns objects of one type and hands out generation-checked handles for them.
template <class T>
class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    // Stores the object and returns its handle, or nullptr when the table is full.
    void* add(std::unique_ptr<T> object) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.front();
            free_.pop_front();
        } else {
            if (slots_.size() > kHandleIndexMask) return nullptr;
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back(Slot{});
        }
        Slot& slot = slots_[index];
        ++slot.generation;
        slot.object = std::move(object);
        ++live_;
        return to_handle(index, slot.generation);
    }

    // The live object a handle names, or nullptr for null, stale or foreign handles.
    T* get(const void* handle) const {
        const Slot* slot = find(handle);
        return slot ? slot->object.get() : nullptr;
    }

    // Destroys the object a handle names. Returns false when the handle names nothing.
    bool remove(const void* handle) { return take(handle) != nullptr; }

    // Detaches the object from its handle (the handle goes stale) and hands it to the caller.
    std::unique_ptr<T> take(const void* handle) {
        Slot* slot = const_cast<Slot*>(find(handle));
        if (!slot) return nullptr;
        std::unique_ptr<T> object = std::move(slot->object);
        // Slots are reused oldest first, and retired once their generation is spent, so a
        // stale handle cannot come back to life.
        if (slot->generation < kHandleGenerationMask) free_.push_back(handle_bits(handle) & kHandleIndexMask);
        --live_;
        return object;
    }

    // Whether a handle once named an object of this table that is gone now: a stale handle, as
    // opposed to one that was never given out.
    bool is_stale(const void* handle) const {
        if (handle_kind_of(handle) != static_cast<uint32_t>(kind_)) return false;
        uint32_t bits = handle_bits(handle);
        uint32_t index = bits & kHandleIndexMask;
        uint32_t generation = (bits >> kHandleGenerationShift) & kHandleGenerationMask;
        if (index >= slots_.size() || generation == 0) return false;
        const Slot& slot = slots_[index];
        return generation < slot.generation || (generation == slot.generation && !slot.object);
    }
    size_t live_count() const { return live_; }
    HandleKind kind() const { return kind_; }

    // Calls fn(handle, object) for every live object, in slot order.
    template <class Fn>
    void for_each(Fn&& fn) const {
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].object) fn(to_handle(i, slots_[i].generation), *slots_[i].object);
        }
    }

    // Destroys every object `pred(object)` picks, in slot order; their handles go stale.
    template <class Pred>
    void remove_if(Pred&& pred) {
        std::vector<void*> picked;
        for_each([&](void* handle, const T& object) {
            if (pred(object)) picked.push_back(handle);
        });
        for (void* handle : picked)
            remove(handle);
    }

    void clear() {
        slots_.clear();
        free_.clear();
        live_ = 0;
    }

private:
    struct Slot {
        uint32_t generation = 0;
        std::unique_ptr<T> object;
    };

    void* to_handle(uint32_t index, uint32_t generation) const {
        uint32_t bits =
            (static_cast<uint32_t>(kind_) << kHandleKindShift) | (generation << kHandleGenerationShift) | index;
        return reinterpret_cast<void*>(static_cast<uintptr_t>(bits));
    }

    const Slot* find(const void* handle) const {
        if (handle_kind_of(handle) != static_cast<uint32_t>(kind_)) return nullptr;
        uint32_t bits = handle_bits(handle);
        uint32_t index = bits & kHandleIndexMask;
        uint32_t generation = (bits >> kHandleGenerationShift) & kHandleGenerationMask;
        if (index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        if (!slot.object || slot.generation != generation) return nullptr;
        return &slot;
    }

    HandleKind kind_;
    std::vector<Slot> slots_;
    std::deque<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace plat
