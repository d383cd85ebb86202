/* The tag-command parser: a command line is cut into tags at a separator
 * character, each tag is matched to a registered command by its name (the
 * first command, in registration order, whose name begins the tag), and the
 * rest of the tag is read against the command's template into typed
 * arguments: "%d" a 32-bit integer, "%f" a 32-bit float, "%s" a text; any
 * other template character must appear as it stands. The parsed tags live in
 * the parser's arena until the next line is parsed. One thread at a time.
 * Includable from C. */
#ifndef SNV_TAG_COMMANDS_H
#define SNV_TAG_COMMANDS_H

#include "snv/log.h"
#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

#define SNV_PARSER_MAX_TAGS     30 /* MAXCOMMANDSINLINE: tags of one command line */
#define SNV_PARSER_MAX_NAME     20 /* MAXCOMMANDLEN */
#define SNV_PARSER_MAX_TEMPLATE 30 /* MAXTEMPLATELEN */

/* Argument modes of a command. */
#define SNV_PARSER_TOLERANT 1u /* bit 0: an argument of the wrong type is left empty, not an error */
#define SNV_PARSER_REQUIRED 2u /* every template argument must be read */

/* States of the last run. */
#define SNV_PARSER_GOOD          0u
#define SNV_PARSER_TOO_MANY_TAGS 2u
#define SNV_PARSER_BAD_TAG       4u /* a tag's command is unknown */

/* Result of a run whose last tag's arguments did not fit the template. */
#define SNV_PARSER_MISMATCH 1u

/* One tag as parsed, in the arena. */
typedef struct SNVParsedTag {
    uint16_t command;  /* the command's identifier */
    uint16_t argCount; /* template arguments the reading reached, read or not */
    void** args;       /* one slot per template argument: its value (int32_t, float
                          or a terminated text), or NULL when it was not read */
    uint32_t error;    /* 1 when the tag did not fit its template or its mode */
} SNVParsedTag;

typedef struct SNVParserCommand {
    char name[SNV_PARSER_MAX_NAME + 1];
    char pattern[SNV_PARSER_MAX_TEMPLATE + 1]; /* the template, without blanks */
    uint16_t id;
    uint32_t mode; /* SNV_PARSER_TOLERANT, SNV_PARSER_REQUIRED */
} SNVParserCommand;

typedef struct SNVGenParser {
    SNVParsedTag* results[SNV_PARSER_MAX_TAGS]; /* the last line's tags, in line order */
    uint16_t resultCount;
    uint32_t state; /* SNV_PARSER_GOOD, _TOO_MANY_TAGS or _BAD_TAG */
    SNVLogContext* log;
    SNVParserCommand* commands; /* in registration order */
    uint8_t separator;
    uint16_t capacity; /* commands the table holds */
    uint16_t commandCount;
    uint8_t* arena;
    uint32_t arenaSize; /* bytes */
    uint32_t arenaUsed;
} SNVGenParser;

/* A new parser into *parser: room for `capacity` commands (0: 30), tags cut
 * at the first character of separator (NULL: ';'), an arena of arenaSize
 * bytes (0: room for what 1024 bytes held with 4-byte pointers). SNV_OK or
 * SNV_ERR_NO_MEMORY (nothing kept). */
SNV_API SNVResult SNVIniGenParser(SNVGenParser** parser, uint16_t capacity, const char* separator, uint32_t arenaSize,
                                  SNVLogContext* log);
/* Registers a command: a name of at most 20 characters, a template of at most
 * 30 (blanks are dropped), an identifier no other command has, and a mode.
 * SNV_OK or SNV_ERR_ARGUMENT. */
SNV_API SNVResult SNVRegGenParser(SNVGenParser* parser, const char* name, const char* pattern, uint16_t id,
                                  uint32_t mode);
/* Parses a command line (not changed) into the parser's results, replacing
 * the last line's. Returns the result of the last tag: SNV_OK,
 * SNV_PARSER_MISMATCH, SNV_ERR_NO_MEMORY (the arena is full) or
 * SNV_ERR_ARGUMENT (unknown command); SNV_ERR_ARGUMENT for a null parser or
 * line and for a line of exactly 31 tags (state SNV_PARSER_TOO_MANY_TAGS). */
SNV_API SNVResult SNVRunGenParser(SNVGenParser* parser, const char* line);
/* Frees the parser; NULL is accepted. */
SNV_API void SNVFreeGenParser(SNVGenParser* parser);

SNV_END_DECLS

#endif /* SNV_TAG_COMMANDS_H */
