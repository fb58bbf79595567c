// Item storage, searching, key navigation and scroll arithmetic of the list box.
#include "controls/listbox_model.h"

#include <algorithm>

namespace plat::controls {

namespace {

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool starts_with_no_case(const std::string& value, const std::string& prefix) {
    if (prefix.size() > value.size()) return false;
    return compare_no_case(value.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

int compare_no_case(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(fold(a[i]));
        auto cb = static_cast<unsigned char>(fold(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int ListItems::add(const std::string& text, bool sorted) {
    if (!sorted) {
        items_.push_back(text);
        return count() - 1;
    }
    auto at = std::upper_bound(items_.begin(), items_.end(), text,
                               [](const std::string& a, const std::string& b) { return compare_no_case(a, b) < 0; });
    auto index = static_cast<int>(at - items_.begin());  // before inserting: insert may reallocate
    items_.insert(at, text);
    return index;
}

int ListItems::insert(int index, const std::string& text) {
    if (index == -1) index = count();
    if (index < 0 || index > count()) return -1;
    items_.insert(items_.begin() + index, text);
    return index;
}

bool ListItems::erase(int index) {
    if (!valid(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

int ListItems::find(int start, const std::string& text, bool exact) const {
    if (count() == 0) return -1;
    int first = valid(start) ? start + 1 : 0;
    for (int step = 0; step < count(); ++step) {
        int index = (first + step) % count();
        const std::string& item = items_[static_cast<size_t>(index)];
        if (exact ? compare_no_case(item, text) == 0 : starts_with_no_case(item, text)) return index;
    }
    return -1;
}

int navigate(UINT vk, int current, int count, int page) {
    if (count <= 0) return -1;
    int step = std::max(page - 1, 1);
    int target = -1;
    switch (vk) {
        case VK_UP:
            target = current < 0 ? 0 : current - 1;
            break;
        case VK_DOWN:
            target = current < 0 ? 0 : current + 1;
            break;
        case VK_PRIOR:
            target = current < 0 ? 0 : current - step;
            break;
        case VK_NEXT:
            target = current < 0 ? 0 : current + step;
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = count - 1;
            break;
        default:
            return -1;
    }
    return std::clamp(target, 0, count - 1);
}

int top_to_show(int index, int top, int page) {
    if (index < top) return index;
    if (index >= top + page) return index - page + 1;
    return top;
}

int max_top(int count, int page) {
    return std::max(count - page, 0);
}

int page_items(int height, int item_height) {
    if (item_height <= 0) return 1;
    return std::max(height / item_height, 1);
}

ItemAtPoint item_at_point(POINT point, int width, int height, int top, int item_height, int count) {
    ItemAtPoint at;
    if (count <= 0 || item_height <= 0) return at;
    int row = point.y < 0 ? 0 : point.y / item_height;  // above the items the top one is nearest
    int index = top + row;
    at.index = std::clamp(index, 0, count - 1);
    bool inside_client = point.x >= 0 && point.x < width && point.y >= 0 && point.y < height;
    at.outside = !inside_client || index != at.index;
    return at;
}

}  // namespace plat::controls
