// The security descriptor that lets every user of the machine share the
// engine's files, registry keys and mappings. Here file modes and the shared
// registry file do that job, so the descriptor is left as it is and an empty
// access list stands for the one the caller frees afterwards.
#include <cstdlib>
#include "snv/portable.h"

struct SNVAccessList {
    int unused;
};

extern "C" {

SNV_API uint8_t SNVIsNT(void) { return 0; }

SNV_API SNVAccessList* SNVBuildSecurityDescriptor(void* descriptor) {
    if (!descriptor) return nullptr;
    return static_cast<SNVAccessList*>(std::calloc(1, sizeof(SNVAccessList)));
}

SNV_API void SNVFreeAccessList(SNVAccessList* list) { std::free(list); }

}  // extern "C"
