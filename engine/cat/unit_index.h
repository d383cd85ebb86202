// The ".sde" unit index: a text file that describes one speech-unit database
// (its units, their phonemes and prosodic labels, and where each demiphone
// lies in the samples). Reading it gives a dbunita that the reader owns.
#pragma once

#include <memory>
#include "core/stage/language_module.h"
#include "core/stage/unit_database.h"
#include "snv/log.h"

namespace cat {

// What reading an index needs besides the file.
struct UnitIndexContext {
    const TabellaFonemi* phonemes;     // the voice language's table: names become codes
    SNVCalcProsLabProcedure labeller;  // labels units that have no P line
    SNVLogContext* log;
};

// Frees a record that readUnitIndex made (never one of an sde library).
void freeUnitDatabase(dbunita* database);

struct UnitDatabaseDeleter {
    void operator()(dbunita* database) const { freeUnitDatabase(database); }
};
using UnitDatabasePtr = std::unique_ptr<dbunita, UnitDatabaseDeleter>;

// Reads the index at path into *database (null on failure). Fatal faults of
// the file end the read with their message and SNV_ERR_CAT_FORMAT (a file
// that cannot be opened: SNV_ERR_CAT_NO_DATABASE; memory: SNV_ERR_CAT_MEMORY);
// demiphone lines that cannot be used are reported at level 8 and left out.
SNVResult readUnitIndex(UnitDatabasePtr* database, const char* path, const UnitIndexContext& context);

}  // namespace cat
