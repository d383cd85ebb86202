/* Compiled context automata: a binary file of rules that classify each
 * symbol of a word by its left and right context (letter-to-sound rules and
 * the like) and give each class an output text and a row of attribute bytes.
 *
 * The name given to the loader is a mode letter followed by the file name:
 *   R or r: read whole into a dense state x symbol table, file closed;
 *   M or m: mapped, the transition lists read in place;
 *   D or d: read from disk through a data-file handle ('d', snv/bin.h).
 * Every offset, size, text and list of the file is checked at load, so a
 * loaded automaton never reads outside its file or its tables.
 *
 * Applying allocates nothing: it uses a work area made once by
 * SNVAutomaWorkCreate, or the one SNVAutomaLoadWithWork places behind the
 * automaton. An automaton (and a work area) serves one thread at a time; in
 * mode D applying moves the data-file handle's cursor. Includable from C. */
#ifndef SNV_AUTOMA_H
#define SNV_AUTOMA_H

#include "snv/log.h"
#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* A word is classified up to this many symbols; the symbols after them are
 * dropped (reported once per word at level 8). */
#define SNV_AUTOMA_MAX_SYMBOLS 64
/* The most an apply routine writes, the ending zero included: 64 output
 * texts of at most 255 characters, each followed by a blank or the end
 * (output text); 64 attribute rows of at most 255 bytes and the zero
 * (output bytes). */
#define SNV_AUTOMA_TEXT_SIZE   (SNV_AUTOMA_MAX_SYMBOLS * 256)
#define SNV_AUTOMA_BYTES_SIZE  (SNV_AUTOMA_MAX_SYMBOLS * 255 + 1)
#define SNV_AUTOMA_NAME_SIZE   256

/* The loaded automaton, owned by its holder. */
typedef struct SNVAutoma SNVAutoma;
/* The context pairs and records of failed pairs that applying works in. */
typedef struct SNVAutomaWork SNVAutomaWork;

typedef struct SNVAutomaHolder {
    SNVAutoma* automa;
    char name[SNV_AUTOMA_NAME_SIZE]; /* the name given to the loader, mode letter first (cut to fit) */
} SNVAutomaHolder;

/* Loads the automaton that name (mode letter, then file name) names into a
 * new holder stored in *holder (NULL on failure). SNV_ERR_DATA_FILE for a
 * null or empty name, a mode letter other than M, R and D (nothing is
 * opened then), a file that cannot be opened, or contents that are
 * malformed ("Syntax error in file: %s"); SNV_ERR_NO_MEMORY when memory ran
 * out; SNV_ERR_NULL_HANDLE for a null holder pointer. */
SNV_API SNVResult SNVAutomaLoad(SNVAutomaHolder** holder, const char* name, SNVLogContext* log);
/* SNVAutomaLoad, then the automaton moved into one zeroed block that holds
 * its own work area behind it, for SNVAutomaApply1 and SNVAutomaApply2. */
SNV_API SNVResult SNVAutomaLoadWithWork(SNVAutomaHolder** holder, const char* name, SNVLogContext* log);
/* Frees the holder and everything it holds (closes the mapped file or the
 * data-file handle); NULL is ignored. SNVAutomaRelease is the same routine. */
SNV_API void SNVAutomaFree(SNVAutomaHolder* holder);
SNV_API void SNVAutomaRelease(SNVAutomaHolder* holder);

/* A new work area for any automaton, stored in *work: SNV_OK,
 * SNV_ERR_NO_MEMORY or SNV_ERR_NULL_HANDLE (null pointer). */
SNV_API SNVResult SNVAutomaWorkCreate(SNVAutomaWork** work);
/* NULL is ignored. */
SNV_API void SNVAutomaWorkFree(SNVAutomaWork* work);

/* Classifies each symbol of input (a character whose one-character symbol
 * text it is; other characters are skipped) and writes the output texts of
 * the classes found, separated by blanks and with every '+' turned into a
 * blank, into outputText (SNV_AUTOMA_TEXT_SIZE bytes suffice), and their
 * attribute rows (each without its ending byte 255) followed by a zero into
 * outputBytes (SNV_AUTOMA_BYTES_SIZE bytes suffice). Answers the length of
 * input. A null argument, or for SNVAutomaApply2 an automaton loaded without
 * a work area, gives empty outputs (whichever are not null) and a level-8
 * report. */
SNV_API size_t SNVAutomaApply2Work(SNVAutomaHolder* holder, SNVAutomaWork* work, const char* input, char* outputText,
                                   uint8_t* outputBytes);
SNV_API size_t SNVAutomaApply2(SNVAutomaHolder* holder, const char* input, char* outputText, uint8_t* outputBytes);
/* As the two-output routines, but writes only the output texts, one after
 * the other without blanks and with '+' kept. */
SNV_API size_t SNVAutomaApply1Work(SNVAutomaHolder* holder, SNVAutomaWork* work, const char* input, char* outputText);
SNV_API size_t SNVAutomaApply1(SNVAutomaHolder* holder, const char* input, char* outputText);

SNV_END_DECLS

#endif /* SNV_AUTOMA_H */
