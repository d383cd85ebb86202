// The locked doubly linked list. Every operation holds the list's lock,
// callbacks included; the cursor is shared by every thread using the list.
#include <cstring>
#include "snv/containers.h"
#include "snv/portable.h"
#include "sync_internal.h"

namespace {

// Keeps caller-supplied pointers in order, with a cursor that appends, lookups and removals move
// and that later calls step from. Append turns away duplicates when there is a compare callback
// and stores a copy when there is a copy callback. Removal, by key or at an end, passes the item
// to the free callback if one is set, then unlinks the node and places the cursor again. Because
// the cursor outlasts each hold of the lock, another thread can move it between two calls of the
// same walk.
void freeListItem(SNVList* list, void* item) {
    if (list->freeItem && item) list->freeItem(item);
}

// Unlinks and frees the node; its item is the caller's business.
void unlink(SNVList* list, SNVListNode* node) {
    // A node without a neighbour on one side is an end of the list, so head or tail moves instead
    // of a link. For a sole node both become null.
    if (node->previous) node->previous->next = node->next;
    else list->head = node->next;
    if (node->next) node->next->previous = node->previous;
    else list->tail = node->previous;
    // The cursor must not point at freed memory; the removal functions choose its new place after
    // this call.
    if (list->current == node) list->current = nullptr;
    --list->count;
    SNVFree(node);
}

// The first node with a non-null item that matches key; the compare
// callback may store into *match.
SNVListNode* find(SNVList* list, void** match, void* key) {
    for (SNVListNode* n = list->head; n; n = n->next)
        if (n->item && list->compare(match, n->item, key)) return n;
    return nullptr;
}

// Hands out a node's item: through the visitor when there is one.
uint8_t visit(SNVListNode* node, void** out, SNVListVisitFn visitor) {
    if (visitor) return visitor(out, node->item, nullptr);
    if (out) *out = node->item;
    return 1;
}

// Moves the cursor to a neighbour of the current node when there is one.
uint8_t step(SNVList* list, void** item, bool forward) {
    if (!list) return 0;
    snv::Hold hold(list->lock);
    if (!list->current) return 0;
    SNVListNode* to = forward ? list->current->next : list->current->previous;
    // At either end the cursor stays on its node, so a failed step forward can still be followed
    // by a step back.
    if (!to) return 0;
    list->current = to;
    if (item) *item = to->item;
    return 1;
}

uint8_t removeEnd(SNVList* list, bool first) {
    if (!list) return 1;
    snv::Hold hold(list->lock);
    SNVListNode* node = first ? list->head : list->tail;
    if (!node) return 0;
    freeListItem(list, node->item);
    unlink(list, node);
    // The cursor lands on the new end, or on null once the list is empty.
    list->current = first ? list->head : list->tail;
    return 1;
}

}  // namespace

extern "C" {

SNV_API uint8_t SNVListCreateList(SNVList** list, void* user, SNVListFreeFn freeItem, SNVListCopyFn copyItem,
                                  SNVListCompareFn compare) {
    if (!list) return 0;
    *list = nullptr;
    auto* l = static_cast<SNVList*>(SNVMalloc(sizeof(SNVList)));
    if (!l) return 0;
    std::memset(l, 0, sizeof *l);
    l->lock = SNVCreateCriticalSection();
    if (!l->lock) {
        SNVFree(l);
        return 0;
    }
    l->user = user;
    l->freeItem = freeItem;
    l->copyItem = copyItem;
    l->compare = compare;
    *list = l;
    return 1;
}

SNV_API void SNVListDestroyList(SNVList* list) {
    if (!list) return;
    // Clearing takes the lock and may run the free callback, so it has to finish before the lock
    // is deleted.
    SNVListClear(list);
    SNVDeleteCriticalSection(list->lock);
    SNVFree(list);
}

SNV_API uint8_t SNVListAppend(SNVList* list, void* item) {
    if (!list) return 0;
    snv::Hold hold(list->lock);
    // A duplicate reports success, but item is not stored and the cursor does not move. The
    // compare callback receives a null match slot here.
    if (list->head && list->compare && find(list, nullptr, item)) return 1;
    void* held = item;
    // Without a copy callback the node holds the caller's own pointer, which the free callback, if
    // set, will later receive.
    if (list->copyItem && !list->copyItem(&held, item, list->user)) return 0;
    auto* node = static_cast<SNVListNode*>(SNVMalloc(sizeof(SNVListNode)));
    if (!node) {
        // The copy is ours until the node holds it.
        if (list->copyItem) freeListItem(list, held);
        return 0;
    }
    node->item = held;
    node->next = nullptr;
    node->previous = list->tail;
    if (list->tail) list->tail->next = node;
    else list->head = node;
    list->tail = node;
    list->current = node;
    ++list->count;
    return 1;
}

SNV_API uint8_t SNVListFirst(SNVList* list, void** item, SNVListVisitFn visitor) {
    if (!list) return 0;
    snv::Hold hold(list->lock);
    // A null item at the head gives the same result as an empty list and leaves the cursor where
    // it was.
    if (!list->head || !list->head->item) return 0;
    list->current = list->head;
    return visit(list->head, item, visitor);
}

SNV_API uint8_t SNVListLast(SNVList* list, void** item) {
    if (!list) return 0;
    snv::Hold hold(list->lock);
    if (!list->tail) return 0;
    list->current = list->tail;
    if (item) *item = list->tail->item;
    return 1;
}

SNV_API uint8_t SNVListNext(SNVList* list, void** item) { return step(list, item, true); }

SNV_API uint8_t SNVListPrevious(SNVList* list, void** item) { return step(list, item, false); }

SNV_API uint8_t SNVListRewind(SNVList* list) {
    if (!list) return 0;
    snv::Hold hold(list->lock);
    list->current = list->head;
    return 1;
}

SNV_API uint8_t SNVListAdvance(SNVList* list) {
    if (!list) return 0;
    snv::Hold hold(list->lock);
    if (!list->current) return 0;
    // Unlike SNVListNext, this can move past the tail: the cursor becomes null, the call still
    // returns 1, and the next advance returns 0.
    list->current = list->current->next;
    return 1;
}

SNV_API uint8_t SNVListCurrent(SNVList* list, void** item, SNVListVisitFn visitor) {
    if (!list) return 0;
    snv::Hold hold(list->lock);
    if (!list->current) return 0;
    // The visitor's result is ignored and it gets no output slot; item is filled from the node
    // whether or not there is a visitor.
    if (visitor) visitor(nullptr, list->current->item, nullptr);
    if (item) *item = list->current->item;
    return 1;
}

SNV_API uint8_t SNVListIsEmpty(SNVList* list) {
    if (!list) return 1;
    snv::Hold hold(list->lock);
    return list->head ? 0 : 1;
}

SNV_API uint8_t SNVListFind(SNVList* list, void** match, void* key) {
    if (!list) return 0;
    snv::Hold hold(list->lock);
    if (!list->head || !list->compare) return 0;
    // A miss clears the cursor, so a later step returns 0 until another call places it.
    list->current = find(list, match, key);
    return list->current ? 1 : 0;
}

SNV_API uint8_t SNVListRemove(SNVList* list, void* key) {
    if (!list) return 1;
    snv::Hold hold(list->lock);
    // Removing from an empty list counts as done, whereas a key not found in a filled list returns
    // 0.
    if (!list->head) return 1;
    if (!list->compare) return 0;
    for (SNVListNode* n = list->head; n; n = n->next) {
        if (!n->item) continue;
        // The slot starts as the node's own item, so that a compare callback
        // that stores nothing still has the right item freed.
        void* matched = n->item;
        if (!list->compare(&matched, n->item, key)) continue;
        SNVListNode* previous = n->previous;
        if (list->freeItem) freeListItem(list, matched);
        else n->item = nullptr;
        unlink(list, n);
        // Stepping back keeps a forward walk going: with A, B, C, removing B leaves the cursor on
        // A, and SNVListNext then gives C. Removing the head puts the cursor on the new head.
        list->current = previous ? previous : list->head;
        return 1;
    }
    list->current = nullptr;
    return 0;
}

SNV_API uint8_t SNVListRemoveFirst(SNVList* list) { return removeEnd(list, true); }

SNV_API uint8_t SNVListRemoveLast(SNVList* list) { return removeEnd(list, false); }

SNV_API void SNVListClear(SNVList* list) {
    if (!list) return;
    // removeEnd takes the same lock again, which works because the lock is recursive.
    snv::Hold hold(list->lock);
    while (list->head) removeEnd(list, true);
}

}  // extern "C"
