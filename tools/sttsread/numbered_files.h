// The files a numbered name (--out "num%%.wav") stands for: the destination
// writes one for each utterance, under the first numbers whose files did not
// exist, so the names written are told by what the folder held before.
#ifndef STTSREAD_NUMBERED_FILES_H
#define STTSREAD_NUMBERED_FILES_H

#include <set>
#include <string>
#include <vector>

namespace sttsread {

class NumberedFiles {
public:
    // Takes note of the folder's files; a name that is not numbered writes
    // no numbered files.
    explicit NumberedFiles(const std::string& name);
    // The files of the name written since, in order.
    std::vector<std::string> written() const;

private:
    std::string name_;
    std::set<std::string> before_;
};

}  // namespace sttsread

#endif
