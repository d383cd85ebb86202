// Writes the continuation lists as the module's data source file.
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

}  // namespace stressdata
