// Like.cpp - the Like operator. The pattern is compiled once; every element but "*"
// matches exactly one character, so on a mismatch the matcher only needs to let the
// last "*" take one character more. That keeps memory linear and time at most
// text length times pattern length, however many stars a filter text holds.
#include "platform/vb/Strings.h"

#include "platform/vb/VbError.h"

#include <utility>
#include <vector>

namespace vb {

namespace {

class LikePattern {
public:
    // Raises 93 for a character list without its closing "]".
    explicit LikePattern(const QString &pattern);
    bool matches(const QString &text) const;

private:
    enum class Kind { AnyRun, AnyChar, Digit, List, Char };
    struct Element {
        Kind kind;
        QChar folded;        // Char: the character, case-folded
        bool negate = false; // List: "[!...]"
        size_t first = 0;    // List: its ranges in m_ranges
        size_t count = 0;
    };

    qsizetype compileList(const QString &pattern, qsizetype p);
    bool matchesOne(const Element &element, QChar c) const;

    std::vector<Element> m_elements;
    std::vector<std::pair<QChar, QChar>> m_ranges; // case-folded, inclusive
};

LikePattern::LikePattern(const QString &pattern) {
    for (qsizetype p = 0; p < pattern.size();) {
        const QChar pc = pattern.at(p);
        if (pc == '*') {
            if (m_elements.empty() || m_elements.back().kind != Kind::AnyRun)
                m_elements.push_back({Kind::AnyRun, {}});
            ++p;
        } else if (pc == '?') {
            m_elements.push_back({Kind::AnyChar, {}});
            ++p;
        } else if (pc == '#') {
            m_elements.push_back({Kind::Digit, {}});
            ++p;
        } else if (pc == '[') {
            p = compileList(pattern, p + 1);
        } else {
            m_elements.push_back({Kind::Char, pc.toCaseFolded()});
            ++p;
        }
    }
}

// A character list "[...]" starting behind "[" at p; returns the position behind "]".
// A "]" right after "[" or "[!" is a member, and "a-z" is a range unless "-" ends the list.
qsizetype LikePattern::compileList(const QString &pattern, qsizetype p) {
    Element list{Kind::List, {}};
    if (p < pattern.size() && pattern.at(p) == '!') {
        list.negate = true;
        ++p;
    }
    list.first = m_ranges.size();
    bool first = true;
    while (p < pattern.size() && (pattern.at(p) != ']' || first)) {
        first = false;
        const QChar lo = pattern.at(p).toCaseFolded();
        QChar hi = lo;
        if (p + 2 < pattern.size() && pattern.at(p + 1) == '-' && pattern.at(p + 2) != ']') {
            hi = pattern.at(p + 2).toCaseFolded();
            p += 2;
        }
        m_ranges.emplace_back(lo, hi);
        ++p;
    }
    if (p >= pattern.size())
        raise(Err::InvalidPattern);
    list.count = m_ranges.size() - list.first;
    m_elements.push_back(list);
    return p + 1;
}

bool LikePattern::matchesOne(const Element &element, QChar c) const {
    switch (element.kind) {
    case Kind::AnyChar:
        return true;
    case Kind::Digit:
        return c.isDigit();
    case Kind::Char:
        return c.toCaseFolded() == element.folded;
    case Kind::List: {
        const QChar folded = c.toCaseFolded();
        bool inList = false;
        for (size_t i = element.first; i < element.first + element.count && !inList; ++i)
            inList = folded >= m_ranges[i].first && folded <= m_ranges[i].second;
        return inList != element.negate;
    }
    case Kind::AnyRun:
        break;
    }
    return false;
}

bool LikePattern::matches(const QString &text) const {
    const size_t end = m_elements.size();
    size_t p = 0;
    qsizetype t = 0;
    // The element behind the last "*" passed, and the text position that "*" runs to.
    size_t afterStar = 0;
    qsizetype starRunsTo = -1;
    while (t < text.size()) {
        if (p < end && m_elements[p].kind == Kind::AnyRun) {
            afterStar = ++p;
            starRunsTo = t;
        } else if (p < end && matchesOne(m_elements[p], text.at(t))) {
            ++p;
            ++t;
        } else if (starRunsTo >= 0) {
            p = afterStar;
            t = ++starRunsTo;
        } else {
            return false;
        }
    }
    while (p < end && m_elements[p].kind == Kind::AnyRun)
        ++p;
    return p == end;
}

} // namespace

bool Like(const QString &text, const QString &pattern) {
    return LikePattern(pattern).matches(text);
}

} // namespace vb
