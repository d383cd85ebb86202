// The table a destination plug-in hands its operations out by: constant
// {number, operation} pairs behind the library's table function, which
// answers null for a number not in the table and for a reserved argument
// other than null.
#pragma once
#include <cstdint>
#include "snv/library.h"

namespace plugins {

struct Operation {
    uint32_t id;
    SNVProcedure procedure;
};

// The typed operation as the table's untyped entry; Type names the
// procedure type the engine calls it through, so a mismatch does not build.
template <typename Type>
SNVProcedure asProcedure(Type operation) {
    return reinterpret_cast<SNVProcedure>(operation);
}

template <size_t N>
SNVProcedure findOperation(const Operation (&table)[N], uint32_t id, void* reserved) {
    if (reserved) return nullptr;
    for (const Operation& op : table)
        if (op.id == id) return op.procedure;
    return nullptr;
}

}  // namespace plugins
