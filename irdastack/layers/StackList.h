#pragma once
// Circular doubly linked lists with a sentinel head, for the software timers and the frame
// queues of IrLAP and IrLMP. The records (timers, frame descriptors) carry their own links, so
// no list operation allocates. A node that is in no list has null links.

namespace irda {

struct ListNode {
    ListNode* next = nullptr;
    ListNode* prev = nullptr;
};

// Makes `head` an empty list (linked to itself).
void InitList(ListNode& head);
bool ListEmpty(const ListNode& head);
// Takes the node out of its list and clears its links.
void UnlinkNode(ListNode* node);
// True when the node is in the list.
bool ListContains(const ListNode& head, const ListNode* node);
// Links the node in front of `position`; in front of the head means at the tail.
void InsertBefore(ListNode* position, ListNode* node);
// Unlinks and returns the first node; null when the list is empty.
ListNode* RemoveFirst(ListNode& head);

}  // namespace irda
