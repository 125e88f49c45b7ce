/*
 * Keeps circular lists whose head is an ordinary node, so linking and unlinking need no special
 * case at either end.
 */
#include "layers/StackList.h"

namespace irda {

void InitList(ListNode& head) {
    head.next = &head;
    head.prev = &head;
}

bool ListEmpty(const ListNode& head) { return head.next == &head; }

// The node must be in a list, since both its links are followed.
void UnlinkNode(ListNode* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
}

bool ListContains(const ListNode& head, const ListNode* node) {
    for (const ListNode* n = head.next; n != &head; n = n->next) {
        if (n == node) return true;
    }
    return false;
}

void InsertBefore(ListNode* position, ListNode* node) {
    node->next = position;
    node->prev = position->prev;
    // position->prev still names the old predecessor here, so this must come before the next line.
    position->prev->next = node;
    position->prev = node;
}

ListNode* RemoveFirst(ListNode& head) {
    if (ListEmpty(head)) return nullptr;
    ListNode* first = head.next;
    UnlinkNode(first);
    return first;
}

}  // namespace irda
