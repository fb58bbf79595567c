// The text of a single-line "Edit" control and everything done to it, without a window: the
// buffer, the selection (an anchor and the caret, its moving end), caret moves, word bounds and
// the limits on what may be inserted (a number of characters, and optionally a width in pixels).
// The window procedure turns messages into calls here and draws the result.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::controls {

// A single-line edit holds at most this many characters when told "no limit".
constexpr size_t kEditMaxLimit = 0x7FFFFFFE;
// The limit a new edit starts with.
constexpr size_t kEditDefaultLimit = 30000;

enum class CaretMove { Left, Right, WordLeft, WordRight, Home, End };

// What kind of change a user made, for the undo buffer: characters typed one after another, or
// erased with one key held or pressed repeatedly, are one change; anything else is a change alone.
enum class EditKind { Typing, Backspace, Delete, Other };

// What an edit did: whether the text changed, and whether some of the text to insert was refused
// because it would pass a limit.
struct EditOutcome {
    bool changed = false;
    bool refused = false;
};

class EditModel {
public:
    // The width in pixels of a run of text, in the font it is drawn in.
    using Measure = std::function<int(std::string_view)>;

    const std::string& text() const { return text_; }
    size_t caret() const { return caret_; }
    size_t anchor() const { return anchor_; }
    size_t selection_start() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t selection_end() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool has_selection() const { return caret_ != anchor_; }
    std::string selected_text() const;

    // Replaces all of the text, whatever the limits; the caret goes to the start.
    void set_text(std::string_view text);
    // The selection as EM_SETSEL gives it: a start of -1 only drops the selection (the caret
    // stays), an end of -1 (or any negative end) means the end of the text; positions past the
    // end are clamped. The caret goes to `end`, so a start above the end selects backwards.
    void set_selection(long start, long end);
    void select_all() { set_selection(0, -1); }

    // Without `extend` a move from a selection drops it; Left and Right then stop at its ends.
    void move(CaretMove move, bool extend);
    void place_caret(size_t position, bool extend);
    // Selects the word (or the run of blanks) that holds `position`.
    void select_word_at(size_t position);

    // Replaces the selection with as much of `text` as the limits let in, and leaves the caret
    // after it.
    EditOutcome replace_selection(std::string_view text, EditKind kind = EditKind::Other);
    EditOutcome delete_backward();                                 // Backspace
    EditOutcome delete_forward(EditKind kind = EditKind::Delete);  // Delete, or clearing the selection

    // One level of undo, as the native single-line edit has: the text and selection before the
    // last change. Undoing swaps them with the present ones, so undoing again redoes.
    bool can_undo() const { return undo_.has_value(); }
    bool undo();
    void empty_undo() {
        undo_.reset();
        end_change_group();
    }

    size_t limit() const { return limit_; }
    // 0 means no limit (kEditMaxLimit). Text already longer stays.
    void set_limit(size_t chars) { limit_ = chars == 0 ? kEditMaxLimit : chars; }
    // Insertions must leave the whole text at most `pixels` wide. A null measure lifts the limit.
    void set_width_limit(int pixels, Measure measure);

    // Where Ctrl+Left and Ctrl+Right go from `position`: the start of the word before it, or the
    // start of the next word (the end when there is none).
    size_t word_start_before(size_t position) const;
    size_t next_word_start(size_t position) const;

private:
    struct Snapshot {
        std::string text;
        size_t anchor = 0;
        size_t caret = 0;
    };
    // Runs a change and, when it changed the text, keeps what was before it for undo (unless the
    // change continues the one before, which already kept its start).
    template <typename Change>
    EditOutcome undoable(EditKind kind, Change change);
    void end_change_group() { group_ = std::nullopt; }

    size_t fitting_length(std::string_view prefix, std::string_view insert, std::string_view suffix) const;
    EditOutcome erase(size_t from, size_t to);
    void collapse_to(size_t position) { caret_ = anchor_ = position; }

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    size_t limit_ = kEditDefaultLimit;
    int width_limit_ = 0;
    Measure measure_;
    std::optional<Snapshot> undo_;
    std::optional<EditKind> group_;  // the kind of the last change, while the next may continue it
    size_t group_caret_ = 0;         // where that change left the caret
};

// The caret position nearest to pixel `x`, given the x of every position (`edges[i]` is where
// position i lies, so edges has one more entry than the text has characters).
size_t edit_position_at(const std::vector<int>& edges, int x);

// The horizontal scroll that keeps the caret visible in a view `view_width` pixels wide: the
// scroll is kept while the caret at `caret_x` (in text coordinates) shows, otherwise it moves so
// the caret lands a quarter of the view inside the edge it left by; never below 0, and never
// further than needed to show the text's end (`text_width`).
int edit_scroll_for_caret(int scroll, int caret_x, int view_width, int text_width);

}  // namespace plat::controls
