#pragma once

#include <memory>

// The "one per launch" of a shared state class T: the latest T that called
// becomeShared() (usually at the end of its constructor) is the shared one
// until it goes; with none alive, sharedInstance() makes one, kept until exit.
// Main thread only.
template <typename T>
class LaunchShared
{
public:
    static T *sharedInstance()
    {
        if (!s_current) {
            static std::unique_ptr<T> owner;
            owner = std::make_unique<T>();
        }
        return static_cast<T *>(s_current);
    }

protected:
    LaunchShared() = default;
    ~LaunchShared()
    {
        if (s_current == this)
            s_current = nullptr;
    }
    LaunchShared(const LaunchShared &) = delete;
    LaunchShared &operator=(const LaunchShared &) = delete;

    void becomeShared() { s_current = this; }

private:
    static inline LaunchShared *s_current = nullptr;
};
