/* The configuration store: keys of session sources and of descriptor arrays.
 *
 * A session source is a text file of key lines or a registry section:
 *   - a name that is not null, not empty and does not begin with '[' is the
 *     path of a text file;
 *   - otherwise it names a registry section: NULL, "" and "[]" mean
 *     "default.session"; "[name]" is the key name under HKEY_LOCAL_MACHINE
 *     "Software\Sonavira\STTS\"; "[HKEY_LOCAL_MACHINE\path]",
 *     "[HKEY_CURRENT_USER\path]" and "[HKEY_USERS\path]" name a key directly.
 *
 * A key line is `key = value` (value as written) or `"key" = "value"`, whose
 * value decodes the escapes \\ \t \n \r (a backslash before any other
 * character stands for that character). An unquoted key matches as a prefix
 * of the line's key; the first line that defines a key wins. A line that
 * begins with '[' draws keys from the registry section it names. "$(NAME)"
 * in a file value is removed, except that "$(HOST)" becomes this machine's
 * host name.
 *
 * Values are at most 511 characters (254 in the registry); value buffers hold
 * SNV_CONFIG_VALUE_SIZE bytes. */
#ifndef SNV_CONFIG_H
#define SNV_CONFIG_H

#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

#define SNV_CONFIG_VALUE_SIZE         512
#define SNV_CONFIG_LINE_MAX           511
#define SNV_CONFIG_REGISTRY_VALUE_MAX 254

/* One name/value pair of a voice's or language's descriptor array. */
typedef struct SNVParamPair {
    char* name;
    char* value;
} SNVParamPair;

/* 1 when the line defines key, with its value in value. A null or empty line,
 * or one that begins with '[', names a registry section, and the key is found
 * there when its value is not empty. */
SNV_API uint8_t SNVSessionParseLine(const char* line, const char* key, char* value);
/* Reads key from session into value (empty when absent, result 0).
 * SNV_ERR_SOURCE when the file or registry key cannot be opened or the name
 * is invalid; SNV_ERR_ARGUMENT for a null buffer or a null or empty key. */
SNV_API SNVResult SNVSessionGet(char* value, const char* key, const char* session);
/* Writes key; an empty value removes the key from a file (a registry value
 * becomes empty). SNV_ERR_ARGUMENT for a null value, a null or empty key, a
 * key holding a quote or line break, or a value that does not fit the line
 * (registry: 254 characters); files: SNV_ERR_REFUSED when the old file
 * cannot be read whole, SNV_ERR_NO_MEMORY, SNV_ERR_REWRITE when it cannot be
 * written again; registry: SNV_ERR_REGISTRY. */
SNV_API SNVResult SNVSessionSet(const char* value, const char* key, const char* session);
/* Deletes the file or the registry section (a section that holds subkeys
 * stays); 1 when deleted, 0 for a null or empty name. */
SNV_API uint8_t SNVSessionDelete(const char* session);
/* 1 when the section's registry key (or the file) can be opened for reading. */
SNV_API uint8_t SNVSessionExists(const char* session);
/* Answers name from the pairs (ignoring case) into value (at least
 * SNV_CONFIG_VALUE_SIZE bytes, emptied first); 1 when found. "frequency" and
 * "coding" answer from the first item of FrequencyAndCoding: "16l" gives 16000
 * and l, "22050.u" gives 22050 and u. The pairs are not changed. */
SNV_API uint8_t SNVGetParam(const char* name, char* value, const SNVParamPair* pairs, int32_t count);

SNV_END_DECLS

#endif /* SNV_CONFIG_H */
