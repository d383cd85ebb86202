// The add-ins' tagged key file ("Reseller.chl").
#include "addin/tagged_key_file.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

namespace fuzz {

int taggedKeyFile(const uint8_t* data, size_t size) {
    const std::string path = writeInput(data, size, ".chl");
    addin::GrabBaseClass file;
    std::string error;
    file.LoadFromFile(path, error);
    for (const char* node : {"/", "/main", "/a/b"}) file.GetValue(node, "Color");
    return 0;
}

}  // namespace fuzz
