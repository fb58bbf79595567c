// The single-line edit's text model. Words are runs of characters other than blanks (space and
// tab), as the edit's default word breaking has them.
#include "controls/edit_model.h"

#include <algorithm>
#include <utility>

namespace plat::controls {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string EditModel::selected_text() const {
    return text_.substr(selection_start(), selection_end() - selection_start());
}

// A text set whole starts afresh: there is nothing to undo.
void EditModel::set_text(std::string_view text) {
    text_.assign(text);
    collapse_to(0);
    undo_.reset();
    end_change_group();
}

template <typename Change>
EditOutcome EditModel::undoable(EditKind kind, Change change) {
    bool continues = kind != EditKind::Other && group_ == kind && !has_selection() && caret_ == group_caret_;
    std::optional<Snapshot> before;
    if (!continues) before = Snapshot{text_, anchor_, caret_};
    EditOutcome outcome = change();
    if (!outcome.changed) return outcome;
    if (before) undo_ = std::move(before);
    group_ = kind;
    group_caret_ = caret_;
    return outcome;
}

bool EditModel::undo() {
    if (!undo_) return false;
    Snapshot now{text_, anchor_, caret_};
    text_ = std::move(undo_->text);
    anchor_ = std::min(undo_->anchor, text_.size());
    caret_ = std::min(undo_->caret, text_.size());
    undo_ = std::move(now);
    end_change_group();
    return true;
}

void EditModel::set_selection(long start, long end) {
    end_change_group();
    if (start == -1) {
        anchor_ = caret_;
        return;
    }
    auto clamp = [this](long value) {
        return value < 0 ? text_.size() : std::min(static_cast<size_t>(value), text_.size());
    };
    anchor_ = clamp(start);
    caret_ = clamp(end);
}

void EditModel::move(CaretMove move, bool extend) {
    size_t target = 0;
    switch (move) {
        case CaretMove::Left:
            if (has_selection() && !extend) return collapse_to(selection_start());
            target = caret_ > 0 ? caret_ - 1 : 0;
            break;
        case CaretMove::Right:
            if (has_selection() && !extend) return collapse_to(selection_end());
            target = std::min(caret_ + 1, text_.size());
            break;
        case CaretMove::WordLeft:
            target = word_start_before(caret_);
            break;
        case CaretMove::WordRight:
            target = next_word_start(caret_);
            break;
        case CaretMove::Home:
            target = 0;
            break;
        case CaretMove::End:
            target = text_.size();
            break;
    }
    place_caret(target, extend);
}

void EditModel::place_caret(size_t position, bool extend) {
    end_change_group();
    caret_ = std::min(position, text_.size());
    if (!extend) anchor_ = caret_;
}

void EditModel::select_word_at(size_t position) {
    end_change_group();
    if (text_.empty()) return collapse_to(0);
    position = std::min(position, text_.size());
    // A position at the end of a word belongs to that word, as a click just right of it does.
    size_t probe = position == text_.size() ? position - 1 : position;
    bool blank = is_blank(text_[probe]);
    size_t start = probe;
    while (start > 0 && is_blank(text_[start - 1]) == blank)
        --start;
    size_t end = probe;
    while (end < text_.size() && is_blank(text_[end]) == blank)
        ++end;
    anchor_ = start;
    caret_ = end;
}

size_t EditModel::word_start_before(size_t position) const {
    position = std::min(position, text_.size());
    while (position > 0 && is_blank(text_[position - 1]))
        --position;
    while (position > 0 && !is_blank(text_[position - 1]))
        --position;
    return position;
}

size_t EditModel::next_word_start(size_t position) const {
    while (position < text_.size() && !is_blank(text_[position]))
        ++position;
    while (position < text_.size() && is_blank(text_[position]))
        ++position;
    return position;
}

void EditModel::set_width_limit(int pixels, Measure measure) {
    width_limit_ = pixels;
    measure_ = std::move(measure);
}

// How many leading characters of `insert` can go between `prefix` and `suffix`. The width grows
// with every character added, so a binary search over the count needs only a logarithmic number of
// measurements; a paste of any length stays fast.
size_t EditModel::fitting_length(std::string_view prefix, std::string_view insert, std::string_view suffix) const {
    size_t room = limit_ > prefix.size() + suffix.size() ? limit_ - prefix.size() - suffix.size() : 0;
    size_t count = std::min(insert.size(), room);
    if (!measure_) return count;
    std::string candidate;
    auto fits = [&](size_t n) {
        candidate.assign(prefix).append(insert.substr(0, n)).append(suffix);
        return measure_(candidate) <= width_limit_;
    };
    if (fits(count)) return count;
    size_t fitting = 0;  // the largest count known to fit (0 always counts as fitting)
    size_t too_many = count;
    while (too_many - fitting > 1) {
        size_t middle = fitting + (too_many - fitting) / 2;
        (fits(middle) ? fitting : too_many) = middle;
    }
    return fitting;
}

EditOutcome EditModel::replace_selection(std::string_view text, EditKind kind) {
    return undoable(kind, [&] {
        size_t start = selection_start();
        std::string_view whole = text_;
        size_t count = fitting_length(whole.substr(0, start), text, whole.substr(selection_end()));
        EditOutcome outcome{has_selection() || count > 0, count < text.size()};
        text_.replace(start, selection_end() - start, text.substr(0, count));
        collapse_to(start + count);
        return outcome;
    });
}

EditOutcome EditModel::erase(size_t from, size_t to) {
    if (from >= to) return {};
    text_.erase(from, to - from);
    collapse_to(from);
    return EditOutcome{true, false};
}

EditOutcome EditModel::delete_backward() {
    return undoable(EditKind::Backspace, [&] {
        if (has_selection()) return erase(selection_start(), selection_end());
        return caret_ > 0 ? erase(caret_ - 1, caret_) : EditOutcome{};
    });
}

EditOutcome EditModel::delete_forward(EditKind kind) {
    return undoable(kind, [&] {
        if (has_selection()) return erase(selection_start(), selection_end());
        return erase(caret_, std::min(caret_ + 1, text_.size()));
    });
}

size_t edit_position_at(const std::vector<int>& edges, int x) {
    if (edges.empty()) return 0;
    auto after = std::lower_bound(edges.begin(), edges.end(), x);
    if (after == edges.begin()) return 0;
    if (after == edges.end()) return edges.size() - 1;
    size_t index = static_cast<size_t>(after - edges.begin());
    // Nearer to the edge before x than to the one after: the click was in the left half.
    return (x - edges[index - 1] < *after - x) ? index - 1 : index;
}

int edit_scroll_for_caret(int scroll, int caret_x, int view_width, int text_width) {
    if (view_width <= 0) return std::max(0, caret_x);
    int step = view_width / 4;
    if (caret_x < scroll)
        scroll = caret_x - step;
    else if (caret_x >= scroll + view_width)
        scroll = caret_x - view_width + 1 + step;
    // Do not scroll so far that room is left past the text's end while its start is hidden.
    scroll = std::min(scroll, std::max(0, text_width + 1 - view_width));
    return std::max(0, scroll);
}

}  // namespace plat::controls
