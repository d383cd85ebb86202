// Class identifiers as text: any text either fails to parse or prints back
// to a text that parses to the same identifier.
#include <cstdlib>
#include <string_view>
#include "fuzz_target.h"
#include "plat/com.h"

namespace fuzz {

int guidText(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<plat::com::GUID> parsed = plat::com::parseGuid(text);
    if (!parsed) return 0;
    if (plat::com::parseGuid(plat::com::toString(*parsed)) != parsed) std::abort();
    return 0;
}

}  // namespace fuzz
