#include "addin/tagged_key_file.h"

namespace addin {

namespace {
// The index of the first name equal to name without regard to case; the
// size of names when there is none.
size_t indexOf(const StringList& names, const std::string& name) {
    size_t i = 0;
    while (i < names.size() && !sameText(names[i], name)) ++i;
    return i;
}
}  // namespace

void NVListClass::SetValue(const std::string& name, const std::string& value) {
    size_t i = indexOf(Names, name);
    if (i < Names.size()) {
        Values[i] = value;
        return;
    }
    Names.push_back(name);
    Values.push_back(value);
}

std::string NVListClass::GetValue(const std::string& name) const {
    size_t i = indexOf(Names, name);
    return i < Names.size() ? Values[i] : std::string();
}

void NVListClass::Clear() {
    Names.clear();
    Values.clear();
}

}  // namespace addin
