// The 16-bit instance of the engine.
#include "regexpr_engine.h"

namespace outlook {

template class RegExprEngine<WideUnits>;

}  // namespace outlook
