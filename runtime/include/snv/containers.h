/* Containers the engine and its language modules share: a reference-counted
 * object cache (voices, lexicons, unit databases and sample files are shared
 * between the instances of a session through it), a string space emptied as
 * a whole, a bounded stack, and a locked doubly linked list with a cursor
 * whose items are managed through the caller's callbacks. */
#ifndef SNV_CONTAINERS_H
#define SNV_CONTAINERS_H

#include "snv/snvdefs.h"
#include "snv/sync.h"

SNV_BEGIN_DECLS

/* ---- object cache ------------------------------------------------------------ */
#define SNV_CACHE_MAGIC 0xFF111722u

/* Makes the object for a name into *object; 0 when it was made. */
typedef SNVResult (*SNVCacheCreateFn)(void** object, const char* name, void* user);
typedef void (*SNVCacheDestroyFn)(void* object, void* user);

typedef struct SNVCacheEntry {
    void* object;
    char* name;
    char* secondKey;           /* NULL when acquired without one */
    SNVCacheDestroyFn destroy; /* NULL: the cache's default */
    struct SNVCacheEntry* next;
    int32_t references;
} SNVCacheEntry;

/* Embedded by its owner and set up with SNVCacheInit. The lock is recursive
 * and held through the callbacks, so a create callback may acquire other
 * objects of the same cache. */
typedef struct SNVCache {
    SNVCacheCreateFn create;
    SNVCacheDestroyFn destroy;
    SNVCriticalSection* lock;
    SNVCacheEntry* head; /* newest first */
    int32_t count;       /* creation attempts less destroyed objects; informative */
    uint32_t magic;      /* SNV_CACHE_MAGIC once initialised */
} SNVCache;

/* 0, or SNV_ERR_LOCK when the lock cannot be made; a null cache returns 0. */
SNV_API SNVResult SNVCacheInit(SNVCache* cache, SNVCacheCreateFn create, SNVCacheDestroyFn destroy);
/* Finds the object of name (and second key, when both the caller and the
 * entry have one) and counts one more reference, or creates it (the given
 * callback, else the cache's default). The create callback's failure is
 * returned unchanged and nothing is kept; SNV_ERR_NO_MEMORY when the entry
 * cannot be made (the new object is destroyed again). SNV_ERR_ARGUMENT for a
 * cache not initialised, a null object slot or a null name. */
SNV_API SNVResult SNVCacheAcquireEx(SNVCache* cache, void** object, const char* name, const char* secondKey,
                                    SNVCacheCreateFn create, SNVCacheDestroyFn destroy, void* user);
SNV_API SNVResult SNVCacheAcquire(SNVCache* cache, void** object, const char* name, void* user);
/* Drops one reference of the first entry of name (and second key, when given);
 * the last one destroys the object. An unknown name is ignored. */
SNV_API void SNVCacheReleaseEx(SNVCache* cache, const char* name, const char* secondKey, void* user);
SNV_API void SNVCacheRelease(SNVCache* cache, const char* name, void* user);
/* Forgets the entries without destroying their objects (owners release every
 * object first) and deletes the lock. */
SNV_API void SNVCacheDestroy(SNVCache* cache);

/* ---- string space and stack ---------------------------------------------------- */
/* Both have the same three-field shape. */
typedef struct SNVSpace {
    char* buffer;
    size_t capacity; /* bytes */
    size_t used;     /* bytes */
} SNVSpace;

typedef struct SNVStack {
    int32_t* buffer;
    size_t capacity; /* values */
    size_t used;     /* values */
} SNVStack;

SNV_API SNVSpace* SNVSpaceAlloc(size_t capacity);
SNV_API void SNVSpaceFree(SNVSpace* space);
/* Copies the string with its zero to the used end; NULL (nothing copied) when
 * it does not fit. The copy stays valid until the next reset or free. */
SNV_API char* SNVSpaceAdd(const char* string, SNVSpace* space);
SNV_API void SNVSpaceReset(SNVSpace* space);

SNV_API SNVStack* SNVStackCreate(size_t capacity);
SNV_API void SNVStackDestroy(SNVStack* stack);
/* 1 when pushed; 0 when the stack is null or full. */
SNV_API uint8_t SNVStackPush(SNVStack* stack, int32_t value);
/* 1 with the top value taken off; 0 when empty. */
SNV_API uint8_t SNVStackPop(SNVStack* stack, int32_t* value);
/* 1 with the top value left in place; 0 when empty. */
SNV_API uint8_t SNVStackTop(SNVStack* stack, int32_t* value);
SNV_API void SNVStackReset(SNVStack* stack);

/* ---- list -------------------------------------------------------------------------- */
typedef void (*SNVListFreeFn)(void* item);
/* Makes into *held the value the list keeps for item and returns 1, or 0 to
 * refuse the item. */
typedef uint8_t (*SNVListCopyFn)(void** held, void* item, void* user);
/* 1 when item matches key; then, when match is not NULL, stores the matched
 * item there. */
typedef uint8_t (*SNVListCompareFn)(void** match, void* item, void* key);
/* The visitor of SNVListFirst and SNVListCurrent: called as (out, item, NULL). */
typedef uint8_t (*SNVListVisitFn)(void** out, void* item, void* unused);

typedef struct SNVListNode {
    void* item;
    struct SNVListNode* previous;
    struct SNVListNode* next;
} SNVListNode;

/* Every operation holds the list's lock, callbacks included. The cursor is
 * shared by every thread that uses the list. */
typedef struct SNVList {
    int32_t count;
    SNVListNode* head;
    SNVListNode* tail;
    SNVListNode* current;
    void* user;
    SNVListFreeFn freeItem;
    SNVListCopyFn copyItem;
    SNVListCompareFn compare;
    SNVCriticalSection* lock;
} SNVList;

/* 1 with a new empty list in *list; 0 when out of memory. */
SNV_API uint8_t SNVListCreateList(SNVList** list, void* user, SNVListFreeFn freeItem, SNVListCopyFn copyItem,
                                  SNVListCompareFn compare);
/* Frees every item (head to tail), the nodes and the list. */
SNV_API void SNVListDestroyList(SNVList* list);
/* Adds at the tail (the copy callback's value, else the item) and makes it
 * current; 1 also when an equal item is already there (nothing added); 0 when
 * refused or out of memory. */
SNV_API uint8_t SNVListAppend(SNVList* list, void* item);
SNV_API uint8_t SNVListFirst(SNVList* list, void** item, SNVListVisitFn visit);
SNV_API uint8_t SNVListLast(SNVList* list, void** item);
SNV_API uint8_t SNVListNext(SNVList* list, void** item);
SNV_API uint8_t SNVListPrevious(SNVList* list, void** item);
SNV_API uint8_t SNVListRewind(SNVList* list);
SNV_API uint8_t SNVListAdvance(SNVList* list);
SNV_API uint8_t SNVListCurrent(SNVList* list, void** item, SNVListVisitFn visit);
SNV_API uint8_t SNVListIsEmpty(SNVList* list);
/* Makes the first non-null item that matches key current; 1 when found. A
 * search that finds nothing leaves no current node. */
SNV_API uint8_t SNVListFind(SNVList* list, void** match, void* key);
/* Frees and unlinks the first item that matches key; the previous node (or
 * the new head) becomes current. 1 when removed or the list is null or empty,
 * 0 when nothing matched. */
SNV_API uint8_t SNVListRemove(SNVList* list, void* key);
SNV_API uint8_t SNVListRemoveFirst(SNVList* list);
SNV_API uint8_t SNVListRemoveLast(SNVList* list);
SNV_API void SNVListClear(SNVList* list);

SNV_END_DECLS

#endif /* SNV_CONTAINERS_H */
