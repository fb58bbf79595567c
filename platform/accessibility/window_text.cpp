#include "accessibility/window_text.h"

#include <string>

#include "accessibility/window_roles.h"
#include "core/window.h"

// The text interfaces of a window's object: an edit's contents, read and changed through the
// messages a program would send it, so that the edit tells its parent as when the user types; and
// the text of other windows, read only.
namespace plat {
namespace {

HWND hwnd_of_text(AtkText* text) {
    return accessible_hwnd(ATK_OBJECT(text));
}

std::string text_of(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), length + 1)));
    return text;
}

bool is_edit(HWND hwnd) {
    return role_of_window(hwnd) == ATK_ROLE_ENTRY;
}

// Character offsets, clamped to the text; end -1 is the end of the text.
gchar* substring(const std::string& text, gint start, gint end) {
    const gint count = static_cast<gint>(text.size());
    if (end < 0 || end > count) end = count;
    if (start < 0) start = 0;
    if (start > end) start = end;
    return g_strndup(text.data() + start, static_cast<gsize>(end - start));
}

gchar* get_text(AtkText* text, gint start, gint end) {
    return substring(text_of(hwnd_of_text(text)), start, end);
}

gint get_character_count(AtkText* text) {
    return GetWindowTextLengthA(hwnd_of_text(text));
}

gunichar get_character_at_offset(AtkText* text, gint offset) {
    const std::string contents = text_of(hwnd_of_text(text));
    return offset >= 0 && offset < static_cast<gint>(contents.size()) ? static_cast<guchar>(contents[offset]) : 0;
}

void selection_of(HWND hwnd, gint& start, gint& end) {
    DWORD from = 0;
    DWORD to = 0;
    if (is_edit(hwnd)) SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = static_cast<gint>(from);
    end = static_cast<gint>(to);
}

gint get_caret_offset(AtkText* text) {
    gint start = 0;
    gint end = 0;
    selection_of(hwnd_of_text(text), start, end);
    return end;
}

gboolean set_selection_range(HWND hwnd, gint start, gint end) {
    if (!is_edit(hwnd)) return FALSE;
    SendMessageA(hwnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    return TRUE;
}

gboolean set_caret_offset(AtkText* text, gint offset) {
    return set_selection_range(hwnd_of_text(text), offset, offset);
}

gint get_n_selections(AtkText* text) {
    gint start = 0;
    gint end = 0;
    selection_of(hwnd_of_text(text), start, end);
    return start != end ? 1 : 0;
}

gchar* get_selection(AtkText* text, gint i, gint* start, gint* end) {
    HWND hwnd = hwnd_of_text(text);
    selection_of(hwnd, *start, *end);
    if (i != 0 || *start == *end) return nullptr;
    return substring(text_of(hwnd), *start, *end);
}

gboolean set_selection(AtkText* text, gint i, gint start, gint end) {
    return i == 0 && set_selection_range(hwnd_of_text(text), start, end);
}

gboolean add_selection(AtkText* text, gint start, gint end) {
    return set_selection_range(hwnd_of_text(text), start, end);
}

gboolean remove_selection(AtkText* text, gint i) {
    const gint caret = get_caret_offset(text);
    return i == 0 && set_selection_range(hwnd_of_text(text), caret, caret);
}

// Replaces characters [start, end) as typing over a selection does.
void replace(HWND hwnd, gint start, gint end, const std::string& with) {
    if (!is_edit(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & ES_READONLY)) return;
    SendMessageA(hwnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    SendMessageA(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(with.c_str()));
}

void set_text_contents(AtkEditableText* text, const gchar* contents) {
    replace(accessible_hwnd(ATK_OBJECT(text)), 0, -1, contents ? contents : "");
}

void insert_text(AtkEditableText* text, const gchar* string, gint length, gint* position) {
    const std::string inserted(string ? string : "",
                               string ? static_cast<size_t>(length < 0 ? strlen(string) : length) : 0);
    replace(accessible_hwnd(ATK_OBJECT(text)), *position, *position, inserted);
    *position += static_cast<gint>(inserted.size());
}

void delete_text(AtkEditableText* text, gint start, gint end) {
    replace(accessible_hwnd(ATK_OBJECT(text)), start, end, "");
}

}  // namespace

void text_iface_init(AtkTextIface* iface) {
    iface->get_text = get_text;
    iface->get_character_count = get_character_count;
    iface->get_character_at_offset = get_character_at_offset;
    iface->get_caret_offset = get_caret_offset;
    iface->set_caret_offset = set_caret_offset;
    iface->get_n_selections = get_n_selections;
    iface->get_selection = get_selection;
    iface->set_selection = set_selection;
    iface->add_selection = add_selection;
    iface->remove_selection = remove_selection;
}

void editable_text_iface_init(AtkEditableTextIface* iface) {
    iface->set_text_contents = set_text_contents;
    iface->insert_text = insert_text;
    iface->delete_text = delete_text;
}

}  // namespace plat
