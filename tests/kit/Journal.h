#pragma once
// The lines a test's probes write, in the order they came, with ways to ask about them.
#include <string>
#include <vector>

namespace testkit {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    int count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
    int indexOf(const std::string& s) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return int(i);
        return -1;
    }
};

}  // namespace testkit
