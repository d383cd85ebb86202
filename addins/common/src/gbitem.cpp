// Parsing the text of a tagged key file into nodes.
#include <algorithm>
#include <string_view>
#include "addin/exception.h"
#include "addin/tagged_key_file.h"

namespace addin {

namespace {

constexpr size_t npos = std::string_view::npos;

// The first "<key" or "</key" (any case) at or after from; *closing says
// which. npos when there is none.
size_t nextKeyTag(std::string_view text, size_t from, bool* closing) {
    for (size_t at = text.find('<', from); at != npos; at = text.find('<', at + 1)) {
        std::string_view after = text.substr(at + 1);
        *closing = startsWithText(after, "/key");
        if (*closing || startsWithText(after, "key")) return at;
    }
    return npos;
}

// Where the key block opened at open ends: the "</key" that balances it and
// the character after the first ">" following that. Without a balancing
// "</key" the block runs to the end of the text (close is npos).
struct BlockEnd {
    size_t close;
    size_t end;
};
BlockEnd blockEnd(std::string_view text, size_t open) {
    int count = 0;
    bool closing = false;
    for (size_t at = nextKeyTag(text, open, &closing); at != npos; at = nextKeyTag(text, at + 1, &closing)) {
        count += closing ? -1 : 1;
        if (count > 0) continue;
        size_t gt = text.find('>', at);
        return {at, gt == npos ? text.size() : gt + 1};
    }
    return {npos, text.size()};
}

// The block's text: from after its "<" through its end, without the last
// "</key" and what follows it.
std::string_view blockBody(std::string_view text, size_t open, const BlockEnd& end) {
    std::string_view body = text.substr(open + 1, end.end - open - 1);
    if (end.close == npos) return body;
    return body.substr(0, lowerCase(body).rfind("</key"));
}

std::string nodePath(const std::string& parentPath, const GBItemClass* parent, const std::string& value) {
    if (parentPath.empty()) return "/";
    if (parent && !parent->Parent) return "/" + value;
    return parentPath + "/" + value;
}

}  // namespace

void GBItemClass::Parse(const std::string& body, const std::string& parentPath, int depth, GBItemClass* parent,
                        const std::string& name, const std::string& value) {
    Values.Clear();
    Children.clear();
    Body = body;
    Name = name;
    Value = value;
    Parent = parent;
    Depth = depth;
    Path = nodePath(parentPath, parent, value);
    if (depth > kMaxDepth) throw Exception("nests key blocks deeper than " + std::to_string(kMaxDepth) + " levels");

    std::string_view rest = Body;
    while (true) {
        size_t lt = rest.find('<');
        size_t gt = lt == npos ? npos : rest.find('>', lt);
        if (gt == npos) return;
        std::string_view tag = rest.substr(lt + 1, gt - lt - 1);
        if (startsWithText(tag, "key")) {
            BlockEnd end = blockEnd(rest, lt);
            parseKeyBlock(tag, blockBody(rest, lt, end));
            rest.remove_prefix(end.end);
            continue;
        }
        const std::string closing = "</" + std::string(tag) + ">";
        size_t close = rest.find(closing, gt + 1);
        Values.SetValue(std::string(tag), close == npos ? "" : std::string(rest.substr(gt + 1, close - gt - 1)));
        rest.remove_prefix(close == npos ? gt + 1 : close + closing.size());
    }
}

// tag is "key NAME=VALUE": NAME from its fifth character up to the first
// "=", VALUE after it; without "=", all of it is NAME.
void GBItemClass::parseKeyBlock(std::string_view tag, std::string_view body) {
    std::string_view named = tag.substr(std::min<size_t>(4, tag.size()));
    size_t eq = tag.find('=');
    std::string childName(eq == npos ? named : tag.substr(std::min<size_t>(4, eq), eq - std::min<size_t>(4, eq)));
    std::string childValue(eq == npos ? std::string_view() : tag.substr(eq + 1));
    Children.push_back(std::make_unique<GBItemClass>());
    Children.back()->Parse(std::string(body), Path, Depth + 1, this, childName, childValue);
}

GBItemClass* GBItemClass::Find(const std::string& path) {
    if (path == "/" || path == Path) return this;
    for (const auto& child : Children)
        if (GBItemClass* found = child->Find(path)) return found;
    return nullptr;
}

void GBItemClass::Clear() {
    Values.Clear();
    Children.clear();
    Parent = nullptr;
}

}  // namespace addin
