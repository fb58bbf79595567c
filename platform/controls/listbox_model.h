// The list box's items and the arithmetic of selection and scrolling, apart from any window, so
// the list box, its drop-down form and their tests share one set of rules.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace plat::controls {

class ListItems {
public:
    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const std::string& text(int index) const { return items_[static_cast<size_t>(index)]; }

    // Appends, or with `sorted` inserts before the first item that compares greater
    // (case-insensitively), after any equal ones. Returns the index.
    int add(const std::string& text, bool sorted);
    // Inserts at `index` (-1 appends). Returns the index, or -1 when index is past the end.
    int insert(int index, const std::string& text);
    bool erase(int index);
    void clear() { items_.clear(); }

    // The first item after `start` (-1: from the beginning), wrapping round, whose text begins with
    // (or with `exact`, equals) `text`, ignoring case. -1 when none does.
    int find(int start, const std::string& text, bool exact) const;

private:
    std::vector<std::string> items_;
};

// Case-insensitive comparison for ASCII letters, as the list box sorts and searches.
int compare_no_case(const std::string& a, const std::string& b);

// Where a navigation key moves the selection from `current` (-1: none) in a list of `count`
// items showing `page` whole items. Returns -1 for keys that do not navigate or an empty list.
int navigate(UINT vk, int current, int count, int page);

// The top index that brings `index` fully into view, scrolling as little as possible.
int top_to_show(int index, int top, int page);
// The highest top index: the last item sits at the bottom of a full page.
int max_top(int count, int page);
// Whole items that fit in `height` pixels; at least one.
int page_items(int height, int item_height);

// LB_ITEMFROMPOINT: the item nearest to the point and whether the point lies outside the items.
struct ItemAtPoint {
    int index = 0;
    bool outside = true;
};
ItemAtPoint item_at_point(POINT point, int width, int height, int top, int item_height, int count);

}  // namespace plat::controls
