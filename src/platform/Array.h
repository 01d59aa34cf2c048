#pragma once
// Editor-set arrays. Indexing outside the length skips the step: it yields a
// throw-away default element and one warning line naming the field and index.
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Ref.h"

namespace cw {

template <class R> class RecordBuilder;
namespace detail {
// Defined with reflection: marks a stand-in record's references as reported.
template <class R> void quietRecord(R& record);
} // namespace detail

template <class T>
class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}
    explicit Array(std::vector<T> items) : items_(std::move(items)) {}

    int size() const { return static_cast<int>(items_.size()); }
    int Length() const { return size(); }
    bool empty() const { return items_.empty(); }

    T& operator[](int i) {
        if (i >= 0 && i < size()) return withLabel(items_[static_cast<size_t>(i)], i);
        if (!quiet_) detail::warnIndex(label_, i);
        return standIn(i);
    }
    const T& operator[](int i) const { return const_cast<Array*>(this)->operator[](i); }

    void push_back(T v) { items_.push_back(std::move(v)); }
    void clear() { items_.clear(); }
    void resize(int n) { items_.resize(static_cast<size_t>(n)); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

    const char* label() const { return label_; }
    void setLabel(const char* l) { label_ = l; }
    // A stand-in's array: its step was already reported, so indexing it stays silent.
    void silence() { quiet_ = true; }

private:
    T& withLabel(T& item, int i) {
        if constexpr (requires { item.labelled(RefLabel{}); }) item.labelled(RefLabel{label_, i});
        return item;
    }
    T& standIn(int i) {
        auto fresh = std::make_shared<T>();
        if constexpr (requires { fresh->labelled(RefLabel{}); }) fresh->labelled(RefLabel{label_, i, true});
        else if constexpr (requires { fresh->silence(); }) fresh->silence();
        else if constexpr (requires(RecordBuilder<T>& b) { T::describe(b); }) detail::quietRecord(*fresh);
        T& item = *fresh;
        detail::keepStandIn(std::move(fresh));
        return item;
    }

    std::vector<T> items_;
    const char* label_ = nullptr;
    bool quiet_ = false;
};

} // namespace cw
