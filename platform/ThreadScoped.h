#pragma once
// A value set for the calling thread for the lifetime of a scope: worker threads take
// their helpers, message sink, statistics and memos this way, without passing them
// through every call in between. Scopes nest; each restores what it found.
namespace varnel {

template <class T>
class ThreadScoped {
public:
    explicit ThreadScoped(T* value) : previous_(current_) { current_ = value; }
    ~ThreadScoped() { current_ = previous_; }
    ThreadScoped(const ThreadScoped&) = delete;
    ThreadScoped& operator=(const ThreadScoped&) = delete;

    // What the innermost living scope of this thread set, or nullptr.
    static T* current() { return current_; }

private:
    static inline thread_local T* current_ = nullptr;
    T* previous_;
};

}  // namespace varnel
