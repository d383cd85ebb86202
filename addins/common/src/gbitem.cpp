// Parsing the text of a tagged key file into nodes.
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>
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

// Where each closing tag "</...>" of the file's text starts, by the tag's
// text, so that looking for the end of a value does not read the rest of the
// text again for every opening tag. Every node's body is a piece of that
// text; the root's body is the text itself.
class GBItemClass::ClosingTags {
public:
    explicit ClosingTags(std::string_view text) {
        for (size_t at = text.find("</"); at != npos; at = text.find("</", at + 1)) {
            size_t gt = text.find('>', at);
            if (gt == npos) break;
            starts_[text.substr(at, gt - at + 1)].push_back(at);
        }
    }
    // The first start of closing at or after from whose tag ends by end;
    // npos when there is none.
    size_t find(std::string_view closing, size_t from, size_t end) const {
        auto found = starts_.find(closing);
        if (found == starts_.end()) return npos;
        auto at = std::lower_bound(found->second.begin(), found->second.end(), from);
        return at != found->second.end() && *at + closing.size() <= end ? *at : npos;
    }

private:
    std::unordered_map<std::string_view, std::vector<size_t>> starts_;  // views of the root's body
};

void GBItemClass::Parse(const std::string& body, const std::string& parentPath, int depth, GBItemClass* parent,
                        const std::string& name, const std::string& value) {
    Body = body;
    const ClosingTags closings(Body);
    parse(closings, 0, parentPath, depth, parent, name, value);
}

// Body is set; it starts at offset in the text of closings.
void GBItemClass::parse(const ClosingTags& closings, size_t offset, const std::string& parentPath, int depth,
                        GBItemClass* parent, const std::string& name, const std::string& value) {
    Values.Clear();
    Children.clear();
    Name = name;
    Value = value;
    Parent = parent;
    Depth = depth;
    Path = nodePath(parentPath, parent, value);
    if (depth > kMaxDepth) throw Exception("nests key blocks deeper than " + std::to_string(kMaxDepth) + " levels");

    const std::string_view text = Body;
    size_t pos = 0;
    while (true) {
        size_t lt = text.find('<', pos);
        size_t gt = lt == npos ? npos : text.find('>', lt);
        if (gt == npos) return;
        std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        if (startsWithText(tag, "key")) {
            BlockEnd end = blockEnd(text, lt);
            std::string_view body = blockBody(text, lt, end);
            parseKeyBlock(tag, body, closings, offset + lt + 1);
            pos = end.end;
            continue;
        }
        const std::string closing = "</" + std::string(tag) + ">";
        size_t close = closings.find(closing, offset + gt + 1, offset + text.size());
        if (close != npos) close -= offset;
        Values.SetValue(std::string(tag), close == npos ? "" : std::string(text.substr(gt + 1, close - gt - 1)));
        pos = close == npos ? gt + 1 : close + closing.size();
    }
}

// tag is "key NAME=VALUE": NAME from its fifth character up to the first
// "=", VALUE after it; without "=", all of it is NAME. body starts at offset
// in the text of closings.
void GBItemClass::parseKeyBlock(std::string_view tag, std::string_view body, const ClosingTags& closings,
                                size_t offset) {
    const size_t eq = tag.find('=');
    const size_t nameStart = std::min<size_t>(4, tag.size());
    const size_t nameEnd = std::max(nameStart, std::min(eq, tag.size()));
    std::string childName(tag.substr(nameStart, nameEnd - nameStart));
    std::string childValue(eq == npos ? std::string_view() : tag.substr(eq + 1));
    auto child = std::make_unique<GBItemClass>();
    child->Body = std::string(body);
    Children.push_back(std::move(child));
    Children.back()->parse(closings, offset, Path, Depth + 1, this, childName, childValue);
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
