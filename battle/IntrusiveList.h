#pragma once

// Doubly linked lists threaded through their members' own prev/next pointers: joining and leaving
// cost the same however long the list is, and nothing is allocated, which the battle's per-frame
// lists (routine groups, playing effects) need. `Prev` and `Next` are the member's pointer fields.
namespace intrusive {

template <auto Prev, auto Next, class T>
void PushBack(T*& head, T*& tail, T& item) {
    item.*Prev = tail;
    item.*Next = nullptr;
    if (tail)
        tail->*Next = &item;
    else
        head = &item;
    tail = &item;
}

// `item` must be in the list; its own links are cleared.
template <auto Prev, auto Next, class T>
void Unlink(T*& head, T*& tail, T& item) {
    if (item.*Prev)
        item.*Prev->*Next = item.*Next;
    else
        head = item.*Next;
    if (item.*Next)
        item.*Next->*Prev = item.*Prev;
    else
        tail = item.*Prev;
    item.*Prev = nullptr;
    item.*Next = nullptr;
}

}  // namespace intrusive
