// The reader application's tagged key file ("Reseller.chl"): value pairs
// <Name>value</Name> grouped in nested key blocks <key NAME=VALUE> ...
// </key>, read into a tree of nodes addressed by paths such as "/main/colors"
// (each block adds "/" and its VALUE; the root is "/").
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "addin/text.h"

namespace addin {

// Name/value pairs in the order of their first setting; names compare
// without regard to case, so no name is there twice.
class NVListClass {
public:
    // Replaces the value of the pair of that name, else adds the pair.
    void SetValue(const std::string& name, const std::string& value);
    // The value of the pair of that name; empty when there is none.
    std::string GetValue(const std::string& name) const;
    void Clear();

    const StringList& Names() const { return names_; }
    const StringList& Values() const { return values_; }

private:
    StringList names_;
    StringList values_;
    std::unordered_map<std::string, size_t> index_;  // lower-cased name -> place
};

// One key block of the file (or the root: the whole text).
class GBItemClass {
public:
    // Deeper key blocks are refused: Parse throws Exception.
    static constexpr int kMaxDepth = 32;

    GBItemClass() = default;
    GBItemClass(const GBItemClass&) = delete;
    GBItemClass& operator=(const GBItemClass&) = delete;

    // Builds the node from its text: value pairs go into Values, key blocks
    // become Children. Elements end the parse where a "<" has no ">" after
    // it; text outside elements is skipped; a key block without its closing
    // "</key" runs to the end of the text.
    void Parse(const std::string& body, const std::string& parentPath, int depth, GBItemClass* parent,
               const std::string& name, const std::string& value);
    // The node of that path (case-sensitive), this one or below it, depth
    // first; "/" is this node's own path. Null when there is none.
    GBItemClass* Find(const std::string& path);
    // Empties the values and children and forgets the parent.
    void Clear();

    GBItemClass* Parent = nullptr;  // borrowed; null at the root
    std::string Value;
    std::string Name;
    std::string Path;
    std::string Body;
    std::vector<std::unique_ptr<GBItemClass>> Children;
    NVListClass Values;
    int Depth = 0;

private:
    class ClosingTags;
    void parse(const ClosingTags& closings, size_t offset, const std::string& parentPath, int depth,
               GBItemClass* parent, const std::string& name, const std::string& value);
    void parseKeyBlock(std::string_view tag, std::string_view body, const ClosingTags& closings, size_t offset);
};

class GrabBaseClass {
public:
    // Largest file read; a larger one is refused.
    static constexpr long kMaxFileBytes = 1L << 20;

    GrabBaseClass() = default;
    GrabBaseClass(const GrabBaseClass&) = delete;
    GrabBaseClass& operator=(const GrabBaseClass&) = delete;

    // Reads and parses the file. A missing file gives error
    // "File:<name> Not Found." and an empty tree, as does any other file
    // that cannot be read (with its own message); error is empty on success.
    void LoadFromFile(const std::string& fileName, std::string& error);
    // The value of that name in the node of that path; empty when either is
    // missing.
    std::string GetValue(const std::string& path, const std::string& name);

    std::string FileName;
    std::string Text;  // the file's lines trimmed and joined
    GBItemClass Root;

private:
    void clear();
};

}  // namespace addin
