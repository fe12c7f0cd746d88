#pragma once
// The main window's first activation: the review list, then the speech
// set-up once the window has been drawn and the audio module is in. A set-up
// that ended early runs again, list and all, at the next activation; once
// one got through, activations leave the window alone.
#include <functional>

namespace kvt3 {

class FirstActivation {
public:
    struct Steps {
        std::function<void()> list; // its columns, the program date, the rows
        // Runs its argument once the audio module is in (queued, in order).
        std::function<void(std::function<void()>)> afterModule;
        std::function<bool()> speech;       // false when it ended early
        std::function<void()> countDevices; // after the first paint
    };
    explicit FirstActivation(Steps steps) : m_steps(std::move(steps)) {}

    void activated();
    // The window handled an update request; the first one means it is drawn.
    void painted();

    // Until a speech set-up got through.
    const bool& due() const { return m_due; }
    // The run's speech set-up waits for the paint or the module.
    bool speechPending() const { return m_speechPending; }

private:
    void speechNow();

    Steps m_steps;
    bool m_due = true;
    bool m_running = false; // a box of the set-up re-activates the window
    bool m_speechPending = false;
    bool m_painted = false;
};

} // namespace kvt3
