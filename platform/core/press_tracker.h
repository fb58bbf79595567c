// The one press/capture state machine behind everything button-like: push buttons, scroll
// arrows, the combo box's drop button and the caption boxes. The owner captures the mouse on the
// press, feeds moves and the release with whether the pointer is over the part, and repaints when
// the look changes.
//
//   event                 state      outcome
//   press over the part   idle       tracking, drawn pressed (the owner captures the mouse)
//   move off the part     tracking   drawn released, still tracking
//   move onto the part    tracking   drawn pressed
//   release over it       tracking   idle; the part fires (click, command)
//   release off it        tracking   idle; nothing fires
//   cancel (capture lost) tracking   idle; nothing fires
#pragma once

namespace plat {

class PressTracker {
public:
    // Starts tracking. Returns true when the look changed.
    bool press() {
        bool changed = !looks_pressed();
        tracking_ = true;
        over_ = true;
        return changed;
    }
    // Returns true when the look changed.
    bool move(bool over_part) {
        if (!tracking_ || over_ == over_part) return false;
        over_ = over_part;
        return true;
    }
    // Ends tracking. Returns true when the part fires.
    bool release(bool over_part) {
        bool fires = tracking_ && over_part;
        tracking_ = false;
        over_ = false;
        return fires;
    }
    void cancel() {
        tracking_ = false;
        over_ = false;
    }
    bool tracking() const { return tracking_; }
    bool looks_pressed() const { return tracking_ && over_; }

private:
    bool tracking_ = false;
    bool over_ = false;
};

}  // namespace plat
