#include "addin/tagged_key_file.h"

namespace addin {

void NVListClass::SetValue(const std::string& name, const std::string& value) {
    auto [place, added] = index_.try_emplace(lowerCase(name), names_.size());
    if (!added) {
        values_[place->second] = value;
        return;
    }
    names_.push_back(name);
    values_.push_back(value);
}

std::string NVListClass::GetValue(const std::string& name) const {
    auto place = index_.find(lowerCase(name));
    return place == index_.end() ? std::string() : values_[place->second];
}

void NVListClass::Clear() {
    names_.clear();
    values_.clear();
    index_.clear();
}

}  // namespace addin
