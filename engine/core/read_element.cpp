// Freeing a read element.
#include "core/read_element.h"
#include "snv/portable.h"

// Releases a read element: closes its input if there is one, then frees text and element.
void SNVFreeReadElement(void* item) {
    auto* element = static_cast<SNVReadElement*>(item);
    if (!element) return;
    if (element->input) SonUrlClose(element->input);
    SNVFree(element->text);
    SNVFree(element);
}
