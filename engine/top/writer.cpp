#include "top/writer.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include "core/text/oem_code_page.h"

// A paragraph handed on in pieces is written a line at a time, each line
// once it is whole, so that its lines come out as the whole paragraph's do.
SNVResult SNVWriteTopText(FILE* stream, TopChannelType& channel, SNVTraceProcedure trace) {
    const char* paragraph = channel.common.paragraph;
    if (!stream || !trace || !paragraph || !*paragraph) return SNV_OK;
    const char* from = paragraph + std::min<size_t>(channel.tapped, std::strlen(paragraph));
    std::string_view rest(from);
    if (channel.common.partial) rest = rest.substr(0, rest.rfind('\n') + 1);
    channel.tapped += static_cast<int32_t>(rest.size());
    const bool console = stream == SNVStdout();
    for (const char* line = rest.data(); line < rest.data() + rest.size();) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        std::string text(line, end);
        if (!text.empty()) text += '\n';
        if (console) SNVAnsiToOem(text.data());
        trace(text.c_str(), stream);
        line = *end ? end + 1 : end;
    }
    return SNV_OK;
}

SNVResult SNVInitOffsetMap(TopCommonInstanceType* paragraph) {
    paragraph->paragraph = nullptr;
    for (auto& set : paragraph->replacements) set[0] = TopReplacement{-1, 0};
    return SNV_OK;
}
