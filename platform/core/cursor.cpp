// Cursors: one shared handle per system shape, made on first use and never freed, and the
// current cursor, which reaches the backend only when its shape changes (that call is costly on
// X11 and SetCursor runs on every mouse move).
#include <array>
#include <memory>
#include <optional>

#include "core/handles.h"
#include "core/input_router.h"
#include "core/window_manager.h"

namespace plat {
namespace {

struct Cursor {
    CursorShape shape = CursorShape::Arrow;
};

struct CursorName {
    WORD id;
    CursorShape shape;
};

constexpr std::array<CursorName, 11> kCursorNames = {{
    {32512, CursorShape::Arrow},
    {32513, CursorShape::IBeam},
    {32514, CursorShape::Wait},
    {32515, CursorShape::Cross},
    {32644, CursorShape::SizeWE},
    {32645, CursorShape::SizeNS},
    {32642, CursorShape::SizeNWSE},
    {32643, CursorShape::SizeNESW},
    {32646, CursorShape::SizeAll},
    {32648, CursorShape::No},
    {32649, CursorShape::Hand},
}};

HandleTable<Cursor>& cursor_table() {
    static HandleTable<Cursor> table(HandleKind::Cursor);
    return table;
}

HCURSOR shared_cursor(CursorShape shape) {
    static std::array<HCURSOR, kCursorNames.size()> handles{};
    auto& handle = handles[static_cast<size_t>(shape)];
    if (!handle) handle = static_cast<HCURSOR>(cursor_table().add(std::make_unique<Cursor>(Cursor{shape})));
    return handle;
}

std::optional<CursorShape> shape_named(LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return std::nullopt;
    WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    for (const CursorName& entry : kCursorNames) {
        if (entry.id == id) return entry.shape;
    }
    return std::nullopt;
}

struct CursorState {
    HCURSOR current = nullptr;
    std::optional<CursorShape> shown;  // what the backend was last told
};

CursorState& cursor_state() {
    static CursorState cursors;
    return cursors;
}

}  // namespace
}  // namespace plat

using plat::cursor_state;

// Only the system cursors exist; a module holds none of its own here.
extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (instance) return nullptr;
    std::optional<plat::CursorShape> shape = plat::shape_named(name);
    return shape ? plat::shared_cursor(*shape) : nullptr;
}

extern "C" HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    HCURSOR previous = cursor_state().current;
    const plat::Cursor* record = plat::cursor_table().get(cursor);
    if (cursor && !record) return previous;
    cursor_state().current = cursor;
    if (!record || cursor_state().shown == record->shape || !plat::has_backend()) return previous;
    cursor_state().shown = record->shape;
    plat::backend().set_cursor(record->shape);
    return previous;
}

extern "C" HCURSOR WINAPI GetCursor(void) {
    return cursor_state().current;
}

extern "C" BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = plat::input::state().pointer;
    return TRUE;
}

namespace plat::input {

// A new backend has been told nothing yet; the handles stay valid.
void reset_cursor() {
    cursor_state() = CursorState{};
}

}  // namespace plat::input
