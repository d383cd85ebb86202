/*
 * Writes the channel's paragraph line by line to a trace procedure, and sets a paragraph instance
 * to its empty state.
 */
#include "top/top_writer.h"
#include <cstring>
#include <string>
#include "core/text/oem_code_page.h"

SNVResult SNVWriteTopText(FILE* stream, TopChannel& channel, SNVTraceProcedure trace) {
    const char* paragraph = channel.common.paragraph;
    if (!stream || !trace || !paragraph || !*paragraph) return SNV_OK;
    const bool console = stream == SNVStdout();
    for (const char* line = paragraph; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        std::string text(line, end);
        // An empty line gets no line break: "a\n\nb" is traced as "a\n", "" and "b\n".
        if (!text.empty()) text += '\n';
        if (console) SNVAnsiToOem(text.data());
        trace(text.c_str(), stream);
        line = *end ? end + 1 : end;
    }
    return SNV_OK;
}

SNVResult SNVInitOffsetMap(TopCommonInstanceType* paragraph) {
    paragraph->paragraph = nullptr;
    // Only the first entry is reset; later ones keep their values.
    for (auto& set : paragraph->replacements) set[0] = TopReplacement{-1, 0};
    return SNV_OK;
}
