#include "addin/brkapart.h"

namespace addin {

void TBrkApart::BreakApart() {
    StringList.clear();
    std::string_view rest = BaseString;
    while (true) {
        size_t at = BreakString.empty() ? std::string_view::npos : rest.find(BreakString);
        std::string_view piece = rest.substr(0, at);
        if (!piece.empty() || AllowEmptyString) StringList.emplace_back(piece);
        if (at == std::string_view::npos) return;
        rest.remove_prefix(at + BreakString.size());
    }
}

}  // namespace addin
