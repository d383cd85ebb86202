// Writes the continuation lists as the module's data source file, and reads
// back a file it wrote (another version's lists, to compare with).
#pragma once

#include <string>
#include <vector>

namespace stressdata {

struct NodeList {
    std::string key;
    bool hasList;  // false: the node has no list (null)
    std::string list;
};

// False with a message on stderr when the file cannot be written whole.
bool writeListsFile(const std::string& path, const std::vector<NodeList>& lists);

// The rows of a file written by writeListsFile, in their order; false with a
// message on stderr when the file cannot be read or is not such a file.
bool readListsFile(const std::string& path, std::vector<NodeList>& lists);

}  // namespace stressdata
