// A process-wide slot for one platform layer: the standard layer talks to
// the board, and a test may put its own layer in its place.
#pragma once

#include <atomic>

template <class T>
class platformSlot {
public:
    // The layer in use: the one given to use(), else the standard one.
    static T& get()
    {
        T* layer = slot().load();
        return layer ? *layer : standard();
    }

    // Puts a layer in place; null brings the standard layer back.
    static void use(T* layer) { slot().store(layer); }

private:
    static std::atomic<T*>& slot()
    {
        static std::atomic<T*> current{nullptr};
        return current;
    }
    static T& standard()
    {
        static T layer;
        return layer;
    }
};
