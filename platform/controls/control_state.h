// Every control keeps its state in one heap object whose pointer sits in the window's first
// extra bytes: made on WM_NCCREATE, found through GetWindowLongPtrA, freed on WM_NCDESTROY.
#pragma once

#include <windows.h>

namespace plat::controls {

template <class State>
State* control_state(HWND hwnd) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(hwnd, 0));
}

// WM_NCCREATE: a fresh state, set up by `init(state, create)` from the creation parameters.
template <class State, class Init>
LRESULT create_control_state(HWND hwnd, WPARAM wParam, LPARAM lParam, Init init) {
    auto* state = new State;
    init(*state, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
    return DefWindowProcA(hwnd, WM_NCCREATE, wParam, lParam);
}

// WM_NCCREATE for a state that starts with its defaults.
template <class State>
LRESULT create_control_state(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new State));
    return DefWindowProcA(hwnd, WM_NCCREATE, wParam, lParam);
}

// WM_NCDESTROY: the state goes, and the slot is cleared so late messages find none.
template <class State>
LRESULT destroy_control_state(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    delete control_state<State>(hwnd);
    SetWindowLongPtrA(hwnd, 0, 0);
    return DefWindowProcA(hwnd, WM_NCDESTROY, wParam, lParam);
}

}  // namespace plat::controls
