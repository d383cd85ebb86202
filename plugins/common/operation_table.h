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

// For a table function that reads only the id, whatever the reserved argument holds.
template <size_t N>
SNVProcedure findOperationById(const Operation (&table)[N], uint32_t id) {
    for (const Operation& op : table)
        if (op.id == id) return op.procedure;
    return nullptr;
}

template <size_t N>
SNVProcedure findOperation(const Operation (&table)[N], uint32_t id, void* reserved) {
    return reserved ? nullptr : findOperationById(table, id);
}

}  // namespace plugins
